#include "files/xlsx_writer.h"

#include "base/xml_text.h"
#include "files/temporary_sibling.h"
#include "files/zip_writer.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace qelvix {
namespace {

// Bounded ranges larger than this have only their non-empty cells written;
// the formats of tables never come near it.
constexpr long long kMaxFormattedBlankCells = 2'000'000;
// Sheet XML is handed to the zip writer in pieces of about this size.
constexpr std::size_t kSheetChunk = 1u << 20;
// The column width of a sheet's columns when none is set (characters).
constexpr double kDefaultColumnWidth = 8.43;
// Font of cells without one of their own.
constexpr double kDefaultFontSize = 11;

constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The shortest text that reads back as the same double.
void AppendNumber(std::string& out, double x) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, x).ptr;
  out.append(text, end);
}

void AppendInt(std::string& out, long long n) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, n).ptr;
  out.append(text, end);
}

// "FF" + 0xRRGGBB as the spreadsheet's ARGB text.
std::string ArgbText(std::uint32_t rgb) {
  char text[12];
  std::snprintf(text, sizeof text, "FF%06X", rgb & 0xFFFFFFu);
  return text;
}

// The cell formats of a workbook: every distinct CellStyle becomes one entry
// of the style table (index 0 is the default), with its number format, font
// and border shared with other entries.
class StyleTable {
 public:
  // Index of the style's entry; 0 for the default style.
  int Index(const CellStyle& style) {
    if (style.IsDefault()) return 0;
    for (std::size_t i = 0; i < styles_.size(); ++i)
      if (styles_[i] == style) return static_cast<int>(i) + 1;
    styles_.push_back(style);
    return static_cast<int>(styles_.size());
  }

  std::string Xml() const {
    // Number formats of their own from 164 on, as custom formats are numbered.
    std::vector<std::string> numberFormats;
    struct Font {
      double size;
      std::optional<std::uint32_t> color;
      bool operator==(const Font&) const = default;
    };
    std::vector<Font> fonts{{kDefaultFontSize, std::nullopt}};
    struct Entry {
      int numberFormat = 0;
      int font = 0;
      bool border = false;
      bool centred = false;
    };
    std::vector<Entry> entries;
    for (const CellStyle& s : styles_) {
      Entry e;
      if (s.numberFormat && *s.numberFormat != "General") {
        auto it = std::find(numberFormats.begin(), numberFormats.end(), *s.numberFormat);
        e.numberFormat = 164 + static_cast<int>(it - numberFormats.begin());
        if (it == numberFormats.end()) numberFormats.push_back(*s.numberFormat);
      }
      Font font{s.fontSize.value_or(kDefaultFontSize), s.fontColor};
      if (font.color) *font.color &= 0xFFFFFFu;
      auto f = std::find(fonts.begin(), fonts.end(), font);
      e.font = static_cast<int>(f - fonts.begin());
      if (f == fonts.end()) fonts.push_back(font);
      e.border = s.thinBorder.value_or(false);
      e.centred = s.centred.value_or(false);
      entries.push_back(e);
    }

    std::string x = kXmlDeclaration;
    x += "<styleSheet xmlns=\"";
    x += kMainNamespace;
    x += "\">";
    if (!numberFormats.empty()) {
      x += "<numFmts count=\"" + std::to_string(numberFormats.size()) + "\">";
      for (std::size_t i = 0; i < numberFormats.size(); ++i) {
        x += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"";
        AppendXmlEscaped(x, numberFormats[i], XmlControls::kSpreadsheetEscape);
        x += "\"/>";
      }
      x += "</numFmts>";
    }
    x += "<fonts count=\"" + std::to_string(fonts.size()) + "\">";
    for (const Font& font : fonts) {
      x += "<font><sz val=\"";
      AppendNumber(x, font.size);
      x += "\"/>";
      if (font.color) x += "<color rgb=\"" + ArgbText(*font.color) + "\"/>";
      x += "<name val=\"Calibri\"/><family val=\"2\"/></font>";
    }
    x += "</fonts>";
    x += "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>";
    x += "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border><left style=\"thin\"><color auto=\"1\"/></left>"
         "<right style=\"thin\"><color auto=\"1\"/></right>"
         "<top style=\"thin\"><color auto=\"1\"/></top>"
         "<bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>";
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>";
    x += "<cellXfs count=\"" + std::to_string(entries.size() + 1) + "\">";
    x += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (const Entry& e : entries) {
      x += "<xf numFmtId=\"" + std::to_string(e.numberFormat) + "\" fontId=\"" +
           std::to_string(e.font) + "\" fillId=\"0\" borderId=\"" + (e.border ? "1" : "0") +
           "\" xfId=\"0\"";
      if (e.numberFormat != 0) x += " applyNumberFormat=\"1\"";
      if (e.font != 0) x += " applyFont=\"1\"";
      if (e.border) x += " applyBorder=\"1\"";
      if (e.centred)
        x += " applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\"/></xf>";
      else
        x += "/>";
    }
    x += "</cellXfs>";
    x += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/></styleSheet>";
    return x;
  }

 private:
  std::vector<CellStyle> styles_;  // entry i + 1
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

// A column width in characters as the file stores it: with the cell padding
// of five pixels, in 1/256 of the width of a digit (seven pixels in the
// default font), as spreadsheet programs compute it.
double StoredColumnWidth(double width) {
  constexpr double kDigit = 7.0;
  constexpr double kPadding = 5.0;
  if (width <= 0) return 0;
  double pixels = width < 1 ? std::floor(width * (kDigit + kPadding) + 0.5)
                            : std::floor(width * kDigit + 0.5) + kPadding;
  return std::floor(pixels / kDigit * 256.0) / 256.0;
}

// The <cols> element: runs of columns of equal width and format.
std::string ColumnsXml(const Worksheet& sheet, StyleTable& styles) {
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
  std::string x;
  for (const auto& run : runs) {
    if (!run.width && run.style.IsDefault()) continue;
    const double width = run.width.value_or(kDefaultColumnWidth);
    x += "<col min=\"" + std::to_string(run.first) + "\" max=\"" + std::to_string(run.last) +
         "\" width=\"";
    AppendNumber(x, StoredColumnWidth(width));
    x += "\"";
    if (const int style = styles.Index(run.style); style != 0)
      x += " style=\"" + std::to_string(style) + "\"";
    if (width <= 0) x += " hidden=\"1\"";
    if (width != kDefaultColumnWidth) x += " customWidth=\"1\"";
    x += "/>";
  }
  return x.empty() ? x : "<cols>" + x + "</cols>";
}

// The merged ranges of a sheet, checked: a range of one cell means nothing
// and is left out; ranges that overlap cannot be shown and fail the sheet.
std::optional<std::vector<CellRange>> CheckedMerges(const Worksheet& sheet) {
  std::vector<CellRange> merges;
  for (const CellRange& m : sheet.Merges()) {
    if (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn) continue;
    if (std::find(merges.begin(), merges.end(), m) != merges.end()) continue;
    for (const CellRange& other : merges)
      if (m.firstRow <= other.lastRow && other.firstRow <= m.lastRow &&
          m.firstColumn <= other.lastColumn && other.firstColumn <= m.lastColumn)
        return std::nullopt;
    merges.push_back(m);
  }
  return merges;
}

// The style entry of every cell of a sheet. The style of a cell depends on
// the format layers covering it and on a format of its own; rows covered by
// the same layers share their styles column by column, so the long runs of
// alike rows of a table cost one look-up per cell.
class SheetStyles {
 public:
  SheetStyles(const Worksheet& sheet, StyleTable& styles) : sheet_(sheet), styles_(styles) {}

  void StartRow(int row) {
    row_ = row;
    covering_.clear();
    const auto& layers = sheet_.FormatLayers();
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (row >= layers[i].range.firstRow && row <= layers[i].range.lastRow)
        covering_.push_back(i);
    if (covering_ != cachedFor_) {
      cachedFor_ = covering_;
      byColumn_.clear();
    }
  }

  int Index(int column) {
    if (sheet_.CellStyles().contains({row_, column}))
      return styles_.Index(sheet_.EffectiveStyle(row_, column));
    if (static_cast<std::size_t>(column) >= byColumn_.size()) byColumn_.resize(column + 1, -1);
    int& index = byColumn_[column];
    if (index < 0) index = styles_.Index(sheet_.EffectiveStyle(row_, column));
    return index;
  }

 private:
  const Worksheet& sheet_;
  StyleTable& styles_;
  int row_ = 0;
  std::vector<std::size_t> covering_;
  std::vector<std::size_t> cachedFor_;
  std::vector<int> byColumn_;  // -1: not looked up yet
};

// Sheet XML on its way into the archive.
class SheetXml {
 public:
  explicit SheetXml(ZipWriter& zip) : zip_(zip) { xml_.reserve(kSheetChunk + 4096); }

  std::string& Buffer() { return xml_; }
  // Hands the text so far to the archive once there is enough of it.
  bool Flush(bool all = false) {
    if (xml_.size() < kSheetChunk && !all) return true;
    bool ok = zip_.Write(std::move(xml_));  // deflated on the zip writer's thread
    xml_ = std::string();
    xml_.reserve(kSheetChunk + 4096);
    return ok;
  }

  void StartRow(int row) {
    rowText_.clear();
    AppendInt(rowText_, row);
    xml_ += "<row r=\"";
    xml_ += rowText_;
    xml_ += "\">";
  }
  void EndRow() { xml_ += "</row>"; }

  // <c r="D4" s="3" followed by the rest of the cell.
  void StartCell(int column, int style) {
    xml_ += "<c r=\"";
    xml_ += Letters(column);
    xml_ += rowText_;
    if (style != 0) {
      xml_ += "\" s=\"";
      AppendInt(xml_, style);
    }
    xml_ += '"';
  }
  void Number(int column, int style, double x) {
    StartCell(column, style);
    xml_ += "><v>";
    AppendNumber(xml_, x);
    xml_ += "</v></c>";
  }
  void Text(int column, int style, std::string_view text) {
    StartCell(column, style);
    xml_ += " t=\"inlineStr\"><is><t";
    const bool edgeBlank = text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                           text.back() == '\t' || text.front() == '\n' || text.back() == '\n';
    if (edgeBlank) xml_ += " xml:space=\"preserve\"";
    xml_ += '>';
    AppendXmlEscaped(xml_, text, XmlControls::kSpreadsheetEscape);
    xml_ += "</t></is></c>";
  }
  void Blank(int column, int style) {
    StartCell(column, style);
    xml_ += "/>";
  }

 private:
  const std::string& Letters(int column) {
    if (static_cast<std::size_t>(column) >= letters_.size()) letters_.resize(column + 1);
    std::string& s = letters_[column];
    if (s.empty()) s = ColumnLetters(column);
    return s;
  }

  ZipWriter& zip_;
  std::string xml_;
  std::string rowText_;
  std::vector<std::string> letters_;
};

// Writes one sheet: views, columns, then the cells row by row in increasing
// row and column order (every cell with a value or a format of its own,
// every generated cell, every cell of a merged range and of a bounded
// formatted range, the latter as formatted blanks), then the merged ranges.
bool WriteSheet(const Worksheet& sheet, bool first, ZipWriter& zip, StyleTable& styles) {
  const auto merges = CheckedMerges(sheet);
  if (!merges) return false;

  SheetXml out(zip);
  std::string& x = out.Buffer();
  x += kXmlDeclaration;
  x += "<worksheet xmlns=\"";
  x += kMainNamespace;
  x += "\" xmlns:r=\"";
  x += kRelationshipsNamespace;
  x += "\"><sheetViews><sheetView ";
  if (first) x += "tabSelected=\"1\" ";
  x += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  x += ColumnsXml(sheet, styles);
  x += "<sheetData>";

  // Ranges whose every cell is written, by first row.
  std::vector<CellRange> ranges;
  auto addRange = [&](const CellRange& r) {
    long long area = static_cast<long long>(r.lastRow - r.firstRow + 1) *
                     (r.lastColumn - r.firstColumn + 1);
    if (area <= kMaxFormattedBlankCells) ranges.push_back(r);
  };
  for (const auto& merge : *merges) addRange(merge);
  for (const auto& layer : sheet.FormatLayers())
    if (!layer.range.WholeColumns()) addRange(layer.range);
  auto byFirstRow = [](const CellRange& a, const CellRange& b) { return a.firstRow < b.firstRow; };
  std::stable_sort(ranges.begin(), ranges.end(), byFirstRow);

  SheetStyles cellStyle(sheet, styles);
  const auto& cells = sheet.Cells();
  const auto& ownStyles = sheet.CellStyles();
  const auto& generators = sheet.RowGenerators();  // in order, not overlapping
  auto cell = cells.begin();
  auto ownStyle = ownStyles.begin();
  std::size_t nextRange = 0;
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
    if (ownStyle != ownStyles.end()) row = std::min(row, ownStyle->first.first);
    if (nextRange < ranges.size()) row = std::min(row, ranges[nextRange].firstRow);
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
    for (; ownStyle != ownStyles.end() && ownStyle->first.first == row; ++ownStyle)
      columns.push_back(ownStyle->first.second);
    for (const auto& r : active)
      for (int c = std::max(r.firstColumn, 1); c <= std::min(r.lastColumn, kMaxSheetColumns); ++c)
        columns.push_back(c);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

    cellStyle.StartRow(row);
    out.StartRow(row);
    auto next = values.begin();  // walked along with `columns`
    for (int col : columns) {
      while (next != values.end() && next->first < col) ++next;
      const CellValue* value = next != values.end() && next->first == col ? next->second : nullptr;
      // A cell without its own format would fall back to the sheet default,
      // not to its column's format: give it the combined one.
      const int style = cellStyle.Index(col);
      if (value != nullptr && value->kind == CellValue::Kind::Number)
        out.Number(col, style, std::isfinite(value->number) ? value->number : 0.0);
      else if (value != nullptr && value->kind == CellValue::Kind::Text && !value->text.empty())
        out.Text(col, style, value->text.str());
      else if (style != 0)
        out.Blank(col, style);
    }
    out.EndRow();
    if (!out.Flush()) return false;
  }
  x += "</sheetData>";
  if (!merges->empty()) {
    x += "<mergeCells count=\"" + std::to_string(merges->size()) + "\">";
    for (const CellRange& m : *merges) x += "<mergeCell ref=\"" + RangeAddress(m) + "\"/>";
    x += "</mergeCells>";
  }
  x += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
       "footer=\"0.3\"/></worksheet>";
  return out.Flush(true);
}

std::string SheetPart(std::size_t i) { return "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml"; }

// The parts that name the sheets: content types, the package and workbook
// relationships and the workbook itself.
bool WritePackageParts(const Workbook& workbook, ZipWriter& zip) {
  const std::size_t n = workbook.Sheets().size();
  std::string types = kXmlDeclaration;
  types +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (std::size_t i = 0; i < n; ++i)
    types += "<Override PartName=\"/" + SheetPart(i) +
             "\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  types +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>";

  std::string packageRels = kXmlDeclaration;
  packageRels +=
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/></Relationships>";

  std::string workbookXml = kXmlDeclaration;
  workbookXml += "<workbook xmlns=\"";
  workbookXml += kMainNamespace;
  workbookXml += "\" xmlns:r=\"";
  workbookXml += kRelationshipsNamespace;
  workbookXml += "\"><bookViews><workbookView/></bookViews><sheets>";
  std::string workbookRels = kXmlDeclaration;
  workbookRels +=
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t i = 0; i < n; ++i) {
    const std::string id = std::to_string(i + 1);
    workbookXml += "<sheet name=\"";
    AppendXmlEscaped(workbookXml, workbook.Sheets()[i].Name(), XmlControls::kSpreadsheetEscape);
    workbookXml += "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
    workbookRels += "<Relationship Id=\"rId" + id + "\" Type=\"";
    workbookRels += kRelationshipsNamespace;
    workbookRels += "/worksheet\" Target=\"worksheets/sheet" + id + ".xml\"/>";
  }
  workbookXml += "</sheets></workbook>";
  workbookRels += "<Relationship Id=\"rId" + std::to_string(n + 1) + "\" Type=\"";
  workbookRels += kRelationshipsNamespace;
  workbookRels += "/styles\" Target=\"styles.xml\"/></Relationships>";

  return zip.AddEntry("[Content_Types].xml", types) && zip.AddEntry("_rels/.rels", packageRels) &&
         zip.AddEntry("xl/workbook.xml", workbookXml) &&
         zip.AddEntry("xl/_rels/workbook.xml.rels", workbookRels);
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

  const TemporaryFile temp = CreateTemporarySibling(file);
  if (temp.fd < 0) {
    result.error = "cannot create a temporary file beside " + file.string();
    return result;
  }
  // Rows go into the archive as they are made, texts inline in their cells,
  // so a workbook of any length costs the memory of a few buffers.
  ZipWriter zip(temp.fd);
  StyleTable styles;
  bool ok = WritePackageParts(workbook, zip);
  for (std::size_t i = 0; ok && i < workbook.Sheets().size(); ++i) {
    const Worksheet& sheet = workbook.Sheets()[i];
    if (!zip.BeginEntry(SheetPart(i)) || !WriteSheet(sheet, i == 0, zip, styles) ||
        !zip.EndEntry()) {
      ok = false;
      result.error = "cannot write sheet " + sheet.Name();
      if (!zip.Error().empty()) result.error += ": " + zip.Error();
    }
  }
  if (ok && !(zip.AddEntry("xl/styles.xml", styles.Xml()) && zip.Finish())) {
    ok = false;
    result.error = "cannot write the file: " + zip.Error();
  }
  // ReplaceWithTemporary makes the bytes durable before the rename.
  if (::close(temp.fd) != 0 && ok) {
    ok = false;
    result.error = "cannot write the file";
  }
  if (!ok) {
    ::unlink(temp.path.c_str());
    return result;
  }
  if (!ReplaceWithTemporary(temp.path, file)) {
    result.error = "cannot replace " + file.string();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qelvix
