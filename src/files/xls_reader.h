// Reads a legacy Excel 97-2003 workbook (.xls, BIFF) into a Workbook with
// libfreexl: sheet names, texts and numbers. Formats, merges and widths of
// .xls files are not read.
#pragma once

#include <filesystem>

#include "files/workbook.h"

namespace qelvix {

WorkbookReadResult ReadXls(const std::filesystem::path& file);

}  // namespace qelvix
