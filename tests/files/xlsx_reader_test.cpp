// The xlsx reader on small files that unpack to a lot: shared strings are
// held once, and a workbook that unpacks past the zip limits is refused
// whole, by the reader and by the cell patcher alike.
#include "files/xlsx_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/workbook_dump.h"
#include "files/xlsx_cell_patch.h"

namespace qelvix {
namespace {

using testing_support::RunPython;
using testing_support::ScratchFolder;

const std::filesystem::path kData = std::filesystem::path(QELVIX_SOURCE_DIR) / "tests/files/data";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Used to take 2.2 GB: each of the 41 cells showing the one 50 MiB shared
// string got a copy of its own.
TEST(XlsxReader, CellsShareTheSharedStringTheyShow) {
  auto read = ReadXlsx(kData / "sst_amplify.xlsx");
  ASSERT_TRUE(read.workbook) << read.error;
  const Worksheet* s = read.workbook->Find("平曲线 ");
  ASSERT_NE(s, nullptr);
  const CellValue& a1 = s->Value("A1");
  ASSERT_TRUE(a1.IsText());
  EXPECT_EQ(a1.text.size(), 50u * 1024 * 1024);  // "one 50 MiB shared string"
  int sharing = 0;
  for (int column = 703; column <= 742; ++column) {  // AAA200:ABN200
    const CellValue& v = s->Value(200, column);
    // One copy: the cells show the very same characters.
    EXPECT_EQ(v.text.c_str(), a1.text.c_str()) << CellAddress(200, column);
    if (v.text.c_str() == a1.text.c_str()) ++sharing;
  }
  EXPECT_EQ(sharing, 40);  // "used by 40 cells" besides the title
}

// A workbook of `sheets` worksheets that all show one part: A1 = 1 and
// `padMiB` MiB of blanks (which deflate to almost nothing). Each sheet reads
// the part anew.
const char* kPaddedWorkbook = R"(
import sys, zipfile
path, sheets, pad = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
               'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (pkg, rel))
    z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
               % (main, rel, "".join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i)
                                     for i in range(1, sheets + 1))))
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s">%s</Relationships>'
               % (pkg, "".join('<Relationship Id="rId%d" Type="%s/worksheet" '
                               'Target="worksheets/sheet1.xml"/>' % (i, rel)
                               for i in range(1, sheets + 1))))
    z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData><row r="1">'
               '<c r="A1"><v>1</v></c></row></sheetData>%s</worksheet>' % (main, " " * (pad << 20)))
)";

// Used to unpack every part whole: five sheets of 60 MiB (300 MiB from a
// file of 60 KB) were read, a part of 65 MiB was called damaged.
TEST(XlsxReader, WorkbooksUnpackingPastTheLimitsAreRefused) {
  struct Case {
    const char* name;
    int sheets;
    int padMiB;
    const char* readError;   // after "workbook too large: ", before " in <file>"; "" reads
    const char* patchError;  // the same for writing S1!B1; "" writes
  } cases[] = {
      {"one part over 64 MiB", 1, 65, "xl/worksheets/sheet1.xml unpacks to more than 64 MiB",
       "xl/worksheets/sheet1.xml unpacks to more than 64 MiB"},
      {"parts over 256 MiB together", 5, 60, "the parts read unpack to more than 256 MiB",
       ""},  // the patch unpacks only S1
      {"parts of 240 MiB together", 4, 60, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    auto file = dir.Path() / "padded.xlsx";
    auto r = RunPython(dir.Path(), kPaddedWorkbook,
                       {file.string(), std::to_string(c.sheets), std::to_string(c.padMiB)});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_LT(std::filesystem::file_size(file), 256u * 1024);  // small on disk

    auto read = ReadXlsx(file);
    if (*c.readError == '\0') {
      ASSERT_TRUE(read.workbook) << read.error;
      ASSERT_EQ(read.workbook->Sheets().size(), static_cast<std::size_t>(c.sheets));
      EXPECT_EQ(read.workbook->Sheets().back().Value("A1"), CellValue::Number(1));
    } else {
      EXPECT_FALSE(read.workbook);
      EXPECT_EQ(read.error,
                std::string("workbook too large: ") + c.readError + " in " + file.string());
    }

    const std::string before = Bytes(file);
    auto patched = PatchXlsxCells(file, "S1", {{1, 2, CellValue::Number(2)}});
    if (*c.patchError == '\0') {
      ASSERT_TRUE(patched.ok) << patched.error;
    } else {
      EXPECT_FALSE(patched.ok);
      EXPECT_EQ(patched.error,
                std::string("workbook too large: ") + c.patchError + " in " + file.string());
      EXPECT_EQ(Bytes(file), before);  // nothing written
    }
  }
}

}  // namespace
}  // namespace qelvix
