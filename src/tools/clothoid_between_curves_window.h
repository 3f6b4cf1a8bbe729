// The window 揪心: the clothoid between two curve points, a point on it,
// and the two files it appends in the workspace folder.
#pragma once

#include <QWidget>
#include <map>

#include "platform/app_context.h"
#include "tools/clothoid_between_curves.h"

class QLineEdit;

namespace qelvix {

class ClothoidBetweenCurvesWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ClothoidBetweenCurvesWindow(AppContext& context, QWidget* parent = nullptr);

  // The buttons' actions.
  void Compute();        // 计算结果 "计算结果(&A)"
  void ComputePoint();   // Command1 "计算点坐标"
  void FillExample();    // 数据举例
  void ClearData();      // 数据清除
  void ImportData();     // 导入数据
  void SaveData();       // 保存数据
  void SaveResults();    // 保存结果
  void ShowHelp();       // 帮助

 private:
  ClothoidFields Fields() const;
  void SetFields(const ClothoidFields& fields);
  QLineEdit* F(const char* name) const { return fields_.at(name); }

  AppContext& context_;
  std::map<std::string, QLineEdit*> fields_;
};

}  // namespace qelvix
