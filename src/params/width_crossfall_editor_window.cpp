/*
 * Builds the width and crossfall editor on the shared parameter editor. Its columns are the number
 * column and four groups, each a chainage column and three value columns, with narrow untitled
 * columns between them. The constructor sets the separator widths, then fits the window, then
 * loads the grid and clears the modified flag. Saving hands the whole grid and the folder to
 * SaveWidthCrossfallGrid.
 */
#include "params/width_crossfall_editor_window.h"

#include <QHeaderView>

#include "params/width_crossfall_editing.h"

namespace qelvix {
namespace {

std::vector<GridColumn> Columns() {
  // The count works out as 2 + 4 groups × 4 columns + 3 separators = 21, which is
  // kWidthCrossfallColumnCount.
  std::vector<GridColumn> columns = {{QStringLiteral("序号"), 500}, {QString(), 10}};
  const char* const groups[4][3] = {{"左宽1", "左宽2", "左宽3"},
                                    {"右宽1", "右宽2", "右宽3"},
                                    {"左坡1", "左坡2", "左坡3"},
                                    {"右坡1", "右坡2", "右坡3"}};
  for (int g = 0; g < 4; ++g) {
    // The first group has no separator of its own; the 10-wide column after 序号 plays that part.
    if (g > 0) columns.push_back({QString(), 30});
    columns.push_back({QStringLiteral("变化桩号"), 1200});
    for (const char* title : groups[g]) columns.push_back({QString::fromUtf8(title), 800});
  }
  return columns;
}

ParameterEditorLayout Layout() {
  return {kWidthCrossfallEditorWindowName,
          "横断面宽度横坡参数编辑",
          "路面宽度和横坡数据录入",
          "说明:横坡模块和宽度模块相对应,横坡内高外低为负,即中桩向边下坡为负,上坡为正"
          "(如:-2%输入-2,内高外低；5%输入5，外高内低)",
          kWidthCrossfallSaveQuestion,
          GridWindow::WidthsCrossfalls,
          Columns()};
}

}  // namespace

WidthCrossfallEditorWindow::WidthCrossfallEditorWindow(AppContext& context, QWidget* parent)
    : ParameterEditorWindow(context, Layout(), parent) {
  AddButton("Command5", "查看文件", [this] { OpenOnDesktop(Folder()); });
  AddGridButtons();
  // The separators between the groups: a few pixels, narrower than the
  // header's usual smallest column.
  Grid()->horizontalHeader()->setMinimumSectionSize(2);
  for (int col = 0; col < kWidthCrossfallColumnCount; ++col)
    if (Grid()->Text(0, col).isEmpty()) Grid()->setColumnWidth(col - 1, col == 1 ? 2 : 4);
  // Fitted after the widths change, so the window follows the narrowed columns.
  FitWindow();
  // With no folder the grid stays empty; clearing the flag means the loaded rows do not count as
  // an edit.
  if (!Folder().empty()) LoadWidthCrossfallGrid(Grid()->Cells(), Folder());
  Grid()->SetModifiedFlag(false);
}

bool WidthCrossfallEditorWindow::SaveFiles() {
  return SaveWidthCrossfallGrid(Grid()->Cells(), Folder(), context_.dialogs);
}

}  // namespace qelvix
