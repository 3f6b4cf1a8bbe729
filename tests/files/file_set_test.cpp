// A file set changes whole or not at all, and leaves no temporaries.
#include "files/file_set.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "../support/scratch_folder.h"
#include "files/temporary_sibling.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

const char* const kNames[] = {"平曲线参数.txt", "竖曲线参数.txt", "左横.txt"};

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

// The first two files exist with "old", the third is missing.
struct OldSet {
  ScratchFolder dir;
  OldSet() {
    dir.WriteBytes(kNames[0], "old 0");
    dir.WriteBytes(kNames[1], "old 1");
  }
  fs::path File(int i) const { return dir.Path() / kNames[i]; }
  void AddAll(FileSet& set) const {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(set.Add(File(i), "new " + std::to_string(i)));
  }
  void ExpectOld() const {
    EXPECT_EQ(Bytes(File(0)), "old 0");
    EXPECT_EQ(Bytes(File(1)), "old 1");
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{kNames[0], kNames[1]}));
  }
};

TEST(FileSet, CommitPutsEveryFileInPlace) {
  OldSet old;
  FileSet set;
  old.AddAll(set);
  // Until the commit the old files are all there is to see.
  EXPECT_EQ(Bytes(old.File(0)), "old 0");
  EXPECT_FALSE(fs::exists(old.File(2)));
  ASSERT_TRUE(set.Commit());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bytes(old.File(i)), "new " + std::to_string(i));
  EXPECT_EQ(Entries(old.dir.Path()), (std::set<std::string>{kNames[0], kNames[1], kNames[2]}));
}

// Whatever makes the commit fail, the old set stays whole (the missing
// file stays missing) and no temporary is left.
TEST(FileSet, AFailedCommitLeavesTheOldSet) {
  struct Case {
    const char* what;
    std::function<void(const OldSet&)> spoil;  // between the adds and the commit
  };
  const Case cases[] = {
      // Found by the check before the first rename.
      {"the last file became a folder",
       [](const OldSet& o) { fs::create_directory(o.File(2)); }},
      {"the first file became a folder",
       [](const OldSet& o) {
         fs::remove(o.File(0));
         fs::create_directory(o.File(0));
       }},
      // A rename failing in the pass, after the others were renamed: they
      // are undone.
      {"the last temporary vanished",
       [](const OldSet& o) {
         for (const auto& e : fs::directory_iterator(o.dir.Path())) {
           const std::string name = e.path().filename().string();
           if (IsTemporaryName(name) && name.rfind(std::string(".") + kNames[2], 0) == 0)
             fs::remove(e.path());
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OldSet old;
    FileSet set;
    old.AddAll(set);
    c.spoil(old);
    EXPECT_FALSE(set.Commit());
    // A folder put in a file's place is what stands there now.
    if (!fs::is_directory(old.File(0))) {
      EXPECT_EQ(Bytes(old.File(0)), "old 0");
    }
    EXPECT_EQ(Bytes(old.File(1)), "old 1");
    if (!fs::is_directory(old.File(2))) {
      EXPECT_FALSE(fs::exists(old.File(2)));
    }
    for (const std::string& name : Entries(old.dir.Path()))
      EXPECT_FALSE(IsTemporaryName(name)) << name;
  }
}

TEST(FileSet, AFileThatCannotBeWrittenStopsTheSet) {
  OldSet old;
  fs::create_directory(old.dir.Path() / "folder");
  FileSet set;
  ASSERT_TRUE(set.Add(old.File(0), "new 0"));
  EXPECT_FALSE(set.Add(old.dir.Path() / "folder", "x"));
  EXPECT_FALSE(set.Add(old.File(1), "new 1"));
  EXPECT_FALSE(set.Commit());
  EXPECT_EQ(set.FailedFile(), old.dir.Path() / "folder");
  fs::remove(old.dir.Path() / "folder");
  old.ExpectOld();
}

TEST(FileSet, ASetNotCommittedLeavesNothingBehind) {
  OldSet old;
  {
    FileSet set;
    old.AddAll(set);
  }
  old.ExpectOld();
}

}  // namespace
}  // namespace qelvix
