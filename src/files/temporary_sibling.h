// Where a written file goes: a temporary file beside the file it will
// replace (so that the final rename stays on one file system and is
// atomic), what kind of thing stands at an output path and how it is
// written, and the removal of temporary files that killed runs left behind.
//
// Every writer of the program (text files, file sets, xlsx, zip, DXF) goes
// through these functions, so each treats an output path alike:
//   - a regular file or a missing path is written to a temporary sibling and
//     renamed over it;
//   - a symbolic link is resolved and the regular file it names is replaced
//     that way, the link itself stays (as an editor saving through a link
//     does); a link to nothing is refused rather than replaced by a file;
//   - a FIFO or a character device (a pipe, a terminal, /dev/null) is written
//     directly, never replaced by a regular file;
//   - a folder, a block device or a socket is refused.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qelvix {

enum class OutputTargetKind {
  kReplace,  // a regular file or nothing: written to a temporary sibling and renamed
  kStream,   // a FIFO or a character device: written directly
  kRefused,  // anything else; see OutputTarget::problem
};

struct OutputTarget {
  OutputTargetKind kind = OutputTargetKind::kRefused;
  // The path to write: the file itself, or the regular file a link names.
  std::filesystem::path path;
  std::string problem;  // why it is refused (English, for logs and the command line)
};

// What stands at `file` and how output to it is written.
OutputTarget ResolveOutputTarget(const std::filesystem::path& file);

// A name that does not exist yet for the temporary of `file`, of the form
// ".<name>.<process id>.<8 hex digits>.tmp" ("…/.线路参数.xlsx.1234.0a1b2c3d.tmp"):
// beside the file (a link resolved) when it is to be replaced, in the
// system's temporary folder when the file is a stream. Before the first
// temporary goes into a folder, stale temporaries are removed from it
// (RemoveStaleTemporaries).
std::filesystem::path TemporarySiblingPath(const std::filesystem::path& file);

// An open temporary sibling, created exclusively (so that no other file is
// ever overwritten) with the rights of the file it will replace when that
// exists, else the usual ones under the umask. fd is -1 when it failed.
struct TemporaryFile {
  int fd = -1;
  std::filesystem::path path;
};
TemporaryFile CreateTemporarySibling(const std::filesystem::path& file);

// Puts the finished temporary `temp` in the place of `file` as described at
// the top: renamed over a regular or missing file (with that file's rights),
// copied into a stream, refused otherwise. `temp` is gone afterwards in every
// case. False when it failed; a replaced file is then untouched.
bool ReplaceWithTemporary(const std::filesystem::path& temp, const std::filesystem::path& file);

// Writes `bytes` to a FIFO or device (no creation, no truncation).
bool WriteToStream(const std::filesystem::path& file, std::string_view bytes);

// Writes all of `bytes` to an open file descriptor (a write interrupted or
// cut short goes on where it stopped). False on an error.
bool WriteAllBytes(int fd, std::string_view bytes);

// True for a file name of the form TemporarySiblingPath gives; `pid` gets
// the process id in it.
bool IsTemporaryName(std::string_view fileName, long* pid = nullptr);

// The time the running process started (std::chrono::system_clock::time_point::min()
// when it cannot be told, so that nothing counts as older).
std::chrono::system_clock::time_point ProcessStartTime();

// Removes from `folder` the regular files named like our temporaries
// (IsTemporaryName) that were last changed before `olderThan` and whose
// process is no longer running (or is this one, under a reused id). Files
// of other names, sub-folders and links are never touched. Returns the
// number removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           std::chrono::system_clock::time_point olderThan);
// The same for temporaries older than the running process.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// `preferred` when it does not exist, else the first free of
// "<stem>(2)<ext>", "<stem>(3)<ext>", … beside it. The name is taken by
// creating an empty file there exclusively, so a file that appears in the
// meantime is never replaced: the caller writes the file (replacing its own
// empty one) or removes it. std::nullopt when no file could be created.
std::optional<std::filesystem::path> CreateFreeSibling(const std::filesystem::path& preferred);

// Runs write(path) on a fresh scratch file in the system's temporary folder
// named after `name` (its extension kept), and returns the bytes written
// there; the scratch file is removed. std::nullopt when write returned false
// or the file could not be read. For output that goes to a stream the
// caller holds (standard output) from writers that work on paths.
std::optional<std::string> WriteThroughScratchFile(
    const std::string& name, const std::function<bool(const std::filesystem::path&)>& write);

}  // namespace qelvix
