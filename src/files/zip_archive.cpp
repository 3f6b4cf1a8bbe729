/*
 * Opens a zip archive through minizip, lists every entry name once at opening, and reads entries
 * whole into strings while counting what they unpack to against a per-entry limit and a running
 * total for the archive. Once either limit is passed, limitPassed_ holds the message and every
 * later Read of that archive returns nothing. ZipArchive owns the unzFile handle, and moving it
 * leaves the source with a null handle. RewriteZipArchive walks the source's entries into a
 * temporary sibling file: it drops some, writes replaced ones deflated anew and copies the rest
 * unchanged. Only on success does it put the result over the target.
 */
#include "files/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <system_error>

#include "files/temporary_sibling.h"
#include "files/utf8.h"

namespace qelvix {
namespace {

// Name of the current entry, whole whatever its length.
std::optional<std::string> CurrentName(unzFile zf, unz_file_info64& info) {
  // The first call passes no buffers and only fills info, so size_filename is known; the second
  // call fetches a name of exactly that many bytes.
  if (unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return std::nullopt;
  std::string name(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(zf, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                              nullptr, 0) != UNZ_OK)
    return std::nullopt;
  return name;
}

// Rounds down to whole mebibytes: 3.5 MiB of bytes reads "3 MiB".
std::string MiB(std::size_t bytes) { return std::to_string(bytes / (1024u * 1024u)) + " MiB"; }

// Carries the source entry's time stamp, DOS date and file attributes over to the entry being
// written, so a rewrite keeps them.
zip_fileinfo FileInfoOf(const unz_file_info64& info) {
  zip_fileinfo zi{};
  zi.tmz_date.tm_sec = info.tmu_date.tm_sec;
  zi.tmz_date.tm_min = info.tmu_date.tm_min;
  zi.tmz_date.tm_hour = info.tmu_date.tm_hour;
  zi.tmz_date.tm_mday = info.tmu_date.tm_mday;
  zi.tmz_date.tm_mon = info.tmu_date.tm_mon;
  zi.tmz_date.tm_year = info.tmu_date.tm_year;
  zi.dosDate = info.dosDate;
  zi.internal_fa = info.internal_fa;
  zi.external_fa = info.external_fa;
  return zi;
}

// Copies the current entry of `in` into `out` as it is stored.
bool CopyRawEntry(unzFile in, zipFile out, const std::string& name, const unz_file_info64& info) {
  // An encrypted entry cannot be carried over without its password; no
  // workbook part is ever encrypted this way.
  if ((info.flag & 1u) != 0) return false;
  int method = 0;
  int level = 0;
  // The final 1 opens the entry raw, without inflating, so the stored bytes are copied as they
  // are; method and level report how they were packed.
  if (unzOpenCurrentFile2(in, &method, &level, 1) != UNZ_OK) return false;
  zip_fileinfo zi = FileInfoOf(info);
  // Sizes from 0xFFFFFFFF up do not fit the 32-bit fields and need zip64 records.
  const int zip64 = info.uncompressed_size >= 0xFFFFFFFFu ? 1 : 0;
  bool ok = zipOpenNewFileInZip2_64(out, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method,
                                    level, 1, zip64) == ZIP_OK;
  char buffer[65536];
  while (ok) {
    int n = unzReadCurrentFile(in, buffer, sizeof buffer);
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (zipWriteInFileInZip(out, buffer, static_cast<unsigned>(n)) != ZIP_OK) ok = false;
  }
  if (unzCloseCurrentFile(in) != UNZ_OK) ok = false;
  // A raw close must be given the uncompressed size and CRC, because the writer never sees the
  // unpacked data.
  if (zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) != ZIP_OK) ok = false;
  return ok;
}

bool WriteDeflatedEntry(zipFile out, const std::string& name, const unz_file_info64& info,
                        const std::string& data) {
  zip_fileinfo zi = FileInfoOf(info);
  if (zipOpenNewFileInZip64(out, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, data.size() >= 0xFFFFFFFFu ? 1 : 0) != ZIP_OK)
    return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < data.size()) {
    // zipWriteInFileInZip takes an unsigned length, so the data goes in pieces of at most 1 GiB;
    // 2.5 GiB takes three writes.
    std::size_t chunk = std::min<std::size_t>(data.size() - done, 1u << 30);
    ok = zipWriteInFileInZip(out, data.data() + done, static_cast<unsigned>(chunk)) == ZIP_OK;
    done += chunk;
  }
  if (zipCloseFileInZip(out) != ZIP_OK) ok = false;
  return ok;
}

}  // namespace

ZipArchive::ZipArchive(void* handle) : handle_(handle) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : handle_(other.handle_),
      names_(std::move(other.names_)),
      inflatedBytes_(other.inflatedBytes_),
      limitPassed_(std::move(other.limitPassed_)) {
  // With a null handle the moved-from object's destructor does not close the handle that now
  // belongs here.
  other.handle_ = nullptr;
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
  if (this != &other) {
    // The handle held so far is closed before the other's is taken over.
    if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
    handle_ = other.handle_;
    names_ = std::move(other.names_);
    inflatedBytes_ = other.inflatedBytes_;
    limitPassed_ = std::move(other.limitPassed_);
    other.handle_ = nullptr;
  }
  return *this;
}

ZipArchive::~ZipArchive() {
  if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
}

std::optional<ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form makes a missing or unreadable path return nullopt instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  unzFile zf = unzOpen64(file.c_str());
  if (zf == nullptr) return std::nullopt;
  ZipArchive archive(zf);
  int status = unzGoToFirstFile(zf);
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    auto name = CurrentName(zf, info);
    if (!name) return std::nullopt;
    archive.names_.push_back(std::move(*name));
    // A real workbook has a few dozen parts; stop at an absurd number.
    if (archive.names_.size() > 100000) return std::nullopt;
    status = unzGoToNextFile(zf);
  }
  // Any status other than the end of the list means the directory could not be walked to its end.
  if (status != UNZ_END_OF_LIST_OF_FILE) return std::nullopt;
  return archive;
}

std::optional<std::string> ZipArchive::Read(const std::string& name) {
  auto zf = static_cast<unzFile>(handle_);
  if (zf == nullptr || !limitPassed_.empty()) return std::nullopt;
  // An exact, case-sensitive match is tried first. Failing that, the first listed name equal to it
  // ignoring ASCII case is used, so "xl/Workbook.xml" is found for "xl/workbook.xml".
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
  // The sizes in the header may lie: the limits are checked on the header's
  // size first and again on what is really unpacked.
  auto entryLimit = [&] {
    limitPassed_ = name + " unpacks to more than " + MiB(kMaxZipEntryBytes);
  };
  auto totalLimit = [&] {
    limitPassed_ = "the parts read unpack to more than " + MiB(kMaxZipInflatedBytes);
  };
  if (info.uncompressed_size > kMaxZipEntryBytes) {
    entryLimit();
    return std::nullopt;
  }
  if (inflatedBytes_ + info.uncompressed_size > kMaxZipInflatedBytes) {
    totalLimit();
    return std::nullopt;
  }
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
    const auto count = static_cast<std::size_t>(n);
    // Checked before each piece is appended, so data never grows past either limit even when the
    // header understated the size.
    if (data.size() + count > kMaxZipEntryBytes) {
      entryLimit();
      ok = false;
      break;
    }
    if (inflatedBytes_ + data.size() + count > kMaxZipInflatedBytes) {
      totalLimit();
      ok = false;
      break;
    }
    data.append(buffer, count);
  }
  // Counted even when the read fails, so a partly unpacked entry still uses up the total.
  inflatedBytes_ += data.size();
  // unzCloseCurrentFile reports a CRC mismatch once everything was read.
  if (unzCloseCurrentFile(zf) != UNZ_OK) ok = false;
  if (!ok) return std::nullopt;
  return data;
}

bool RewriteZipArchive(ZipArchive& source, const std::filesystem::path& file,
                       const std::map<std::string, std::string>& replaced,
                       const std::set<std::string>& dropped) {
  auto in = static_cast<unzFile>(source.handle_);
  if (in == nullptr) return false;
  std::filesystem::path temp = TemporarySiblingPath(file);
  // APPEND_STATUS_CREATE starts a new file at the temporary path.
  zipFile out = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  if (out == nullptr) return false;
  bool ok = true;
  int status = unzGoToFirstFile(in);
  while (ok && status == UNZ_OK) {
    unz_file_info64 info{};
    auto name = CurrentName(in, info);
    if (!name) {
      ok = false;
      break;
    }
    // Names are matched exactly, byte for byte, against the dropped and replaced sets.
    if (!dropped.contains(*name)) {
      auto it = replaced.find(*name);
      ok = it != replaced.end() ? WriteDeflatedEntry(out, *name, info, it->second)
                                : CopyRawEntry(in, out, *name, info);
    }
    if (ok) status = unzGoToNextFile(in);
  }
  // Walking stopped before the end of the list, so entries would be missing: the rewrite fails.
  if (ok && status != UNZ_END_OF_LIST_OF_FILE) ok = false;
  if (zipClose(out, nullptr) != ZIP_OK) ok = false;
  if (!ok) {
    std::error_code ec;
    // On failure only the temporary file is removed, and the target file is left as it was.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return ReplaceWithTemporary(temp, file);
}

}  // namespace qelvix
