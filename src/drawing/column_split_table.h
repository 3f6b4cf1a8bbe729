// The column split of comma-separated lines into a sheet, page by page: a
// page is a rows tall and holds b blocks of ten columns side by side; the
// records fill block 0 from top to bottom, then block 1, and so on, and every
// second page is blue. The sheet is "转换程分列数据".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/workbook.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kColumnSplitSheetName = "转换程分列数据";
inline constexpr int kColumnSplitFieldCount = 10;
// Shown when the page size cannot be laid out (a message of this program).
inline constexpr const char* kColumnSplitPageSizeText =
    "每页行数和每页分列必须大于0，且每页分列不超过1638！";

// The first ten fields of a line split at commas (missing ones empty).
std::vector<std::string> ColumnSplitFields(std::string_view line);

// Where record i (from 0) goes: its sheet row and first column (1-based).
struct ColumnSplitPlace {
  int row = 1;
  int firstColumn = 1;
};
ColumnSplitPlace ColumnSplitPlaceOf(long long recordIndex, int rowsPerPage, int blocksPerPage);

// The sheet for the records (each the fields of one line). Fields that are
// numbers are written as numbers, the others as texts. std::nullopt without
// a message when rowsPerPage exceeds the number of records; with a message
// (caption "提示") when rowsPerPage or blocksPerPage is not positive or the
// blocks would not fit beside each other in a sheet.
std::optional<Workbook> ColumnSplitTable(const std::vector<std::vector<std::string>>& records,
                                         long long rowsPerPage, long long blocksPerPage,
                                         Dialogs& dialogs);

// The "转换" button of 分列: reads the two fields ("每页行数:", "每页分列:";
// a text that is not a number reads as 0), builds the sheet and shows it.
// Returns true when a sheet was shown.
bool RunColumnSplit(const std::vector<std::vector<std::string>>& records,
                    std::string_view rowsPerPageText, std::string_view blocksPerPageText,
                    Dialogs& dialogs, WorkbookHost& workbooks);

}  // namespace qelvix
