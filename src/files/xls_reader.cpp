#include "files/xls_reader.h"

#include <freexl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
// parses (the Workbook, or Book, stream) up to its first record.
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
      return std::nullopt;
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

}  // namespace

WorkbookReadResult ReadXls(const std::filesystem::path& file) {
  WorkbookReadResult result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    result.error = "no such file: " + file.string();
    return result;
  }
  if (auto problem = CompoundFileCheck(file).Problem()) {
    result.error = "not a readable xls file: " + file.string() + " (" + *problem + ")";
    return result;
  }
  FreexlHandle xls;
  if (freexl_open(file.c_str(), &xls.handle) != FREEXL_OK || xls.handle == nullptr) {
    result.error = "not a readable xls file: " + file.string();
    return result;
  }
  unsigned int info = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info == FREEXL_BIFF_OBFUSCATED) {
    result.error = "the xls file is password protected: " + file.string();
    return result;
  }
  unsigned int sheetCount = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
    result.error = "no worksheet found in " + file.string();
    return result;
  }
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
  if (workbook.Sheets().empty()) {
    result.error = "no worksheet found in " + file.string();
    return result;
  }
  result.workbook = std::move(workbook);
  return result;
}

}  // namespace qelvix
