// The column split of 分列, read back by openpyxl.
#include "drawing/column_split_table.h"

#include <gtest/gtest.h>

#include "../support/workbook_dump.h"
#include "platform/recording_dialogs.h"
#include "files/xlsx_writer.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::ScratchFolder;

// Record i: "K<i>", "<i>.5", then empty fields.
std::vector<std::vector<std::string>> Records(int n) {
  std::vector<std::vector<std::string>> records;
  for (int i = 1; i <= n; ++i)
    records.push_back(ColumnSplitFields("K" + std::to_string(i) + "," + std::to_string(i) + ".5"));
  return records;
}

TEST(ColumnSplitTable, TwentyFiveRecordsInPagesOfTenRowsAndTwoBlocks) {
  RecordingDialogs dialogs;
  auto table = ColumnSplitTable(Records(25), 10, 2, dialogs);
  ASSERT_TRUE(table);
  ScratchFolder dir;
  auto file = dir.Path() / "split.xlsx";
  ASSERT_TRUE(WriteXlsx(*table, file).ok);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("转换程分列数据");
  ASSERT_NE(s, nullptr) << dump.raw;
  // Records 1–10 in columns 1–10, 11–20 in columns 11–20 of rows 1–10;
  // records 21–25 in rows 11–15 of columns 1–10.
  EXPECT_EQ(s->Cell("A1").value, "K1");
  EXPECT_DOUBLE_EQ(s->Cell("B1").Number(), 1.5);  // a number field is a number
  EXPECT_EQ(s->Cell("A10").value, "K10");
  EXPECT_EQ(s->Cell("K1").value, "K11");
  EXPECT_DOUBLE_EQ(s->Cell("L1").Number(), 11.5);
  EXPECT_EQ(s->Cell("K10").value, "K20");
  EXPECT_EQ(s->Cell("A11").value, "K21");
  EXPECT_EQ(s->Cell("A15").value, "K25");
  EXPECT_EQ(s->Cell("A16").kind, "-");
  EXPECT_EQ(s->Cell("K11").kind, "-");
  // The second page is blue, the first is not.
  EXPECT_EQ(s->Cell("A11").fontColor, "0000FF");
  EXPECT_EQ(s->Cell("T20").fontColor, "0000FF");
  EXPECT_NE(s->Cell("A1").fontColor, "0000FF");
  EXPECT_NE(s->Cell("U11").fontColor, "0000FF");
}

TEST(ColumnSplitTable, PlacesAndRefusals) {
  // Page 2 (blue) and page 3 of a = 3, b = 2: record 13 opens page 2.
  EXPECT_EQ(ColumnSplitPlaceOf(12, 3, 2).row, 7);
  EXPECT_EQ(ColumnSplitPlaceOf(12, 3, 2).firstColumn, 1);
  EXPECT_EQ(ColumnSplitPlaceOf(15, 3, 2).row, 7);
  EXPECT_EQ(ColumnSplitPlaceOf(15, 3, 2).firstColumn, 11);

  RecordingDialogs dialogs;
  EXPECT_FALSE(ColumnSplitTable(Records(5), 6, 2, dialogs));  // a > N: nothing, silently
  EXPECT_TRUE(dialogs.entries.empty());
  // "横断面之间距离" reads as 0 rows per page.
  EXPECT_FALSE(ColumnSplitTable(Records(5), 0, 2, dialogs));
  EXPECT_FALSE(ColumnSplitTable(Records(5), 2, 0, dialogs));
  EXPECT_FALSE(ColumnSplitTable(Records(5), 2, 2000, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 3u);
  EXPECT_EQ(dialogs.entries[0].text, kColumnSplitPageSizeText);

  auto fields = ColumnSplitFields("1,2,,4,5,6,7,8,9,10,11,12\r");
  ASSERT_EQ(fields.size(), 10u);
  EXPECT_EQ(fields[2], "");
  EXPECT_EQ(fields[9], "10");
  auto few = ColumnSplitFields("a,b\r");
  EXPECT_EQ(few[1], "b");
  EXPECT_EQ(few[9], "");
}

}  // namespace
}  // namespace qelvix
