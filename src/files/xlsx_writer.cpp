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

bool WriteSheet(const Worksheet& sheet, lxw_worksheet* ws, FormatCache& formats) {
  WriteColumns(sheet, ws, formats);

  // Every cell that needs writing: values, merged cells, formatted cells.
  std::set<std::pair<int, int>> targets;
  for (const auto& [key, value] : sheet.Cells()) targets.insert(key);
  for (const auto& [key, style] : sheet.CellStyles()) targets.insert(key);
  auto addRange = [&](const CellRange& r) {
    long long area = static_cast<long long>(r.lastRow - r.firstRow + 1) *
                     (r.lastColumn - r.firstColumn + 1);
    if (area > kMaxFormattedBlankCells) return;
    for (int row = r.firstRow; row <= r.lastRow; ++row)
      for (int col = r.firstColumn; col <= r.lastColumn; ++col) targets.insert({row, col});
  };
  for (const auto& merge : sheet.Merges()) addRange(merge);
  for (const auto& layer : sheet.FormatLayers())
    if (!layer.range.WholeColumns()) addRange(layer.range);

  for (const auto& merge : sheet.Merges()) {
    lxw_format* f = formats.Get(sheet.EffectiveStyle(merge.firstRow, merge.firstColumn));
    if (worksheet_merge_range(ws, static_cast<lxw_row_t>(merge.firstRow - 1),
                              static_cast<lxw_col_t>(merge.firstColumn - 1),
                              static_cast<lxw_row_t>(merge.lastRow - 1),
                              static_cast<lxw_col_t>(merge.lastColumn - 1), "", f) != LXW_NO_ERROR)
      return false;
  }

  for (const auto& [row, col] : targets) {
    const CellValue& value = sheet.Value(row, col);
    CellStyle style = sheet.EffectiveStyle(row, col);
    // A cell without its own format would fall back to the sheet default,
    // not to its column's format: give it the combined one.
    lxw_format* f = formats.Get(style);
    auto r = static_cast<lxw_row_t>(row - 1);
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
  lxw_workbook* wb = workbook_new(temp.c_str());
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
