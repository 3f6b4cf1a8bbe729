// Files that one action writes together (the six parameter files of an
// import, say), so that they change together: every file is first written
// whole to a temporary sibling, and only when all are written are they
// renamed over their files, in one quick pass.
//
// Before the first rename every file is checked to be replaceable (a regular
// file or missing, see ResolveOutputTarget), so a file that cannot be
// replaced fails the commit with nothing renamed. Should a rename still fail
// in the pass, the files already replaced get their old contents back (kept
// as hard links while the pass runs). A process killed during the pass
// itself (a few renames, microseconds) can still leave some files new and
// some old; killed at any other time it leaves the old set or the new one,
// and at most hidden temporaries, which the next writer into the folder
// removes (RemoveStaleTemporaries).
//
// A file that is a FIFO or a character device is written directly once the
// renames are done; it is outside the all-or-nothing of the rest.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

class FileSet {
 public:
  FileSet() = default;
  // Abandons what was not committed: every temporary is removed.
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Writes `bytes` (as they are) to a temporary beside `file`. Stale
  // temporaries are removed from a folder before the first one goes in.
  // False when it failed (then Commit fails too, and FailedFile() names it).
  bool Add(const std::filesystem::path& file, std::string_view bytes);

  // Puts every added file in place. True when all were; false when any
  // Add failed or a file could not be replaced: then no file has changed
  // and no temporary is left.
  bool Commit();

  // Removes every temporary; the files stay as they were.
  void Abandon();

  // The file (as added) that made Add or Commit fail; empty before that.
  const std::filesystem::path& FailedFile() const { return failedFile_; }

 private:
  struct Entry {
    std::filesystem::path file;    // as added
    std::filesystem::path target;  // the file replaced (a link resolved)
    std::filesystem::path temp;    // empty for a stream
    std::filesystem::path backup;  // a hard link to the old file during the pass
    bool stream = false;
    bool existed = false;          // the target existed when the pass began
    std::string bytes;             // for a stream
  };
  bool Fail(const std::filesystem::path& file);

  std::vector<Entry> entries_;
  std::filesystem::path failedFile_;
  bool failed_ = false;
};

}  // namespace qelvix
