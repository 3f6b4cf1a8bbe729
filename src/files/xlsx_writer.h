// Writes a Workbook as an Office Open XML spreadsheet (.xlsx): sheet names,
// texts and numbers, merged ranges, column widths, number formats, font
// sizes and colours, centring and thin borders. Rows go into the file as
// they are made (generated rows included), texts inline in their cells, and
// the parts are deflated as they are written (files/zip_writer.h), so the
// memory of a write does not grow with its rows. Numbers are written in the
// shortest form that reads back as the same double.
#pragma once

#include <filesystem>
#include <string>

#include "files/workbook.h"

namespace qelvix {

struct XlsxWriteResult {
  bool ok = false;
  std::string error;  // why it failed (English, for logs and the command line)
};

// Writes the file whole: first to a temporary file in the same folder, then
// renamed over `file`, so a failed write leaves an existing file untouched.
// A workbook without sheets, a sheet name a spreadsheet cannot hold (empty,
// longer than 31 characters, one of []:*?/\ , a duplicate) fail.
XlsxWriteResult WriteXlsx(const Workbook& workbook, const std::filesystem::path& file);

}  // namespace qelvix
