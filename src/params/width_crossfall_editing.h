// The grid of the width and crossfall editor 路宽横坡: the four template
// tables of a project ("左宽.txt", "右宽.txt", "左横.txt", "右横.txt") side
// by side, each a group of four columns (chainage of change and the values of
// zones 1 … 3). The groups are independent tables: row k of one group has
// nothing to do with row k of another.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alignment/cross_section_template.h"
#include "params/grid_operations.h"
#include "params/parameter_grid_rows.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kWidthCrossfallSaveQuestion =
    "是否保存修改后的【路面宽度和横坡数据】？";

// Columns: 0 row numbers, 1 separator, 2–5 left widths, 6 separator, 7–10
// right widths, 11 separator, 12–15 left crossfalls, 16 separator, 17–20
// right crossfalls.
inline constexpr int kWidthCrossfallColumnCount = 21;

struct WidthCrossfallGroup {
  int chainageCol;       // the group's first column; the values follow it
  const char* fileName;  // its file in "参数文件"
  bool crossfalls;       // crossfalls (percent) rather than widths (metres)
};
inline constexpr std::array<WidthCrossfallGroup, 4> kWidthCrossfallGroups{{
    {2, kLeftWidthFileName, false},
    {7, kRightWidthFileName, false},
    {12, kLeftCrossfallFileName, true},
    {17, kRightCrossfallFileName, true},
}};

// Fills the grid from the texts of the four files (in the order of
// kWidthCrossfallGroups): line k of a file goes to row k of its group, the
// chainage with 3 decimals and the three values as they stand in the file;
// the grid gets one empty row after the longest file.
void FillWidthCrossfallGrid(GridCells& cells, const std::array<std::string, 4>& fileTexts);
// The same from the project's parameter folder. When none of the four files
// exists the grid stays empty; otherwise a missing file is created empty.
void LoadWidthCrossfallGrid(GridCells& cells, const std::filesystem::path& parameterFolder);

// The rows of one group that are saved: rows 1, 2, … down to the first row
// in which any of the group's four cells is empty (later rows are not
// saved). The first cell that is not a number stops it.
using WidthCrossfallGroupRows = CheckedGridRows<TemplateRow>;
WidthCrossfallGroupRows WidthCrossfallSaveRows(const GridCells& cells,
                                               const WidthCrossfallGroup& group);

// File texts, CR LF after each line. Widths: every value with 3 decimals.
// Crossfalls: the chainage with 3 decimals, the crossfalls rounded to 3
// decimals in their shortest form (-2.0004 → -2).
std::string FormatWidthTable(const std::vector<TemplateRow>& rows);
std::string FormatCrossfallTable(const std::vector<TemplateRow>& rows);

// "保存": checks all four groups, then rewrites the four files and shows
// "保存完毕！". A cell that is not a number is refused with its row and
// column, and then no file is written.
bool SaveWidthCrossfallGrid(const GridCells& cells, const std::filesystem::path& parameterFolder,
                            Dialogs& dialogs);

}  // namespace qelvix
