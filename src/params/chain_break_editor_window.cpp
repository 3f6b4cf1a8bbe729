/*
 * Sets up the 断链 editor from a fixed layout, adds its buttons, and loads the project's file into
 * the grid. It keeps column 3 in step with every change to the grid. SaveFiles overrides the base
 * window's hook and writes the grid back through SaveChainBreakGrid.
 */
#include "params/chain_break_editor_window.h"

#include "params/chain_break_editing.h"

namespace qelvix {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kLeftTwips = 200;
constexpr int kTopTwips = 200;

ParameterEditorLayout Layout() {
  return {kChainBreakEditorWindowName,
          "断链",
          "断链数据(暂不参与计算)",
          "说明：★★★暂不支持断链计算，暂不支持断链计算，只是录入保存数据！！！",
          kChainBreakSaveQuestion,
          GridWindow::ChainBreaks,
          {{QStringLiteral("序号"), 700},
           {QStringLiteral("断链前桩号"), 1600},
           {QStringLiteral("断链后桩号"), 1600},
           {QStringLiteral("长(+)短(-)链"), 1600}},
          7000};
}

}  // namespace

ChainBreakEditorWindow::ChainBreakEditorWindow(AppContext& context, QWidget* parent)
    : ParameterEditorWindow(context, Layout(), parent) {
  AddButton("Command5", "查看数据", [this] { OpenOnDesktop(Folder() / kChainBreakFileName); });
  AddGridButtons();
  // 200 twips at 15 per pixel puts the window at 13, 13.
  move(kLeftTwips / kTwipsPerPixel, kTopTwips / kTwipsPerPixel);
  if (!Folder().empty()) LoadChainBreakGrid(Grid()->Cells(), Folder() / kChainBreakFileName);
  // Cleared after loading, so the filled values do not count as unsaved edits.
  Grid()->SetModifiedFlag(false);

  // The amount is computed, never typed: it follows the two chainages of
  // its row whatever is written into the row.
  connect(Grid()->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            // Model rows are grid rows minus one, grid row 0 being the titles, hence the +1 on
            // both ends.
            UpdateChainBreakAmounts(Grid()->Cells(), topLeft.row() + 1, bottomRight.row() + 1);
          });
}

bool ChainBreakEditorWindow::SaveFiles() {
  return SaveChainBreakGrid(Grid()->Cells(), Folder() / kChainBreakFileName, context_.dialogs);
}

}  // namespace qelvix
