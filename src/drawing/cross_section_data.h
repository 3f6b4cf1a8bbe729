// The data of the cross-section window 横断面图: its two grids and the two
// project files behind them.
//
//   Grid1 / "参数文件/横断面中桩.csv": centre stakes — chainage, measured ground
//           elevation at the centre, design elevation (kept, not drawn).
//   Grid2 / "参数文件/横断面点.csv":   ground points — chainage, offset (left
//           negative), ground elevation.
//
// Files are code page 936 with CR LF, one record per line, fields separated
// by commas, no header. Grids hold text; numbers are read when drawing.
// Lengths and elevations in metres.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "params/grid_operations.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kCentreStakeFileName = "横断面中桩.csv";
inline constexpr const char* kGroundPointFileName = "横断面点.csv";
// The error list of the batch drawing, in the project folder.
inline constexpr const char* kCrossSectionErrorFileName = "横断地面线错误提示.txt";

// Both grids: row 0 the titles, column 0 the row numbers, three data columns.
inline constexpr int kCrossSectionGridCols = 4;
inline constexpr int kCrossSectionInitialRows = 16;

enum class CrossSectionGrid {
  kCentreStakes,  // Grid1
  kGroundPoints,  // Grid2
};

// The grid's column titles, column 0 ("序号") first.
const char* CrossSectionColumnTitle(CrossSectionGrid grid, int col);
// The grid's file in the parameter folder.
const char* CrossSectionFileName(CrossSectionGrid grid);

// Messages and captions of loading, importing and saving.
inline constexpr const char* kFormatNoticeCaption = "数据格式提示";
inline constexpr const char* kUnsupportedFormatCaption = "警告";
inline constexpr const char* kCentreStakesSavedMessage = "中桩数据保存完毕！";
inline constexpr const char* kGroundPointsSavedMessage = "横断点数据保存完毕！";
inline constexpr const char* kCrossSectionSaveQuestion =
    "是否保存修改后的【横断面中桩断面点】数据？";
inline constexpr const char* kCrossSectionSaveQuestionCaption = "保存修改提示";
// Filter of the import dialog (csv tables first, then text files).
inline constexpr const char* kCrossSectionImportFilter = "表格文件(*.csv);;文本文件(*.txt)";

// The format notice shown before the import dialog (caption "数据格式提示").
std::string ImportFormatNotice(CrossSectionGrid grid);
// The title of the import dialog.
const char* ImportDialogTitle(CrossSectionGrid grid);
// The message for a chosen file that is neither ".csv" nor ".txt" (caption "警告").
const char* UnsupportedFormatMessage(CrossSectionGrid grid);

// Fills the grid from the records of a file's text, from row 1: column 1 the
// chainage, columns 2 and 3 the next fields. Centre stakes: chainage and
// measured elevation with 3 decimals, the design elevation as written;
// ground points: all three with 3 decimals. A field that is not a number is
// kept as written ("K1+200" stays readable), an empty one stays empty. Blank
// lines are skipped. Afterwards the grid has one empty numbered row after
// the data (data rows + 2 rows in all).
void FillCrossSectionGrid(GridCells& cells, CrossSectionGrid grid, std::string_view fileText);

// Opening the window: fills the grid from its file when the file exists;
// otherwise the grid stays as it is. True when the file existed.
bool LoadCrossSectionGrid(GridCells& cells, CrossSectionGrid grid,
                          const std::filesystem::path& parameterFolder);

// Import (`打开中桩`, `打开横断`): the format notice, the file dialog in the
// project folder, then the file read into the grid (cleared to 1 row, then
// 16, then sized to the data). A cancelled dialog or a name that does not end
// in "csv" or "txt" shows the unsupported-format message and leaves the grid
// unchanged. True when a file was read.
bool ImportCrossSectionGrid(GridCells& cells, CrossSectionGrid grid,
                            const std::filesystem::path& projectFolder, Dialogs& dialogs);

// The file text of the grid: one line per row from row 1 to the last row,
// skipping a row whose chainage or second column (centre stakes), or any of
// the three columns (ground points), is empty. A line is the chainage with 3
// decimals, the second column with 3 decimals and the absolute value of the
// third rounded to 3 decimals in its shortest form. A chainage typed as
// "K1+200" is written as 1200.000.
std::string CrossSectionFileText(const GridCells& cells, CrossSectionGrid grid);

// Save (`保存中桩`, `保存横断点`): rewrites the grid's file whole and shows
// "中桩数据保存完毕！" / "横断点数据保存完毕！" (caption "保存提示"). When the
// file cannot be written the old file stays and the write-failure message is
// shown instead (caption "错误提示"). True when written.
bool SaveCrossSectionGrid(const GridCells& cells, CrossSectionGrid grid,
                          const std::filesystem::path& parameterFolder, Dialogs& dialogs);

}  // namespace qelvix
