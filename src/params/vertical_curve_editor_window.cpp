/*
 * Builds the vertical-curve editor on the shared parameter editor and adds its two extra buttons.
 * It loads the grid from the project's parameter folder, saves through SaveVerticalCurveGrid, and
 * passes the grid's points to the result table window. That table window is reached only through
 * AppContext::openWindow and is remembered in a QPointer, which decides whether an open table is
 * refilled.
 */
#include "params/vertical_curve_editor_window.h"

#include "params/parameter_grid_rows.h"
#include "params/vertical_curve_editing.h"
#include "params/vertical_curve_table_window.h"

namespace qelvix {
namespace {

ParameterEditorLayout Layout() {
  return {kVerticalCurveEditorWindowName,
          "竖曲线参数编辑",
          "竖曲线数据录入",
          "说明：起点和终点桩号必须在直线上并且变坡点半径输入0，折点的变坡点半径输入0，"
          "竖曲线数据库至少需要2条数据。",
          kVerticalCurveSaveQuestion,
          GridWindow::VerticalCurves,
          {{QStringLiteral("序号"), 700},
           {QStringLiteral("变坡点桩号"), 1600},
           {QStringLiteral("变坡点高程"), 1600},
           {QStringLiteral("变坡点半径"), 1600}},
          6850};
}

}  // namespace

VerticalCurveEditorWindow::VerticalCurveEditorWindow(AppContext& context, QWidget* parent)
    : ParameterEditorWindow(context, Layout(), parent) {
  AddButton("成果", "参数成果表", [this] { OpenResultTable(); });
  AddButton("Command5", "查看数据", [this] { OpenOnDesktop(Folder() / kProfileFileName); });
  AddGridButtons();
  // With no project folder, the grid stays empty. Clearing the flag afterwards means the loaded
  // rows do not count as an edit.
  if (!Folder().empty()) LoadVerticalCurveGrid(Grid()->Cells(), Folder() / kProfileFileName);
  Grid()->SetModifiedFlag(false);
}

bool VerticalCurveEditorWindow::SaveFiles() {
  return SaveVerticalCurveGrid(Grid()->Cells(), Folder() / kProfileFileName, context_.dialogs);
}

void VerticalCurveEditorWindow::OpenResultTable() {
  // Commits a cell still being typed into, so that its text is in Cells before the points are
  // read.
  Grid()->CommitEdit();
  const VerticalCurveGridPoints points = VerticalCurveTablePoints(Grid()->Cells());
  if (points.badCell) {
    context_.dialogs.ShowMessage(BadCellText(*points.badCell, "请改正后再查看成果表！"),
                                 kCaptionError);
    return;
  }
  // Where no main window has set openWindow, nothing can be opened.
  if (!context_.openWindow) return;
  // Visibility is taken before openWindow is called, which may show the window. An already visible
  // table is left with its contents and chosen formula; a closed or destroyed one is refilled.
  const bool showing = table_ && table_->isVisible();
  auto* table =
      qobject_cast<VerticalCurveTableWindow*>(context_.openWindow(kVerticalCurveTableWindowName));
  if (!table || (showing && table == table_)) return;
  // table_ becomes null by itself when the window is destroyed, because it is a QPointer.
  table_ = table;
  table->ShowPoints(points.rows);
}

}  // namespace qelvix
