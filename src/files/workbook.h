// An in-memory spreadsheet workbook: named sheets of cells holding texts or
// numbers, merged ranges, column widths and the cell formats the program's
// tables use (number format, font size and colour, centring, thin borders).
// Rows and columns count from 1, as in a spreadsheet ("A1" is row 1, col 1).
// The xlsx writer turns it into a file; the xlsx and xls readers fill it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvix {

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// The text of a cell (UTF-8), held once however many cells show it: copies
// share one string, so a workbook's shared-string table stays one string per
// entry whatever number of cells use it. Immutable; reads like a
// const std::string.
class CellText {
 public:
  CellText() = default;
  // Implicit both ways: a text is a cell text, and a cell text reads as a
  // string wherever one is taken.
  CellText(std::string text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  CellText(const char* text) : CellText(std::string(text)) {}

  const std::string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  std::size_t find_first_not_of(std::string_view chars, std::size_t pos = 0) const {
    return str().find_first_not_of(chars, pos);
  }
  friend bool operator==(const CellText& a, const CellText& b) {
    return a.text_ == b.text_ || a.str() == b.str();
  }

 private:
  static const std::string& Empty();
  std::shared_ptr<const std::string> text_;
};

// A cell's value: empty, a number or a text (UTF-8).
struct CellValue {
  enum class Kind { Empty, Number, Text };
  Kind kind = Kind::Empty;
  double number = 0;
  CellText text;

  static CellValue Number(double x) { return {Kind::Number, x, {}}; }
  static CellValue Text(CellText t) { return {Kind::Text, 0, std::move(t)}; }
  bool IsEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.empty()); }
  bool IsNumber() const { return kind == Kind::Number; }
  bool IsText() const { return kind == Kind::Text; }
  // The value as text: a number in CellNumberText form, a text as it is.
  std::string AsText() const;
  friend bool operator==(const CellValue&, const CellValue&) = default;
};

// The text a spreadsheet program gives a number cell taken as text: the
// number rounded to 15 significant digits, shortest form, no exponent for
// the values the program handles (0.07 * 100 -> "7", 1234.5 -> "1234.5").
std::string CellNumberText(double x);

// A rectangle of cells, both corners included.
struct CellRange {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;

  bool Contains(int row, int column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
  // True when the range spans whole columns (every row of the sheet).
  bool WholeColumns() const { return firstRow == 1 && lastRow == kMaxSheetRows; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Parses an address text the way a spreadsheet's Range() takes it: "A1",
// "A3:I100", whole columns "C:D" or "A:A". Case is ignored; "$" is allowed.
// std::nullopt for anything else.
std::optional<CellRange> ParseRange(std::string_view address);
// Column letters of a column number (1 -> "A", 27 -> "AA"), and the address
// of a cell ("D4") and of a range ("A1:I1").
std::string ColumnLetters(int column);
std::string CellAddress(int row, int column);
std::string RangeAddress(const CellRange& range);
// Whole columns first..last (1-based).
CellRange Columns(int firstColumn, int lastColumn);

// Colours are 0xRRGGBB.
inline constexpr std::uint32_t kRgbRed = 0xFF0000;
inline constexpr std::uint32_t kRgbGreen = 0x00FF00;
inline constexpr std::uint32_t kRgbBlue = 0x0000FF;
// The colour of an index of the spreadsheet's standard 56-colour palette
// (1 black, 2 white, 3 red, 4 bright green, 5 blue, ...); std::nullopt
// outside 1..56.
std::optional<std::uint32_t> PaletteColor(int colorIndex);
// A colour given as the spreadsheet's Color number, which stores red in the
// low byte (255 is red): converted to 0xRRGGBB.
std::uint32_t ColorFromBgrNumber(std::uint32_t bgr);

// Formats set on a range; an unset member leaves what lies below unchanged.
struct CellStyle {
  std::optional<std::string> numberFormat;  // "0.0000", "0.00%", "General"
  std::optional<double> fontSize;           // points
  std::optional<std::uint32_t> fontColor;   // 0xRRGGBB
  std::optional<bool> centred;              // centred horizontally and vertically
  std::optional<bool> thinBorder;           // thin continuous line on all four sides

  // Styles that set one member.
  static CellStyle NumberFormat(std::string code) {
    CellStyle s;
    s.numberFormat = std::move(code);
    return s;
  }
  static CellStyle FontSize(double points) {
    CellStyle s;
    s.fontSize = points;
    return s;
  }
  static CellStyle FontColor(std::uint32_t rgb) {
    CellStyle s;
    s.fontColor = rgb;
    return s;
  }
  static CellStyle Centred() {
    CellStyle s;
    s.centred = true;
    return s;
  }
  static CellStyle ThinBorder() {
    CellStyle s;
    s.thinBorder = true;
    return s;
  }

  // This style with the members that `over` sets replaced by its values.
  CellStyle Overlaid(const CellStyle& over) const;
  bool IsDefault() const {
    return !numberFormat && !fontSize && !fontColor && !centred && !thinBorder;
  }
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The cells of one row: column and value, in increasing column order.
using RowCells = std::vector<std::pair<int, CellValue>>;

// Rows firstRow..lastRow of a long table, made while the sheet is written
// instead of being held in it: fill(row, cells) appends the cells of one row
// (none right of lastColumn). The writer asks for each row once, in order,
// so a table of any length costs the memory of one row. Value() and Cells()
// do not see these rows: a sheet with them is built to be written.
struct RowGenerator {
  int firstRow = 1;
  int lastRow = 0;
  int lastColumn = 0;
  std::function<void(int row, RowCells& cells)> fill;
};

class Worksheet {
 public:
  explicit Worksheet(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Values. Out-of-sheet addresses are ignored on writing and read as empty.
  void Set(int row, int column, CellValue value);
  void SetText(int row, int column, std::string text) {
    Set(row, column, CellValue::Text(std::move(text)));
  }
  void SetNumber(int row, int column, double x) { Set(row, column, CellValue::Number(x)); }
  const CellValue& Value(int row, int column) const;
  const CellValue& Value(std::string_view address) const;  // "J1"

  // Every non-empty cell, ordered by row then column.
  const std::map<std::pair<int, int>, CellValue>& Cells() const { return cells_; }
  int LastRow() const;     // 0 when the sheet is empty; generated rows count
  int LastColumn() const;  // 0 when the sheet is empty; generated rows count

  // Rows made on demand (RowGenerator), kept in order of their first rows.
  // Rows past the sheet's end are left out (as Set leaves such cells out);
  // a generator overlapping one added before is ignored.
  void AddRowGenerator(RowGenerator generator);
  const std::vector<RowGenerator>& RowGenerators() const { return generators_; }

  // Layout.
  void Merge(const CellRange& range);
  const std::vector<CellRange>& Merges() const { return merges_; }
  void SetColumnWidth(int firstColumn, int lastColumn, double width);
  std::optional<double> ColumnWidth(int column) const;
  const std::map<int, double>& ColumnWidths() const { return columnWidths_; }

  // Formats, applied in order on top of each other, as a spreadsheet
  // program applies them to ranges, whole columns or the whole sheet.
  void Format(const CellRange& range, const CellStyle& style);
  void FormatAll(const CellStyle& style);  // the whole sheet
  // A format of one cell as read from a file; it lies above every range format.
  void SetCellStyle(int row, int column, const CellStyle& style);
  // The combined format of a cell, and of the empty cells of a column.
  CellStyle EffectiveStyle(int row, int column) const;
  CellStyle ColumnStyle(int column) const;

  struct FormatLayer {
    CellRange range;
    CellStyle style;
  };
  const std::vector<FormatLayer>& FormatLayers() const { return layers_; }
  const std::map<std::pair<int, int>, CellStyle>& CellStyles() const { return cellStyles_; }

 private:
  std::string name_;
  std::map<std::pair<int, int>, CellValue> cells_;
  std::vector<CellRange> merges_;
  std::map<int, double> columnWidths_;
  std::vector<FormatLayer> layers_;
  std::map<std::pair<int, int>, CellStyle> cellStyles_;
  std::vector<RowGenerator> generators_;
};

class Workbook {
 public:
  // Adds a sheet at the end and returns it. Names are not checked here; the
  // writer refuses names a spreadsheet cannot hold.
  Worksheet& AddSheet(std::string name);
  // The sheet of that name, matched without regard to (ASCII) case; blanks
  // count ("平曲线 " is not "平曲线"). nullptr when there is none.
  Worksheet* Find(std::string_view name);
  const Worksheet* Find(std::string_view name) const;
  std::vector<Worksheet>& Sheets() { return sheets_; }
  const std::vector<Worksheet>& Sheets() const { return sheets_; }

 private:
  std::vector<Worksheet> sheets_;
};

// What a workbook reader returns: the workbook, or why it could not be read.
struct WorkbookReadResult {
  std::optional<Workbook> workbook;
  std::string error;  // English, for logs and the command line
};

// True when the two sheet names are the same without regard to ASCII case.
bool SameSheetName(std::string_view a, std::string_view b);

}  // namespace qelvix
