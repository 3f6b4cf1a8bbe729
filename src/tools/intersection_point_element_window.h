// The window 交点线元: one intersection point turned into the line elements
// that start at ZH, HY, YH and HZ, appended to "交点转线元.txt".
#pragma once

#include <QWidget>
#include <array>

#include "platform/app_context.h"
#include "tools/intersection_point_element.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qelvix {

class IntersectionPointElementWindow : public QWidget {
  Q_OBJECT
 public:
  explicit IntersectionPointElementWindow(AppContext& context, QWidget* parent = nullptr);

  void Convert();      // 计算转换
  void Save();         // 保存
  void ViewFile();     // 查看
  void QK();           // clears the 28 result fields (清空)

 private:
  IntersectionPointFields Fields() const;
  std::array<ElementColumn, 4> ResultColumns() const;
  void UpdateOptionalFields();

  AppContext& context_;
  QLineEdit* text_[40] = {};  // Text1 … Text39 by number
  QLabel* tangentLabel_ = nullptr;
  QLabel* parameterLabels_[2] = {};
  QLabel* captions_[4] = {};  // Label20 … Label23
  QRadioButton* option_[7] = {};  // Option1 … Option6 by number
};

}  // namespace qelvix
