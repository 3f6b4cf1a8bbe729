// The xlsx writer, checked by openpyxl, and the xlsx reader on the writer's
// files and on files openpyxl wrote.
#include "files/xlsx_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../support/workbook_dump.h"
#include "files/xlsx_reader.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::RunPython;
using testing_support::ScratchFolder;

// A sheet with every format the program's tables use.
Workbook FormattedWorkbook() {
  // The order of these calls matters: FormatsAsOpenpyxlReadsThem expects later formats to lie
  // above earlier ones, so row 4's palette colour covers the red given to A3:I100, and A1's size
  // 19 covers the size 11 given to columns A..M.
  Workbook wb;
  Worksheet& s = wb.AddSheet("平曲线 ");
  // Widths go by column span, first column, last column, then characters: A gets 5 and B..E get
  // 15, which openpyxl reads back near 5.71 and 15.71.
  s.SetColumnWidth(1, 1, 5);
  s.SetColumnWidth(2, 5, 15);
  s.Format(Columns(4, 5), CellStyle::NumberFormat("0.0000"));
  s.Format(Columns(1, 13), CellStyle::FontSize(11));
  // The low byte of a BGR number is red, so 255 becomes FF0000, as the test checks on D3 and on
  // A5.
  s.Format(*ParseRange("A3:I100"), CellStyle::FontColor(ColorFromBgrNumber(255)));
  s.Merge(*ParseRange("A1:I1"));
  s.Format(*ParseRange("A1:I1"), CellStyle::FontSize(19));
  // Applied last over every formatted cell, so A1 and D3 are both expected centred on top of their
  // other formats.
  s.FormatAll(CellStyle::Centred());
  s.SetText(1, 1, "平曲线参数数据");
  s.SetText(2, 1, "序号");
  s.SetNumber(3, 1, 1);
  s.SetText(3, 2, "K0+100.000");
  s.SetNumber(3, 4, 1234.56789);
  s.SetNumber(3, 6, -0.02);
  // The value stays the fraction -0.02; only this cell's format shows it as a percentage, and the
  // reader returns both unchanged.
  s.SetCellStyle(3, 6, CellStyle::NumberFormat("0.00%"));
  // A CellRange holds first row, first column, last row, last column, so this borders A2:I4; A5
  // lies outside and has no border.
  s.Format({2, 1, 4, 9}, CellStyle::ThinBorder());
  s.Format({4, 1, 4, 9}, CellStyle::FontColor(*PaletteColor(5)));
  // A second sheet, so the dump must hold exactly two sheets.
  wb.AddSheet("Sheet2").SetText(1, 1, "x");
  return wb;
}

TEST(XlsxWriter, FormatsAsOpenpyxlReadsThem) {
  ScratchFolder dir;
  auto file = dir.Path() / "格式.xlsx";
  ASSERT_TRUE(WriteXlsx(FormattedWorkbook(), file).ok);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  ASSERT_EQ(dump.sheets.size(), 2u);
  const auto* s = dump.Sheet("平曲线 ");  // the trailing blank is kept
  ASSERT_NE(s, nullptr) << dump.raw;

  EXPECT_TRUE(s->HasMerge("A1:I1"));
  EXPECT_EQ(s->Cell("A1").value, "平曲线参数数据");
  EXPECT_EQ(s->Cell("A1").fontSize, 19);
  EXPECT_TRUE(s->Cell("A1").Centred());
  // Widths are stored with the cell padding of about 0.71 characters.
  EXPECT_NEAR(s->Width("A"), 5.71, 0.02);
  EXPECT_NEAR(s->Width("C"), 15.71, 0.02);
  EXPECT_NEAR(s->Width("E"), 15.71, 0.02);

  const auto& d3 = s->Cell("D3");
  EXPECT_EQ(d3.kind, "n");
  EXPECT_DOUBLE_EQ(d3.Number(), 1234.56789);
  EXPECT_EQ(d3.numberFormat, "0.0000");
  EXPECT_EQ(d3.fontSize, 11);
  EXPECT_EQ(d3.fontColor, "FF0000");  // Color 255 is red
  EXPECT_TRUE(d3.Thin());
  EXPECT_TRUE(d3.Centred());

  const auto& f3 = s->Cell("F3");
  EXPECT_DOUBLE_EQ(f3.Number(), -0.02);
  EXPECT_EQ(f3.numberFormat, "0.00%");

  // Kind "s" marks a text cell in the dump, as "n" marks D3's number.
  EXPECT_EQ(s->Cell("B3").kind, "s");
  EXPECT_EQ(s->Cell("B3").value, "K0+100.000");
  // Later formats lie above earlier ones: row 4 is blue (colour index 5),
  // bordered although empty.
  EXPECT_EQ(s->Cell("C4").fontColor, "0000FF");
  // C4 holds no value yet keeps the border and colour of its formatted range.
  EXPECT_TRUE(s->Cell("C4").Thin());
  // Outside the bordered range no border.
  EXPECT_EQ(s->Cell("A5").border, "-/-/-/-");
  EXPECT_EQ(s->Cell("A5").fontColor, "FF0000");
}

TEST(XlsxWriter, ReadsBackWhatItWrote) {
  ScratchFolder dir;
  auto file = dir.Path() / "back.xlsx";
  ASSERT_TRUE(WriteXlsx(FormattedWorkbook(), file).ok);
  auto read = ReadXlsx(file);
  ASSERT_TRUE(read.workbook) << read.error;
  const Worksheet* s = read.workbook->Find("平曲线 ");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value("A1"), CellValue::Text("平曲线参数数据"));
  EXPECT_EQ(s->Value("B3"), CellValue::Text("K0+100.000"));
  EXPECT_EQ(s->Value("D3"), CellValue::Number(1234.56789));
  EXPECT_EQ(s->Value("F3"), CellValue::Number(-0.02));  // the fraction of -2.00%
  EXPECT_EQ(s->EffectiveStyle(3, 6).numberFormat, "0.00%");
  // C3 was never set; lying inside formatted ranges does not give it a value.
  EXPECT_TRUE(s->Value("C3").IsEmpty());
  ASSERT_EQ(s->Merges().size(), 1u);
  EXPECT_EQ(RangeAddress(s->Merges()[0]), "A1:I1");
  // The width comes back as stored, padding included, so 15 characters read as about 15.71.
  ASSERT_TRUE(s->ColumnWidth(2));
  EXPECT_NEAR(*s->ColumnWidth(2), 15.71, 0.02);
}

// Texts with the characters XML reserves and blanks at their ends, and
// numbers that need all 17 digits, read back exactly; a control character
// is escaped so that the file stays readable.
TEST(XlsxWriter, TextsAndNumbersReadBackExactly) {
  ScratchFolder dir;
  auto file = dir.Path() / "exact.xlsx";
  Workbook wb;
  // "&" and "<" are allowed in sheet names and must be escaped in the workbook part; compare the
  // names refused in RefusesBadSheetNamesAndKeepsTheOldFile.
  Worksheet& s = wb.AddSheet("A&B <1>");
  s.SetText(1, 1, " <a & \"b\"> ");
  // Only the write and the later reads must succeed here; B1's text is not compared.
  s.SetText(1, 2, "x\x01y");
  // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits; written with 15 it would
  // read back as 0.3.
  s.SetNumber(2, 1, 0.1 + 0.2);
  s.SetNumber(2, 2, 123456789012345678.0);
  // A value near the bottom of the double range, to check the exponent survives the text form.
  s.SetNumber(2, 3, -1.5e-300);
  ASSERT_TRUE(WriteXlsx(wb, file).ok);
  auto read = ReadXlsx(file);
  ASSERT_TRUE(read.workbook) << read.error;
  const Worksheet* r = read.workbook->Find("A&B <1>");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Value("A1"), CellValue::Text(" <a & \"b\"> "));
  EXPECT_EQ(r->Value("A2").number, 0.30000000000000004);
  EXPECT_EQ(r->Value("B2").number, 123456789012345678.0);
  EXPECT_EQ(r->Value("C2").number, -1.5e-300);
  // openpyxl, a second reader, must also keep the blanks at both ends of A1.
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  EXPECT_EQ(dump.Sheet("A&B <1>")->Cell("A1").value, " <a & \"b\"> ");
}

// Rows are written in order, whatever order the cells were set in: held
// cells, generated rows and formatted blanks of one row together, a merge
// over several rows as well as one over a single row.
TEST(XlsxWriter, RowsComeTogetherFromHeldAndGeneratedCells) {
  for (bool mergeOverTwoRows : {false, true}) {
    SCOPED_TRACE(mergeOverTwoRows ? "merge over two rows" : "one-row merges");
    Workbook wb;
    Worksheet& s = wb.AddSheet("S");
    // Row 500 ends up with held C500 and generated A500 and B500, which the writer must put into
    // one row element.
    s.SetText(500, 3, "held");  // set before the rows above it
    s.SetText(1, 1, "title");
    s.Merge(*ParseRange("A1:C1"));
    // Rows 3 to 1002 get generated cells: A holds the row number, B holds "r" followed by it.
    s.AddRowGenerator({3, 1002, 2, [](int row, RowCells& cells) {
                         cells.emplace_back(1, CellValue::Number(row));
                         cells.emplace_back(2, CellValue::Text("r" + std::to_string(row)));
                       }});
    // Row 600 is generated, so this style has to join that row's generated cells.
    s.SetCellStyle(600, 2, CellStyle::FontColor(kRgbBlue));
    // A2:C1002 bordered: row 2 and column C have no values, so those cells are written as
    // formatted blanks; row 1003 stays outside.
    s.Format({2, 1, 1002, 3}, CellStyle::ThinBorder());
    s.FormatAll(CellStyle::Centred());
    if (mergeOverTwoRows) {
      // The second case merges rows 1004 and 1005, past the generated rows, so the merge spans
      // rows beyond the last one written.
      s.Merge(*ParseRange("A1004:B1005"));
      s.SetText(1004, 1, "tail");
    }
    ScratchFolder dir;
    auto file = dir.Path() / "rows.xlsx";
    ASSERT_TRUE(WriteXlsx(wb, file).ok);
    auto dump = DumpWithOpenpyxl(file);
    ASSERT_TRUE(dump.ok) << dump.raw;
    const auto* d = dump.Sheet("S");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->HasMerge("A1:C1"));
    EXPECT_EQ(d->Cell("A1").value, "title");
    EXPECT_DOUBLE_EQ(d->Cell("A3").Number(), 3);
    EXPECT_EQ(d->Cell("B3").value, "r3");
    EXPECT_DOUBLE_EQ(d->Cell("A1002").Number(), 1002);
    EXPECT_EQ(d->Cell("B1002").value, "r1002");
    EXPECT_EQ(d->Cell("C500").value, "held");
    EXPECT_EQ(d->Cell("B500").value, "r500");
    EXPECT_EQ(d->Cell("B600").fontColor, "0000FF");
    EXPECT_TRUE(d->Cell("C1002").Thin());  // a formatted blank
    EXPECT_TRUE(d->Cell("A2").Thin());
    EXPECT_TRUE(d->Cell("B700").Centred());
    EXPECT_EQ(d->Cell("A1003").kind, "-");
    EXPECT_EQ(d->Cell("A1003").border, "-/-/-/-");
    EXPECT_EQ(d->HasMerge("A1004:B1005"), mergeOverTwoRows);
    EXPECT_EQ(d->Cell("A1004").value, mergeOverTwoRows ? "tail" : "");
  }
}

TEST(XlsxWriter, RefusesBadSheetNamesAndKeepsTheOldFile) {
  ScratchFolder dir;
  auto file = dir.Path() / "keep.xlsx";
  ASSERT_TRUE(WriteXlsx(FormattedWorkbook(), file).ok);
  auto before = std::filesystem::file_size(file);
  // Refused in turn: an empty name, a slash, square brackets, and a name of 34 characters, past
  // the 31 that spreadsheet programs allow.
  for (const char* bad : {"", "a/b", "[x]", "0123456789012345678901234567890123"}) {
    Workbook wb;
    wb.AddSheet(bad);
    EXPECT_FALSE(WriteXlsx(wb, file).ok) << bad;
  }
  Workbook duplicate;
  duplicate.AddSheet("Sheet1");
  // Names compare without regard to case, so "SHEET1" duplicates "Sheet1".
  duplicate.AddSheet("SHEET1");
  EXPECT_FALSE(WriteXlsx(duplicate, file).ok);
  // A workbook with no sheets is refused too.
  EXPECT_FALSE(WriteXlsx(Workbook{}, file).ok);
  // An unchanged size shows that every refused write left the earlier file in place.
  EXPECT_EQ(std::filesystem::file_size(file), before);
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  // Only keep.xlsx may remain in the folder.
  EXPECT_EQ(entries, 1);
}

TEST(XlsxReader, ReadsFilesOfAnotherWriter) {
  ScratchFolder dir;
  auto file = dir.Path() / "openpyxl.xlsx";
  auto r = RunPython(dir.Path(), R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "超高加宽"
ws["B4"] = "K0+000.000"
ws["C4"] = -0.02
ws["C4"].number_format = "0.00%"
ws["D4"] = 3.75
ws["E4"] = "文字"
ws["J1"] = 1
ws.merge_cells("A1:I1")
ws2 = wb.create_sheet("Other")
ws2["A2"] = "x"
wb.save(sys.argv[1])
)",
                     {file.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  auto read = ReadXlsx(file);
  ASSERT_TRUE(read.workbook) << read.error;
  ASSERT_EQ(read.workbook->Sheets().size(), 2u);
  const Worksheet* s = read.workbook->Find("超高加宽");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value("B4"), CellValue::Text("K0+000.000"));
  EXPECT_EQ(s->Value("C4"), CellValue::Number(-0.02));
  // The percent format set through openpyxl is read back with the number.
  EXPECT_EQ(s->EffectiveStyle(4, 3).numberFormat, "0.00%");
  EXPECT_EQ(s->Value("D4"), CellValue::Number(3.75));
  EXPECT_EQ(s->Value("E4"), CellValue::Text("文字"));
  EXPECT_EQ(s->Value("J1"), CellValue::Number(1));
  EXPECT_NE(read.workbook->Find("OTHER"), nullptr);  // names match without regard to case
  EXPECT_EQ(read.workbook->Find("Other")->Value("A2"), CellValue::Text("x"));
}

TEST(XlsxReader, DamagedFilesGiveAnErrorNotACrash) {
  ScratchFolder dir;
  auto text = dir.Path() / "text.xlsx";
  // Plain text under an .xlsx name.
  std::ofstream(text) << "not a workbook";
  EXPECT_FALSE(ReadXlsx(text).workbook);
  // A path with no file behind it also gives no workbook.
  EXPECT_FALSE(ReadXlsx(dir.Path() / "missing.xlsx").workbook);
  // A zip that is not a workbook.
  auto zip = dir.Path() / "other.xlsx";
  auto r = RunPython(dir.Path(), R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("hello.txt", "hi")
)",
                     {zip.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  auto read = ReadXlsx(zip);
  EXPECT_FALSE(read.workbook);
  // A valid zip without workbook parts still yields a message.
  EXPECT_FALSE(read.error.empty());
}

TEST(Workbook, SheetNamesAndAddresses) {
  Workbook wb;
  wb.AddSheet("Sheet1");
  wb.AddSheet("平曲线 ");
  EXPECT_NE(wb.Find("sheet1"), nullptr);
  EXPECT_NE(wb.Find("SHEET1"), nullptr);
  EXPECT_EQ(wb.Find("平曲线"), nullptr);  // the blank is part of the name
  EXPECT_NE(wb.Find("平曲线 "), nullptr);

  struct Case {
    const char* address;
    int r1, c1, r2, c2;
  } cases[] = {{"A1", 1, 1, 1, 1},     {"A3:I100", 3, 1, 100, 9}, {"$B$2", 2, 2, 2, 2},
               {"C:D", 1, 3, kMaxSheetRows, 4}, {"i2:a1", 1, 1, 2, 9}, {"AA10", 10, 27, 10, 27}};
  for (const auto& c : cases) {
    auto r = ParseRange(c.address);
    ASSERT_TRUE(r) << c.address;
    EXPECT_EQ(*r, (CellRange{c.r1, c.c1, c.r2, c.c2})) << c.address;
  }
  // Refused: a row before the column letters, row 0, a missing end corner, column XFE past XFD,
  // row 1048577 past the last, and an end corner without its row.
  for (const char* bad : {"", "1A", "A0", "A1:", "XFE1", "A1048577", "A1:B"})
    EXPECT_FALSE(ParseRange(bad)) << bad;
  // Column letters count from A = 1 with no zero digit, so 27 is AA and 16384 is XFD.
  EXPECT_EQ(ColumnLetters(1), "A");
  EXPECT_EQ(ColumnLetters(26), "Z");
  EXPECT_EQ(ColumnLetters(27), "AA");
  EXPECT_EQ(ColumnLetters(16384), "XFD");
}

TEST(Workbook, NumberTextHasFifteenSignificantDigits) {
  // 0.07 * 100 is 7.000000000000001 in binary; a spreadsheet shows 7.
  EXPECT_EQ(CellNumberText(0.07 * 100), "7");
  EXPECT_EQ(CellNumberText(-0.02 * 100), "-2");
  EXPECT_EQ(CellNumberText(1234.5), "1234.5");
  EXPECT_EQ(CellNumberText(-650), "-650");
  // Display text keeps 15 significant digits, so 0.1 + 0.2 shows as 0.3, while
  // TextsAndNumbersReadBackExactly reads the stored value back as 0.30000000000000004.
  EXPECT_EQ(CellNumberText(0.1 + 0.2), "0.3");
}

}  // namespace
}  // namespace qelvix
