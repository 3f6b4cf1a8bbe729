// "txt→Excel" and the sample input workbook, read back by openpyxl.
#include "params/route_parameter_export.h"

#include <gtest/gtest.h>

#include "../support/workbook_dump.h"
#include "params/route_parameter_import.h"
#include "params/route_parameter_template.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/text_file.h"
#include "files/workbook_host.h"
#include "files/xlsx_writer.h"

namespace qelvix {
namespace {

using testing_support::DumpedSheet;
using testing_support::DumpWithOpenpyxl;
using testing_support::ScratchFolder;

// The test writes six files under the names the export reads. The longest block is 右宽, with three
// lines; 右横 and 左宽 have one line each.
void WriteParameterFiles(const std::filesystem::path& folder) {
  ASSERT_TRUE(WriteTextFile(folder / "平曲线参数.txt",
                            "0.000,100.000,1000.0000,500.0000,045.301200,0,0\n"
                            "100.000,250.500,1061.6789,573.4567,045.301200,0,-650\n"));
  ASSERT_TRUE(WriteTextFile(folder / "竖曲线参数.txt",
                            "0.000,100.0000,0\n500.000,105.2500,3000\n1000.000,101.0000,0\n"));
  ASSERT_TRUE(WriteTextFile(folder / "左横.txt", "0.000,-2,-2,-4\n300.000,-1.5,-2,-4\n"));
  ASSERT_TRUE(WriteTextFile(folder / "右横.txt", "0.000,-2,-2,-4\n"));
  ASSERT_TRUE(WriteTextFile(folder / "左宽.txt", "0.000,3.75,0.75,0.5\n"));
  ASSERT_TRUE(WriteTextFile(folder / "右宽.txt",
                            "0.000,3.75,0.75,0.5\n200.000,4,0.75,0.5\n400.000,3.75,0.75,0.5\n"));
}

// The title check covers the merged range, the text in its top-left cell, and that cell's font
// size.
void ExpectTitle(const DumpedSheet& s, const char* cell, const char* merge, const char* text,
                 double size) {
  EXPECT_TRUE(s.HasMerge(merge)) << merge;
  EXPECT_EQ(s.Cell(cell).value, text);
  EXPECT_EQ(s.Cell(cell).fontSize, size) << cell;
}

// Column letters are built as 'A' plus the index, so the list of texts must not go past column Z.
// The widest row checked here ends at W.
void ExpectRow(const DumpedSheet& s, int row, const std::vector<const char*>& texts) {
  for (std::size_t c = 0; c < texts.size(); ++c) {
    std::string address = std::string(1, static_cast<char>('A' + c)) + std::to_string(row);
    EXPECT_EQ(s.Cell(address).value, texts[c]) << address;
  }
}

TEST(RouteParameterExport, TxtToExcelLayout) {
  ScratchFolder dir;
  WriteParameterFiles(dir.Path());
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  RecordingDialogs dialogs;
  // The workbook is written as 线路参数.xlsx in the same folder and is not opened afterwards, so the
  // launcher records nothing. One notice is shown, with the text and caption checked as they
  // stand.
  auto written = ConvertTxtToExcel(dir.Path(), "K", host, dialogs);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir.Path() / "线路参数.xlsx");
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "txt文本数据转换Excek表格数据完毕，请自行查看！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_TRUE(launcher.opened.empty());

  auto dump = DumpWithOpenpyxl(*written);
  ASSERT_TRUE(dump.ok) << dump.raw;
  ASSERT_EQ(dump.sheets.size(), 3u);
  // Two sheet names end in a space. Lookups such as Find("平曲线 ") must include that space.
  EXPECT_EQ(dump.sheets[0].name, "平曲线 ");
  EXPECT_EQ(dump.sheets[1].name, "竖曲线 ");
  EXPECT_EQ(dump.sheets[2].name, "超高加宽");

  const DumpedSheet& h = dump.sheets[0];
  ExpectTitle(h, "A1", "A1:I1", "平曲线参数数据", 19);
  ExpectRow(h, 2, {"序号", "起点桩号", "终点桩号", "起点坐标X", "起点坐标Y", "起点方位角",
                   "起点半径", "终点半径", "备注"});
  EXPECT_DOUBLE_EQ(h.Cell("J1").Number(), 0);
  // J1 holds the number 0 as a real number cell, not as text.
  EXPECT_EQ(h.Cell("J1").kind, "n");
  // Row 3 holds the first file line, so row 4 is the second line, with serial number 2. Stations
  // are shown as km plus metres with three decimals, for example 100.000 gives K0+100.000.
  EXPECT_DOUBLE_EQ(h.Cell("A4").Number(), 2);
  EXPECT_EQ(h.Cell("B4").value, "K0+100.000");
  EXPECT_EQ(h.Cell("C4").value, "K0+250.500");
  EXPECT_DOUBLE_EQ(h.Cell("D4").Number(), 1061.6789);
  EXPECT_EQ(h.Cell("D4").numberFormat, "0.0000");
  EXPECT_EQ(h.Cell("E4").numberFormat, "0.0000");
  EXPECT_DOUBLE_EQ(h.Cell("E4").Number(), 573.4567);
  // The azimuth 045.301200 is read as degrees, then two digits of minutes (30), two of seconds
  // (12) and two of hundredths (00).
  EXPECT_EQ(h.Cell("F4").value, "045°30′12.00″");
  EXPECT_DOUBLE_EQ(h.Cell("G4").Number(), 0);
  EXPECT_DOUBLE_EQ(h.Cell("H4").Number(), -650);
  EXPECT_EQ(h.Cell("D4").fontSize, 11);
  // Data cells get the red font even in row 100, well past the data. Borders stop at the last data
  // row, so I4 is thin and A5 has none.
  EXPECT_EQ(h.Cell("D4").fontColor, "FF0000");
  EXPECT_EQ(h.Cell("I100").fontColor, "FF0000");
  EXPECT_TRUE(h.Cell("A2").Thin());
  EXPECT_TRUE(h.Cell("I4").Thin());
  EXPECT_EQ(h.Cell("A5").border, "-/-/-/-");
  EXPECT_TRUE(h.Cell("F4").Centred());
  // Widths are compared with a tolerance of 0.02, because the stored widths are not round numbers.
  EXPECT_NEAR(h.Width("A"), 5.71, 0.02);
  EXPECT_NEAR(h.Width("E"), 15.71, 0.02);
  EXPECT_NEAR(h.Width("F"), 18.71, 0.02);
  EXPECT_NEAR(h.Width("H"), 12.71, 0.02);
  EXPECT_NEAR(h.Width("I"), 16.71, 0.02);

  // On the vertical sheet, row 4 is the 500 m point and row 5, the third line, is the last row
  // with a border.
  const DumpedSheet& v = dump.sheets[1];
  ExpectTitle(v, "A1", "A1:E1", "竖曲线参数数据", 19);
  ExpectRow(v, 2, {"序号", "变坡点桩号", "变坡点高程", "变坡点半径", "备注"});
  EXPECT_EQ(v.Cell("B4").value, "K0+500.000");
  EXPECT_DOUBLE_EQ(v.Cell("C4").Number(), 105.25);
  EXPECT_EQ(v.Cell("C4").numberFormat, "0.0000");
  EXPECT_DOUBLE_EQ(v.Cell("D4").Number(), 3000);
  // Stations on this sheet use the green font.
  EXPECT_EQ(v.Cell("B4").fontColor, "00FF00");
  EXPECT_TRUE(v.Cell("E5").Thin());
  EXPECT_EQ(v.Cell("A6").border, "-/-/-/-");
  EXPECT_NEAR(v.Width("C"), 15.71, 0.02);

  // The four blocks sit side by side, with spacer columns F, L and R between them. Titles are in
  // rows 1 and 2, headers in row 3, and data starts at row 4.
  const DumpedSheet& t = dump.sheets[2];
  ExpectTitle(t, "A1", "A1:K1", "横坡数据", 16);
  ExpectTitle(t, "M1", "M1:W1", "加宽数据", 16);
  ExpectTitle(t, "A2", "A2:E2", "左线横坡", 13);
  ExpectTitle(t, "G2", "G2:K2", "右线横坡", 13);
  ExpectTitle(t, "M2", "M2:Q2", "左线加宽", 13);
  ExpectTitle(t, "S2", "S2:W2", "右线加宽", 13);
  ExpectRow(t, 3, {"序号", "桩号", "左横1", "左横2", "左横3", "", "序号", "桩号", "右横1",
                   "右横2", "右横3", "", "序号", "桩号", "左宽1", "左宽2", "左宽3", "", "序号",
                   "桩号", "右宽1", "右宽2", "右宽3"});
  // Crossfalls are percent cells holding the fraction.
  EXPECT_EQ(t.Cell("B5").value, "K0+300.000");
  // The file value -1.5 is stored as -0.015 with a percent format, so it shows as -1.50%. Likewise
  // -4 becomes -0.04 and -2 becomes -0.02.
  EXPECT_DOUBLE_EQ(t.Cell("C5").Number(), -0.015);
  EXPECT_EQ(t.Cell("C5").numberFormat, "0.00%");
  EXPECT_DOUBLE_EQ(t.Cell("E4").Number(), -0.04);
  EXPECT_DOUBLE_EQ(t.Cell("I4").Number(), -0.02);
  EXPECT_EQ(t.Cell("N4").value, "K0+000.000");
  // Widening values are stored as written, with the General format and no scaling.
  EXPECT_DOUBLE_EQ(t.Cell("O4").Number(), 3.75);
  EXPECT_EQ(t.Cell("O4").numberFormat, "General");
  // T6 is the third line of 右宽, at 400 m.
  EXPECT_EQ(t.Cell("T6").value, "K0+400.000");
  EXPECT_DOUBLE_EQ(t.Cell("U5").Number(), 4);
  EXPECT_EQ(t.Cell("U5").fontSize, 9);
  // Borders down to the longest block (右宽, three rows: row 6).
  EXPECT_TRUE(t.Cell("A6").Thin());
  EXPECT_TRUE(t.Cell("W6").Thin());
  EXPECT_TRUE(t.Cell("F3").Thin());
  EXPECT_EQ(t.Cell("A7").border, "-/-/-/-");
  EXPECT_NEAR(t.Width("A"), 4.71, 0.02);
  EXPECT_NEAR(t.Width("B"), 9.71, 0.02);
  EXPECT_NEAR(t.Width("E"), 6.71, 0.02);
  EXPECT_NEAR(t.Width("L"), 2.71, 0.02);
  // The spacers F and R are narrower than 2, while L is 2.71.
  EXPECT_LT(t.Width("F"), 2);
  EXPECT_LT(t.Width("R"), 2);
  EXPECT_NEAR(t.Width("T"), 9.71, 0.02);
}

TEST(RouteParameterExport, MissingFilesGiveEmptySheetsAndThePrefixIsUsed) {
  ScratchFolder dir;
  // Only the horizontal file exists here. Its station 1234.5 with the prefix AK gives AK1+234.500.
  ASSERT_TRUE(WriteTextFile(dir.Path() / "平曲线参数.txt", "1234.5,2000,0,0,0,0,0\n"));
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  auto file = ExportRouteParameterWorkbook(dir.Path(), "AK", dir.Path() / "out.xls", host);
  ASSERT_TRUE(file);
  // The requested name "out.xls" is written with the extension .xlsx.
  EXPECT_EQ(*file, dir.Path() / "out.xlsx");
  auto read = host.Open(*file);
  ASSERT_TRUE(read.workbook);
  EXPECT_EQ(read.workbook->Find("平曲线 ")->Value("B3"), CellValue::Text("AK1+234.500"));
  // Missing files still give their sheets, with nothing in the first data row.
  EXPECT_TRUE(read.workbook->Find("竖曲线 ")->Value("A3").IsEmpty());
  EXPECT_TRUE(read.workbook->Find("超高加宽")->Value("A4").IsEmpty());
}

// Used to hold every cell of the workbook until the end (900 MB for 100 000
// lines); now rows are written as they come, each text inline in its cell
// instead of in a shared-string table kept to the end.
TEST(RouteParameterExport, LargeExportsAreWrittenRowByRow) {
  ScratchFolder dir;
  // Element k runs from 10k to 10k+10 metres, so the last one, k = 2499, runs from 24 990 to 25
  // 000.
  constexpr int kElements = 2500;  // 10 m each
  constexpr int kCrossfallRows = 1200;
  std::string elements, crossfalls;
  for (int k = 0; k < kElements; ++k)
    elements += std::to_string(10 * k) + "," + std::to_string(10 * k + 10) +
                ",1000.0000,500.0000,045.301200,0,0\n";
  // Crossfall row k is at station k metres, so the last one is at 1199 m.
  for (int k = 0; k < kCrossfallRows; ++k) crossfalls += std::to_string(k) + ",-2,-2,-4\n";
  ASSERT_TRUE(WriteTextFile(dir.Path() / "平曲线参数.txt", elements));
  ASSERT_TRUE(WriteTextFile(dir.Path() / "左横.txt", crossfalls));
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  auto file = ExportRouteParameterWorkbook(dir.Path(), "K", dir.Path() / "大.xlsx", host);
  ASSERT_TRUE(file);

  // The script prints the sorted names of any zip entries containing "sharedStrings". Output that
  // is only a line end means there are none.
  auto parts = testing_support::RunPython(dir.Path(), R"(
import sys, zipfile
print(" ".join(sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if "sharedStrings" in n)))
)",
                                          {file->string()});
  EXPECT_EQ(parts.output, "\n");  // no shared-string table

  auto dump = DumpWithOpenpyxl(*file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  // Sheet returns null for a name that is missing, which the assertion below catches.
  const DumpedSheet* h = dump.Sheet("平曲线 ");
  const DumpedSheet* t = dump.Sheet("超高加宽");
  ASSERT_TRUE(h && t);
  ExpectTitle(*h, "A1", "A1:I1", "平曲线参数数据", 19);
  // The last element, row 2 + 2500: number 2500 from 24 990 m to 25 000 m.
  EXPECT_DOUBLE_EQ(h->Cell("A2502").Number(), 2500);
  EXPECT_EQ(h->Cell("B2502").value, "K24+990.000");
  EXPECT_EQ(h->Cell("C2502").value, "K25+000.000");
  EXPECT_EQ(h->Cell("F2502").value, "045°30′12.00″");
  EXPECT_EQ(h->Cell("D2502").numberFormat, "0.0000");
  // The last element row has a border, and the row after it has none.
  EXPECT_TRUE(h->Cell("I2502").Thin());
  EXPECT_EQ(h->Cell("A2503").border, "-/-/-/-");
  // The centred style still applies to a middle row of a large export.
  EXPECT_TRUE(h->Cell("F1500").Centred());
  ExpectTitle(*t, "M1", "M1:W1", "加宽数据", 16);
  ExpectTitle(*t, "S2", "S2:W2", "右线加宽", 13);
  // The last crossfall, row 3 + 1200, at 1199 m; the border spans all
  // four blocks down to it.
  EXPECT_EQ(t->Cell("B1203").value, "K1+199.000");
  EXPECT_DOUBLE_EQ(t->Cell("E1203").Number(), -0.04);
  // The percent format is still applied on the last crossfall row.
  EXPECT_EQ(t->Cell("E1203").numberFormat, "0.00%");
  EXPECT_TRUE(t->Cell("W1203").Thin());
  EXPECT_EQ(t->Cell("A1204").border, "-/-/-/-");
}

// The template holds the layout with one example row: B3 carries K0+000.000 and B4 is empty, which
// shows as kind "-" in the dump.
TEST(RouteParameterTemplate, EmptyLayoutWithOneExampleRowAndChainingOff) {
  ScratchFolder dir;
  auto file = dir.Path() / "线路参数录入.xlsx";
  // WriteXlsx reports success through its ok field.
  ASSERT_TRUE(WriteXlsx(RouteParameterTemplateWorkbook(), file).ok);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  ASSERT_EQ(dump.sheets.size(), 3u);
  const auto* h = dump.Sheet("平曲线 ");
  const auto* v = dump.Sheet("竖曲线 ");
  const auto* t = dump.Sheet("超高加宽");
  ASSERT_TRUE(h && v && t);
  EXPECT_DOUBLE_EQ(h->Cell("J1").Number(), 0);
  EXPECT_EQ(h->Cell("B2").value, "起点桩号");
  EXPECT_EQ(h->Cell("B3").value, "K0+000.000");
  EXPECT_EQ(h->Cell("B4").kind, "-");
  EXPECT_EQ(v->Cell("B3").value, "K0+000.000");
  EXPECT_EQ(v->Cell("B4").kind, "-");
  // Crossfall cells in the template already carry the percent format, so values typed into them
  // are read as fractions.
  EXPECT_EQ(t->Cell("C4").numberFormat, "0.00%");
  EXPECT_EQ(t->Cell("B5").kind, "-");
  // Each of the four blocks starts with the same example station in row 4.
  for (const char* a : {"B4", "H4", "N4", "T4"}) EXPECT_EQ(t->Cell(a).value, "K0+000.000") << a;
}

}  // namespace
}  // namespace qelvix
