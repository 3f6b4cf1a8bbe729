// The line-element editor's work on its grid (window 平曲线): the
// file "平曲线参数.txt" read into grid texts and written back from them, and
// the derivations the editor offers: the following elements from the
// previous ones ("计算" and the double-click under "自动计算线元"), an end
// chainage from a length, the missing radius of a clothoid from its
// parameter A, the start azimuths of elements from their chords ("起点FWJ"),
// the fields handed to the clothoid tool ("计算起点角"), and a polyline's
// vertices as a chain of straights ("提取PL平曲线").
//
// Every function works on the grid's text matrix (GridCells, grid
// coordinates: row 0 the header, column 0 the row numbers) and reads a cell
// by its numeric value (Val: a non-numeric text reads as 0), as the window
// does; a cell holding only blanks counts as empty. The header row holds no
// values: row 0 reads as empty everywhere. Messages go to the Dialogs with
// the window's own texts and captions. Writes to rows beyond the grid append
// the rows needed, so that no computed value is lost.
//
// Units: chainages, coordinates, lengths and radii in metres (X the
// northing, Y the easting), azimuths in the grid as D.MMSS numbers,
// clockwise from north; radii negative to the left, positive to the right,
// 0 for a straight.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/grid_operations.h"
#include "params/parameter_grid_rows.h"

namespace qelvix {

class Dialogs;
struct Entity;

// The grid's columns (column 0 holds the row numbers).
enum LineElementColumn : int {
  kLeStartChainage = 1,  // "起点桩号"
  kLeEndChainage = 2,    // "终点桩号"
  kLeStartX = 3,         // "起点坐标X"
  kLeStartY = 4,         // "起点坐标Y"
  kLeStartAzimuth = 5,   // "起点方位角", D.MMSS
  kLeStartRadius = 6,    // "起点半径"
  kLeEndRadius = 7,      // "终点半径"
};
inline constexpr int kLineElementGridCols = 8;  // with the row-number column

// The column titles, column 0 ("序号") first.
extern const char* const kLineElementColumnTitles[kLineElementGridCols];

// Messages of the window. Saving confirms with
// kParametersSavedText, the closing question has the caption
// kSaveChangesCaption (params/parameter_grid_rows.h).
inline constexpr const char* kLineElementSaveQuestion = "是否保存修改后的【平曲线数据】？";
inline constexpr const char* kEndBeforeStartMessage = "终点桩号必须大于起点桩号！";
inline constexpr const char* kEndChainageInputMessage =
    "缺少线元起点桩号或者上条线元终点桩号或者本线元长度！";
inline constexpr const char* kRadiusInputMessage = "缺少起点桩号、终点桩号、半径、参数A其中某个数据！";
inline constexpr const char* kRadiusBothPresentMessage = "清空起点半径或者终点半径数据再重新计算！";
inline constexpr const char* kChordOverDiameterMessage =
    "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！";
inline constexpr const char* kArcLengthCorrectedMessage =
    "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！";
inline constexpr const char* kZeroLengthMessage = "起终点桩号不能相等，否则线元长=0，无法计算！";
inline constexpr const char* kOppositeRadiiMessage = "输入的起终点半径，要不全为正，要不全为负！";
inline constexpr const char* kChordOverLengthMessage =
    "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！";
inline constexpr const char* kStraightLengthCorrectedMessage =
    "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！";
inline constexpr const char* kPickPolylinePrompt = "请选则多段线:";

// "第" + i + "条线元缺少数据，…": the message of "计算" for an incomplete row i.
std::string IncompleteElementMessage(int row);

// --- The file "平曲线参数.txt" ---------------------------------------------

// Fills the grid from the file's text (UTF-8, as ReadTextFile gives it): one
// row per line of the file plus one empty row after them (a file without
// lines gives one empty row), every line split at its commas (blanks around
// a value trimmed). Columns 1–2 are written with 3 decimals, 3–4 with 4,
// 5 with 6 (FormatDecimals), 6–7 as they stand. A field that is not a
// number is kept as it stands, so that saving names it instead of dropping
// it; fields beyond the seventh are dropped, missing ones stay empty.
void LoadLineElementGrid(GridCells& cells, std::string_view fileText);

// The file text of the grid, or the cell that keeps it from being written.
struct LineElementFileText {
  std::string text;               // one line per complete row, each ended by CR LF
  std::optional<BadCell> badCell;  // set: nothing is to be written (BadCellText names it)
  bool Ok() const { return !badCell; }
};

// Every data row whose seven cells are all non-empty gives one line: start
// and end chainage with 3 decimals, X and Y with 4, the azimuth with 6, the
// radii rounded to 6 decimals in plain form, joined by commas. Rows with an
// empty cell are left out. A complete row with a cell that is not a number
// (CellNumber: "1;2", "12-3", ".", "1e999" are not) makes the whole text
// fail, so nothing is written.
LineElementFileText LineElementGridFileText(const GridCells& cells);

// --- Derivations --------------------------------------------------------

// "计算" (Command2), with "自动计算线元" not ticked: for i = 1, 2, … as long as
// row i's end chainage is not empty, evaluates row i's end point and fills
// row i + 1 (start chainage, start X and Y, start azimuth, start radius).
// chainFromComputedEnd ("依次精确计算"): every element starts at the end point
// computed for the element before it, and row i + 1's X, Y and azimuth are
// overwritten; otherwise only empty cells are filled (X and Y together when
// either is empty). An incomplete row or one whose start equals its end
// shows IncompleteElementMessage ("错误提示") and is passed over.
void ComputeFollowingElements(GridCells& cells, bool chainFromComputedEnd, Dialogs& dialogs);

struct DoubleClickDerivation {
  bool openEditBox = true;  // false: a message stopped the double-click
  bool changed = false;     // row `row` was overwritten
};

// The double-click on row `row`, before the edit box opens: when row − 1
// holds all seven values and its start chainage equals its end chainage,
// kEndBeforeStartMessage (default caption) and no edit box; otherwise, with
// autoCompute ("自动计算线元") ticked and row > 1, row − 1's end point goes
// into row `row` (start chainage, X, Y, azimuth, start radius; the end
// chainage and end radius are left for the user).
DoubleClickDerivation DeriveElementOnDoubleClick(GridCells& cells, int row, bool autoCompute,
                                                 Dialogs& dialogs);

// "计算终点桩号" (Command6) on row `row`: end chainage := (its start chainage,
// else row − 1's end chainage) + length, in plain form. Missing data shows
// kEndChainageInputMessage ("错误提示"). True when the cell was written.
bool ComputeEndChainage(GridCells& cells, int row, std::string_view lengthText, Dialogs& dialogs);

// Which radius "计算小半径" / "计算大半径" computes (SpiralEndRadius selector).
enum class SpiralRadiusKind { kSmall = 1, kLarge = 2 };

// "计算小半径" (Command7) / "计算大半径" (Command8) on row `row`: the empty
// radius of a clothoid of parameter A (the text) over |end − start| from the
// other radius, rounded to 4 decimals, in plain form. Missing data shows
// kRadiusInputMessage, two radii present kRadiusBothPresentMessage (both
// "错误提示"). True when a radius was written.
bool ComputeMissingRadius(GridCells& cells, int row, std::string_view parameterAText,
                          SpiralRadiusKind kind, Dialogs& dialogs);

// What "计算起点角" (Command9) puts into the clothoid tool 揪心:
// row 1's start point and radii, row 2's start point, row 1's length. An
// empty cell gives an empty field, so that the tool's own check reports it.
struct ClothoidToolFields {
  std::string x1;      // X1: row 1 X, 4 decimals
  std::string y1;      // Y1: row 1 Y, 4 decimals
  std::string r1;      // R1: row 1 start radius as it stands
  std::string x2;      // X2: row 2 X, 4 decimals
  std::string y2;      // Y2: row 2 Y, 4 decimals
  std::string r2;      // R2: row 1 end radius as it stands
  std::string length;  // L: row 1 end − start chainage, plain form
};
ClothoidToolFields StartAzimuthToolFields(const GridCells& cells);

// What "起点FWJ" changed besides the grid.
struct ChordAzimuthResult {
  bool changed = false;                      // a start azimuth was written
  std::optional<std::string> lengthText;     // new text of Text2 ("线元长度")
  std::optional<std::string> parameterText;  // new text of Text3 ("线元参数")
};

// "起点FWJ" (right-click item 起角) on rows firstRow … lastRow: the start
// azimuth of each element and of the next row from the chord between the
// row's start point and the next row's start point, for arcs, clothoids and
// straights, with the window's checks and messages. Rows lacking data
// are passed over.
ChordAzimuthResult ComputeStartAzimuthsFromChords(GridCells& cells, int firstRow, int lastRow,
                                                  Dialogs& dialogs);

// A survey point: X the northing, Y the easting (metres).
struct SurveyPoint {
  double x = 0;
  double y = 0;
};

// The vertices of a picked entity as survey points: a light-weight polyline
// ("AcDbPolyline") or a 3D polyline ("AcDb3dPolyline") gives its vertices in
// order (the drawing's y is the northing, its x the easting; bulges and the
// closing segment are not vertices); any other entity gives none.
std::vector<SurveyPoint> PolylineSurveyVertices(const Entity& entity);

// "提取PL平曲线" (Command12) after the pick: the vertices become a chain of
// straights from the first row whose start chainage is empty, chainages
// starting at startChainageText (Text2, numeric value). Returns the grid row
// of each vertex; one empty row follows the last.
std::vector<int> ImportPolylineAsStraights(GridCells& cells, const std::vector<SurveyPoint>& vertices,
                                           std::string_view startChainageText);

}  // namespace qelvix
