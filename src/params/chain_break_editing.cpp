/*
 * Links the chain-break file to its grid. FillChainBreakGrid and LoadChainBreakGrid fill columns 1
 * and 2 and then derive column 3 with UpdateChainBreakAmounts. ChainBreakSaveRows reads the pairs
 * back for SaveChainBreakGrid, which writes the file only when no cell is refused.
 */
#include "params/chain_break_editing.h"

#include <algorithm>

#include "base/number_rules.h"

namespace qelvix {

std::string ChainBreakAmountText(std::string_view beforeText, std::string_view afterText) {
  const std::optional<double> before = CellNumber(beforeText);
  const std::optional<double> after = CellNumber(afterText);
  if (!before || !after) return {};
  return FormatDecimals(ChainBreak{*before, *after}.Amount(), 3);
}

void UpdateChainBreakAmounts(GridCells& cells, int firstRow, int lastRow) {
  // Row 0 holds the titles, so the loop starts at 1, and it stops at the grid's end whatever
  // lastRow says. A cell is written only when its text differs; this ends the round that starts
  // when the editor's dataChanged handler fires again on this very write.
  for (int r = std::max(firstRow, 1); r <= lastRow && r < cells.Rows(); ++r) {
    const std::string amount = ChainBreakAmountText(cells.Text(r, kChainBreakBeforeCol),
                                                    cells.Text(r, kChainBreakAfterCol));
    if (cells.Text(r, kChainBreakAmountCol) != amount) cells.SetText(r, kChainBreakAmountCol, amount);
  }
}

void FillChainBreakGrid(GridCells& cells, std::string_view fileText) {
  const std::vector<std::vector<std::string>> rows = ParameterFileRows(fileText);
  FillGridRows(cells, rows, kChainBreakBeforeCol, kChainBreakAfterCol,
               [](int, const std::string& text) { return FormatFileValue(text, 3); });
  // File row i lands on grid row i, so rows 1 up to the row count get their amounts.
  UpdateChainBreakAmounts(cells, 1, static_cast<int>(rows.size()));
}

void LoadChainBreakGrid(GridCells& cells, const std::filesystem::path& file) {
  FillChainBreakGrid(cells, ReadOrCreateParameterFile(file));
}

ChainBreakGridRows ChainBreakSaveRows(const GridCells& cells) {
  return ReadGridRows<ChainBreak>(cells, {kChainBreakBeforeCol, kChainBreakAfterCol},
                                  GridRowRun::kEveryCompleteRow,
                                  [](const std::vector<double>& n) { return ChainBreak{n[0], n[1]}; });
}

bool SaveChainBreakGrid(const GridCells& cells, const std::filesystem::path& file,
                        Dialogs& dialogs) {
  const ChainBreakGridRows rows = ChainBreakSaveRows(cells);
  if (RefuseBadCell(rows.badCell, dialogs)) return false;
  return WriteParameterFiles({{file, FormatChainBreaks(rows.rows)}}, dialogs);
}

}  // namespace qelvix
