/*
 * Moves parameter data between file text, grid cells and numbers. ParameterFileRows splits the
 * text into rows of values, and FillGridRows places them in a GridCells below its header row.
 * CellNumber is the single test of what counts as a number. FormatFileValue uses it for display,
 * and ReadGridNumbers (wrapped by ReadGridRows in the header) uses it when saving. Both a bad cell
 * and a failed write end with a message through Dialogs.
 */
#include "params/parameter_grid_rows.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"

namespace qelvix {

std::vector<std::vector<std::string>> ParameterFileRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(text)) rows.push_back(SplitValues(line));
  return rows;
}

bool CellIsEmpty(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<double> CellNumber(std::string_view text) {
  if (!IsNumeric(text)) return std::nullopt;
  // IsNumeric knows the form; from_chars tells a number too large for a
  // double, which Val would read as 0.
  std::string digits;
  // from_chars accepts neither a leading '+' nor 'd' as the exponent mark, so blanks and '+' are
  // dropped and d/D becomes 'e'. For example, " +1.5D2 " becomes "1.5e2", which reads as 150.
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '+') continue;
    digits.push_back(c == 'd' || c == 'D' ? 'e' : c);
  }
  double value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Refuses text that is not consumed to the end, a value out of double range ("1e999" gives
  // result_out_of_range) and any non-finite result.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  // Turns -0.0 into 0.0, so "-0.00" is shown and saved as zero without a sign.
  return value == 0 ? 0.0 : value;
}

std::string FormatFileValue(std::string_view text, int decimals) {
  const std::optional<double> number = CellNumber(text);
  return number ? FormatDecimals(*number, decimals) : std::string(text);
}

std::string BadCellText(const BadCell& cell, std::string_view request) {
  return "第" + std::to_string(cell.row) + "行第" + std::to_string(cell.col) + "列【" + cell.title +
         "】的数据“" + cell.text + "”不是数字，" + std::string(request);
}

bool RefuseBadCell(const std::optional<BadCell>& cell, Dialogs& dialogs) {
  if (!cell) return false;
  dialogs.ShowMessage(BadCellText(*cell), kCaptionError);
  return true;
}

GridNumbers ReadGridNumbers(const GridCells& cells, const std::vector<int>& cols, GridRowRun run) {
  GridNumbers result;
  // Row 0 is the header; its text is used as the column title in BadCell. Data start at row 1, so
  // BadCell.row is the grid row itself.
  for (int r = 1; r < cells.Rows(); ++r) {
    bool complete = true;
    // Only the listed columns decide whether a row is complete; blanks in other columns do not
    // matter.
    for (int c : cols) complete = complete && !CellIsEmpty(cells.Text(r, c));
    if (!complete) {
      if (run == GridRowRun::kUpToFirstIncomplete) break;
      continue;
    }
    std::vector<double> numbers;
    numbers.reserve(cols.size());
    for (int c : cols) {
      const std::string text = cells.Text(r, c);
      const std::optional<double> number = CellNumber(text);
      if (!number) {
        // Stops at the first bad cell; rows read before it stay in result.rows.
        result.badCell = BadCell{r, c, cells.Text(0, c), text};
        return result;
      }
      numbers.push_back(*number);
    }
    result.rows.push_back(std::move(numbers));
  }
  return result;
}

void FillGridRows(GridCells& cells, const std::vector<std::vector<std::string>>& fileRows,
                  int firstCol, int lastCol, const FileValueFormat& format) {
  // The header row plus one empty trailing row: 4 file rows need 6 grid rows. A grid that is
  // already larger is never shrunk.
  const int rows = static_cast<int>(fileRows.size()) + 2;
  if (cells.Rows() < rows) cells.SetRowCount(rows);
  for (std::size_t k = 0; k < fileRows.size(); ++k) {
    const std::vector<std::string>& values = fileRows[k];
    for (std::size_t v = 0; v < values.size(); ++v) {
      const int col = firstCol + static_cast<int>(v);
      if (col > lastCol) break;
      // File row k goes to grid row k+1 because of the header. format receives the value's index
      // within the line, not its grid column.
      cells.SetText(static_cast<int>(k) + 1, col, format(static_cast<int>(v), values[v]));
    }
  }
}

bool WriteParameterFiles(const std::vector<ParameterFileText>& files, Dialogs& dialogs) {
  for (const auto& [file, text] : files) {
    // Writes in order and stops at the first failure; files written before it stay written.
    if (!WriteTextFile(file, text)) {
      dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
      return false;
    }
  }
  dialogs.ShowMessage(kParametersSavedText, kCaptionNotice);
  return true;
}

std::string ReadOrCreateParameterFile(const std::filesystem::path& file) {
  if (!TextFileExists(file)) {
    // A missing file is created empty and its text is taken as empty without being read back.
    WriteTextFile(file, "");
    return {};
  }
  return ReadTextFile(file);
}

}  // namespace qelvix
