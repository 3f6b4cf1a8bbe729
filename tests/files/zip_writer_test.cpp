// The streaming zip writer, checked by Python's zipfile (which verifies every
// entry's checksum and sizes) and by the program's own zip reader.
#include "files/zip_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "../support/scratch_folder.h"
#include "../support/workbook_dump.h"
#include "files/zip_archive.h"

namespace qelvix {
namespace {

using testing_support::RunPython;
using testing_support::ScratchFolder;

// Bytes that deflate poorly and well by turns, longer than every buffer of
// the writer, so that the deflater's output comes in many pieces.
std::string MixedBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string s;
  s.reserve(size);
  while (s.size() < size) {
    s += "<row r=\"" + std::to_string(s.size()) + "\"><c><v>1.25</v></c></row>";
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(random() & 0xFF));
  }
  s.resize(size);
  return s;
}

TEST(ZipWriter, EntriesReadBackWithTheirChecksums) {
  ScratchFolder dir;
  const auto file = dir.Path() / "a.zip";
  const std::string big = MixedBytes(5'300'000);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  {
    ZipWriter zip(fd);
    ASSERT_TRUE(zip.AddEntry("[Content_Types].xml", "<Types/>"));
    ASSERT_TRUE(zip.AddEntry("empty.txt", ""));
    // One entry written in uneven pieces.
    ASSERT_TRUE(zip.BeginEntry("xl/worksheets/表1.xml"));
    for (std::size_t done = 0; done < big.size();) {
      std::size_t n = std::min<std::size_t>(big.size() - done, 1 + done % 700'001);
      ASSERT_TRUE(zip.Write(big.substr(done, n)));
      done += n;
    }
    ASSERT_TRUE(zip.EndEntry());
    ASSERT_TRUE(zip.Finish()) << zip.Error();
  }
  ::close(fd);

  // zipfile raises on a wrong checksum or size; testzip() reads every entry.
  dir.WriteBytes("big.bin", big);
  auto check = RunPython(dir.Path(), R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
assert z.read("xl/worksheets/表1.xml") == open(sys.argv[2], "rb").read()
assert z.read("[Content_Types].xml") == b"<Types/>"
for i in z.infolist():
    print(i.filename, i.file_size, i.compress_type, end="; ")
)",
                         {file.string(), (dir.Path() / "big.bin").string()});
  ASSERT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output,
            "[Content_Types].xml 8 8; empty.txt 0 8; xl/worksheets/表1.xml 5300000 8; ");
  // Deflated: the random part is a sixth of the bytes and stays, the rest shrinks.
  EXPECT_LT(std::filesystem::file_size(file), big.size() / 2);

  auto archive = ZipArchive::Open(file);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->Names(), (std::vector<std::string>{"[Content_Types].xml", "empty.txt",
                                                        "xl/worksheets/表1.xml"}));
  EXPECT_EQ(archive->Read("xl/worksheets/表1.xml"), big);
  EXPECT_EQ(archive->Read("empty.txt"), "");
}

TEST(ZipWriter, FailuresAreReportedAndStick) {
  // A full disk: the bytes cannot be written.
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    ZipWriter zip(full);
    bool ok = zip.BeginEntry("a.xml") && zip.Write(MixedBytes(2'000'000)) && zip.EndEntry() &&
              zip.Finish();
    EXPECT_FALSE(ok);
    EXPECT_EQ(zip.Error(), "cannot write the file");
    EXPECT_FALSE(zip.AddEntry("b.xml", "x"));
  }
  ::close(full);

  // Calls out of turn.
  ScratchFolder dir;
  int fd = ::open((dir.Path() / "b.zip").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ZipWriter zip(fd);
  EXPECT_FALSE(zip.Write("x"));
  EXPECT_EQ(zip.Error(), "zip data outside an entry");
  EXPECT_FALSE(zip.BeginEntry("c.xml"));  // after a failure nothing goes on
  ::close(fd);
}

}  // namespace
}  // namespace qelvix
