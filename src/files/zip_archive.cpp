#include "files/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cctype>
#include <ctime>
#include <system_error>

#include "files/temporary_sibling.h"
#include "files/utf8.h"

namespace qelvix {

ZipArchive::ZipArchive(void* handle) : handle_(handle) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : handle_(other.handle_), names_(std::move(other.names_)) {
  other.handle_ = nullptr;
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
    handle_ = other.handle_;
    names_ = std::move(other.names_);
    other.handle_ = nullptr;
  }
  return *this;
}

ZipArchive::~ZipArchive() {
  if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
}

std::optional<ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  unzFile zf = unzOpen64(file.c_str());
  if (zf == nullptr) return std::nullopt;
  ZipArchive archive(zf);
  int status = unzGoToFirstFile(zf);
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return std::nullopt;
    archive.names_.emplace_back(name);
    // A real workbook has a few dozen parts; stop at an absurd number.
    if (archive.names_.size() > 100000) return std::nullopt;
    status = unzGoToNextFile(zf);
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) return std::nullopt;
  return archive;
}

std::optional<std::string> ZipArchive::Read(const std::string& name) const {
  auto zf = static_cast<unzFile>(handle_);
  if (zf == nullptr) return std::nullopt;
  if (unzLocateFile(zf, name.c_str(), 1) != UNZ_OK) {
    const std::string* match = nullptr;
    for (const auto& n : names_)
      if (EqualIgnoringAsciiCase(n, name)) {
        match = &n;
        break;
      }
    if (match == nullptr || unzLocateFile(zf, match->c_str(), 1) != UNZ_OK) return std::nullopt;
  }
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return std::nullopt;
  if (info.uncompressed_size > kMaxZipEntryBytes) return std::nullopt;
  if (unzOpenCurrentFile(zf) != UNZ_OK) return std::nullopt;
  std::string data;
  data.reserve(static_cast<std::size_t>(info.uncompressed_size));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    int n = unzReadCurrentFile(zf, buffer, sizeof buffer);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    // The size in the header may lie; the limit holds for what is read.
    if (data.size() + static_cast<std::size_t>(n) > kMaxZipEntryBytes) {
      ok = false;
      break;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  // unzCloseCurrentFile reports a CRC mismatch once everything was read.
  if (unzCloseCurrentFile(zf) != UNZ_OK) ok = false;
  if (!ok) return std::nullopt;
  return data;
}

bool WriteZipArchive(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
  std::filesystem::path temp = TemporarySiblingPath(file);
  zipFile zf = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return false;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  bool ok = true;
  for (const auto& entry : entries) {
    if (zipOpenNewFileInZip64(zf, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
      ok = false;
      break;
    }
    if (!entry.data.empty() &&
        zipWriteInFileInZip(zf, entry.data.data(), static_cast<unsigned>(entry.data.size())) !=
            ZIP_OK)
      ok = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
    if (!ok) break;
  }
  if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  return ReplaceWithTemporary(temp, file);
}

}  // namespace qelvix
