// What the parameter editors share: file lines as rows of values, the cell
// number check, the rows a save takes, the refusal message, writing whole.
#include "params/parameter_grid_rows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

// The cases here show how file text becomes rows: "\r\n" and "\n" both end a line, a blank line
// gives an empty row rather than being dropped, and spaces around each cell are trimmed, so " 3 ,
// x " gives {"3", "x"}.
TEST(ParameterGridRowsTest, FileLinesSplitAtCommas) {
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(ParameterFileRows("1,2\r\n\r\n 3 , x \r\n"), (Rows{{"1", "2"}, {}, {"3", "x"}}));
  // Two commas in a row keep an empty cell in its place, and a last line with no line end still
  // counts as a row.
  EXPECT_EQ(ParameterFileRows("1,,2\n4"), (Rows{{"1", "", "2"}, {"4"}}));
  // Empty text gives no rows at all, not one empty row.
  EXPECT_TRUE(ParameterFileRows("").empty());
}

// Each case below is one text with the number CellNumber should give it, or none if the text is
// refused.
TEST(ParameterGridRowsTest, CellNumbers) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"12.5", 12.5}, {" -3 ", -3.0}, {"+.5", 0.5}, {"5.", 5.0}, {"1e3", 1000.0},
      {"-0", 0.0},    {"1;2", {}},    {"12-3", {}}, {".", {}},   {"-", {}},
      {"", {}},       {"K1+200", {}}, {"1 2", {}},  {"1e999", {}},
  };
  // Outer spaces, a sign, a dot at either end and an exponent are accepted. Text with a separator,
  // sign or space inside, a lone dot or sign, empty text, a station such as "K1+200", and "1e999",
  // which is beyond the range of a double, all give no number.
  for (const auto& c : cases) EXPECT_EQ(CellNumber(c.text), c.number) << c.text;
  // CellIsEmpty counts text that is only whitespace as empty, but " 0" holds a value.
  EXPECT_TRUE(CellIsEmpty(" \t"));
  EXPECT_FALSE(CellIsEmpty(" 0"));
}

TEST(ParameterGridRowsTest, FileValuesKeepWhatIsNotANumber) {
  // Numbers are rounded to the given count of decimals, so "-2.00049" becomes "-2.000". Empty text
  // stays empty, and text that is not a number, such as a station, is kept unchanged.
  EXPECT_EQ(FormatFileValue("600", 3), "600.000");
  EXPECT_EQ(FormatFileValue("-2.00049", 3), "-2.000");
  EXPECT_EQ(FormatFileValue("", 3), "");
  EXPECT_EQ(FormatFileValue("K1+200", 3), "K1+200");
}

// Rows 1-5 of columns 1-2: complete, half empty, complete, blanks only, complete.
MemoryGridCells SampleGrid() {
  // Row 0 is the header: its cells in columns 1 and 2 give the column titles that BadCellText
  // quotes. Column 0 and row 6 stay empty.
  MemoryGridCells cells(7, 3);
  cells.SetText(0, 1, "甲");
  cells.SetText(0, 2, "乙");
  // Row 2 lacks its second cell, and row 4 has only a blank as its first cell, so both rows are
  // incomplete.
  const char* rows[][2] = {{"1", "2"}, {"3", ""}, {"5", "6"}, {" ", "8"}, {"9", "10"}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c) cells.SetText(r + 1, c + 1, rows[r][c]);
  return cells;
}

TEST(ParameterGridRowsTest, RowsTakenByEachRun) {
  const MemoryGridCells cells = SampleGrid();
  using Numbers = std::vector<std::vector<double>>;
  // This run skips rows 2 and 4 and goes on, so it takes rows 1, 3 and 5.
  const GridNumbers every = ReadGridNumbers(cells, {1, 2}, GridRowRun::kEveryCompleteRow);
  EXPECT_EQ(every.rows, (Numbers{{1, 2}, {5, 6}, {9, 10}}));
  EXPECT_FALSE(every.badCell);
  // This run stops at row 2, the first incomplete row, so only row 1 is taken.
  const GridNumbers upTo = ReadGridNumbers(cells, {1, 2}, GridRowRun::kUpToFirstIncomplete);
  EXPECT_EQ(upTo.rows, (Numbers{{1, 2}}));
}

TEST(ParameterGridRowsTest, FirstBadCellIsNamed) {
  MemoryGridCells cells = SampleGrid();
  // There are two bad cells. The one at row 3, column 2 comes before row 5 in reading order, so it
  // is the one reported.
  cells.SetText(3, 2, "6;");
  cells.SetText(5, 1, "x");
  const GridNumbers numbers = ReadGridNumbers(cells, {1, 2}, GridRowRun::kEveryCompleteRow);
  ASSERT_TRUE(numbers.badCell);
  EXPECT_EQ(numbers.badCell->row, 3);
  EXPECT_EQ(numbers.badCell->col, 2);
  // The message gives the row and column as grid indices, the header text of that column from row
  // 0, and the cell text in quotes.
  EXPECT_EQ(BadCellText(*numbers.badCell),
            "第3行第2列【乙】的数据“6;”不是数字，请改正后再保存！");
}

TEST(ParameterGridRowsTest, RowsPassedOverAreNotChecked) {
  MemoryGridCells cells = SampleGrid();
  // Rows that a run passes over are never parsed, so bad text in them raises no error.
  cells.SetText(2, 1, "x");  // row 2 lacks its second cell
  cells.SetText(4, 2, "y");  // row 4 holds only blanks in column 1
  EXPECT_FALSE(ReadGridNumbers(cells, {1, 2}, GridRowRun::kEveryCompleteRow).badCell);
  // This run stops at row 2, so row 5 is never read.
  cells.SetText(5, 1, "z");  // after the first incomplete row
  EXPECT_FALSE(ReadGridNumbers(cells, {1, 2}, GridRowRun::kUpToFirstIncomplete).badCell);
}

TEST(ParameterGridRowsTest, WritingReportsTheOutcome) {
  testing_support::ScratchFolder dir;
  RecordingDialogs dialogs;
  const fs::path a = dir.Path() / "a.txt";
  // Writing the file turns "\n" into "\r\n". A successful write shows one notice with the "保存完毕！"
  // text.
  EXPECT_TRUE(WriteParameterFiles({{a, "1,2\n"}}, dialogs));
  EXPECT_EQ(ReadTextFile(a), "1,2\r\n");
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "保存完毕！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");

  dialogs.entries.clear();
  const fs::path inMissingFolder = dir.Path() / "无" / "b.txt";
  // The first file cannot be written because its folder is missing. File a, which comes after it
  // in the list, keeps its old content, and the single error notice names the file that failed.
  EXPECT_FALSE(WriteParameterFiles({{inMissingFolder, "x"}, {a, "changed"}}, dialogs));
  EXPECT_EQ(ReadTextFile(a), "1,2\r\n");
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_NE(dialogs.entries[0].text.find("b.txt"), std::string::npos);
}

TEST(ParameterGridRowsTest, OpeningCreatesAMissingFile) {
  testing_support::ScratchFolder dir;
  const fs::path file = dir.Path() / "竖曲线参数.txt";
  // A missing file is created empty, and its text is returned as "".
  EXPECT_EQ(ReadOrCreateParameterFile(file), "");
  EXPECT_TRUE(TextFileExists(file));
  WriteTextFile(file, "1,2\n");
  // Text written with "\n" comes back with "\r\n" line ends.
  EXPECT_EQ(ReadOrCreateParameterFile(file), "1,2\r\n");
}

}  // namespace
}  // namespace qelvix
