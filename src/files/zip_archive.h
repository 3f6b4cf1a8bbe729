// Reading and writing the zip container of .xlsx files (minizip). Entries are
// read whole into memory, with a size limit so that a crafted file cannot
// exhaust memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelvix {

// Largest entry that is read (uncompressed bytes).
inline constexpr std::size_t kMaxZipEntryBytes = 64u * 1024u * 1024u;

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
  // ASCII case. std::nullopt when missing, damaged or larger than the limit.
  std::optional<std::string> Read(const std::string& name) const;

 private:
  explicit ZipArchive(void* handle);
  void* handle_ = nullptr;
  std::vector<std::string> names_;
};

struct ZipEntry {
  std::string name;
  std::string data;
};

// Writes a new archive with the entries in order (deflated), through a
// temporary file in the same folder renamed over `file`. False on failure;
// an existing file is then untouched.
bool WriteZipArchive(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace qelvix
