// Output targets of every kind written through the writers' common path and
// through WriteTextFile; stale temporaries of killed runs; free names.
#include "files/temporary_sibling.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scratch_folder.h"
#include "files/text_file.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Temporaries of this process in a folder.
std::vector<std::string> OwnTemporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    long pid = 0;
    const std::string name = e.path().filename().string();
    if (IsTemporaryName(name, &pid) && pid == static_cast<long>(::getpid())) names.push_back(name);
  }
  return names;
}

// The id of a process that has ended.
long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

// What the xlsx, zip and DXF writers do: a library writes the temporary by
// its name, then it is put in place.
bool WriteLikeALibrary(const fs::path& file, const std::string& bytes) {
  const fs::path temp = TemporarySiblingPath(file);
  {
    std::ofstream out(temp, std::ios::binary);
    out << bytes;
    if (!out) return false;
  }
  return ReplaceWithTemporary(temp, file);
}

struct Writer {
  const char* name;
  std::function<bool(const fs::path&)> write;  // writes "new"
};
const Writer kWriters[] = {
    {"library writer", [](const fs::path& f) { return WriteLikeALibrary(f, "new"); }},
    {"WriteTextFile", [](const fs::path& f) { return WriteTextFile(f, "new"); }},
};

// Every kind of thing that may stand at an output path. Before, each was
// replaced by a regular file: a FIFO, a device node (as root), a link.
TEST(OutputTarget, EachKindIsWrittenAsWhatItIs) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    ScratchFolder dir;
    const fs::path d = dir.Path();

    // Missing and regular: replaced, the rights of the old file kept.
    ASSERT_TRUE(writer.write(d / "missing.txt"));
    EXPECT_EQ(Bytes(d / "missing.txt"), "new");
    dir.WriteBytes("regular.txt", "old");
    fs::permissions(d / "regular.txt", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read);
    ASSERT_TRUE(writer.write(d / "regular.txt"));
    EXPECT_EQ(Bytes(d / "regular.txt"), "new");
    EXPECT_EQ(fs::status(d / "regular.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link to a regular file in another folder: the file it names gets the
    // new contents, the link stays a link.
    fs::create_directory(d / "elsewhere");
    dir.WriteBytes("elsewhere/real.txt", "old");
    fs::create_symlink(d / "elsewhere" / "real.txt", d / "link.txt");
    ASSERT_TRUE(writer.write(d / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
    EXPECT_EQ(Bytes(d / "elsewhere" / "real.txt"), "new");
    EXPECT_TRUE(OwnTemporaries(d / "elsewhere").empty());

    // A link to nothing and a folder are refused and stay as they are.
    fs::create_symlink(d / "nowhere.txt", d / "dangling.txt");
    EXPECT_FALSE(writer.write(d / "dangling.txt"));
    EXPECT_TRUE(fs::is_symlink(d / "dangling.txt"));
    EXPECT_FALSE(fs::exists(d / "nowhere.txt"));
    fs::create_directory(d / "folder");
    EXPECT_FALSE(writer.write(d / "folder"));
    EXPECT_TRUE(fs::is_directory(d / "folder"));
    EXPECT_TRUE(fs::is_empty(d / "folder"));

    // A FIFO is written into and stays a FIFO (a reader is open on it).
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    const int reader = ::open((d / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(writer.write(d / "fifo"));
    char got[16] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "new");
    EXPECT_TRUE(fs::is_fifo(d / "fifo"));

    // A character device (a null device made here) stays a device.
    if (::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
      EXPECT_TRUE(writer.write(d / "null"));
      EXPECT_TRUE(fs::is_character_file(d / "null"));
    }

    EXPECT_TRUE(OwnTemporaries(d).empty());
    std::error_code ec;
    EXPECT_TRUE(OwnTemporaries(fs::temp_directory_path(ec)).empty());
  }
}

TEST(OutputTarget, KindsAndTheirProblems) {
  ScratchFolder dir;
  fs::create_directory(dir.Path() / "folder");
  const OutputTarget folder = ResolveOutputTarget(dir.Path() / "folder");
  EXPECT_EQ(folder.kind, OutputTargetKind::kRefused);
  EXPECT_EQ(folder.problem, "a folder");
  EXPECT_EQ(ResolveOutputTarget(dir.Path() / "new.dxf").kind, OutputTargetKind::kReplace);
  EXPECT_EQ(ResolveOutputTarget("").kind, OutputTargetKind::kRefused);
}

// Temporaries that killed runs left behind go; everything else stays.
TEST(StaleTemporaries, OnlyOldOnesOfEndedProcessesAreRemoved) {
  ScratchFolder dir;
  const std::string dead = std::to_string(EndedProcessId());
  const std::string self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {".平曲线参数.txt." + dead + ".0a1b2c3d.tmp", true},   // killed run
      {".线路参数.xlsx." + self + ".ffffffff.tmp", true},     // this id, an earlier process
      {".左横.txt.1.0a1b2c3d.tmp", false},                    // process 1 runs
      {"平曲线参数.txt", false},                               // the files themselves
      {".平曲线参数.txt." + dead + ".0A1B2C3D.tmp", false},   // not our hex digits
      {".平曲线参数.txt." + dead + ".0a1b2c3.tmp", false},    // seven digits
      {".平曲线参数.txt.12a.0a1b2c3d.tmp", false},            // no process id
      {"平曲线参数.txt." + dead + ".0a1b2c3d.tmp", false},    // not hidden
      {".." + dead + ".0a1b2c3d.tmp", false},                 // no name
      {".a.txt.swp", false},
  };
  for (const Case& c : cases) dir.WriteBytes(c.name, "x");
  // Named like a temporary but not a regular file: never touched.
  const std::string folderName = ".sub." + dead + ".0a1b2c3d.tmp";
  const std::string linkName = ".link." + dead + ".0a1b2c3d.tmp";
  fs::create_directory(dir.Path() / folderName);
  fs::create_symlink(dir.Path() / "平曲线参数.txt", dir.Path() / linkName);
  // Changed after the time given: too young to be stale.
  const std::string young = ".右横.txt." + dead + ".00000000.tmp";
  dir.WriteBytes(young, "x");
  const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
  fs::last_write_time(dir.Path() / young, fs::file_time_type::clock::now() + std::chrono::hours(2));

  EXPECT_EQ(RemoveStaleTemporaries(dir.Path(), later), 2);
  const std::set<std::string> left = Entries(dir.Path());
  for (const Case& c : cases) EXPECT_EQ(left.count(c.name), c.removed ? 0u : 1u) << c.name;
  EXPECT_EQ(left.count(folderName), 1u);
  EXPECT_EQ(left.count(linkName), 1u);
  EXPECT_EQ(left.count(young), 1u);
}

// By default the limit is the start of this process, read from the system:
// it agrees with ps, and a temporary made now is not stale.
TEST(StaleTemporaries, TheDefaultLimitIsTheStartOfThisProcess) {
  const auto start = ProcessStartTime();
  FILE* ps = ::popen(("ps -o etimes= -p " + std::to_string(::getpid())).c_str(), "r");
  ASSERT_NE(ps, nullptr);
  long elapsedSeconds = -1;
  ASSERT_EQ(std::fscanf(ps, "%ld", &elapsedSeconds), 1);
  ::pclose(ps);
  const auto byPs = std::chrono::system_clock::now() - std::chrono::seconds(elapsedSeconds);
  EXPECT_LE(std::chrono::abs(start - byPs), std::chrono::seconds(2));

  ScratchFolder dir;
  const std::string name = ".a.txt." + std::to_string(EndedProcessId()) + ".0a1b2c3d.tmp";
  dir.WriteBytes(name, "x");
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 0);
  EXPECT_TRUE(fs::exists(dir.Path() / name));
}

// A free name never replaces what is there: "<stem>(n)<ext>" counts up.
TEST(FreeSibling, TakesTheNextFreeName) {
  ScratchFolder dir;
  const fs::path preferred = dir.Path() / "线路参数录入.xlsx";
  EXPECT_EQ(CreateFreeSibling(preferred), preferred);
  dir.WriteBytes("线路参数录入.xlsx", "mine");
  dir.WriteBytes("线路参数录入(2).xlsx", "mine too");
  EXPECT_EQ(CreateFreeSibling(preferred), dir.Path() / "线路参数录入(3).xlsx");
  EXPECT_EQ(Bytes(preferred), "mine");
  EXPECT_EQ(Bytes(dir.Path() / "线路参数录入(2).xlsx"), "mine too");
  EXPECT_EQ(CreateFreeSibling(dir.Path() / "no" / "a.xlsx"), std::nullopt);
}

}  // namespace
}  // namespace qelvix
