// Writes new values into some cells of an existing .xlsx file and keeps
// everything else of the file as it was: other sheets, formats, formulas
// elsewhere, widths, merges. The way a spreadsheet program saves a workbook
// after a macro set a few cells.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/workbook.h"

namespace qelvix {

struct CellEdit {
  int row = 1;
  int column = 1;
  CellValue value;  // Empty clears the cell's value (its format stays)
};

struct XlsxPatchResult {
  bool ok = false;
  std::string error;  // English, for logs and the command line
};

// Sets the cells of sheet `sheetName` (matched without regard to case). The
// cell keeps its format; a formula in it is replaced by the value. The file
// is rewritten through a temporary file, so a failure leaves it untouched.
// Only the parts the edits need are unpacked (the workbook, its
// relationships, the sheet); every other part is copied as it is stored. A
// workbook whose needed parts unpack past the zip limits (zip_archive.h) is
// refused ("workbook too large: …"). The sheet's rows and cells are indexed
// once, so each edit finds its cell directly.
XlsxPatchResult PatchXlsxCells(const std::filesystem::path& file, std::string_view sheetName,
                               const std::vector<CellEdit>& edits);

}  // namespace qelvix
