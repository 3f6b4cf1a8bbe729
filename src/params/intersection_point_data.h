// The intersection-point data of a project (window 交点数据): the start
// chainage and the grid of intersection points (IPs) as typed, the file
// "交点数据.txt" that keeps them, and the check that every value to be
// written reads as a number.
//
// "交点数据.txt" (code page 936, CR LF): line 1 the start chainage with 3
// decimals; then one line per IP row that has a name, X and Y, in grid order:
// name, X (4 decimals), Y (4 decimals), |R|, |Ls1|, |Ls2| in their shortest
// plain form (an empty cell is 0), separated by commas. Example:
// JD1,3012345.1234,501234.5678,800,120,120. The first line is the start
// point and the last the end point; their R, Ls1 and Ls2 are not used.
//
// Units: metres; X the northing, Y the easting. R is the circular radius of
// the curve at the IP (0 for a plain angle point), Ls1 and Ls2 the lengths
// of the entry and exit spirals (0 for none).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/grid_operations.h"

namespace qelvix {

inline constexpr const char* kIntersectionPointFileName = "交点数据.txt";
inline constexpr const char* kMissingStartChainageMessage = "缺少起点桩号";
inline constexpr const char* kIntersectionPointSaveQuestion = "是否保存修改后的【交点数据】？";

// The columns of the IP grid (column 0 holds the row numbers).
enum IntersectionPointColumn : int {
  kIpName = 1,         // "交点编号", free text
  kIpX = 2,            // "交点X坐标"
  kIpY = 3,            // "交点Y坐标"
  kIpRadius = 4,       // "交点半径R"
  kIpEntrySpiral = 5,  // "第一缓和Ls1"
  kIpExitSpiral = 6,   // "第二缓和Ls2"
};
inline constexpr int kIntersectionPointGridCols = 7;
// Titles, column 0 ("序号") first, and widths in twips.
extern const char* const kIntersectionPointColumnTitles[kIntersectionPointGridCols];
extern const int kIntersectionPointColumnTwips[kIntersectionPointGridCols];

// One grid row as typed (UTF-8).
struct IntersectionPointRow {
  std::string name;
  std::string x;
  std::string y;
  std::string radius;       // R
  std::string entrySpiral;  // Ls1
  std::string exitSpiral;   // Ls2

  // Has a name, X and Y (blanks alone count as empty): a row that is saved.
  bool Complete() const;
};

// The window's data: the start chainage (`Text2`) and the grid rows in grid
// order (rows 1, 2, … of the grid; rows lacking data included).
struct IntersectionPointData {
  std::string startChainage;
  std::vector<IntersectionPointRow> rows;
};

// The rows the alignment table uses: from the first, up to the first row
// that lacks a name, X or Y.
std::size_t UsedRowCount(const IntersectionPointData& data);

// The start chainage in metres: the typed text read as a chainage (so
// "K1+234.5" and "1234.5" are both 1234.5); nullopt when empty.
std::optional<double> StartChainageValue(const IntersectionPointData& data);

// --- The file -------------------------------------------------------------

// The data as the window loads it from the file's text (UTF-8, as
// ReadTextFile gives it): the start chainage in its shortest form, then one
// row per further non-blank line split at its commas: the name as it stands,
// X and Y with 4 decimals, R, Ls1 and Ls2 as stored; the R, Ls1 and Ls2 of
// the first and the last row are emptied (start and end point carry no
// curve). A field that is not a number is kept as it stands, so that saving
// names it instead of turning it into 0. An empty text gives no rows.
IntersectionPointData ParseIntersectionPointFile(std::string_view fileText);

// The file text of the data, or the reason it cannot be written.
struct IntersectionPointFileText {
  bool ok = false;
  std::string text;     // lines ended by "\n" (the file writer makes them CR LF)
  std::string message;  // when !ok: the message to show (caption "错误提示")
};

// Save ("保存"): an empty start chainage gives kMissingStartChainageMessage;
// a start chainage or a cell of a complete row that does not read as a
// number (BadCellText: "第2行第4列【交点半径R】的数据“8OO”不是数字，…"), or a
// name holding a comma, gives a message naming its row and column. Rows that
// lack a name, X or Y are left out.
IntersectionPointFileText IntersectionPointFileTextOf(const IntersectionPointData& data);

// The first value of the rows [0, rowCount) that keeps the data from being
// used: a start chainage that does not read as one (an empty one is fine
// here), or a cell of a complete row that does not read as a number. "" when
// every value reads. Used before the data is turned into line elements.
std::string UnreadableValueMessage(const IntersectionPointData& data, std::size_t rowCount);

// --- The grid ---------------------------------------------------------------

// Fills the grid: one row per data row and one empty row after them.
void FillIntersectionPointGrid(GridCells& cells, const IntersectionPointData& data);
// The grid's rows (every data row, empty ones included) and the start chainage.
IntersectionPointData IntersectionPointDataOf(const GridCells& cells, std::string startChainage);

}  // namespace qelvix
