// Reads an Office Open XML spreadsheet (.xlsx) into a Workbook: sheet names,
// shared and inline strings, numbers (a percent-formatted cell holds its
// fraction, -2% reads as -0.02), the number format of each cell, merged
// ranges and column widths. Formula cells read as their stored result. The
// cells that use one shared string share one copy of it. A workbook whose
// parts unpack to more than the zip limits (zip_archive.h) is refused
// ("workbook too large: …").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/workbook.h"
#include "files/zip_archive.h"

namespace qelvix {

WorkbookReadResult ReadXlsx(const std::filesystem::path& file);

// The worksheets of an xlsx archive in workbook order: the sheet's name and
// the path of its part inside the archive ("xl/worksheets/sheet1.xml").
struct XlsxSheetPart {
  std::string name;
  std::string partPath;
};
// Reads the workbook part and its relationships (within the archive's limits).
std::vector<XlsxSheetPart> XlsxSheetParts(ZipArchive& archive);

// Built-in number format codes of the format ids a file may use without
// listing them; "General" for unknown ids.
std::string BuiltInNumberFormat(int id);

}  // namespace qelvix
