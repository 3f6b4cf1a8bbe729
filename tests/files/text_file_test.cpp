// Text files: GBK with CR LF on disk, UTF-8 in memory, BOM UTF-8 on reading,
// safe whole-file rewrite and append. GBK byte values
// are those of Python's str.encode("gbk").
#include "files/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// The UTF-8 bytes of U+FFFD, the replacement character the GBK decoder puts out for bytes it
// cannot map.
const std::string kFffd = "\xEF\xBF\xBD";

// A fresh empty folder per test, removed afterwards.
class TextFileTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name so concurrent runs and tests never
  // share a folder; remove_all first clears whatever an earlier run with the same id left.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("qelvix_text_file_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Raw bytes, not decoded, so the checks see exactly what is on disk.
  std::string Bytes(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void PutBytes(const fs::path& p, const std::string& bytes) const {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// Independent check that a text is well-formed UTF-8.
bool IsValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Only the lead-byte pattern decides the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
    // 11110xxx is 4, and a stray continuation byte 10xxxxxx as lead fails.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Writing turns LF into CR LF and encodes GBK; reading decodes to UTF-8 but keeps the CR LF, so
// the text read back differs from the text written.
TEST_F(TextFileTest, ChineseTextIsWrittenAsGbkWithCrLf) {
  const fs::path file = dir_ / "平曲线参数.txt";
  ASSERT_TRUE(WriteTextFile(file, "平曲线参数\n第二行,1.5\n"));
  EXPECT_EQ(Bytes(file),
            "\xC6\xBD\xC7\xFA\xCF\xDF\xB2\xCE\xCA\xFD\r\n"
            "\xB5\xDA\xB6\xFE\xD0\xD0,1.5\r\n");
  EXPECT_EQ(ReadTextFile(file), "平曲线参数\r\n第二行,1.5\r\n");
}

// LF, CR LF and a lone CR each become one CR LF, "\n\n" gives two, and the last line without an
// end gets none.
TEST_F(TextFileTest, EveryLineEndBecomesCrLf) {
  const fs::path file = dir_ / "a.txt";
  ASSERT_TRUE(WriteTextFile(file, "a\nb\r\nc\rd\n\ne"));
  EXPECT_EQ(Bytes(file), "a\r\nb\r\nc\r\nd\r\n\r\ne");
}

TEST_F(TextFileTest, Utf8WithByteOrderMarkIsRead) {
  const fs::path file = dir_ / "utf8.txt";
  PutBytes(file, "\xEF\xBB\xBF" "坐标,12.5\r\n");
  EXPECT_EQ(ReadTextFile(file), "坐标,12.5\r\n");
  // A malformed byte inside such a file shows as U+FFFD.
  PutBytes(file, "\xEF\xBB\xBF" "A\xFFZ");
  EXPECT_EQ(ReadTextFile(file), "A" + kFffd + "Z");
  // Without the mark the same UTF-8 bytes are GBK: "坐" (E5 9D 90) reads as
  // two GBK characters and a half, never as the UTF-8 text.
  PutBytes(file, "\xE5\x9D\x90");
  EXPECT_NE(ReadTextFile(file), "坐");
}

// A missing file and a folder both read as empty; TextFileExists tells an existing empty file
// apart from these.
TEST_F(TextFileTest, MissingFileReadsEmpty) {
  EXPECT_EQ(ReadTextFile(dir_ / "missing.txt"), "");
  EXPECT_EQ(ReadTextFile(dir_), "");  // a folder
  EXPECT_FALSE(TextFileExists(dir_ / "missing.txt"));
  EXPECT_FALSE(TextFileExists(dir_));
  PutBytes(dir_ / "x.txt", "");
  EXPECT_TRUE(TextFileExists(dir_ / "x.txt"));
  EXPECT_EQ(ReadTextFile(dir_ / "x.txt"), "");
}

// One replacement per undecodable unit: after a lead byte the ASCII byte that follows is kept, a
// lead byte at the end is replaced, and NUL passes through unchanged.
TEST(GbkConversion, InvalidBytesBecomeReplacementCharacters) {
  struct Case { std::string gbk, utf8; };
  const Case cases[] = {
      {"\xFF", kFffd},                         // never a GBK byte
      {"\x81\x20", kFffd + " "},               // lead byte, then ASCII: ASCII kept
      {"A\xC6", "A" + kFffd},                  // cut off at the end
      {"\xC6\xBD\xFF\xC7\xFA", "平" + kFffd + "曲"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
}

// Each character GBK lacks, each malformed byte and each cut-off sequence gives a single '?'.
TEST(GbkConversion, CharactersGbkLacksBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("平"), "\xC6\xBD");
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");      // one '?' per character
  EXPECT_EQ(Utf8ToGbk("x\xFFy"), "x?y");     // malformed UTF-8 byte
  EXPECT_EQ(Utf8ToGbk("\xE5\x9D"), "?");     // cut-off sequence
  EXPECT_EQ(Utf8ToGbk("°′″"), "\xA1\xE3\xA1\xE4\xA1\xE5");
}

// A fixed seed makes the 1 MiB of random bytes the same on every run; the size check requires at
// least one output byte per two input bytes.
TEST(GbkConversion, ArbitraryBytesAlwaysGiveValidUtf8) {
  std::mt19937 random(12345);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const std::string text = GbkToUtf8(bytes);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_GE(text.size(), bytes.size() / 2);
  const std::string back = Utf8ToGbk(text);
  EXPECT_FALSE(back.empty());
}

TEST_F(TextFileTest, RewriteLeavesNoTemporaryFile) {
  const fs::path file = dir_ / "左宽.txt";
  ASSERT_TRUE(WriteTextFile(file, "first"));
  ASSERT_TRUE(WriteTextFile(file, "second"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"左宽.txt"});
  EXPECT_EQ(Bytes(file), "second");
}

// The rights are set to 0640 between the writes; the rewrite must give the new file the same
// rights.
TEST_F(TextFileTest, RewriteKeepsTheFileRights) {
  const fs::path file = dir_ / "a.txt";
  ASSERT_TRUE(WriteTextFile(file, "1"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteTextFile(file, "2"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextFileTest, FailedRewriteLeavesTheOldFileUntouched) {
  const fs::path file = dir_ / "竖曲线参数.txt";
  ASSERT_TRUE(WriteTextFile(file, "old"));

  // Limit the size of files this process may write, so the new content
  // cannot be written in full (as on a full disk).
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteTextFile(file, std::string(100000, 'x'));
  // The limit and handler are restored before any assertion so later output and tests are not
  // limited.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Bytes(file), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"竖曲线参数.txt"});
}

// A missing parent folder and a folder at the target both fail, and the folder is left empty and
// no temporary remains.
TEST_F(TextFileTest, WriteIntoAMissingFolderOrOverAFolderFails) {
  EXPECT_FALSE(WriteTextFile(dir_ / "no" / "a.txt", "x"));
  fs::create_directory(dir_ / "sub");
  EXPECT_FALSE(WriteTextFile(dir_ / "sub", "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});
}

// Appending creates a missing file, encodes each piece as GBK with CR LF, and fails when the
// folder is missing.
TEST_F(TextFileTest, AppendAddsGbkWithCrLf) {
  const fs::path file = dir_ / "结构物参数.txt";
  ASSERT_TRUE(AppendTextFile(file, "涵洞,1\n"));
  ASSERT_TRUE(AppendTextFile(file, "2\n"));
  EXPECT_EQ(Bytes(file), "\xBA\xAD\xB6\xB4,1\r\n2\r\n");
  EXPECT_FALSE(AppendTextFile(dir_ / "no" / "a.txt", "x"));
}

// 50 MiB of random bytes must decode to at least 25 MiB of well-formed UTF-8.
TEST_F(TextFileTest, FiftyMegabytesOfArbitraryBytesAreRead) {
  const fs::path file = dir_ / "big.txt";
  {
    std::mt19937 random(7);
    std::string bytes(50u << 20, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    PutBytes(file, bytes);
  }
  const std::string text = ReadTextFile(file);
  EXPECT_GE(text.size(), 25u << 20);
  EXPECT_TRUE(IsValidUtf8(text));
}

// Text that already ends its lines with CR LF and has only GBK characters comes back byte for
// byte.
TEST_F(TextFileTest, LargeTextRoundTrip) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "第" + std::to_string(i) + "行,平曲线,-12.5\r\n";
  const fs::path file = dir_ / "large.txt";
  ASSERT_TRUE(WriteTextFile(file, text));
  EXPECT_EQ(ReadTextFile(file), text);
}

}  // namespace
}  // namespace qelvix
