#include "files/xlsx_writer.h"

#include "files/temporary_sibling.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <system_error>
#include <vector>

namespace qelvix {
namespace {

// Bounded ranges larger than this have only their non-empty cells written;
// the formats of tables never come near it.
constexpr long long kMaxFormattedBlankCells = 2'000'000;

std::string StyleKey(const CellStyle& s) {
  std::string key;
  key += s.numberFormat ? "n" + *s.numberFormat : "-";
  key += '|';
  key += s.fontSize ? std::to_string(*s.fontSize) : "-";
  key += '|';
  key += s.fontColor ? std::to_string(*s.fontColor) : "-";
  key += '|';
  key += s.centred ? (*s.centred ? "c" : "l") : "-";
  key += '|';
  key += s.thinBorder ? (*s.thinBorder ? "b" : "o") : "-";
  return key;
}

class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* Get(const CellStyle& style) {
    if (style.IsDefault()) return nullptr;
    std::string key = StyleKey(style);
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(workbook_);
    if (f == nullptr) return nullptr;
    if (style.numberFormat && *style.numberFormat != "General")
      format_set_num_format(f, style.numberFormat->c_str());
    if (style.fontSize) format_set_font_size(f, *style.fontSize);
    if (style.fontColor) {
      lxw_color_t color = *style.fontColor & 0xFFFFFF;
      format_set_font_color(f, color == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : color);
    }
    if (style.centred && *style.centred) {
      format_set_align(f, LXW_ALIGN_CENTER);
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (style.thinBorder && *style.thinBorder) format_set_border(f, LXW_BORDER_THIN);
    formats_[key] = f;
    return f;
  }

 private:
  lxw_workbook* workbook_;
  std::map<std::string, lxw_format*> formats_;
};

bool ValidSheetName(const std::string& name) {
  if (name.empty()) return false;
  // Length in characters (UTF-8 lead bytes).
  std::size_t chars = 0;
  for (unsigned char c : name)
    if ((c & 0xC0) != 0x80) ++chars;
  if (chars > 31) return false;
  if (name.find_first_of("[]:*?/\\") != std::string::npos) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return true;
}

// Columns of one sheet as runs of equal width and format.
void WriteColumns(const Worksheet& sheet, lxw_worksheet* ws, FormatCache& formats) {
  int lastColumn = sheet.LastColumn();
  if (!sheet.ColumnWidths().empty())
    lastColumn = std::max(lastColumn, sheet.ColumnWidths().rbegin()->first);
  for (const auto& layer : sheet.FormatLayers())
    if (layer.range.WholeColumns() && layer.range.lastColumn < kMaxSheetColumns)
      lastColumn = std::max(lastColumn, layer.range.lastColumn);
  lastColumn = std::min(lastColumn, kMaxSheetColumns - 1);

  struct Run {
    int first;
    int last;
    std::optional<double> width;
    CellStyle style;
  };
  std::vector<Run> runs;
  for (int c = 1; c <= lastColumn + 1; ++c) {
    std::optional<double> width = c <= lastColumn ? sheet.ColumnWidth(c) : std::nullopt;
    CellStyle style = sheet.ColumnStyle(c);
    int last = c <= lastColumn ? c : kMaxSheetColumns;
    if (!runs.empty() && runs.back().last == c - 1 && runs.back().width == width &&
        runs.back().style == style && c <= lastColumn) {
      runs.back().last = c;
    } else {
      runs.push_back({c, last, width, style});
    }
  }
  for (const auto& run : runs) {
    if (!run.width && run.style.IsDefault()) continue;
    worksheet_set_column(ws, static_cast<lxw_col_t>(run.first - 1),
                         static_cast<lxw_col_t>(run.last - 1), run.width.value_or(LXW_DEF_COL_WIDTH),
                         formats.Get(run.style));
  }
}

// True when every sheet can be written strictly row after row, as
// libxlsxwriter's constant-memory mode needs: a merged range is written with
// its first row, so it must not reach into later rows.
bool WritableRowByRow(const Workbook& workbook) {
  for (const auto& sheet : workbook.Sheets())
    for (const auto& merge : sheet.Merges())
      if (merge.lastRow != merge.firstRow) return false;
  return true;
}

// Writes the cells of one sheet row by row, in increasing row and column
// order: every cell with a value or a format of its own, every generated
// cell, every cell of a merged range and of a bounded formatted range
// (formatted blanks).
bool WriteSheet(const Worksheet& sheet, lxw_worksheet* ws, FormatCache& formats) {
  // Ranges whose every cell is written, by first row.
  std::vector<CellRange> ranges;
  auto addRange = [&](const CellRange& r) {
    long long area = static_cast<long long>(r.lastRow - r.firstRow + 1) *
                     (r.lastColumn - r.firstColumn + 1);
    if (area <= kMaxFormattedBlankCells) ranges.push_back(r);
  };
  for (const auto& merge : sheet.Merges()) addRange(merge);
  for (const auto& layer : sheet.FormatLayers())
    if (!layer.range.WholeColumns()) addRange(layer.range);
  auto byFirstRow = [](const CellRange& a, const CellRange& b) { return a.firstRow < b.firstRow; };
  std::stable_sort(ranges.begin(), ranges.end(), byFirstRow);
  std::vector<CellRange> merges = sheet.Merges();
  std::stable_sort(merges.begin(), merges.end(), byFirstRow);

  const auto& cells = sheet.Cells();
  const auto& cellStyles = sheet.CellStyles();
  const auto& generators = sheet.RowGenerators();  // in order, not overlapping
  auto cell = cells.begin();
  auto cellStyle = cellStyles.begin();
  std::size_t nextRange = 0;
  std::size_t nextMerge = 0;
  std::size_t generator = 0;
  std::vector<CellRange> active;
  RowCells generated;
  std::vector<std::pair<int, const CellValue*>> values;  // the row's values by column
  std::vector<int> columns;
  constexpr int kNoRow = kMaxSheetRows + 1;
  for (int previous = 0;;) {
    // The next row that holds anything to write.
    int row = kNoRow;
    if (cell != cells.end()) row = std::min(row, cell->first.first);
    if (cellStyle != cellStyles.end()) row = std::min(row, cellStyle->first.first);
    if (nextRange < ranges.size()) row = std::min(row, ranges[nextRange].firstRow);
    if (nextMerge < merges.size()) row = std::min(row, merges[nextMerge].firstRow);
    for (const auto& r : active)
      if (r.lastRow > previous) row = std::min(row, previous + 1);
    while (generator < generators.size() && generators[generator].lastRow <= previous)
      ++generator;
    if (generator < generators.size())
      row = std::min(row, std::max(generators[generator].firstRow, previous + 1));
    if (row == kNoRow) break;
    previous = row;

    // Ranges that cover this row.
    std::erase_if(active, [&](const CellRange& r) { return r.lastRow < row; });
    while (nextRange < ranges.size() && ranges[nextRange].firstRow <= row)
      active.push_back(ranges[nextRange++]);

    // The row's held and generated cells merged by column (a held cell
    // before a generated one of the same column).
    const auto held = cell;
    while (cell != cells.end() && cell->first.first == row) ++cell;
    generated.clear();
    if (generator < generators.size() && generators[generator].firstRow <= row)
      generators[generator].fill(row, generated);
    values.clear();
    auto h = held;
    auto g = generated.begin();
    while (h != cell || g != generated.end()) {
      if (g == generated.end() || (h != cell && h->first.second <= g->first)) {
        values.emplace_back(h->first.second, &h->second);
        ++h;
      } else {
        if (!g->second.IsEmpty() && g->first >= 1 && g->first <= kMaxSheetColumns)
          values.emplace_back(g->first, &g->second);
        ++g;
      }
    }
    auto byColumn = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(values.begin(), values.end(), byColumn))  // a generator out of order
      std::stable_sort(values.begin(), values.end(), byColumn);

    columns.clear();
    for (const auto& [column, value] : values) columns.push_back(column);
    for (; cellStyle != cellStyles.end() && cellStyle->first.first == row; ++cellStyle)
      columns.push_back(cellStyle->first.second);
    for (const auto& r : active)
      for (int c = r.firstColumn; c <= r.lastColumn; ++c) columns.push_back(c);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

    auto r = static_cast<lxw_row_t>(row - 1);
    for (; nextMerge < merges.size() && merges[nextMerge].firstRow <= row; ++nextMerge) {
      const CellRange& merge = merges[nextMerge];
      lxw_format* f = formats.Get(sheet.EffectiveStyle(merge.firstRow, merge.firstColumn));
      if (worksheet_merge_range(ws, static_cast<lxw_row_t>(merge.firstRow - 1),
                                static_cast<lxw_col_t>(merge.firstColumn - 1),
                                static_cast<lxw_row_t>(merge.lastRow - 1),
                                static_cast<lxw_col_t>(merge.lastColumn - 1), "",
                                f) != LXW_NO_ERROR)
        return false;
    }
    static const CellValue kEmpty;
    auto next = values.begin();  // walked along with `columns`
    for (int col : columns) {
      while (next != values.end() && next->first < col) ++next;
      const CellValue& value = next != values.end() && next->first == col ? *next->second : kEmpty;
      // A cell without its own format would fall back to the sheet default,
      // not to its column's format: give it the combined one.
      lxw_format* f = formats.Get(sheet.EffectiveStyle(row, col));
      auto c = static_cast<lxw_col_t>(col - 1);
      lxw_error err = LXW_NO_ERROR;
      if (value.kind == CellValue::Kind::Number) {
        double x = std::isfinite(value.number) ? value.number : 0.0;
        err = worksheet_write_number(ws, r, c, x, f);
      } else if (value.kind == CellValue::Kind::Text && !value.text.empty()) {
        err = worksheet_write_string(ws, r, c, value.text.c_str(), f);
      } else if (f != nullptr) {
        err = worksheet_write_blank(ws, r, c, f);
      }
      if (err != LXW_NO_ERROR) return false;
    }
  }
  // Columns last: a formatted run reaching the sheet's last column widens
  // the range libxlsxwriter scans for every row it writes.
  WriteColumns(sheet, ws, formats);
  return true;
}

}  // namespace

XlsxWriteResult WriteXlsx(const Workbook& workbook, const std::filesystem::path& file) {
  XlsxWriteResult result;
  if (workbook.Sheets().empty()) {
    result.error = "the workbook has no sheet";
    return result;
  }
  std::set<std::string> seen;
  for (const auto& sheet : workbook.Sheets()) {
    std::string lower;
    for (unsigned char ch : sheet.Name()) lower.push_back(static_cast<char>(std::tolower(ch)));
    if (!ValidSheetName(sheet.Name()) || !seen.insert(lower).second) {
      result.error = "invalid or duplicate sheet name: " + sheet.Name();
      return result;
    }
  }

  std::filesystem::path temp = TemporarySiblingPath(file);
  // Constant-memory mode keeps one row in memory instead of every cell of the
  // workbook; texts are then written inline in their cells rather than into
  // a shared-string table, which every spreadsheet program reads the same.
  lxw_workbook_options options{};
  options.constant_memory = WritableRowByRow(workbook) ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(temp.c_str(), &options);
  if (wb == nullptr) {
    result.error = "cannot create " + temp.string();
    return result;
  }
  FormatCache formats(wb);
  bool ok = true;
  for (const auto& sheet : workbook.Sheets()) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name().c_str());
    if (ws == nullptr || !WriteSheet(sheet, ws, formats)) {
      ok = false;
      result.error = "cannot write sheet " + sheet.Name();
      break;
    }
  }
  lxw_error closeError = workbook_close(wb);
  std::error_code ec;
  if (!ok || closeError != LXW_NO_ERROR) {
    if (ok) result.error = std::string("cannot write the file: ") + lxw_strerror(closeError);
    std::filesystem::remove(temp, ec);
    return result;
  }
  if (!ReplaceWithTemporary(temp, file)) {
    result.error = "cannot replace " + file.string();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qelvix
