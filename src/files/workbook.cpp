/*
 * Implements the workbook model: parsing and printing of cell addresses, the text of number cells,
 * palette and Color-number colours, style layering and the stores of each sheet. A Worksheet keeps
 * values in a map keyed by (row, column), so iteration runs row by row and then by column. Its
 * format layers are kept in call order, and EffectiveStyle folds them together with the styles of
 * single cells. Row generators are kept sorted and disjoint, so LastRow only has to read the last
 * one. ParseCellPart reads each corner for ParseRange, which Value(address) also uses to reach one
 * cell.
 */
#include "files/workbook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <charconv>
#include <iterator>

#include "base/number_rules.h"
#include "files/utf8.h"

namespace qelvix {
namespace {

// Returned by reference for absent cells, so Value can hand back a reference without storing
// anything.
const CellValue kEmptyCell{};

bool InSheet(int row, int column) {
  return row >= 1 && row <= kMaxSheetRows && column >= 1 && column <= kMaxSheetColumns;
}

// Parses "A", "$B", "C12", "$D$4" at the start of text: column letters and
// an optional row number. Advances pos. Returns false when no letters.
bool ParseCellPart(std::string_view text, std::size_t& pos, int& column, std::optional<int>& row) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  long col = 0;
  std::size_t letters = 0;
  while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) {
    // Column letters form a base-26 number whose digits run 1..26 with no zero: "AA" is 1*26+1 =
    // 27, and "XFD" is 24*676+6*26+4 = 16384, the last column.
    col = col * 26 + (std::toupper(static_cast<unsigned char>(text[pos])) - 'A' + 1);
    // Checked after each letter, so a long run of letters stops before col can overflow; the row
    // digits below are bounded the same way.
    if (col > kMaxSheetColumns) return false;
    ++pos;
    ++letters;
  }
  if (letters == 0) return false;
  column = static_cast<int>(col);
  if (pos < text.size() && text[pos] == '$') ++pos;
  long r = 0;
  std::size_t digits = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    r = r * 10 + (text[pos] - '0');
    if (r > kMaxSheetRows) return false;
    ++pos;
    ++digits;
  }
  if (digits > 0) {
    // An explicit row 0 ("A0") is refused rather than read as a whole column.
    if (r < 1) return false;
    row = static_cast<int>(r);
  } else {
    // No digits means a whole-column part such as "C".
    row.reset();
  }
  return true;
}

}  // namespace

const std::string& CellText::Empty() {
  static const std::string empty;
  return empty;
}

std::string CellValue::AsText() const {
  switch (kind) {
    case Kind::Empty:
      return {};
    case Kind::Number:
      return CellNumberText(number);
    case Kind::Text:
      return text;
  }
  return {};
}

std::string CellNumberText(double x) {
  // NaN and infinities print as "0".
  if (!std::isfinite(x)) return "0";
  // Locale-independent: to_chars and from_chars always use ".".
  char buffer[64];
  // Rounding to 15 significant digits and reading the result back drops arithmetic noise: 0.07 *
  // 100 is 7.000000000000001, which prints here as "7" and reads back as exactly 7 before
  // ShortestText formats it.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  double rounded = x;
  std::from_chars(buffer, written.ptr, rounded);
  return ShortestText(rounded);
}

std::optional<CellRange> ParseRange(std::string_view address) {
  std::size_t pos = 0;
  int c1 = 0;
  std::optional<int> r1;
  if (!ParseCellPart(address, pos, c1, r1)) return std::nullopt;
  // With no colon the second corner repeats the first, so "B2" is the range B2:B2.
  int c2 = c1;
  std::optional<int> r2 = r1;
  if (pos < address.size() && address[pos] == ':') {
    ++pos;
    if (!ParseCellPart(address, pos, c2, r2)) return std::nullopt;
  }
  if (pos != address.size()) return std::nullopt;
  // Mixing a cell with a whole column ("A1:B") is refused; trailing text was refused just above.
  if (r1.has_value() != r2.has_value()) return std::nullopt;
  CellRange range;
  // Corners are normalised: "C5:A1" gives rows 1..5 and columns 1..3.
  range.firstColumn = std::min(c1, c2);
  range.lastColumn = std::max(c1, c2);
  if (r1) {
    range.firstRow = std::min(*r1, *r2);
    range.lastRow = std::max(*r1, *r2);
  } else {
    range.firstRow = 1;
    range.lastRow = kMaxSheetRows;
  }
  return range;
}

std::string ColumnLetters(int column) {
  std::string letters;
  while (column > 0) {
    // Using column - 1 gives the zero-less base 26: for 28, 27 % 26 = 1 gives "B", then column 1
    // gives "A", so the result is "AB". Zero or a negative column gives "".
    int rem = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + rem));
    column = (column - 1) / 26;
  }
  return letters;
}

std::string CellAddress(int row, int column) {
  return ColumnLetters(column) + std::to_string(row);
}

std::string RangeAddress(const CellRange& range) {
  // Any range that is not whole columns prints both corners, so a single cell gives "A1:A1".
  if (range.WholeColumns())
    return ColumnLetters(range.firstColumn) + ":" + ColumnLetters(range.lastColumn);
  return CellAddress(range.firstRow, range.firstColumn) + ":" +
         CellAddress(range.lastRow, range.lastColumn);
}

CellRange Columns(int firstColumn, int lastColumn) {
  return {1, firstColumn, kMaxSheetRows, lastColumn};
}

std::optional<std::uint32_t> PaletteColor(int colorIndex) {
  static constexpr std::array<std::uint32_t, 56> kPalette = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
      0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
      0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
      0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
      0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
      0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
  if (colorIndex < 1 || colorIndex > 56) return std::nullopt;
  return kPalette[static_cast<std::size_t>(colorIndex - 1)];
}

std::uint32_t ColorFromBgrNumber(std::uint32_t bgr) {
  // For example, the Color number 255 has red in its low byte and becomes 0xFF0000; bits above the
  // third byte are dropped.
  std::uint32_t r = bgr & 0xFF;
  std::uint32_t g = (bgr >> 8) & 0xFF;
  std::uint32_t b = (bgr >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

CellStyle CellStyle::Overlaid(const CellStyle& over) const {
  CellStyle s = *this;
  // A member counts as set when its optional holds a value, so an explicit false for centred or
  // thinBorder does replace a true below.
  if (over.numberFormat) s.numberFormat = over.numberFormat;
  if (over.fontSize) s.fontSize = over.fontSize;
  if (over.fontColor) s.fontColor = over.fontColor;
  if (over.centred) s.centred = over.centred;
  if (over.thinBorder) s.thinBorder = over.thinBorder;
  return s;
}

void Worksheet::Set(int row, int column, CellValue value) {
  if (!InSheet(row, column)) return;
  // When the key sorts after every stored key, as when a table is filled row by row, the insert is
  // hinted at the end; otherwise operator[] places or replaces it.
  const std::pair<int, int> key{row, column};
  // An Empty value erases the cell instead of storing it, so a cleared cell no longer counts in
  // Cells() or LastRow().
  if (value.kind == CellValue::Kind::Empty)
    cells_.erase(key);
  else if (cells_.empty() || cells_.rbegin()->first < key)
    cells_.emplace_hint(cells_.end(), key, std::move(value));  // tables fill row by row
  else
    cells_[key] = std::move(value);
}

const CellValue& Worksheet::Value(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? kEmptyCell : it->second;
}

const CellValue& Worksheet::Value(std::string_view address) const {
  auto range = ParseRange(address);
  // A range reads its top-left cell after normalisation, so "B2:A1" reads A1.
  if (!range || range->WholeColumns()) return kEmptyCell;
  return Value(range->firstRow, range->firstColumn);
}

int Worksheet::LastRow() const {
  // The map orders keys by row first, so its last entry holds the greatest row.
  int last = cells_.empty() ? 0 : cells_.rbegin()->first.first;
  if (!generators_.empty()) last = std::max(last, generators_.back().lastRow);
  return last;
}

int Worksheet::LastColumn() const {
  int last = 0;
  // Columns are not ordered across rows, so every cell is scanned.
  for (const auto& [key, value] : cells_) last = std::max(last, key.second);
  for (const auto& generator : generators_) last = std::max(last, generator.lastColumn);
  return last;
}

void Worksheet::AddRowGenerator(RowGenerator generator) {
  // Clamping comes before the checks, so a generator that starts past the last sheet row ends with
  // firstRow > lastRow and is refused.
  generator.lastRow = std::min(generator.lastRow, kMaxSheetRows);
  generator.lastColumn = std::min(generator.lastColumn, kMaxSheetColumns);
  if (!generator.fill || generator.firstRow < 1 || generator.firstRow > generator.lastRow ||
      generator.lastColumn < 1)
    return;
  auto at = std::find_if(generators_.begin(), generators_.end(), [&](const RowGenerator& g) {
    return g.firstRow > generator.firstRow;
  });
  // The generator before the insertion point starts at or before the new one. Example: with rows
  // 10..20 held, a new 15..30 overlaps it (20 >= 15) and is ignored, and so is any new one
  // starting at row 10.
  if (at != generators_.begin() && std::prev(at)->lastRow >= generator.firstRow) return;
  if (at != generators_.end() && at->firstRow <= generator.lastRow) return;
  generators_.insert(at, std::move(generator));
}

void Worksheet::Merge(const CellRange& range) {
  if (!InSheet(range.firstRow, range.firstColumn) || !InSheet(range.lastRow, range.lastColumn))
    return;
  // A one-cell range is not recorded; corner order and overlap with earlier merges are not
  // checked.
  if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn) return;
  merges_.push_back(range);
}

void Worksheet::SetColumnWidth(int firstColumn, int lastColumn, double width) {
  for (int c = std::max(1, firstColumn); c <= std::min(lastColumn, kMaxSheetColumns); ++c)
    columnWidths_[c] = width;
}

std::optional<double> Worksheet::ColumnWidth(int column) const {
  auto it = columnWidths_.find(column);
  if (it == columnWidths_.end()) return std::nullopt;
  return it->second;
}

void Worksheet::Format(const CellRange& range, const CellStyle& style) {
  layers_.push_back({range, style});
}

void Worksheet::FormatAll(const CellStyle& style) {
  layers_.push_back({Columns(1, kMaxSheetColumns), style});
}

void Worksheet::SetCellStyle(int row, int column, const CellStyle& style) {
  if (!InSheet(row, column)) return;
  cellStyles_[{row, column}] = style;
}

CellStyle Worksheet::EffectiveStyle(int row, int column) const {
  CellStyle style;
  // Later layers override earlier ones member by member, and the cell's own style from
  // SetCellStyle goes last.
  for (const auto& layer : layers_)
    if (layer.range.Contains(row, column)) style = style.Overlaid(layer.style);
  auto it = cellStyles_.find({row, column});
  if (it != cellStyles_.end()) style = style.Overlaid(it->second);
  return style;
}

CellStyle Worksheet::ColumnStyle(int column) const {
  CellStyle style;
  // Only whole-column layers count here, FormatAll included; a layer over a row range does not
  // reach the empty cells of a column.
  for (const auto& layer : layers_)
    if (layer.range.WholeColumns() && column >= layer.range.firstColumn &&
        column <= layer.range.lastColumn)
      style = style.Overlaid(layer.style);
  return style;
}

Worksheet& Workbook::AddSheet(std::string name) {
  // The returned reference and pointers from Find point into a vector, so a later AddSheet that
  // reallocates it invalidates them.
  sheets_.emplace_back(std::move(name));
  return sheets_.back();
}

Worksheet* Workbook::Find(std::string_view name) {
  // The scan is linear; when names repeat, which AddSheet allows, the first such sheet is
  // returned.
  for (auto& sheet : sheets_)
    if (SameSheetName(sheet.Name(), name)) return &sheet;
  return nullptr;
}

const Worksheet* Workbook::Find(std::string_view name) const {
  for (const auto& sheet : sheets_)
    if (SameSheetName(sheet.Name(), name)) return &sheet;
  return nullptr;
}

bool SameSheetName(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(a, b); }

}  // namespace qelvix
