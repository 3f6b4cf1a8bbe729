#include "files/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/temporary_sibling.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// Makes the renames in a folder durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

FileSet::~FileSet() { Abandon(); }

bool FileSet::Fail(const fs::path& file) {
  failed_ = true;
  if (failedFile_.empty()) failedFile_ = file;
  Abandon();
  return false;
}

void FileSet::Abandon() {
  for (const Entry& e : entries_) {
    if (!e.temp.empty()) ::unlink(e.temp.c_str());
    if (!e.backup.empty()) ::unlink(e.backup.c_str());
  }
  entries_.clear();
}

bool FileSet::Add(const fs::path& file, std::string_view bytes) {
  if (failed_) return false;
  const OutputTarget target = ResolveOutputTarget(file);
  if (target.kind == OutputTargetKind::kRefused) return Fail(file);

  // The same file added again: the later contents win.
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.target == target.path; });
  if (same != entries_.end()) {
    if (!same->temp.empty()) ::unlink(same->temp.c_str());
    entries_.erase(same);
  }

  Entry entry;
  entry.file = file;
  entry.target = target.path;
  if (target.kind == OutputTargetKind::kStream) {
    entry.stream = true;
    entry.bytes = std::string(bytes);
    entries_.push_back(std::move(entry));
    return true;
  }
  const TemporaryFile temp = CreateTemporarySibling(file);
  if (temp.fd < 0) return Fail(file);
  entry.temp = temp.path;
  bool ok = WriteAllBytes(temp.fd, bytes);
  if (ok) ok = ::fsync(temp.fd) == 0;
  if (::close(temp.fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.path.c_str());
    return Fail(file);
  }
  entries_.push_back(std::move(entry));
  return true;
}

bool FileSet::Commit() {
  if (failed_) return false;

  // Every file must still be what it was when its contents were written
  // beside it: checked for all before the first rename.
  for (const Entry& e : entries_) {
    const OutputTarget now = ResolveOutputTarget(e.file);
    const OutputTargetKind expected =
        e.stream ? OutputTargetKind::kStream : OutputTargetKind::kReplace;
    if (now.kind != expected || now.path != e.target) return Fail(e.file);
  }

  // Keep the old files as hard links until the pass is through, so that a
  // rename failing in it can be undone. The last file to be renamed needs
  // none: nothing comes after it. A file system without hard links goes
  // on without them.
  std::size_t lastRenamed = entries_.size();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].stream) lastRenamed = i;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stream) continue;
    struct stat st{};
    e.existed = ::lstat(e.target.c_str(), &st) == 0;
    if (!e.existed || i == lastRenamed) continue;
    for (int attempt = 0; attempt < 10; ++attempt) {
      const fs::path backup = TemporarySiblingPath(e.target);
      if (::link(e.target.c_str(), backup.c_str()) == 0) {
        e.backup = backup;
        break;
      }
      if (errno != EEXIST) break;
    }
  }

  // The pass.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stream) continue;
    if (::rename(e.temp.c_str(), e.target.c_str()) == 0) {
      e.temp.clear();
      continue;
    }
    // Undo the renames before this one.
    for (std::size_t j = i; j-- > 0;) {
      Entry& done = entries_[j];
      if (done.stream) continue;
      if (!done.backup.empty()) {
        if (::rename(done.backup.c_str(), done.target.c_str()) == 0) done.backup.clear();
      } else if (!done.existed) {
        ::unlink(done.target.c_str());
      }
    }
    return Fail(e.file);
  }

  std::vector<fs::path> folders;
  for (Entry& e : entries_) {
    if (!e.backup.empty()) ::unlink(e.backup.c_str());
    e.backup.clear();
    if (e.stream) continue;
    const fs::path folder = FolderOf(e.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  for (const fs::path& folder : folders) SyncFolder(folder);

  bool ok = true;
  for (const Entry& e : entries_)
    if (e.stream && !WriteToStream(e.target, e.bytes)) {
      if (ok) failedFile_ = e.file;
      ok = false;
    }
  entries_.clear();
  failed_ = !ok;
  return ok;
}

}  // namespace qelvix
