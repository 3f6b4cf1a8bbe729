// The grid of the chain-break editor 断链 and the file it edits,
// "断链参数.txt": one break per row, the chainage before it (column 1), the
// chainage after it (column 2) and the amount before − after (column 3,
// shown only: "长(+)短(-)链", positive for a long chain).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/chain_breaks.h"
#include "params/grid_operations.h"
#include "params/parameter_grid_rows.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kChainBreakSaveQuestion = "是否保存修改后的【断链数据】？";

inline constexpr int kChainBreakBeforeCol = 1;
inline constexpr int kChainBreakAfterCol = 2;
inline constexpr int kChainBreakAmountCol = 3;

// The amount shown for a row's two chainage texts, before − after with 3
// decimals ("1100.000", "1050.000" → "50.000"); "" unless both are numbers.
std::string ChainBreakAmountText(std::string_view beforeText, std::string_view afterText);
// Shows the amount of grid rows first … last from their two chainages.
void UpdateChainBreakAmounts(GridCells& cells, int firstRow, int lastRow);

// Fills the grid from the file text: one row per line and an empty row after
// them; both chainages with 3 decimals (a value that is not a number shows as
// it stands, FormatFileValue) and the amount.
void FillChainBreakGrid(GridCells& cells, std::string_view fileText);
// The same from the file, which is created empty when it is missing.
void LoadChainBreakGrid(GridCells& cells, const std::filesystem::path& file);

// The breaks of every row whose two chainages are filled (other rows are
// passed over); the first cell that is not a number stops it.
using ChainBreakGridRows = CheckedGridRows<ChainBreak>;
ChainBreakGridRows ChainBreakSaveRows(const GridCells& cells);

// "保存": writes the file from the grid (FormatChainBreaks) and shows
// "保存完毕！"; a cell that is not a number is refused with its row and
// column and nothing is written.
bool SaveChainBreakGrid(const GridCells& cells, const std::filesystem::path& file,
                        Dialogs& dialogs);

}  // namespace qelvix
