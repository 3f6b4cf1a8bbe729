#include "files/xls_reader.h"

#include <freexl.h>

#include <system_error>

namespace qelvix {
namespace {

class FreexlHandle {
 public:
  ~FreexlHandle() {
    if (handle != nullptr) freexl_close(handle);
  }
  const void* handle = nullptr;
};

}  // namespace

WorkbookReadResult ReadXls(const std::filesystem::path& file) {
  WorkbookReadResult result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    result.error = "no such file: " + file.string();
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
