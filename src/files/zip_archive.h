// Reading and rewriting the zip container of .xlsx files (minizip). Entries
// are read whole into memory, within two limits so that a small crafted file
// cannot exhaust memory: one entry unpacks to at most kMaxZipEntryBytes, and
// everything read from one archive together to at most kMaxZipInflatedBytes.
// A rewrite copies the entries it does not change as they are stored, without
// unpacking them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qelvix {

// Largest entry that is read (uncompressed bytes).
inline constexpr std::size_t kMaxZipEntryBytes = 64u * 1024u * 1024u;
// Most bytes unpacked from one archive over all its reads.
inline constexpr std::size_t kMaxZipInflatedBytes = 256u * 1024u * 1024u;

class ZipArchive {
 public:
  // std::nullopt when the file is missing or not a zip archive.
  static std::optional<ZipArchive> Open(const std::filesystem::path& file);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  // Entry names in archive order.
  const std::vector<std::string>& Names() const { return names_; }
  // The entry's bytes; the name is matched exactly, else without regard to
  // ASCII case. std::nullopt when missing, damaged or over a limit. Once a
  // limit is passed, reading stops: every further Read fails too.
  std::optional<std::string> Read(const std::string& name);
  // Why reading stopped, in English ("xl/sharedStrings.xml unpacks to more
  // than 64 MiB", "the parts read unpack to more than 256 MiB"); empty while
  // reading stays within the limits.
  const std::string& LimitPassed() const { return limitPassed_; }
  // Uncompressed bytes read so far.
  std::size_t InflatedBytes() const { return inflatedBytes_; }

 private:
  friend bool RewriteZipArchive(ZipArchive& source, const std::filesystem::path& file,
                                const std::map<std::string, std::string>& replaced,
                                const std::set<std::string>& dropped);
  explicit ZipArchive(void* handle);
  void* handle_ = nullptr;
  std::vector<std::string> names_;
  std::size_t inflatedBytes_ = 0;
  std::string limitPassed_;
};

// Writes a copy of `source` to `file` through a temporary file in the same
// folder renamed over it (`file` may be the source's own file): the entries
// in their order, those named in `replaced` with the new bytes (deflated),
// those named in `dropped` left out, every other entry copied as it is
// stored, without unpacking it. False on failure; `file` is then untouched.
bool RewriteZipArchive(ZipArchive& source, const std::filesystem::path& file,
                       const std::map<std::string, std::string>& replaced,
                       const std::set<std::string>& dropped);

}  // namespace qelvix
