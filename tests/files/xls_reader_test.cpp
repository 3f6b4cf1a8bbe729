// The legacy .xls reader on workbooks made by xlwt, and on damaged
// compound files it must refuse before libfreexl reads them.
#include "files/xls_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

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

std::uint32_t Get32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
void Put16(std::string& b, std::size_t at, unsigned value) {
  b[at] = static_cast<char>(value & 0xFF);
  b[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& b, std::size_t at, std::uint32_t value) {
  Put16(b, at, value & 0xFFFF);
  Put16(b, at + 2, value >> 16);
}

// Where the parts of a compound file with 512-byte sectors lie.
struct Layout {
  std::size_t directory;  // offset of the first directory sector
  std::size_t workbook;   // offset of the Workbook directory entry
  std::size_t fat;        // offset of the first FAT sector
  std::uint32_t workbookStart;
  std::uint32_t workbookBytes;
};

Layout LayoutOf(const std::string& b) {
  Layout l{};
  l.directory = (Get32(b, 0x30) + 1) * 512;
  l.fat = (Get32(b, 0x4C) + 1) * 512;
  for (std::size_t e = l.directory; e < l.directory + 512; e += 128)
    if (b.compare(e, 16, std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16)) == 0) l.workbook = e;
  l.workbookStart = Get32(b, l.workbook + 0x74);
  l.workbookBytes = Get32(b, l.workbook + 0x78);
  return l;
}

// Most of these files libfreexl 1.0.6 opens without complaint, reading past
// its buffers or taking garbage for the workbook; all are refused before it
// sees them, with the check that caught them named.
TEST(XlsReader, DamagedCompoundFilesAreRefusedBeforeLibfreexlReadsThem) {
  ScratchFolder dir;
  auto base = dir.Path() / "base.xls";
  auto r = RunPython(dir.Path(), R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("平曲线 ")
ws.write(0, 0, "平曲线参数数据")
ws.write(2, 3, 1234.5)
wb.save(sys.argv[1])
)",
                     {base.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(ReadXls(base).workbook);
  std::string good;
  {
    std::ifstream in(base, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    good = bytes.str();
  }
  const Layout at = LayoutOf(good);
  ASSERT_NE(at.workbook, 0u);
  ASSERT_EQ(Get32(good, 0x40), 0u);  // no mini FAT: the Workbook has sectors of its own

  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
  } cases[] = {
      {"no signature", [](std::string& b) { b[0] = 'P'; }, "not an OLE compound file"},
      {"big-endian mark", [](std::string& b) { Put16(b, 0x1C, 0xFEFF); },
       "byte order mark is not little-endian"},
      {"1024-byte sectors", [](std::string& b) { Put16(b, 0x1E, 10); },
       "sector shift is not 9 or 12"},
      {"128-byte mini sectors", [](std::string& b) { Put16(b, 0x20, 7); },
       "mini sector shift is not 6"},
      {"no FAT sector", [](std::string& b) { Put32(b, 0x2C, 0); }, "FAT sector count out of range"},
      {"more FAT sectors than the file holds", [](std::string& b) { Put32(b, 0x2C, 100000); },
       "FAT sector count out of range"},
      {"FAT sector past the end", [](std::string& b) { Put32(b, 0x4C, 0x7FFFFFFF); },
       "FAT sector outside the file"},
      {"FAT sector 0xFFFFFFFE wrapping round", [](std::string& b) { Put32(b, 0x4C, 0xFFFFFFFE); },
       "FAT sector outside the file"},
      {"directory sector 0xFFFFFFFF wrapping round to the header",
       [](std::string& b) { Put32(b, 0x30, 0xFFFFFFFF); }, "directory sector outside the file"},
      {"Root Entry name of 66 bytes", [&](std::string& b) { Put16(b, at.directory + 0x40, 66); },
       "directory entry 0 claims a name of 66 bytes"},
      {"Workbook name of 65535 bytes", [&](std::string& b) { Put16(b, at.workbook + 0x40, 65535); },
       "claims a name of 65535 bytes"},
      {"no Workbook stream", [&](std::string& b) { b[at.workbook] = 'X'; },
       "no Workbook stream in the first directory sector"},
      {"Workbook a storage", [&](std::string& b) { b[at.workbook + 0x42] = 1; },
       "the Workbook entry is not a stream"},
      {"Workbook of 4 GiB", [&](std::string& b) { Put32(b, at.workbook + 0x78, 0xFFFFFFF0); },
       "the Workbook stream's size is out of range"},
      {"Workbook shorter than its chain",
       [&](std::string& b) { Put32(b, at.workbook + 0x78, at.workbookBytes - 512); },
       "the Workbook stream's sector chain does not fit its size"},
      {"Workbook chain looping back",
       [&](std::string& b) { Put32(b, at.fat + 4 * (at.workbookStart + 1), at.workbookStart); },
       "the Workbook stream's sector chain does not fit its size"},
      {"Workbook starting past the end",
       [&](std::string& b) { Put32(b, at.workbook + 0x74, 0x7FFFFFFF); },
       "the Workbook stream's sector chain does not fit its size"},
      {"first record not a BOF",
       [&](std::string& b) { Put16(b, (at.workbookStart + 1) * 512, 0x0810); },
       "the Workbook stream does not start with a BIFF5 or BIFF8 BOF record"},
      {"BIFF version 3",
       [&](std::string& b) { Put16(b, (at.workbookStart + 1) * 512 + 4, 0x0300); },
       "the Workbook stream does not start with a BIFF5 or BIFF8 BOF record"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    auto file = dir.Path() / "damaged.xls";
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    auto read = ReadXls(file);
    EXPECT_FALSE(read.workbook) << c.name;
    EXPECT_EQ(read.error.rfind("not a readable xls file: " + file.string() + " (", 0), 0u)
        << c.name << ": " << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
  }
}

// AddressSanitizer caught libfreexl 1.0.6 reading its stack out of bounds
// in freexl_open on this file; it no longer reaches libfreexl.
TEST(XlsReader, TheStackOverReadReproducerIsRefused) {
  auto file = std::filesystem::path(QELVIX_SOURCE_DIR) / "tests/files/data/freexl_overread.xls";
  auto read = ReadXls(file);
  EXPECT_FALSE(read.workbook);
  EXPECT_EQ(read.error, "not a readable xls file: " + file.string() +
                            " (directory entry 0 claims a name of 65535 bytes)");
  // The host takes it for an .xls by its signature and refuses it the same way.
  EXPECT_EQ(ReadWorkbookFile(file).error, read.error);
}

}  // namespace
}  // namespace qelvix
