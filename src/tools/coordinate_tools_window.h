// The window 正反: polar forward computation and two-point inverse.
#pragma once

#include <QWidget>

#include "platform/app_context.h"

class QLineEdit;

namespace qelvix {

class CoordinateToolsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CoordinateToolsWindow(AppContext& context, QWidget* parent = nullptr);

  void ComputeForward();  // Command1
  void ComputeInverse();  // Command3

 private:
  QLineEdit* text_[13] = {};  // Text1 … Text12 by number
};

}  // namespace qelvix
