#include "files/temporary_sibling.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

namespace qelvix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kHexDigits = 8;

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A candidate temporary name for `file` in `folder`.
fs::path TemporaryCandidate(const fs::path& folder, const fs::path& file) {
  std::random_device random;
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%08x", static_cast<long>(::getpid()),
                static_cast<unsigned>(random()));
  return folder / ("." + file.filename().string() + suffix + std::string(kTemporarySuffix));
}

// The folder a temporary for `file` goes into, and the file whose name it
// carries: beside the file to be replaced, or the system's temporary folder
// for a stream (a temporary is never created among devices).
std::pair<fs::path, fs::path> TemporaryPlace(const fs::path& file) {
  const OutputTarget target = ResolveOutputTarget(file);
  if (target.kind == OutputTargetKind::kStream) {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    return {folder, target.path};
  }
  const fs::path& named = target.path.empty() ? file : target.path;
  RemoveStaleTemporaries(FolderOf(named));
  return {FolderOf(named), named};
}

bool ReadAll(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return false;
  bytes = std::move(out).str();
  return true;
}

std::chrono::system_clock::time_point TimeOf(const timespec& t) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// False only when the process surely no longer runs.
bool ProcessMayRun(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::chrono::system_clock::time_point ReadProcessStartTime() {
  using Clock = std::chrono::system_clock;
  // Boot time in whole seconds (rounded down, so the start found is never
  // later than the true one) and the start in clock ticks after boot.
  std::ifstream stat("/proc/stat");
  std::string key;
  long long bootSeconds = -1;
  while (stat >> key) {
    if (key == "btime") {
      stat >> bootSeconds;
      break;
    }
    stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  std::ifstream self("/proc/self/stat");
  std::string line;
  std::getline(self, line);
  // Fields after the command name, which sits in parentheses and may hold
  // blanks: state is field 3, starttime field 22.
  const std::size_t close = line.rfind(')');
  if (bootSeconds < 0 || close == std::string::npos) return Clock::time_point::min();
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  unsigned long long startTicks = 0;
  for (int index = 3; index <= 22 && fields >> field; ++index)
    if (index == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (startTicks == 0 || ticksPerSecond <= 0) return Clock::time_point::min();
  const auto sinceBoot = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(startTicks) /
                                    static_cast<double>(ticksPerSecond)));
  return Clock::time_point(std::chrono::seconds(bootSeconds)) + sinceBoot;
}

}  // namespace

OutputTarget ResolveOutputTarget(const fs::path& file) {
  OutputTarget target;
  target.path = file;
  if (file.empty() || file.filename().empty()) {
    target.problem = "no file name";
    return target;
  }
  struct stat link{};
  if (::lstat(file.c_str(), &link) != 0) {
    // Missing (the write itself reports a missing or unwritable folder).
    target.kind = OutputTargetKind::kReplace;
    return target;
  }
  struct stat st = link;
  if (S_ISLNK(link.st_mode) && ::stat(file.c_str(), &st) != 0) {
    target.problem = "a symbolic link to a missing file";
    return target;
  }
  if (S_ISREG(st.st_mode)) {
    target.kind = OutputTargetKind::kReplace;
    if (S_ISLNK(link.st_mode)) {
      std::error_code ec;
      target.path = fs::canonical(file, ec);
      if (ec) {
        target.kind = OutputTargetKind::kRefused;
        target.path = file;
        target.problem = "a symbolic link that cannot be followed";
      }
    }
  } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
    target.kind = OutputTargetKind::kStream;
  } else if (S_ISDIR(st.st_mode)) {
    target.problem = "a folder";
  } else {
    target.problem = "neither a file nor a stream";
  }
  return target;
}

fs::path TemporarySiblingPath(const fs::path& file) {
  const auto [folder, named] = TemporaryPlace(file);
  fs::path candidate;
  for (int attempt = 0; attempt < 100; ++attempt) {
    candidate = TemporaryCandidate(folder, named);
    struct stat st{};
    // Taken: try another. Any other answer (free, or a name too long for
    // the folder) is for the writer's own open to report.
    if (::lstat(candidate.c_str(), &st) != 0) break;
  }
  return candidate;
}

TemporaryFile CreateTemporarySibling(const fs::path& file) {
  const auto [folder, named] = TemporaryPlace(file);
  TemporaryFile temp;
  for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
    temp.path = TemporaryCandidate(folder, named);
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temp.fd < 0 && errno != EEXIST) break;
  }
  if (temp.fd < 0) {
    temp.path.clear();
    return temp;
  }
  // Keep the rights of the file being replaced.
  struct stat old{};
  if (::stat(named.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(temp.fd, old.st_mode & 07777);
  return temp;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteToStream(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = WriteAllBytes(fd, bytes);
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool ReplaceWithTemporary(const fs::path& temp, const fs::path& file) {
  const OutputTarget target = ResolveOutputTarget(file);
  bool ok = false;
  if (target.kind == OutputTargetKind::kReplace) {
    struct stat old{};
    if (::stat(target.path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
      ::chmod(temp.c_str(), old.st_mode & 07777);
    // The library that wrote the temporary has closed it; make its bytes
    // durable before the name points at them.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    ok = ::rename(temp.c_str(), target.path.c_str()) == 0;
  } else if (target.kind == OutputTargetKind::kStream) {
    std::string bytes;
    ok = ReadAll(temp, bytes) && WriteToStream(target.path, bytes);
  }
  if (!ok || target.kind != OutputTargetKind::kReplace) ::unlink(temp.c_str());
  return ok;
}

bool IsTemporaryName(std::string_view name, long* pid) {
  // ".<name>.<digits>.<8 hex>.tmp"
  if (name.size() < 2 || name.front() != '.') return false;
  if (name.size() <= kTemporarySuffix.size() ||
      name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return false;
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t hexDot = name.rfind('.');
  if (hexDot == std::string_view::npos || name.size() - hexDot - 1 != kHexDigits) return false;
  for (char c : name.substr(hexDot + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  name = name.substr(0, hexDot);
  const std::size_t pidDot = name.rfind('.');
  if (pidDot == std::string_view::npos || pidDot < 2) return false;  // "." and a name before it
  const std::string_view digits = name.substr(pidDot + 1);
  if (digits.empty() || digits.size() > 10) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (pid != nullptr) *pid = value;
  return true;
}

std::chrono::system_clock::time_point ProcessStartTime() {
  static const std::chrono::system_clock::time_point start = ReadProcessStartTime();
  return start;
}

int RemoveStaleTemporaries(const fs::path& folder,
                           std::chrono::system_clock::time_point olderThan) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  const long self = static_cast<long>(::getpid());
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    long pid = 0;
    if (!IsTemporaryName(entry->d_name, &pid)) continue;
    const fs::path file = folder / entry->d_name;
    struct stat st{};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The later of the last write and the last change of the file's node:
    // a hard link made to keep an old file counts from when it was made.
    const auto changed = std::max(TimeOf(st.st_mtim), TimeOf(st.st_ctim));
    if (changed >= olderThan) continue;
    if (pid != self && ProcessMayRun(pid)) continue;  // another program still at work
    if (::unlink(file.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

int RemoveStaleTemporaries(const fs::path& folder) {
  return RemoveStaleTemporaries(folder, ProcessStartTime());
}

std::optional<fs::path> CreateFreeSibling(const fs::path& preferred) {
  const fs::path folder = FolderOf(preferred);
  const std::string stem = preferred.stem().string();
  const std::string extension = preferred.extension().string();
  for (int n = 1; n < 10000; ++n) {
    const fs::path candidate =
        n == 1 ? preferred : folder / (stem + "(" + std::to_string(n) + ")" + extension);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> WriteThroughScratchFile(
    const std::string& name, const std::function<bool(const fs::path&)>& write) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "qelvix-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  const fs::path folder(pattern);
  const fs::path file = folder / fs::path(name).filename();
  std::optional<std::string> bytes;
  std::string read;
  if (write(file) && ReadAll(file, read)) bytes = std::move(read);
  fs::remove_all(folder, ec);
  return bytes;
}

}  // namespace qelvix
