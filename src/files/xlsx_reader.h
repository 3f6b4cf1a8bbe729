// Reads an Office Open XML spreadsheet (.xlsx) into a Workbook: sheet names,
// shared and inline strings, numbers (a percent-formatted cell holds its
// fraction, -2% reads as -0.02), the number format of each cell, merged
// ranges and column widths. Formula cells read as their stored result.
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
std::vector<XlsxSheetPart> XlsxSheetParts(const ZipArchive& archive);

// Built-in number format codes of the format ids a file may use without
// listing them; "General" for unknown ids.
std::string BuiltInNumberFormat(int id);

}  // namespace qelvix
