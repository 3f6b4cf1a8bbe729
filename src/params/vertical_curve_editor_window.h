// The window 竖曲线: the vertical profile of the project ("竖曲线参数.txt")
// as a grid of grade-change points, and the button that opens its result
// table 竖曲线成果表.
#pragma once

#include <QPointer>

#include "params/parameter_editor_window.h"

namespace qelvix {

class VerticalCurveTableWindow;

inline constexpr const char* kVerticalCurveEditorWindowName = "竖曲线";

class VerticalCurveEditorWindow : public ParameterEditorWindow {
  Q_OBJECT

 public:
  explicit VerticalCurveEditorWindow(AppContext& context, QWidget* parent = nullptr);

  // "参数成果表" (成果): opens 竖曲线成果表 through AppContext::openWindow and
  // shows in it the points of the grid up to the first incomplete row. A
  // table that is already open is only brought forward; it shows the grid
  // again once it has been closed and opened anew.
  void OpenResultTable();

 protected:
  bool SaveFiles() override;

 private:
  QPointer<VerticalCurveTableWindow> table_;
};

}  // namespace qelvix
