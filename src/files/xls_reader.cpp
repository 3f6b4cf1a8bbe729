#include "files/xls_reader.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QELVIX_XLS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QELVIX_XLS_SANITIZED 1
#endif
#endif
#ifdef QELVIX_XLS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace qelvix {
namespace {

class FreexlHandle {
 public:
  ~FreexlHandle() {
    if (handle != nullptr) freexl_close(handle);
  }
  const void* handle = nullptr;
};

// The compound-file ("OLE") container of an .xls file, checked before
// libfreexl sees the file. libfreexl 1.0.6 trusts the container's sizes and
// sector numbers: it computes file offsets as (sector + 1) * sector size in
// 32-bit arithmetic, reads directory entry names of whatever length the entry
// claims out of a 4096-byte stack buffer, and follows sector chains to their
// end marker whatever size the stream claims. Each check below names what it
// keeps away from libfreexl. Only the parts libfreexl reads are checked: the
// header, the FAT it builds, the first directory sector and the stream it
// parses (the Workbook, or Book, stream): its first record and its
// DIMENSION records.
class CompoundFileCheck {
 public:
  explicit CompoundFileCheck(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    std::error_code ec;
    fileBytes_ = std::filesystem::file_size(file, ec);
    if (ec) fileBytes_ = 0;
  }

  // Why libfreexl must not read the file; std::nullopt when it may.
  std::optional<std::string> Problem() {
    if (!in_) return "cannot open the file";
    // libfreexl reads anything without the signature with its BIFF2-4
    // parser; the program's workbooks are Excel 97-2003 compound files.
    std::array<unsigned char, 512> header{};
    static constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0,
                                                    0xA1, 0xB1, 0x1A, 0xE1};
    if (!ReadAt(0, header.data(), header.size()) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), header.begin()))
      return "not an OLE compound file";
    if (U16(&header[0x1C]) != 0xFFFE) return "byte order mark is not little-endian";
    // Offsets are computed in 32 bits: the file must stay well below 4 GiB.
    if (fileBytes_ > 0x7FFFFFFFu) return "larger than 2 GiB";
    // libfreexl's sector buffers hold 512 or 4096 bytes.
    const unsigned sectorShift = U16(&header[0x1E]);
    if (sectorShift != 9 && sectorShift != 12) return "sector shift is not 9 or 12";
    // Its mini stream is read in 64-byte mini sectors.
    if (U16(&header[0x20]) != 6) return "mini sector shift is not 6";
    sectorBytes_ = 1u << sectorShift;
    sectorCount_ = static_cast<std::uint32_t>(fileBytes_ / sectorBytes_);
    sectorCount_ = sectorCount_ > 0 ? sectorCount_ - 1 : 0;  // the header's sector
    const std::uint32_t directorySectors = U32(&header[0x28]);
    const std::uint32_t fatSectors = U32(&header[0x2C]);
    const std::uint32_t directoryStart = U32(&header[0x30]);
    const std::uint32_t miniCutoff = U32(&header[0x38]);
    const std::uint32_t miniFatStart = U32(&header[0x3C]);
    const std::uint32_t miniFatSectors = U32(&header[0x40]);
    const std::uint32_t difatStart = U32(&header[0x44]);
    const std::uint32_t difatSectors = U32(&header[0x48]);
    // Counts within the file keep every list libfreexl allocates per sector
    // bounded by the file's size.
    if (fatSectors == 0 || fatSectors > sectorCount_) return "FAT sector count out of range";
    if (difatSectors > sectorCount_) return "DIFAT sector count out of range";
    if (miniFatSectors > sectorCount_) return "mini FAT sector count out of range";
    if (sectorBytes_ == 512 ? directorySectors != 0 : directorySectors > sectorCount_)
      return "directory sector count out of range";
    // A sector number past the file wraps libfreexl's 32-bit offset round
    // to some other part of the file (the header, for 0xFFFFFFFF).
    if (directoryStart >= sectorCount_) return "directory sector outside the file";
    if (miniFatSectors > 0 && miniFatStart >= sectorCount_) return "mini FAT outside the file";
    // The cutoff decides which streams libfreexl looks for in the mini stream.
    if (miniFatSectors > 0 && miniCutoff != 4096) return "mini stream cutoff is not 4096";
    if (auto problem = ReadFat(header, difatStart, difatSectors)) return problem;
    return CheckDirectoryAndStream(directoryStart, miniFatSectors > 0 ? miniCutoff : 0);
  }

 private:
  static constexpr std::uint32_t kFreeSector = 0xFFFFFFFFu;
  static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;

  static std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  static std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }

  bool ReadAt(std::uint64_t offset, unsigned char* data, std::size_t count) {
    if (offset + count > fileBytes_) return false;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in_.gcount()) == count;
  }

  // One whole sector of the file; empty when it lies outside.
  std::vector<unsigned char> Sector(std::uint32_t index) {
    std::vector<unsigned char> data(sectorBytes_);
    if (index >= sectorCount_ ||
        !ReadAt((static_cast<std::uint64_t>(index) + 1) * sectorBytes_, data.data(), data.size()))
      data.clear();
    return data;
  }

  // The FAT the way libfreexl builds it: the sectors named by the header's
  // 109 entries and then by the DIFAT chain, free entries skipped, their
  // entries one after the other.
  std::optional<std::string> ReadFat(const std::array<unsigned char, 512>& header,
                                     std::uint32_t difatStart, std::uint32_t difatSectors) {
    auto addFatSector = [&](std::uint32_t sector) -> bool {
      if (++fatSectorsRead_ > sectorCount_) return false;
      std::vector<unsigned char> data = Sector(sector);
      if (data.empty()) return false;
      for (std::size_t i = 0; i + 4 <= data.size(); i += 4) fat_.push_back(U32(&data[i]));
      return true;
    };
    for (int i = 0; i < 109; ++i) {
      std::uint32_t sector = U32(&header[0x4C + 4 * i]);
      if (sector == kFreeSector) continue;
      if (!addFatSector(sector)) return "FAT sector outside the file";
    }
    // libfreexl reads `difatSectors` sectors along the chain that the last
    // entry of each DIFAT sector continues, up to an end-of-chain entry.
    std::uint32_t next = difatStart;
    const std::uint32_t perSector = sectorBytes_ / 4;
    for (std::uint32_t block = 0; block < difatSectors; ++block) {
      std::vector<unsigned char> data = Sector(next);
      if (data.empty()) return "DIFAT sector outside the file";
      bool end = false;
      for (std::uint32_t i = 0; i < perSector; ++i) {
        std::uint32_t value = U32(&data[4 * i]);
        if (value == kEndOfChain) {
          end = true;
          break;
        }
        if (i == perSector - 1) {
          next = value;
        } else if (value != kFreeSector && !addFatSector(value)) {
          return "FAT sector outside the file";
        }
      }
      if (end) break;
    }
    return std::nullopt;
  }

  // True when the chain from `start` has exactly the sectors that `bytes`
  // need, every one inside the file, and then ends. libfreexl follows a chain
  // to its end marker and works out the valid part of the last sector from
  // the stream's size: a chain longer than the size drives that arithmetic
  // below zero and its reads past its sector buffer.
  bool ChainFits(std::uint32_t start, std::uint64_t bytes) {
    const std::uint64_t needed = (bytes + sectorBytes_ - 1) / sectorBytes_;
    std::uint32_t sector = start;
    for (std::uint64_t k = 0; k < needed; ++k) {
      if (sector >= sectorCount_ || sector >= fat_.size()) return false;
      sector = fat_[sector];
    }
    return sector == kEndOfChain;
  }

  // A directory entry's name (UTF-16LE up to its terminator) compared with
  // an ASCII name.
  static bool NameIs(const unsigned char* entry, std::uint16_t nameBytes, std::string_view name) {
    std::size_t units = nameBytes / 2;
    std::size_t k = 0;
    for (; k < units; ++k) {
      std::uint16_t unit = U16(entry + 2 * k);
      if (unit == 0) break;
      if (k >= name.size() || unit != static_cast<unsigned char>(name[k])) return false;
    }
    return k == name.size();
  }

  // The first `bytes` bytes of the chain from `start`, which ChainFits (or
  // the mini stream's check) has found long enough.
  std::vector<unsigned char> Stream(std::uint32_t start, std::uint64_t bytes) {
    std::vector<unsigned char> data;
    data.reserve(static_cast<std::size_t>(bytes));
    for (std::uint32_t sector = start; data.size() < bytes && sector < fat_.size();
         sector = fat_[sector]) {
      std::vector<unsigned char> part = Sector(sector);
      if (part.empty()) break;
      data.insert(data.end(), part.begin(),
                  part.begin() + static_cast<std::ptrdiff_t>(
                                     std::min<std::uint64_t>(part.size(), bytes - data.size())));
    }
    return data;
  }

  // The DIMENSION records of the Workbook stream. libfreexl stores a
  // record's row and column counts in its sheet before it allocates the
  // sheet's cells, and refuses more than 256 MiB of cells (16 bytes each)
  // only then: a sheet whose cells a first DIMENSION record allocated keeps
  // the small array with the large counts, and freexl_open, giving up,
  // walks the large counts over the small array and frees whatever it takes
  // for the texts of cells there (the wild free of libfreexl 1.0.6). It
  // takes the counts from its record buffer whatever the record's length,
  // so a short record brings in the bytes of an earlier one.
  static std::optional<std::string> CheckDimensions(const std::vector<unsigned char>& stream,
                                                    bool biff8) {
    static constexpr std::uint16_t kDimension = 0x0200;
    static constexpr std::uint64_t kMostCells = (256u << 20) / 16;
    const std::size_t fieldsEnd = biff8 ? 12 : 8;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
      const std::uint16_t type = U16(&stream[at]);
      const std::size_t length = U16(&stream[at + 2]);
      const std::size_t body = at + 4;
      at = body + length;
      if (type != kDimension) continue;
      if (length < fieldsEnd || body + fieldsEnd > stream.size())
        return "a DIMENSION record of " + std::to_string(length) + " bytes";
      const std::uint64_t rows = biff8 ? U32(&stream[body + 4]) : U16(&stream[body + 2]);
      const std::uint64_t columns = U16(&stream[body + (biff8 ? 10 : 6)]);
      if (rows * columns > kMostCells)
        return "a DIMENSION record claims " + std::to_string(rows) + " rows and " +
               std::to_string(columns) + " columns";
    }
    return std::nullopt;
  }

  std::optional<std::string> CheckDirectoryAndStream(std::uint32_t directoryStart,
                                                     std::uint32_t miniCutoff) {
    // libfreexl reads only the first directory sector and stops at the
    // first entry named "Workbook" or "Book".
    std::vector<unsigned char> directory = Sector(directoryStart);
    if (directory.empty()) return "directory sector outside the file";
    std::optional<std::uint32_t> rootStart;
    std::uint64_t rootBytes = 0;
    for (std::size_t offset = 0; offset + 128 <= directory.size(); offset += 128) {
      const unsigned char* entry = directory.data() + offset;
      const std::uint16_t nameBytes = U16(entry + 0x40);
      // The name field holds 64 bytes; libfreexl converts as many bytes as
      // the entry claims, reading past the entry and past its stack buffer
      // (the stack over-read of libfreexl 1.0.6).
      if (nameBytes > 64)
        return "directory entry " + std::to_string(offset / 128) + " claims a name of " +
               std::to_string(nameBytes) + " bytes";
      const std::uint32_t start = U32(entry + 0x74);
      const std::uint64_t bytes = U32(entry + 0x78);
      if (NameIs(entry, nameBytes, "Root Entry")) {
        rootStart = start;
        rootBytes = bytes;
      }
      if (!NameIs(entry, nameBytes, "Workbook") && !NameIs(entry, nameBytes, "Book")) continue;
      if (entry[0x42] != 2) return "the Workbook entry is not a stream";
      // Large enough for its first record, no larger than the file.
      if (bytes < 12 || bytes > fileBytes_) return "the Workbook stream's size is out of range";
      std::array<unsigned char, 8> bof{};
      if (bytes <= miniCutoff) {
        // A small stream lives in the mini stream, which libfreexl loads
        // whole (the Root Entry's size) and parses from its start for the
        // Workbook's size: the Workbook must be the mini stream's first
        // object and lie within it.
        if (!rootStart || start != 0 || rootBytes < bytes || rootBytes > fileBytes_ ||
            !ChainFits(*rootStart, rootBytes) ||
            !ReadAt((static_cast<std::uint64_t>(*rootStart) + 1) * sectorBytes_, bof.data(),
                    bof.size()))
          return "the Workbook stream does not fit its mini stream";
      } else {
        if (!ChainFits(start, bytes) ||
            !ReadAt((static_cast<std::uint64_t>(start) + 1) * sectorBytes_, bof.data(), bof.size()))
          return "the Workbook stream's sector chain does not fit its size";
      }
      // libfreexl takes the BIFF version from the first record: a BOF of the
      // workbook globals of BIFF5 or BIFF8.
      const std::uint16_t type = U16(&bof[0]);
      const std::uint16_t length = U16(&bof[2]);
      const std::uint16_t version = U16(&bof[4]);
      if (type != 0x0809 || length < 8 || length > 20 || (version != 0x0500 && version != 0x0600))
        return "the Workbook stream does not start with a BIFF5 or BIFF8 BOF record";
      return CheckDimensions(Stream(bytes <= miniCutoff ? *rootStart : start, bytes),
                             version == 0x0600);
    }
    return "no Workbook stream in the first directory sector";
  }

  std::ifstream in_;
  std::uint64_t fileBytes_ = 0;
  std::uint32_t sectorBytes_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::uint32_t fatSectorsRead_ = 0;
  std::vector<std::uint32_t> fat_;
};

// libfreexl 1.0.6 does not survive every damaged file: on some it frees
// pointers it never allocated (a crash, or a corrupted heap) and on others it
// leaks what it allocated for the file. CompoundFileCheck keeps the damage we
// know of away from it, but a hostile file may find more; so libfreexl reads
// in a child process, which hands the cells over through a pipe and takes
// whatever libfreexl breaks or leaks with it when it ends.

// What a reading child found, the first byte of its message. A workbook is
// followed by its sheets; the other outcomes are the whole message.
enum class Outcome : unsigned char {
  kWorkbook = 0,
  kNotReadable = 1,
  kPasswordProtected = 2,
  kNoWorksheetCount = 3,
};

constexpr std::size_t kMaxMessageBytes = std::size_t{256} << 20;
constexpr int kChildTimeoutMs = 30000;

enum class CellKind : unsigned char { kNumber = 1, kText = 2 };

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutText(std::string& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// The workbook as libfreexl reads it. Runs in the reading child.
std::string ReadWithLibfreexl(const std::filesystem::path& file) {
  auto outcome = [](Outcome o) { return std::string(1, static_cast<char>(o)); };
  FreexlHandle xls;
  if (freexl_open(file.c_str(), &xls.handle) != FREEXL_OK || xls.handle == nullptr)
    return outcome(Outcome::kNotReadable);
  unsigned int info = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info == FREEXL_BIFF_OBFUSCATED)
    return outcome(Outcome::kPasswordProtected);
  unsigned int sheetCount = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
    return outcome(Outcome::kNoWorksheetCount);
  Workbook workbook;
  // Sheets are addressed by a 16-bit index; a damaged file may claim more
  // sheets than that, which must not wrap the index round for ever.
  const unsigned int addressable = sheetCount < 0x10000u ? sheetCount : 0x10000u;
  for (unsigned int i = 0; i < addressable; ++i) {
    const auto index = static_cast<unsigned short>(i);
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK) continue;
    Worksheet& sheet = workbook.AddSheet(name != nullptr ? name : "");
    if (freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK) continue;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK) continue;
    for (unsigned int r = 0; r < rows && r < static_cast<unsigned>(kMaxSheetRows); ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell{};
        if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK) continue;
        int row = static_cast<int>(r) + 1;
        int col = static_cast<int>(c) + 1;
        switch (cell.type) {
          case FREEXL_CELL_INT:
            sheet.SetNumber(row, col, cell.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            sheet.SetNumber(row, col, cell.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (cell.value.text_value != nullptr && *cell.value.text_value != '\0')
              sheet.SetText(row, col, cell.value.text_value);
            break;
          default:
            break;
        }
      }
    }
  }
  return xls_detail::EncodeWorkbook(workbook);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

WorkbookReadResult NotReadable(const std::filesystem::path& file, const std::string& reason) {
  WorkbookReadResult result;
  result.error = "not a readable xls file: " + file.string() + " (" + reason + ")";
  return result;
}

std::string DurationText(int ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Reads a child's message strictly: every length within what is left, every
// cell inside a sheet and after the one before, nothing after the end.
class MessageReader {
 public:
  explicit MessageReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> U32() {
    if (Left() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + k])) << (8 * k);
    at_ += 4;
    return value;
  }
  std::optional<unsigned char> U8() {
    if (Left() < 1) return std::nullopt;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  std::optional<std::string> Text() {
    auto length = U32();
    if (!length || *length > Left()) return std::nullopt;
    std::string text(bytes_.substr(at_, *length));
    at_ += *length;
    return text;
  }
  std::optional<double> Number() {
    if (Left() < 8) return std::nullopt;
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k)
      bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + k])) << (8 * k);
    at_ += 8;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::size_t Left() const { return bytes_.size() - at_; }
  std::size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

namespace xls_detail {

std::string EncodeWorkbook(const Workbook& workbook) {
  std::string out(1, static_cast<char>(Outcome::kWorkbook));
  PutU32(out, static_cast<std::uint32_t>(workbook.Sheets().size()));
  for (const Worksheet& sheet : workbook.Sheets()) {
    PutText(out, sheet.Name());
    const auto& cells = sheet.Cells();
    const auto count = std::count_if(cells.begin(), cells.end(), [](const auto& cell) {
      return cell.second.IsNumber() || (cell.second.IsText() && !cell.second.text.empty());
    });
    PutU32(out, static_cast<std::uint32_t>(count));
    for (const auto& [at, value] : cells) {
      if (value.IsNumber()) {
        PutU32(out, static_cast<std::uint32_t>(at.first));
        PutU32(out, static_cast<std::uint32_t>(at.second));
        out.push_back(static_cast<char>(CellKind::kNumber));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value.number, sizeof bits);
        for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
      } else if (value.IsText() && !value.text.empty()) {
        PutU32(out, static_cast<std::uint32_t>(at.first));
        PutU32(out, static_cast<std::uint32_t>(at.second));
        out.push_back(static_cast<char>(CellKind::kText));
        PutText(out, value.text);
      }
    }
  }
  return out;
}

WorkbookReadResult DecodeMessage(std::string_view message, const std::filesystem::path& file) {
  auto malformed = [&](const std::string& what) {
    return NotReadable(file, "malformed message from the reading process: " + what);
  };
  MessageReader in(message);
  const auto outcome = in.U8();
  if (!outcome) return malformed("empty");
  WorkbookReadResult result;
  switch (static_cast<Outcome>(*outcome)) {
    case Outcome::kWorkbook:
      break;
    case Outcome::kNotReadable:
    case Outcome::kPasswordProtected:
    case Outcome::kNoWorksheetCount:
      if (in.Left() != 0) return malformed(std::to_string(in.Left()) + " bytes after the outcome");
      if (*outcome == static_cast<unsigned char>(Outcome::kNotReadable))
        result.error = "not a readable xls file: " + file.string();
      else if (*outcome == static_cast<unsigned char>(Outcome::kPasswordProtected))
        result.error = "the xls file is password protected: " + file.string();
      else
        result.error = "no worksheet found in " + file.string();
      return result;
    default:
      return malformed("unknown outcome " + std::to_string(*outcome));
  }
  const auto sheetCount = in.U32();
  if (!sheetCount) return malformed("no sheet count");
  Workbook workbook;
  for (std::uint32_t s = 0; s < *sheetCount; ++s) {
    const std::string where = "sheet " + std::to_string(s + 1);
    auto name = in.Text();
    if (!name) return malformed(where + ": name cut off");
    Worksheet& sheet = workbook.AddSheet(std::move(*name));
    const auto cellCount = in.U32();
    if (!cellCount) return malformed(where + ": no cell count");
    std::pair<std::uint32_t, std::uint32_t> previous{0, 0};
    for (std::uint32_t c = 0; c < *cellCount; ++c) {
      const auto row = in.U32();
      const auto column = in.U32();
      const auto kind = in.U8();
      if (!row || !column || !kind) return malformed(where + ": cell cut off");
      if (*row < 1 || *row > static_cast<std::uint32_t>(kMaxSheetRows) || *column < 1 ||
          *column > static_cast<std::uint32_t>(kMaxSheetColumns))
        return malformed(where + ": cell outside the sheet");
      if (std::make_pair(*row, *column) <= previous)
        return malformed(where + ": cells out of order");
      previous = {*row, *column};
      if (*kind == static_cast<unsigned char>(CellKind::kNumber)) {
        const auto number = in.Number();
        if (!number) return malformed(where + ": number cut off");
        sheet.SetNumber(static_cast<int>(*row), static_cast<int>(*column), *number);
      } else if (*kind == static_cast<unsigned char>(CellKind::kText)) {
        auto text = in.Text();
        if (!text) return malformed(where + ": text cut off");
        if (text->empty()) return malformed(where + ": empty text cell");
        sheet.SetText(static_cast<int>(*row), static_cast<int>(*column), std::move(*text));
      } else {
        return malformed(where + ": unknown cell kind " + std::to_string(*kind));
      }
    }
  }
  if (in.Left() != 0) return malformed(std::to_string(in.Left()) + " bytes after the workbook");
  if (workbook.Sheets().empty()) {
    result.error = "no worksheet found in " + file.string();
    return result;
  }
  result.workbook = std::move(workbook);
  return result;
}

// fork() is called from the program's GUI thread, with other threads
// running: the child holds only the calling thread, so it does nothing but
// the reading (libfreexl, the C library and the allocator, which stay usable
// after fork in glibc), never returns into the caller's code and leaves with
// _exit, running no destructors or exit handlers of the parent's objects.
ChildOutput RunInChild(const std::function<bool(int fd)>& produce, std::size_t maxBytes,
                       int timeoutMs) {
  ChildOutput output;
  int fds[2];
  // Close-on-exec keeps the write end out of programs other threads start,
  // which would hold the pipe open past the child's end.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    output.failure = std::string("cannot create a pipe: ") + std::strerror(errno);
    return output;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    output.failure = std::string("cannot start the reading process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return output;
  }
  if (pid == 0) {
    close(fds[0]);
#ifdef QELVIX_XLS_SANITIZED
    // A sanitizer's death callback (a fuzzer's, say) belongs to the parent:
    // the child's crash is reported to the parent through its exit status.
    __sanitizer_set_death_callback(nullptr);
#endif
    bool ok = false;
    try {
      ok = produce(fds[1]);
    } catch (...) {
      ok = false;
    }
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto msLeft = [&]() -> int {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
  };
  const std::string timedOut = "the reading process took longer than " + DurationText(timeoutMs);
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const int wait = msLeft();
    if (wait == 0) {
      output.failure = timedOut;
      break;
    }
    pollfd ready{fds[0], POLLIN, 0};
    const int polled = poll(&ready, 1, wait);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) {
      output.failure = std::string("cannot wait for the reading process: ") + std::strerror(errno);
      break;
    }
    if (polled == 0) continue;
    const ssize_t n = read(fds[0], buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      output.failure = std::string("cannot read from the reading process: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;  // the child has closed its end: it is leaving
    if (static_cast<std::size_t>(n) > maxBytes - output.bytes.size()) {
      output.failure = "the reading process sent more than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    output.bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fds[0]);

  // Past the end of its message the child only exits; one that has not
  // within the time left (or has failed already) is killed.
  int status = 0;
  bool reaped = false;
  while (output.failure.empty()) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      reaped = true;
      break;
    }
    if (done < 0 && errno != EINTR) {
      // Reaped by someone else (ECHILD): its pid may already be another's.
      output.failure = std::string("cannot wait for the reading process: ") + std::strerror(errno);
      reaped = errno == ECHILD;
      break;
    }
    if (msLeft() == 0) {
      output.failure = timedOut;
      break;
    }
    usleep(1000);
  }
  if (!reaped) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (!output.failure.empty()) {
    output.bytes.clear();
    return output;
  }
  if (WIFSIGNALED(status)) {
    output.failure = "the reading process crashed with signal " +
                     std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    output.failure = "the reading process exited with status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  if (!output.failure.empty()) output.bytes.clear();
  return output;
}

WorkbookReadResult ReadInChild(const std::filesystem::path& file) {
  ChildOutput output = RunInChild(
      [&file](int fd) { return WriteAll(fd, ReadWithLibfreexl(file)); }, kMaxMessageBytes,
      kChildTimeoutMs);
  if (!output.failure.empty()) return NotReadable(file, output.failure);
  return DecodeMessage(output.bytes, file);
}

}  // namespace xls_detail

WorkbookReadResult ReadXls(const std::filesystem::path& file) {
  WorkbookReadResult result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    result.error = "no such file: " + file.string();
    return result;
  }
  if (auto problem = CompoundFileCheck(file).Problem()) return NotReadable(file, *problem);
  return xls_detail::ReadInChild(file);
}

}  // namespace qelvix
