// The grid of the vertical-curve editor 竖曲线 and the file it edits,
// "竖曲线参数.txt": one grade-change point per row, chainage (column 1),
// elevation (column 2) and vertical-curve radius (column 3).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/vertical_profile.h"
#include "params/grid_operations.h"
#include "params/parameter_grid_rows.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kVerticalCurveSaveQuestion = "是否保存修改后的【竖曲线数据】？";

// Grid columns of the editor.
inline constexpr int kVerticalCurveChainageCol = 1;
inline constexpr int kVerticalCurveElevationCol = 2;
inline constexpr int kVerticalCurveRadiusCol = 3;

// Fills the grid from the file text: one row per line and an empty row
// after them; the chainage with 3 decimals, the elevation with 4, the radius
// as it stands in the file. A value that is not a number shows as it stands
// (FormatFileValue), so that saving names it.
void FillVerticalCurveGrid(GridCells& cells, std::string_view fileText);
// The same from the file, which is created empty when it is missing.
void LoadVerticalCurveGrid(GridCells& cells, const std::filesystem::path& file);

// The grade-change points of every row whose three cells are filled (other
// rows are passed over); the first cell that is not a number stops it.
using VerticalCurveGridPoints = CheckedGridRows<GradePoint>;
VerticalCurveGridPoints VerticalCurveSavePoints(const GridCells& cells);
// The points of rows 1, 2, … up to the first row with an empty cell: what
// the result table 竖曲线成果表 shows.
VerticalCurveGridPoints VerticalCurveTablePoints(const GridCells& cells);

// The file text: chainage with 3 decimals, elevation with 4, the absolute
// radius rounded to 4 decimals in its shortest form; CR LF after each line.
std::string FormatVerticalCurveFile(const std::vector<GradePoint>& points);

// "保存": writes the file from the grid and shows "保存完毕！"; a cell that
// is not a number is refused with its row and column and nothing is written.
bool SaveVerticalCurveGrid(const GridCells& cells, const std::filesystem::path& file,
                           Dialogs& dialogs);

}  // namespace qelvix
