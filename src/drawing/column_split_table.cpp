/*
 * Lays comma-separated records out in a workbook sheet. ColumnSplitFields cuts each line into ten
 * fields, and ColumnSplitPlaceOf maps a record's index to its row and first column.
 * ColumnSplitTable writes every field at that place and colours every second page. RunColumnSplit
 * reads the two page-size texts, builds the table and hands it to the workbook host.
 */
#include "drawing/column_split_table.h"

#include <cmath>

#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/workbook_host.h"

namespace qelvix {

std::vector<std::string> ColumnSplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Stops after the tenth field, so any text after the tenth comma is dropped. "a,b" gives two
  // fields, which the resize pads to ten with empty strings.
  while (fields.size() < static_cast<std::size_t>(kColumnSplitFieldCount)) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      break;
    }
    fields.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  // A line read with its line end keeps no CR in its last field.
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r')
    fields.back().pop_back();
  fields.resize(kColumnSplitFieldCount);
  return fields;
}

ColumnSplitPlace ColumnSplitPlaceOf(long long recordIndex, int rowsPerPage, int blocksPerPage) {
  long long perPage = static_cast<long long>(rowsPerPage) * blocksPerPage;
  // With 3 rows and 2 blocks, record 7 falls on page 1, within 1, block 0, offset 1, so it goes to
  // row 5, column 1. Record 4 goes to row 2, column 11.
  long long page = recordIndex / perPage;
  long long within = recordIndex % perPage;
  long long block = within / rowsPerPage;
  long long offset = within % rowsPerPage;
  return {static_cast<int>(page * rowsPerPage + offset + 1),
          static_cast<int>(block * kColumnSplitFieldCount + 1)};
}

std::optional<Workbook> ColumnSplitTable(const std::vector<std::vector<std::string>>& records,
                                         long long rowsPerPage, long long blocksPerPage,
                                         Dialogs& dialogs) {
  auto n = static_cast<long long>(records.size());
  // This is checked before the size test, so having fewer records than rows per page returns
  // without a message.
  if (rowsPerPage > n) return std::nullopt;
  if (rowsPerPage <= 0 || blocksPerPage <= 0 ||
      blocksPerPage * kColumnSplitFieldCount > kMaxSheetColumns) {
    dialogs.ShowMessage(kColumnSplitPageSizeText, kCaptionNotice);
    return std::nullopt;
  }
  auto a = static_cast<int>(rowsPerPage);
  auto b = static_cast<int>(blocksPerPage);

  Workbook workbook;
  Worksheet& sheet = workbook.AddSheet(kColumnSplitSheetName);
  for (long long i = 0; i < n; ++i) {
    ColumnSplitPlace place = ColumnSplitPlaceOf(i, a, b);
    const auto& fields = records[static_cast<std::size_t>(i)];
    for (int f = 0; f < kColumnSplitFieldCount && f < static_cast<int>(fields.size()); ++f) {
      const std::string& text = fields[static_cast<std::size_t>(f)];
      // An empty field leaves its cell unset.
      if (text.empty()) continue;
      if (IsNumeric(text))
        sheet.SetNumber(place.row, place.firstColumn + f, Val(text));
      else
        sheet.SetText(place.row, place.firstColumn + f, text);
    }
  }
  long long perPage = static_cast<long long>(a) * b;
  long long pages = (n + perPage - 1) / perPage;
  // Odd page indexes (the second, fourth and so on) get palette colour 5 across all b blocks. With
  // 13 records, 3 rows and 2 blocks there are 3 pages, and only rows 4–6, columns 1–20 are
  // coloured.
  for (long long p = 1; p < pages; p += 2) {
    auto firstRow = static_cast<int>(p * a + 1);
    sheet.Format({firstRow, 1, firstRow + a - 1, b * kColumnSplitFieldCount},
                 CellStyle::FontColor(*PaletteColor(5)));
  }
  return workbook;
}

bool RunColumnSplit(const std::vector<std::vector<std::string>>& records,
                    std::string_view rowsPerPageText, std::string_view blocksPerPageText,
                    Dialogs& dialogs, WorkbookHost& workbooks) {
  auto count = [](std::string_view text) {
    double x = Val(text);
    // Non-finite or huge values read as 0, which then fails the positive check. Other values
    // truncate toward zero, so "2.7" means 2.
    if (!std::isfinite(x) || std::fabs(x) > 1e12) return 0LL;
    return static_cast<long long>(x);
  };
  auto table = ColumnSplitTable(records, count(rowsPerPageText), count(blocksPerPageText), dialogs);
  if (!table) return false;
  return workbooks.Show(*table).has_value();
}

}  // namespace qelvix
