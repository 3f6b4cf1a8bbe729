/*
 * Moves intersection-point data between three forms: the file text, the IntersectionPointData
 * struct and the grid. ParseIntersectionPointFile and IntersectionPointFileTextOf read and write
 * the file. FillIntersectionPointGrid and IntersectionPointDataOf write and read the grid, with
 * the start chainage passed in separately. UnreadableValueMessage validates only complete rows and
 * reports just the first value that does not read, so incomplete rows never block a save.
 */
#include "params/intersection_point_data.h"

#include <cmath>
#include <utility>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "params/parameter_grid_rows.h"

namespace qelvix {

// Indexed by column number, so the order must follow IntersectionPointColumn; RowProblem,
// BadCellText messages and the grid fill look titles up by those values.
const char* const kIntersectionPointColumnTitles[kIntersectionPointGridCols] = {
    "序号", "交点编号", "交点X坐标", "交点Y坐标", "交点半径R", "第一缓和Ls1", "第二缓和Ls2"};
const int kIntersectionPointColumnTwips[kIntersectionPointGridCols] = {700,  1000, 1500, 1500,
                                                                       1500, 1300, 1300};

namespace {

// A finite number in full, blanks around it allowed ("1;2", "12-3", "1e999"
// do not read).
bool ReadsAsNumber(std::string_view text) { return CellNumber(text).has_value(); }

// The typed start chainage reads when its chainage digits form a number.
bool StartChainageReads(std::string_view text) { return ReadsAsNumber(ChainageDigits(text)); }

// X and Y with 4 decimals; a text that is not a number stays as it is.
std::string CoordinateCell(const std::string& field) { return FormatFileValue(field, 4); }

// |value| in its shortest form; an empty cell is 0.
std::string MagnitudeField(const std::string& cell) { return ShortestText(std::fabs(Val(cell))); }

// Splits at every comma with no quoting, so a comma inside a name would shift the later fields;
// RowProblem refuses such names. Adjacent commas give empty fields, and a line without a comma
// gives one field.
std::vector<std::string> SplitAtCommas(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const auto comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The first cell of a complete row that keeps it from being written.
std::string RowProblem(const IntersectionPointRow& row, std::size_t rowIndex) {
  // Grid rows are numbered from 1, so row index 0 is reported as row 1.
  const int gridRow = static_cast<int>(rowIndex) + 1;
  if (row.name.find(',') != std::string::npos)
    return "第" + std::to_string(gridRow) + "行第1列【" + kIntersectionPointColumnTitles[kIpName] +
           "】的数据“" + row.name + "”含有逗号，请删除逗号后再保存！";
  const std::pair<int, const std::string*> numeric[] = {
      {kIpX, &row.x},
      {kIpY, &row.y},
      {kIpRadius, &row.radius},
      {kIpEntrySpiral, &row.entrySpiral},
      {kIpExitSpiral, &row.exitSpiral}};
  for (const auto& [col, text] : numeric) {
    // R, Ls1 and Ls2 may be left empty and are then written as 0; name, X and Y are never empty
    // here because only complete rows are checked.
    if (col >= kIpRadius && CellIsEmpty(*text)) continue;  // an empty R or Ls is 0
    if (!ReadsAsNumber(*text))
      return BadCellText({gridRow, col, kIntersectionPointColumnTitles[col], *text});
  }
  return {};
}

}  // namespace

bool IntersectionPointRow::Complete() const {
  return !CellIsEmpty(name) && !CellIsEmpty(x) && !CellIsEmpty(y);
}

std::size_t UsedRowCount(const IntersectionPointData& data) {
  std::size_t n = 0;
  while (n < data.rows.size() && data.rows[n].Complete()) ++n;
  return n;
}

std::optional<double> StartChainageValue(const IntersectionPointData& data) {
  if (CellIsEmpty(data.startChainage)) return std::nullopt;
  return ChainageValue(data.startChainage);
}

IntersectionPointData ParseIntersectionPointFile(std::string_view fileText) {
  IntersectionPointData data;
  const std::vector<std::string> lines = SplitLines(fileText);
  if (lines.empty()) return data;
  const std::string& first = lines.front();
  // A numeric first line is shown in shortest form; any other text, such as a K-form chainage, is
  // kept as it stands.
  data.startChainage = ReadsAsNumber(first) ? ShortestText(Val(first)) : first;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (CellIsEmpty(lines[i])) continue;
    std::vector<std::string> f = SplitAtCommas(lines[i]);
    // Padding to six fields lets short lines load with empty trailing cells; fields past the sixth
    // are dropped.
    f.resize(6);
    data.rows.push_back({f[0], CoordinateCell(f[1]), CoordinateCell(f[2]), f[3], f[4], f[5]});
  }
  if (data.rows.empty()) return data;
  // With a single row, front and back are the same row, and it is simply cleared twice.
  for (IntersectionPointRow* end : {&data.rows.front(), &data.rows.back()}) {
    end->radius.clear();
    end->entrySpiral.clear();
    end->exitSpiral.clear();
  }
  return data;
}

IntersectionPointFileText IntersectionPointFileTextOf(const IntersectionPointData& data) {
  IntersectionPointFileText result;
  if (CellIsEmpty(data.startChainage)) {
    result.message = kMissingStartChainageMessage;
    return result;
  }
  // Every row is passed, so the check covers each complete row the loop below writes, not only the
  // prefix UsedRowCount counts.
  result.message = UnreadableValueMessage(data, data.rows.size());
  if (!result.message.empty()) return result;
  // The start chainage is known to be non-empty and readable here; both were checked above.
  std::string text = FormatDecimals(*StartChainageValue(data), 3) + "\n";
  for (const IntersectionPointRow& row : data.rows) {
    // An incomplete row is skipped rather than ending the file, so complete rows after a gap are
    // still written.
    if (!row.Complete()) continue;
    text += row.name + "," + FormatDecimals(Val(row.x), 4) + "," + FormatDecimals(Val(row.y), 4) +
            "," + MagnitudeField(row.radius) + "," + MagnitudeField(row.entrySpiral) + "," +
            MagnitudeField(row.exitSpiral) + "\n";
  }
  result.ok = true;
  result.text = std::move(text);
  return result;
}

std::string UnreadableValueMessage(const IntersectionPointData& data, std::size_t rowCount) {
  if (!CellIsEmpty(data.startChainage) && !StartChainageReads(data.startChainage))
    return "起点桩号“" + data.startChainage + "”不是数字，请改正后再保存！";
  for (std::size_t i = 0; i < rowCount && i < data.rows.size(); ++i) {
    if (!data.rows[i].Complete()) continue;
    std::string problem = RowProblem(data.rows[i], i);
    if (!problem.empty()) return problem;
  }
  return {};
}

void FillIntersectionPointGrid(GridCells& cells, const IntersectionPointData& data) {
  // One row for the header and one empty row after the data: 3 data rows give 5 grid rows.
  cells.SetRowCount(static_cast<int>(data.rows.size()) + 2);
  for (int c = 0; c < kIntersectionPointGridCols; ++c)
    cells.SetText(0, c, kIntersectionPointColumnTitles[c]);
  // SetRowCount may keep the text of existing rows, so every data cell is emptied first; otherwise
  // the trailing row could show old text.
  for (int r = 1; r < cells.Rows(); ++r)
    for (int c = 1; c < kIntersectionPointGridCols; ++c) cells.SetText(r, c, {});
  int r = 1;
  for (const IntersectionPointRow& row : data.rows) {
    const std::string* texts[] = {&row.name,   &row.x,           &row.y,
                                  &row.radius, &row.entrySpiral, &row.exitSpiral};
    // texts is 0-based while the columns start at kIpName = 1, hence c − 1.
    for (int c = kIpName; c <= kIpExitSpiral; ++c) cells.SetText(r, c, *texts[c - 1]);
    ++r;
  }
}

IntersectionPointData IntersectionPointDataOf(const GridCells& cells, std::string startChainage) {
  IntersectionPointData data;
  data.startChainage = std::move(startChainage);
  // Every grid row is taken, blank ones included; Complete and UsedRowCount decide later which
  // rows count.
  for (int r = 1; r < cells.Rows(); ++r)
    data.rows.push_back({cells.Text(r, kIpName), cells.Text(r, kIpX), cells.Text(r, kIpY),
                         cells.Text(r, kIpRadius), cells.Text(r, kIpEntrySpiral),
                         cells.Text(r, kIpExitSpiral)});
  return data;
}

}  // namespace qelvix
