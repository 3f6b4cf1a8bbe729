// Writing cells into an existing .xlsx: many edits over many rows land in
// their cells, in order, and the parts the edits do not touch are carried
// over as they were, without being unpacked.
#include "files/xlsx_cell_patch.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "../support/workbook_dump.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::RunPython;
using testing_support::ScratchFolder;

// The sheet before the edits: rows 1..120 but every seventh, each with
// cells A, B and D holding 100 * row + column. Some rows and cells omit
// their "r" attribute and follow the one before them.
const char* kSparseSheet = R"(
import sys, zipfile
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
rows = []
for r in range(1, 121):
    if r % 7 == 0:
        continue
    cells = []
    for c, letter in ((1, "A"), (2, "B"), (4, "D")):
        ref = "" if (c == 2 and r % 3 == 0) else ' r="%s%d"' % (letter, r)
        cells.append('<c%s><v>%d</v></c>' % (ref, 100 * r + c))
    ref = "" if (r % 5 == 0 and (r - 1) % 7 != 0) else ' r="%d"' % r
    rows.append('<row%s>%s</row>' % (ref, "".join(cells)))
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '</Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
               'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (pkg, rel))
    z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
               '<sheet name="平曲线 " sheetId="1" r:id="rId1"/></sheets></workbook>' % (main, rel))
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
               'Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % (pkg, rel))
    z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData>%s</sheetData>'
               '</worksheet>' % (main, "".join(rows)))
)";

// "ordered" when the sheet's rows and the cells of each row rise strictly
// (a row or cell without "r" follows the one before it), as spreadsheet
// programs require.
const char* kOrderCheck = R"(
import re, sys, zipfile
import xml.etree.ElementTree as ET
ns = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml"))
ok, last_row = True, 0
for row in root.iter(ns + "row"):
    r = int(row.get("r", last_row + 1))
    ok = ok and r > last_row
    last_row, last_col = r, 0
    for c in row.findall(ns + "c"):
        col = last_col + 1
        if c.get("r"):
            col = 0
            for ch in re.match("[A-Z]+", c.get("r")).group(0):
                col = col * 26 + ord(ch) - 64
        ok = ok and col > last_col
        last_col = col
print("ordered" if ok else "unordered")
)";

TEST(XlsxCellPatch, ManyEditsOnManyRowsLandInTheirCells) {
  ScratchFolder dir;
  auto file = dir.Path() / "chain.xlsx";
  auto r = RunPython(dir.Path(), kSparseSheet, {file.string()});
  ASSERT_EQ(r.status, 0) << r.output;

  std::map<std::pair<int, int>, CellValue> expected;
  for (int row = 1; row <= 120; ++row)
    if (row % 7 != 0)
      for (int column : {1, 2, 4}) expected[{row, column}] = CellValue::Number(100 * row + column);
  // Edits in scattered order over existing cells, new cells between and
  // after others, missing rows and rows past the end; cells edited twice
  // keep the later value.
  std::vector<CellEdit> edits;
  for (int k = 0; k < 1500; ++k) {
    int row = (k * 37) % 150 + 1;
    int column = (k * 11) % 9 + 1;
    CellValue value = k % 10 == 0 ? CellValue::Text("t" + std::to_string(k))
                                  : CellValue::Number(100000 + k);
    edits.push_back({row, column, value});
    expected[{row, column}] = value;
  }
  auto result = PatchXlsxCells(file, "平曲线 ", edits);
  ASSERT_TRUE(result.ok) << result.error;

  EXPECT_EQ(RunPython(dir.Path(), kOrderCheck, {file.string()}).output, "ordered\n");
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* sheet = dump.Sheet("平曲线 ");
  ASSERT_NE(sheet, nullptr);
  std::size_t filled = 0;
  for (const auto& [address, cell] : sheet->cells)
    if (cell.kind != "-") ++filled;
  EXPECT_EQ(filled, expected.size());  // nothing beside the expected cells
  for (const auto& [key, value] : expected) {
    std::string address = CellAddress(key.first, key.second);
    const auto& cell = sheet->Cell(address);
    if (value.IsNumber()) {
      EXPECT_EQ(cell.kind, "n") << address;
      EXPECT_DOUBLE_EQ(cell.Number(), value.number) << address;
    } else {
      EXPECT_EQ(cell.value, value.AsText()) << address;
    }
  }
}

// Used to unpack every part of the workbook into memory: three unused
// parts of 100 MiB each made the write-back fail as "damaged".
TEST(XlsxCellPatch, PartsTheEditsDoNotNeedAreCopiedAsStored) {
  ScratchFolder dir;
  auto file = dir.Path() / "线路参数录入.xlsx";
  auto r = RunPython(dir.Path(), R"(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "平曲线 "
ws["J1"] = 1
ws["B3"] = "K0+000.000"
ws["D4"] = 1.5
wb.save(sys.argv[1])
with zipfile.ZipFile(sys.argv[1], "a", zipfile.ZIP_DEFLATED) as z:
    for i in range(1, 4):
        z.writestr("xl/media/unused%d.bin" % i, bytes([i]) * (100 << 20))
)",
                     {file.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  const char* listing = R"(
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    if "unused" in i.filename:
        print(i.filename, i.CRC, i.file_size, i.compress_size, i.compress_type)
)";
  std::string before = RunPython(dir.Path(), listing, {file.string()}).output;
  EXPECT_NE(before.find("xl/media/unused3.bin"), std::string::npos) << before;

  auto result = PatchXlsxCells(file, "平曲线 ", {{4, 4, CellValue::Number(2345.6789)},
                                                {4, 5, CellValue::Text("045°30′12.00″")}});
  ASSERT_TRUE(result.ok) << result.error;

  EXPECT_EQ(RunPython(dir.Path(), listing, {file.string()}).output, before);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("平曲线 ");
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->Cell("D4").Number(), 2345.6789);
  EXPECT_EQ(s->Cell("E4").value, "045°30′12.00″");
  EXPECT_EQ(s->Cell("B3").value, "K0+000.000");
  EXPECT_DOUBLE_EQ(s->Cell("J1").Number(), 1);
}

}  // namespace
}  // namespace qelvix
