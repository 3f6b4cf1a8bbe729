// The workbook host on files: visible workbooks, ".xls" names, writing cells
// into an existing workbook while keeping the rest of it.
#include "files/workbook_host.h"

#include <gtest/gtest.h>

#include "../support/workbook_dump.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/xlsx_cell_patch.h"
#include "files/xlsx_reader.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::RunPython;
using testing_support::ScratchFolder;

// Builds a workbook whose single sheet has the given name and holds 42 at row 1, column 1, which
// the tests read back as "A1".
Workbook OneSheet(const char* name) {
  Workbook wb;
  wb.AddSheet(name).SetNumber(1, 1, 42);
  return wb;
}

// Showing the same sheet name three times gives the plain name, then suffixes 1 and 2, so each
// Show picks a file name not yet taken in the folder.
TEST(WorkbookHost, VisibleWorkbooksGetTheNextFreeName) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  auto first = host.Show(OneSheet("圆弧批量计算"));
  auto second = host.Show(OneSheet("圆弧批量计算"));
  auto third = host.Show(OneSheet("圆弧批量计算"));
  // The trailing space in this sheet name is dropped from the file name, as the last expectation
  // shows.
  auto blank = host.Show(OneSheet("平交口逐桩坐标 "));
  ASSERT_TRUE(first && second && third && blank);
  EXPECT_EQ(*first, dir.Path() / "圆弧批量计算.xlsx");
  EXPECT_EQ(*second, dir.Path() / "圆弧批量计算1.xlsx");
  EXPECT_EQ(*third, dir.Path() / "圆弧批量计算2.xlsx");
  EXPECT_EQ(*blank, dir.Path() / "平交口逐桩坐标.xlsx");
  // Every Show hands its file to the launcher in call order, so entry 1 is the second file
  // written.
  ASSERT_EQ(launcher.opened.size(), 4u);
  EXPECT_EQ(launcher.opened[1], *second);
  // The file got a numeric suffix, but the sheet inside keeps the name it was given.
  auto read = host.Open(*second);
  ASSERT_TRUE(read.workbook);
  EXPECT_EQ(read.workbook->Sheets()[0].Name(), "圆弧批量计算");
}

TEST(WorkbookHost, XlsNamesAreWrittenAsXlsx) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  // Saving to an .xls path writes an .xlsx beside it and returns that path instead.
  auto written = host.Save(OneSheet("s"), dir.Path() / "线路参数.xls");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir.Path() / "线路参数.xlsx");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "线路参数.xls"));
  // The extension is matched regardless of case, and any extension other than .xls is left alone.
  EXPECT_EQ(XlsxPathFor("a/b.XLS"), std::filesystem::path("a/b.xlsx"));
  EXPECT_EQ(XlsxPathFor("a/b.xlsx"), std::filesystem::path("a/b.xlsx"));
  EXPECT_EQ(XlsxPathFor("a/b.csv"), std::filesystem::path("a/b.csv"));
  EXPECT_TRUE(launcher.opened.empty());  // saving shows nothing
  // A file that does not exist is never handed to the launcher and gives false.
  EXPECT_FALSE(host.ShowFile(dir.Path() / "none.xlsx"));
  EXPECT_TRUE(host.ShowFile(*written));
}

// A desktop without a spreadsheet program used to give no sign at all: the
// workbook stays saved and the user is told where it is.
TEST(WorkbookHost, AWorkbookNoProgramOpensStaysAndIsReported) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  // From here on, every open the launcher is asked for fails.
  launcher.succeeds = false;
  RecordingDialogs dialogs;
  // The dialogs are passed by pointer; the hosts built without them take no third argument.
  FileWorkbookHost host(dir.Path(), launcher, &dialogs);
  const auto file = dir.Path() / "圆弧批量计算.xlsx";
  const std::string notice = "文件已保存在：" + file.string() + "\n没有找到可以打开此文件的程序。";

  // Show still returns the saved path when no program opens it, and the file reads back whole.
  EXPECT_EQ(host.Show(OneSheet("圆弧批量计算")), file);
  auto read = host.Open(file);
  ASSERT_TRUE(read.workbook);
  EXPECT_EQ(read.workbook->Sheets()[0].Value("A1"), CellValue::Number(42));
  EXPECT_FALSE(host.ShowFile(file));
  EXPECT_FALSE(host.ShowFile(dir.Path() / "none.xlsx"));  // nothing to open, nothing said
  // Only the existing file reaches the launcher, once from Show and once from ShowFile.
  EXPECT_EQ(launcher.opened, (std::vector<std::filesystem::path>{file, file}));
  // One notice each from Show and ShowFile; the missing file adds none.
  ASSERT_EQ(dialogs.entries.size(), 2u);
  for (const auto& entry : dialogs.entries) {
    EXPECT_EQ(entry.kind, "message");
    EXPECT_EQ(entry.text, notice);
    EXPECT_EQ(entry.caption, "提示");
  }

  launcher.succeeds = true;  // once a program opens it, nothing is said
  EXPECT_TRUE(host.ShowFile(file));
  EXPECT_EQ(dialogs.entries.size(), 2u);
}

TEST(XlsxCellPatch, SetsCellsAndKeepsTheRestOfTheFile) {
  ScratchFolder dir;
  auto file = dir.Path() / "输入.xlsx";
  // Builds a sheet with a merged title, a styled number in D4, text in H4, a formula in B6, a
  // widened column F and a second sheet, so the patch can be checked for everything it must leave
  // alone.
  auto r = RunPython(dir.Path(), R"(
import sys, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "平曲线 "
ws["A1"] = "平曲线参数数据"
ws.merge_cells("A1:I1")
ws["D4"] = 1.5
ws["D4"].number_format = "0.0000"
ws["D4"].font = Font(bold=True, color="FFFF0000")
ws["H4"] = "keep"
ws["B6"] = "=1+2"
ws.column_dimensions["F"].width = 18
other = wb.create_sheet("其他")
other["A1"] = "untouched"
wb.save(sys.argv[1])
)",
                     {file.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  // Each edit is {row, column, value}, 1-based: {4,4} is D4, {4,6} F4, {5,5} E5, {12,4} D12, {4,1}
  // A4.
  std::vector<CellEdit> edits = {
      {4, 4, CellValue::Number(2345.6789)},           // an existing styled cell
      {4, 6, CellValue::Text("045°30′12.00″")},       // a new cell between D4 and H4
      {5, 5, CellValue::Number(-7.25)},              // a new row between 4 and 6
      {12, 4, CellValue::Number(1)},                 // a new row at the end
      {4, 1, CellValue::Text(" ")}};                 // a blank text is kept as it is
  // The sheet name must match exactly, trailing space included.
  auto result = PatchXlsxCells(file, "平曲线 ", edits);
  ASSERT_TRUE(result.ok) << result.error;

  // The patched file is read back with openpyxl rather than the project's own reader.
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("平曲线 ");
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->Cell("D4").Number(), 2345.6789);
  EXPECT_EQ(s->Cell("D4").numberFormat, "0.0000");  // the cell keeps its format
  // The colour set as FFFF0000 comes back from the dump as FF0000.
  EXPECT_EQ(s->Cell("D4").fontColor, "FF0000");
  EXPECT_EQ(s->Cell("F4").value, "045°30′12.00″");
  EXPECT_EQ(s->Cell("H4").value, "keep");
  EXPECT_DOUBLE_EQ(s->Cell("E5").Number(), -7.25);
  EXPECT_DOUBLE_EQ(s->Cell("D12").Number(), 1);
  EXPECT_EQ(s->Cell("A4").value, " ");
  EXPECT_EQ(s->Cell("B6").value, "=1+2");  // formulas elsewhere stay
  EXPECT_TRUE(s->HasMerge("A1:I1"));
  EXPECT_NEAR(s->Width("F"), 18, 1e-9);
  const auto* other = dump.Sheet("其他");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Cell("A1").value, "untouched");

  // A formula that is overwritten becomes the value.
  ASSERT_TRUE(PatchXlsxCells(file, "平曲线 ", {{6, 2, CellValue::Number(3)}}).ok);
  auto again = DumpWithOpenpyxl(file);
  ASSERT_TRUE(again.ok) << again.raw;
  // The dump reports B6 as kind "n", a number, where it held a formula before.
  EXPECT_EQ(again.Sheet("平曲线 ")->Cell("B6").kind, "n");
}

TEST(XlsxCellPatch, FailuresLeaveTheFileUntouched) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  // Dereferenced without a check: the Save must succeed for the rest to mean anything.
  auto file = *host.Save(OneSheet("A"), dir.Path() / "w.xlsx");
  auto before = std::filesystem::file_size(file);
  // The workbook has only sheet "A", so naming "B" must fail.
  EXPECT_FALSE(PatchXlsxCells(file, "B", {{1, 1, CellValue::Number(1)}}).ok);
  // A missing file fails even with no edits to make.
  EXPECT_FALSE(PatchXlsxCells(dir.Path() / "none.xlsx", "A", {}).ok);
  // An unchanged size, and A1 still reading 42, show the failed patches rewrote nothing.
  EXPECT_EQ(std::filesystem::file_size(file), before);
  EXPECT_EQ(ReadXlsx(file).workbook->Sheets()[0].Value("A1"), CellValue::Number(42));
}

TEST(WorkbookHost, WritingCellsIntoAnXlsSavesAnXlsxBesideIt) {
  ScratchFolder dir;
  auto xls = dir.Path() / "线路参数录入.xls";
  // xlwt counts rows and columns from 0, so (2,3) lands in D3 and (3,1) in B4.
  auto r = RunPython(dir.Path(), R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("平曲线 ")
ws.write(2, 3, 100.0)
ws.write(3, 1, "K0+100.000")
wb.save(sys.argv[1])
)",
                     {xls.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  // Edit {4,4} is D4, a cell the .xls did not hold.
  auto written = host.WriteCells(xls, "平曲线 ", {{4, 4, CellValue::Number(200)}});
  ASSERT_TRUE(written);
  // The result sits beside the .xls with the same stem and an .xlsx extension.
  EXPECT_EQ(*written, dir.Path() / "线路参数录入.xlsx");
  auto read = host.Open(*written);
  ASSERT_TRUE(read.workbook);
  const Worksheet* s = read.workbook->Find("平曲线 ");
  ASSERT_NE(s, nullptr);
  // The cells the .xls held come through next to the new one.
  EXPECT_EQ(s->Value("D3"), CellValue::Number(100));
  EXPECT_EQ(s->Value("B4"), CellValue::Text("K0+100.000"));
  EXPECT_EQ(s->Value("D4"), CellValue::Number(200));
}

}  // namespace
}  // namespace qelvix
