// The window 曲参: spiral parameters of a complete spiral, an incomplete
// (egg-shaped) spiral and the far-end radii of the spirals at a circle.
// Every result is recomputed when one of its inputs changes.
#pragma once

#include <QWidget>

#include "platform/app_context.h"

class QLineEdit;

namespace qelvix {

class SpiralParametersWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpiralParametersWindow(AppContext& context, QWidget* parent = nullptr);

  // Command7 "默认数据(&S)": fills the default data field by field.
  void FillDefaultData();

 private:
  void UpdateRow1();
  void UpdateRow2();
  void UpdateRow3();
  void UpdateIncomplete();
  void UpdateFirstSpiral();
  void UpdateSecondSpiral();
  QLineEdit* Field(int number) const { return text_[number]; }

  QLineEdit* text_[24] = {};  // Text1 … Text23 by number
};

}  // namespace qelvix
