// The window 结构单: the four body corners of one crossing structure from its
// centre point and the road's tangent azimuth, without a project; the table
// goes to "结构物坐标.csv" in the workspace folder.
#pragma once

#include <QWidget>
#include <array>

#include "platform/app_context.h"

class QLineEdit;
class QRadioButton;

namespace qelvix {

class SingleStructureWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SingleStructureWindow(AppContext& context, QWidget* parent = nullptr);

 private:
  void Compute();      // 计算
  void Save();         // 保存
  void OpenTable();    // 查看
  void AskToClose();   // 退出

  AppContext& context_;
  QLineEdit* x0_ = nullptr;
  QLineEdit* y0_ = nullptr;
  QLineEdit* tx_ = nullptr;
  QLineEdit* pj_ = nullptr;
  QLineEdit* a1_ = nullptr;
  QLineEdit* b1_ = nullptr;
  QLineEdit* c1_ = nullptr;
  QLineEdit* d1_ = nullptr;
  QRadioButton* xz_ = nullptr;
  QRadioButton* zz_ = nullptr;
  std::array<QLineEdit*, 4> x_{}, y_{};  // X1..X4, Y1..Y4
};

}  // namespace qelvix
