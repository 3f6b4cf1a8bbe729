// What the grid editors of the parameter files share: the lines of a
// parameter file as rows of value texts, the numbers of a grid's data rows
// (with the first cell that is not a number), and writing the files whole.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "params/grid_operations.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kParametersSavedText = "保存完毕！";
inline constexpr const char* kSaveChangesCaption = "保存修改提示";

// The values of every line of a parameter file, split at the commas, blanks
// around a value trimmed. A blank line gives an empty row; a line end at the
// end of the text starts no further row. "1,2\r\n\r\n3\r\n" gives
// {{"1","2"},{},{"3"}}.
std::vector<std::vector<std::string>> ParameterFileRows(std::string_view text);

// Whether a cell counts as empty: nothing but blanks in it.
bool CellIsEmpty(std::string_view text);
// The number a cell holds when its whole text (blanks around it allowed) is
// a finite number: "12.5", "-3", "+.5", "1e3"; not "1;2", "12-3", ".", "1e999".
std::optional<double> CellNumber(std::string_view text);

// A file value as an editor shows it with a fixed number of decimals: a
// number with exactly that many, anything else as it stands ("" stays "",
// "K1+200" stays "K1+200"), so that saving names it instead of writing 0.
std::string FormatFileValue(std::string_view text, int decimals);

// A grid cell that does not read as a number: its grid row and column, the
// column's title and the cell's text.
struct BadCell {
  int row = 0;
  int col = 0;
  std::string title;
  std::string text;
};
// The refusal of a save, or with another request of another action:
// "第3行第2列【变坡点高程】的数据“1;2”不是数字，请改正后再保存！"
std::string BadCellText(const BadCell& cell, std::string_view request = "请改正后再保存！");

// Shows BadCellText (caption "错误提示") when there is a bad cell; true then.
bool RefuseBadCell(const std::optional<BadCell>& cell, Dialogs& dialogs);

// Which data rows of a grid hold data.
enum class GridRowRun {
  kEveryCompleteRow,     // every row without an empty cell; the others are passed over
  kUpToFirstIncomplete,  // rows 1, 2, … up to the first row with an empty cell (not included)
};

// The numbers in the given grid columns of the data rows. A cell of a taken
// row that is not a number (CellNumber) stops the reading: badCell names it,
// rows holds the rows before it.
struct GridNumbers {
  std::vector<std::vector<double>> rows;
  std::optional<BadCell> badCell;
};
GridNumbers ReadGridNumbers(const GridCells& cells, const std::vector<int>& cols, GridRowRun run);

// ReadGridNumbers with each row's numbers made into a Row by make(numbers).
template <typename Row>
struct CheckedGridRows {
  std::vector<Row> rows;
  std::optional<BadCell> badCell;
};
template <typename Row, typename Make>
CheckedGridRows<Row> ReadGridRows(const GridCells& cells, const std::vector<int>& cols,
                                  GridRowRun run, Make make) {
  GridNumbers numbers = ReadGridNumbers(cells, cols, run);
  CheckedGridRows<Row> result;
  result.badCell = std::move(numbers.badCell);
  for (const std::vector<double>& row : numbers.rows) result.rows.push_back(make(row));
  return result;
}

// Gives the grid at least the header, one row per file row and one empty
// row after them, and writes the values of file row k into grid row k from
// column firstCol on, each as format(value index, value text). Values beyond
// lastCol are dropped; other columns keep their text.
using FileValueFormat = std::function<std::string(int valueIndex, const std::string& text)>;
void FillGridRows(GridCells& cells, const std::vector<std::vector<std::string>>& fileRows,
                  int firstCol, int lastCol, const FileValueFormat& format);

// A file and the text it is to hold.
using ParameterFileText = std::pair<std::filesystem::path, std::string>;

// Rewrites each file whole (temporary file and rename), in order. Shows
// "保存完毕！" (caption "提示") when all are written; otherwise stops at the
// first file that could not be written and names it (caption "错误提示").
bool WriteParameterFiles(const std::vector<ParameterFileText>& files, Dialogs& dialogs);

// The files of a grid editor, read as the editors do on opening: a missing
// file is created empty and reads as "".
std::string ReadOrCreateParameterFile(const std::filesystem::path& file);

}  // namespace qelvix
