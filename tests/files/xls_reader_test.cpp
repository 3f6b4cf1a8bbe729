// The legacy .xls reader on workbooks made by xlwt.
#include "files/xls_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../support/workbook_dump.h"
#include "files/workbook_host.h"

namespace qelvix {
namespace {

using testing_support::RunPython;
using testing_support::ScratchFolder;

TEST(XlsReader, ReadsSheetsTextsAndNumbers) {
  ScratchFolder dir;
  auto file = dir.Path() / "旧表格.xls";
  auto r = RunPython(dir.Path(), R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("平曲线 ")
ws.write(0, 0, "平曲线参数数据")
ws.write(2, 1, "K0+100.000")
ws.write(2, 3, 1234.5678)
ws.write(2, 6, 0)
ws.write(2, 7, -650)
pct = xlwt.easyxf(num_format_str="0.00%")
ws.write(3, 2, -0.02, pct)
ws.write(0, 9, 1)
ws.write(40, 22, "last")
ws2 = wb.add_sheet("Sheet2")
wb.save(sys.argv[1])
)",
                     {file.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  auto read = ReadXls(file);
  ASSERT_TRUE(read.workbook) << read.error;
  ASSERT_EQ(read.workbook->Sheets().size(), 2u);
  const Worksheet* s = read.workbook->Find("平曲线 ");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value("A1"), CellValue::Text("平曲线参数数据"));
  EXPECT_EQ(s->Value("B3"), CellValue::Text("K0+100.000"));
  EXPECT_EQ(s->Value("D3"), CellValue::Number(1234.5678));
  EXPECT_EQ(s->Value("G3"), CellValue::Number(0));
  EXPECT_EQ(s->Value("H3"), CellValue::Number(-650));
  EXPECT_EQ(s->Value("C4"), CellValue::Number(-0.02));  // a percent cell holds the fraction
  EXPECT_EQ(s->Value("J1"), CellValue::Number(1));
  EXPECT_EQ(s->Value("W41"), CellValue::Text("last"));  // the last row and column
  EXPECT_TRUE(s->Value("A2").IsEmpty());
}

TEST(XlsReader, TheHostReadsByContent) {
  ScratchFolder dir;
  // An .xls file that is really .xlsx, and garbage named .xls.
  auto r = RunPython(dir.Path(), R"(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active["A1"] = 5
wb.save(sys.argv[1])
)",
                     {(dir.Path() / "really.xls").string()});
  ASSERT_EQ(r.status, 0) << r.output;
  auto read = ReadWorkbookFile(dir.Path() / "really.xls");
  ASSERT_TRUE(read.workbook) << read.error;
  EXPECT_EQ(read.workbook->Sheets()[0].Value("A1"), CellValue::Number(5));
  std::ofstream(dir.Path() / "garbage.xls") << "garbage";
  EXPECT_FALSE(ReadWorkbookFile(dir.Path() / "garbage.xls").workbook);
  EXPECT_FALSE(ReadXls(dir.Path() / "none.xls").workbook);
}

}  // namespace
}  // namespace qelvix
