// The legacy .xls reader on workbooks made by xlwt, on damaged compound
// files it must refuse before libfreexl reads them, and the child process
// libfreexl reads in: its failures and its messages.
#include "files/xls_reader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/workbook_dump.h"
#include "files/workbook_host.h"

namespace qelvix {
namespace {

using testing_support::RunPython;
using testing_support::ScratchFolder;

// xlwt's 0-based (row, column) pairs map to the names checked below, e.g. (2,3) to D3, (0,9) to J1
// and (40,22) to W41.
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
  // Sheet2 holds no cells but still counts as a sheet.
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
  // A2 was never written and reads as empty.
  EXPECT_TRUE(s->Value("A2").IsEmpty());
}

// ReadWorkbookFile chooses a reader by what the bytes are, not by the file's extension.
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
  // Seven bytes of text are neither a zip nor a compound file, so no reader accepts them.
  std::ofstream(dir.Path() / "garbage.xls") << "garbage";
  EXPECT_FALSE(ReadWorkbookFile(dir.Path() / "garbage.xls").workbook);
  // A missing file gives no workbook either.
  EXPECT_FALSE(ReadXls(dir.Path() / "none.xls").workbook);
}

// Reads four bytes at `at` as a little-endian number, the first byte lowest: bytes 01 02 00 00
// give 0x0201, 513. All four bytes must lie inside b.
std::uint32_t Get32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// Writes the low byte first, so 0xFEFF is stored as FF FE.
void Put16(std::string& b, std::size_t at, unsigned value) {
  b[at] = static_cast<char>(value & 0xFF);
  b[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Writes the low half before the high half, giving the same byte order that Get32 reads.
void Put32(std::string& b, std::size_t at, std::uint32_t value) {
  Put16(b, at, value & 0xFFFF);
  Put16(b, at + 2, value >> 16);
}

// Where the parts of a compound file with 512-byte sectors lie.
struct Layout {
  std::size_t directory;  // offset of the first directory sector
  std::size_t workbook;   // offset of the Workbook directory entry
  std::size_t fat;        // offset of the first FAT sector
  // First sector of the Workbook stream, taken from offset 0x74 of its directory entry.
  std::uint32_t workbookStart;
  // Size in bytes of the Workbook stream, taken from offset 0x78 of its directory entry.
  std::uint32_t workbookBytes;
};

// Reads the file in binary mode so every byte arrives unchanged.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A damage done to a good file, and the reason ReadXls must give for it.
struct Damage {
  // Label printed with any failed expectation.
  const char* name;
  // Edits the copied bytes in place.
  std::function<void(std::string&)> damage;
  // Text that must appear somewhere in the error.
  const char* reason;
};

// Each damaged copy of `good` is refused before libfreexl reads it, with
// its reason named.
void ExpectEachRefused(const ScratchFolder& dir, const std::string& good,
                       const std::vector<Damage>& damages) {
  // Each damage starts from a fresh copy of good, so no case carries the damage of an earlier one.
  for (const Damage& c : damages) {
    std::string bytes = good;
    c.damage(bytes);
    // Every case reuses one file name, and trunc replaces the previous case's bytes.
    auto file = dir.Path() / "damaged.xls";
    {
      // The inner scope closes the stream so the bytes are flushed before ReadXls opens the file.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    auto read = ReadXls(file);
    EXPECT_FALSE(read.workbook) << c.name;
    // rfind at position 0 is a starts-with test: the error must begin with the fixed wording, the
    // path and "(", and the reason may follow anywhere after it.
    EXPECT_EQ(read.error.rfind("not a readable xls file: " + file.string() + " (", 0), 0u)
        << c.name << ": " << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
  }
}

// Sector n starts at (n+1)*512 because the 512-byte header comes first, so directory sector 3 lies
// at 2048. Header field 0x30 gives the first directory sector and 0x4C the first FAT sector.
// Directory entries are 128 bytes, four to a sector, with UTF-16LE names, so "Workbook" is
// compared as 16 bytes with zero high bytes. Only the first directory sector is searched; if no
// entry matches, workbook stays 0, which callers assert against.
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
  // The good file must read before it is damaged, so each refusal below comes from its damage.
  ASSERT_TRUE(ReadXls(base).workbook);
  const std::string good = FileBytes(base);
  const Layout at = LayoutOf(good);
  ASSERT_NE(at.workbook, 0u);
  ASSERT_EQ(Get32(good, 0x40), 0u);  // no mini FAT: the Workbook has sectors of its own

  // Header fields are damaged at 0x1C (byte order), 0x1E (sector shift), 0x20 (mini sector shift),
  // 0x2C (FAT sector count), 0x4C (first FAT sector) and 0x30 (directory start). Within an entry,
  // 0x40 is the name length and 0x42 the entry type. Lambdas capture `at` by reference, which
  // outlives the call. The looping case points the FAT entry of the stream's second sector back to
  // its first. The shortened case makes the chain one sector longer than the size needs. The last
  // two cases overwrite the first record's type, and then its version word four bytes in.
  ExpectEachRefused(dir, good, {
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
  });
}

// AddressSanitizer caught libfreexl 1.0.6 reading its stack out of bounds
// in freexl_open on this file; it no longer reaches libfreexl.
TEST(XlsReader, TheStackOverReadReproducerIsRefused) {
  // The file lives in the source tree, under QELVIX_SOURCE_DIR.
  auto file = std::filesystem::path(QELVIX_SOURCE_DIR) / "tests/files/data/freexl_overread.xls";
  auto read = ReadXls(file);
  EXPECT_FALSE(read.workbook);
  // The whole error is matched here, not just its start.
  EXPECT_EQ(read.error, "not a readable xls file: " + file.string() +
                            " (directory entry 0 claims a name of 65535 bytes)");
  // The host takes it for an .xls by its signature and refuses it the same way.
  EXPECT_EQ(ReadWorkbookFile(file).error, read.error);
}

// AddressSanitizer caught libfreexl 1.0.6 freeing a wild pointer in
// freexl_open on this file: a second DIMENSION record of its second sheet
// claims 0xFD000000 rows of 512 columns. The compound-file check refuses it,
// and libfreexl reading it in its child process takes only the child down.
TEST(XlsReader, TheWildFreeReproducerIsRefused) {
  auto file =
      std::filesystem::path(QELVIX_SOURCE_DIR) / "tests/fuzz/corpus/xls_reader/freexl_wild_free.xls";
  // Checks that the file exists, so a missing file cannot pass as a refusal.
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  auto read = ReadXls(file);
  EXPECT_FALSE(read.workbook);
  // 0xFD000000 rows is 4244635648 in decimal, as the message prints it.
  EXPECT_EQ(read.error, "not a readable xls file: " + file.string() +
                            " (a DIMENSION record claims 4244635648 rows and 512 columns)");
  // ReadInChild reads without the compound-file checks; only the start of its error is checked.
  auto unchecked = xls_detail::ReadInChild(file);
  EXPECT_FALSE(unchecked.workbook);
  EXPECT_EQ(unchecked.error.rfind("not a readable xls file: " + file.string(), 0), 0u)
      << unchecked.error;
  // This process is still here, and reads a good file after it.
  auto good = std::filesystem::path(QELVIX_SOURCE_DIR) / "tests/fuzz/corpus/xls_reader/small.xls";
  // ReadXls is called a second time only to print its error if the first read fails.
  EXPECT_TRUE(ReadXls(good).workbook) << ReadXls(good).error;
}

// xlwt's (65535, 255) is the last cell BIFF8 allows, so the sheet's DIMENSION claims 65536 rows
// and 256 columns.
TEST(XlsReader, DimensionRecordsLibfreexlWouldMisreadAreRefused) {
  ScratchFolder dir;
  auto base = dir.Path() / "base.xls";
  auto r = RunPython(dir.Path(), R"(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Sheet1")
ws.write(0, 0, "K0+000")
ws.write(65535, 255, 1.5)
wb.save(sys.argv[1])
)",
                     {base.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string good = FileBytes(base);
  // A sheet of the largest size BIFF8 holds (65536 x 256) still reads.
  auto read = ReadXls(base);
  ASSERT_TRUE(read.workbook) << read.error;
  // Value takes 1-based row and column, so this is the cell xlwt wrote at (65535, 255).
  EXPECT_EQ(read.workbook->Sheets()[0].Value(65536, 256), CellValue::Number(1.5));
  const Layout at = LayoutOf(good);
  ASSERT_NE(at.workbook, 0u);
  // The sheet's DIMENSION record, found in the Workbook stream's sectors
  // (xlwt writes them one after the other).
  const std::string dimension("\x00\x02\x0e\x00", 4);
  const std::size_t stream = (at.workbookStart + 1) * 512;
  // The first match at or after the Workbook stream's first sector.
  const std::size_t record = good.find(dimension, stream);
  ASSERT_NE(record, std::string::npos);
  ASSERT_EQ(Get32(good, record + 8), 65536u);

  // 65537 x 256 is 16777472 cells, one row more than BIFF8 holds. 0x01000000 x 256 is 2^32, which
  // wraps a 32-bit product to 0. A length of 6 cannot hold the two 32-bit row fields.
  ExpectEachRefused(dir, good, {
      {"rows times columns past 256 MiB of cells",
       [&](std::string& b) { Put32(b, record + 8, 65537); },
       "a DIMENSION record claims 65537 rows and 256 columns"},
      {"rows times columns wrapping round 32 bits",
       [&](std::string& b) {
         Put32(b, record + 8, 0x01000000);
         Put16(b, record + 14, 256);
       },
       "a DIMENSION record claims 16777216 rows and 256 columns"},
      {"a DIMENSION record too short for its counts", [&](std::string& b) { Put16(b, record + 2, 6); },
       "a DIMENSION record of 6 bytes"},
  });
}

using xls_detail::DecodeMessage;
using xls_detail::EncodeWorkbook;
using xls_detail::RunInChild;

// Covers the cases a message must carry exactly: -0.0, infinity, text with an embedded NUL (3
// bytes), the cell at the largest row and column, a sheet with an empty name and no cells, and a
// later sheet after it.
Workbook SampleWorkbook() {
  Workbook workbook;
  Worksheet& first = workbook.AddSheet("平曲线 ");
  first.SetText(1, 1, "平曲线参数数据");
  first.SetNumber(3, 4, 1234.5678);
  first.SetNumber(3, 7, -0.0);
  first.SetNumber(4, 2, std::numeric_limits<double>::infinity());
  first.SetText(41, 23, std::string("a\0b", 3));
  first.SetNumber(kMaxSheetRows, kMaxSheetColumns, -650);
  workbook.AddSheet("");
  workbook.AddSheet("Sheet3").SetText(2, 2, "K0+100.000");
  return workbook;
}

// Compares names and cell sets pairwise in sheet order; the sheet counts must match first.
void ExpectSameCells(const Workbook& a, const Workbook& b) {
  ASSERT_EQ(a.Sheets().size(), b.Sheets().size());
  for (std::size_t i = 0; i < a.Sheets().size(); ++i) {
    EXPECT_EQ(a.Sheets()[i].Name(), b.Sheets()[i].Name());
    EXPECT_EQ(a.Sheets()[i].Cells(), b.Sheets()[i].Cells()) << "sheet " << i;
  }
}

TEST(XlsReaderMessage, AWorkbookComesThroughWhole) {
  const Workbook workbook = SampleWorkbook();
  // The file name passed in is used only in error messages.
  auto decoded = DecodeMessage(EncodeWorkbook(workbook), "a.xls");
  ASSERT_TRUE(decoded.workbook) << decoded.error;
  ExpectSameCells(*decoded.workbook, workbook);
  // -0.0 equals 0.0, so the sign is checked on its own.
  EXPECT_TRUE(std::signbit(decoded.workbook->Sheets()[0].Value(3, 7).number));
  // NaN is no cell value equal to itself: compared by its bits.
  Workbook nan;
  nan.AddSheet("s").SetNumber(1, 1, std::nan(""));
  auto decodedNan = DecodeMessage(EncodeWorkbook(nan), "a.xls");
  ASSERT_TRUE(decodedNan.workbook) << decodedNan.error;
  EXPECT_TRUE(std::isnan(decodedNan.workbook->Sheets()[0].Value(1, 1).number));
}

TEST(XlsReaderMessage, OutcomesGiveTheReadersMessages) {
  // One-byte messages 1, 2 and 3 are bare outcomes, each mapped to a fixed message naming the
  // file.
  EXPECT_EQ(DecodeMessage(std::string(1, '\1'), "a.xls").error, "not a readable xls file: a.xls");
  EXPECT_EQ(DecodeMessage(std::string(1, '\2'), "a.xls").error,
            "the xls file is password protected: a.xls");
  EXPECT_EQ(DecodeMessage(std::string(1, '\3'), "a.xls").error, "no worksheet found in a.xls");
  // A workbook with no sheets gives the same error as outcome 3.
  EXPECT_EQ(DecodeMessage(EncodeWorkbook(Workbook()), "a.xls").error,
            "no worksheet found in a.xls");
}

// Every message that is not exactly what a child writes is an error result
// naming what was wrong, however it is cut or padded.
TEST(XlsReaderMessage, MalformedMessagesAreReported) {
  const std::string prefix = "not a readable xls file: a.xls (malformed message from the reading process: ";
  auto expectMalformed = [&](const std::string& message, const std::string& what) {
    auto decoded = DecodeMessage(message, "a.xls");
    EXPECT_FALSE(decoded.workbook) << what;
    EXPECT_EQ(decoded.error.rfind(prefix, 0), 0u) << what << ": " << decoded.error;
    return decoded.error;
  };
  const std::string whole = EncodeWorkbook(SampleWorkbook());
  // Every proper prefix of a valid message, the empty one included, must be refused.
  for (std::size_t length = 0; length < whole.size(); ++length)
    expectMalformed(whole.substr(0, length), "cut to " + std::to_string(length) + " bytes");
  // A trailing byte after a whole workbook is counted and refused.
  EXPECT_EQ(expectMalformed(whole + '\0', "one byte more"),
            prefix + "1 bytes after the workbook)");
  // Outcome 1 must stand alone; any byte after it is refused.
  EXPECT_EQ(expectMalformed(std::string("\1\1", 2), "outcome with a byte more"),
            prefix + "1 bytes after the outcome)");
  EXPECT_EQ(expectMalformed("\x07", "unknown outcome"), prefix + "unknown outcome 7)");

  // A sheet of one text cell "K0" named "s", and damaged copies of it.
  auto u32 = [](std::uint32_t v) {
    std::string b;
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return b;
  };
  // Layout: outcome 0, sheet count, name length, the name "s", cell count, row, column, a kind
  // byte, text length and the text "K0". Kind 2 is text; kind 1 is followed by eight bytes.
  auto message = [&](std::uint32_t sheets, std::uint32_t nameBytes, std::uint32_t cells,
                     std::uint32_t row, std::uint32_t column, char kind, std::uint32_t textBytes) {
    return std::string(1, '\0') + u32(sheets) + u32(nameBytes) + "s" + u32(cells) + u32(row) +
           u32(column) + kind + u32(textBytes) + "K0";
  };
  auto good = DecodeMessage(message(1, 1, 1, 2, 3, '\2', 2), "a.xls");
  ASSERT_TRUE(good.workbook) << good.error;
  EXPECT_EQ(good.workbook->Sheets()[0].Value(2, 3), CellValue::Text("K0"));
  // The first sheet reads whole; the second finds no bytes left, so sheet 2 is the one named.
  EXPECT_EQ(expectMalformed(message(0xFFFFFFFF, 1, 1, 2, 3, '\2', 2), "4 G sheets"),
            prefix + "sheet 2: name cut off)");
  EXPECT_EQ(expectMalformed(message(1, 0xFFFFFFFF, 1, 2, 3, '\2', 2), "name of 4 GiB"),
            prefix + "sheet 1: name cut off)");
  EXPECT_EQ(expectMalformed(message(1, 1, 0xFFFFFFFF, 2, 3, '\2', 2), "4 G cells"),
            prefix + "sheet 1: cell cut off)");
  EXPECT_EQ(expectMalformed(message(1, 1, 1, 2, 3, '\2', 0xFFFFFFFF), "text of 4 GiB"),
            prefix + "sheet 1: text cut off)");
  // A text length of 3 asks for one byte more than "K0" has.
  EXPECT_EQ(expectMalformed(message(1, 1, 1, 2, 3, '\2', 3), "text one byte longer"),
            prefix + "sheet 1: text cut off)");
  // Rows count from 1, so row 0 is outside the sheet.
  EXPECT_EQ(expectMalformed(message(1, 1, 1, 0, 3, '\2', 2), "row 0"),
            prefix + "sheet 1: cell outside the sheet)");
  EXPECT_EQ(expectMalformed(message(1, 1, 1, kMaxSheetRows + 1, 3, '\2', 2), "row past the sheet"),
            prefix + "sheet 1: cell outside the sheet)");
  EXPECT_EQ(expectMalformed(message(1, 1, 1, 2, kMaxSheetColumns + 1, '\2', 2),
                            "column past the sheet"),
            prefix + "sheet 1: cell outside the sheet)");
  EXPECT_EQ(expectMalformed(message(1, 1, 1, 2, 3, '\3', 2), "unknown kind"),
            prefix + "sheet 1: unknown cell kind 3)");
  // The text length is 0 and no text follows.
  EXPECT_EQ(expectMalformed(std::string(1, '\0') + u32(1) + u32(1) + "s" + u32(1) + u32(2) +
                                u32(3) + '\2' + u32(0),
                            "empty text"),
            prefix + "sheet 1: empty text cell)");
  // A number cell at row 2, column 3: kind 1 and eight zero bytes. Repeating the same position
  // counts as out of order.
  const std::string cell = u32(2) + u32(3) + '\1' + std::string(8, '\0');
  EXPECT_EQ(expectMalformed(std::string(1, '\0') + u32(1) + u32(1) + "s" + u32(2) + cell + cell,
                            "a cell twice"),
            prefix + "sheet 1: cells out of order)");
}

// The second argument caps the bytes accepted and the third is the time limit in ms. 300000 bytes
// exceeds a typical pipe buffer, so the parent must read while the child is still writing.
TEST(XlsReaderChild, WhatTheChildWritesArrives) {
  const std::string sent(300000, 'x');
  auto output = RunInChild(
      [&](int fd) {
        std::size_t done = 0;
        while (done < sent.size()) {
          // write may take only part of the buffer, so the loop continues from where it stopped.
          ssize_t n = write(fd, sent.data() + done, sent.size() - done);
          if (n <= 0) return false;
          done += static_cast<std::size_t>(n);
        }
        return true;
      },
      sent.size(), 60000);
  // An empty failure string means the child finished well.
  EXPECT_EQ(output.failure, "");
  EXPECT_EQ(output.bytes, sent);
}

// A child that crashes, is killed, fails, throws, hangs or sends too much is
// reported, and what it sent is dropped.
TEST(XlsReaderChild, AChildThatDoesNotFinishWellIsReported) {
  // True only when all seven bytes went out.
  auto writeSome = [](int fd) { return write(fd, "partial", 7) == 7; };
  auto crashed = RunInChild(
      [&](int fd) {
        writeSome(fd);
        // abort raises SIGABRT; the return after it is never reached.
        std::abort();
        return true;
      },
      1000, 60000);
  // Only the start of the message is fixed; more follows the comma.
  EXPECT_EQ(crashed.failure.rfind("the reading process crashed with signal " +
                                      std::to_string(SIGABRT) + ", ",
                                  0),
            0u)
      << crashed.failure;
  // The "partial" the child sent before crashing is dropped.
  EXPECT_EQ(crashed.bytes, "");

  auto killed = RunInChild(
      [&](int fd) {
        writeSome(fd);
        // SIGKILL cannot be caught and is reported the same way as a crash.
        kill(getpid(), SIGKILL);
        return true;
      },
      1000, 60000);
  EXPECT_EQ(killed.failure.rfind("the reading process crashed with signal " +
                                     std::to_string(SIGKILL) + ", ",
                                 0),
            0u)
      << killed.failure;

  // A child function returning false ends the child with status 1.
  auto failed = RunInChild([&](int fd) { return !writeSome(fd); }, 1000, 60000);
  EXPECT_EQ(failed.failure, "the reading process exited with status 1");
  EXPECT_EQ(failed.bytes, "");

  // An exception escaping the child function also gives status 1.
  auto threw = RunInChild([](int) -> bool { throw std::runtime_error("no"); }, 1000, 60000);
  EXPECT_EQ(threw.failure, "the reading process exited with status 1");

  // Hanging with its pipe open, and hanging after closing it.
  auto hung = RunInChild(
      [&](int fd) {
        writeSome(fd);
        for (;;) pause();
        return true;
      },
      1000, 300);
  EXPECT_EQ(hung.failure, "the reading process took longer than 300 ms");
  EXPECT_EQ(hung.bytes, "");
  auto hungAfterClosing = RunInChild(
      [&](int fd) {
        writeSome(fd);
        // Closing the pipe is not taken as finishing: the child must also exit before the limit.
        close(fd);
        for (;;) pause();
        return true;
      },
      1000, 300);
  EXPECT_EQ(hungAfterClosing.failure, "the reading process took longer than 300 ms");

  auto tooMuch = RunInChild(
      [](int fd) {
        const std::string block(4096, 'x');
        // Blocks of 4096 bytes pass the 10000-byte cap on the third write (12288 bytes).
        for (;;)
          if (write(fd, block.data(), block.size()) <= 0) return false;
      },
      10000, 60000);
  EXPECT_EQ(tooMuch.failure, "the reading process sent more than 10000 bytes");
  EXPECT_EQ(tooMuch.bytes, "");
}

}  // namespace
}  // namespace qelvix
