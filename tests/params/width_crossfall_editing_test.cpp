// The width and crossfall editor's grid: four independent tables side by
// side, each saved down to its first incomplete row; the number formats of
// the two kinds of file; refusals; the files created on opening; the round
// trip of the sample project's four files.
#include "params/width_crossfall_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

// Two rows: the header row and the empty row below it. Header texts go in columns 12 and 19 only,
// and 19 is the header quoted by the refusal in BadCellWritesNoFile. The four groups start at
// columns 2, 7, 12 and 17, as GroupsLoadSideBySide reads them, so 12 is the third group's chainage
// column.
MemoryGridCells Grid() {
  MemoryGridCells cells(2, kWidthCrossfallColumnCount);
  cells.SetText(0, 12, "变化桩号");
  cells.SetText(0, 19, "右坡2");
  return cells;
}

// Writes the four values into consecutive cells starting at the group's chainage column. It grows
// the grid to row + 2 rows so one empty row always follows the last filled one; rows below that
// are never touched.
void SetGroupRow(GridCells& cells, const WidthCrossfallGroup& group, int row,
                 std::array<const char*, 4> values) {
  if (cells.Rows() <= row + 1) cells.SetRowCount(row + 2);
  for (int v = 0; v < 4; ++v) cells.SetText(row, group.chainageCol + v, values[v]);
}

// Group 0 starts at column 2 and group 3 at column 17, so the cell written at value index 2 of
// kRightFalls is column 19.
const WidthCrossfallGroup& kLeftWidths = kWidthCrossfallGroups[0];
const WidthCrossfallGroup& kRightFalls = kWidthCrossfallGroups[3];

// The row count follows the longest file: 右横.txt has three lines, plus the header and one empty
// row, giving 5. The third file is empty, so its column 12 stays blank. Chainages come back with 3
// decimals and other values exactly as the file has them.
TEST(WidthCrossfallEditingTest, GroupsLoadSideBySide) {
  MemoryGridCells cells = Grid();
  FillWidthCrossfallGrid(cells, {"0,7.5,2.5,0.75\r\n100,8,2.5,0.75\r\n", "0,7.5,2.5,0.75\r\n",
                                 "", "0,-2,-2,-4\r\n320,-2,-2,-4\r\n440,4,4,-4\r\n"});
  EXPECT_EQ(cells.Rows(), 5);  // header, the three lines of 右横.txt, one empty row
  EXPECT_EQ(cells.Text(2, 2), "100.000");
  EXPECT_EQ(cells.Text(2, 3), "8");  // values as in the file
  EXPECT_EQ(cells.Text(2, 7), "");
  EXPECT_EQ(cells.Text(1, 7), "0.000");
  EXPECT_EQ(cells.Text(1, 12), "");
  EXPECT_EQ(cells.Text(3, 17), "440.000");
  EXPECT_EQ(cells.Text(3, 20), "-4");
  EXPECT_EQ(cells.Text(4, 17), "");
}

// Row 3 lacks its third value, so the group stops there: rows 4 and 5 are dropped even though they
// are complete, and only rows 1 and 2 are returned.
TEST(WidthCrossfallEditingTest, GroupEndsAtItsFirstIncompleteRow) {
  MemoryGridCells cells = Grid();
  SetGroupRow(cells, kLeftWidths, 1, {"0", "3.75", "0.75", "0.5"});
  SetGroupRow(cells, kLeftWidths, 2, {"100", "3.75", "0.75", "0.5"});
  SetGroupRow(cells, kLeftWidths, 3, {"200", "3.75", "", "0.5"});
  SetGroupRow(cells, kLeftWidths, 4, {"300", "3.75", "0.75", "0.5"});
  SetGroupRow(cells, kLeftWidths, 5, {"400", "3.75", "0.75", "0.5"});
  const WidthCrossfallGroupRows rows = WidthCrossfallSaveRows(cells, kLeftWidths);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1].chainage, 100);
  // The other groups are empty tables.
  EXPECT_TRUE(WidthCrossfallSaveRows(cells, kRightFalls).rows.empty());
}

// Widths always get 3 decimals. Crossfall values are rounded to 3 decimals and then lose trailing
// zeros, as in 3.14159 → 3.142, 2 → 2, −2.0004 → −2. Chainages keep 3 decimals in both kinds of
// file, and every line ends in CRLF.
TEST(WidthCrossfallEditingTest, WidthAndCrossfallFormats) {
  const std::vector<TemplateRow> table{{12.3456, {3.7504, 0.75, 2}}, {100, {-2.0004, 3.14159, 0}}};
  EXPECT_EQ(FormatWidthTable(table), "12.346,3.750,0.750,2.000\r\n100.000,-2.000,3.142,0.000\r\n");
  EXPECT_EQ(FormatCrossfallTable(table), "12.346,3.75,0.75,2\r\n100.000,-2,3.142,0\r\n");
}

// Groups with no rows still get a file, written empty. 3.7504 becomes 3.750 as a width, while
// −2.0004 becomes −2 as a crossfall.
TEST(WidthCrossfallEditingTest, SaveWritesTheFourFiles) {
  testing_support::ScratchFolder dir;
  MemoryGridCells cells = Grid();
  SetGroupRow(cells, kLeftWidths, 1, {"0", "3.7504", "0.75", "0.5"});
  SetGroupRow(cells, kLeftWidths, 2, {"100", "3.75", "0.75", "0.5"});
  SetGroupRow(cells, kRightFalls, 1, {"0", "-2.0004", "-2", "-4"});
  RecordingDialogs dialogs;
  ASSERT_TRUE(SaveWidthCrossfallGrid(cells, dir.Path(), dialogs));
  EXPECT_EQ(ReadBytes(dir.Path() / "左宽.txt"), "0.000,3.750,0.750,0.500\r\n100.000,3.750,0.750,0.500\r\n");
  EXPECT_EQ(ReadBytes(dir.Path() / "右宽.txt"), "");
  EXPECT_EQ(ReadBytes(dir.Path() / "左横.txt"), "");
  EXPECT_EQ(ReadBytes(dir.Path() / "右横.txt"), "0.000,-2,-2,-4\r\n");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"保存完毕！"});

  // What it wrote loads and saves to the same bytes.
  MemoryGridCells again = Grid();
  LoadWidthCrossfallGrid(again, dir.Path());
  testing_support::ScratchFolder copy;
  ASSERT_TRUE(SaveWidthCrossfallGrid(again, copy.Path(), dialogs));
  for (const WidthCrossfallGroup& group : kWidthCrossfallGroups)
    EXPECT_EQ(ReadBytes(copy.Path() / group.fileName), ReadBytes(dir.Path() / group.fileName));
}

// A bad cell in the last group keeps the first group's file as it was.
TEST(WidthCrossfallEditingTest, BadCellWritesNoFile) {
  // This file holds the old contents. The expected bytes after the failed save are the same text,
  // so the save leaves it unchanged even though the first group is valid.
  testing_support::ScratchFolder dir;
  ASSERT_TRUE(WriteTextFile(dir.Path() / "左宽.txt", "0.000,1.000,1.000,1.000\n"));
  MemoryGridCells cells = Grid();
  SetGroupRow(cells, kLeftWidths, 1, {"0", "3.75", "0.75", "0.5"});
  SetGroupRow(cells, kRightFalls, 1, {"0", "-2", "-2-", "-4"});
  RecordingDialogs dialogs;
  // The refusal gives the row, the 0-based column 19 and that column's header, so only the first
  // bad cell is reported.
  EXPECT_FALSE(SaveWidthCrossfallGrid(cells, dir.Path(), dialogs));
  EXPECT_EQ(ReadBytes(dir.Path() / "左宽.txt"), "0.000,1.000,1.000,1.000\r\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "右横.txt"));
  EXPECT_EQ(dialogs.Messages(),
            std::vector<std::string>{"第1行第19列【右坡2】的数据“-2-”不是数字，请改正后再保存！"});
}

// With none of the four files present, loading adds no rows and creates nothing. Once one file
// exists, loading fills its group and creates the other three files empty.
TEST(WidthCrossfallEditingTest, OpeningCreatesMissingFilesOnlyWhenOneExists) {
  testing_support::ScratchFolder dir;
  MemoryGridCells cells = Grid();
  LoadWidthCrossfallGrid(cells, dir.Path());
  EXPECT_EQ(cells.Rows(), 2);
  EXPECT_TRUE(fs::is_empty(dir.Path()));

  ASSERT_TRUE(WriteTextFile(dir.Path() / "右宽.txt", "0,7.5,2.5,0.75\n"));
  LoadWidthCrossfallGrid(cells, dir.Path());
  EXPECT_EQ(cells.Text(1, 8), "7.5");
  for (const WidthCrossfallGroup& group : kWidthCrossfallGroups)
    EXPECT_TRUE(fs::exists(dir.Path() / group.fileName)) << group.fileName;
  EXPECT_EQ(ReadBytes(dir.Path() / "左横.txt"), "");
}

// The sample's four files are all non-empty and come back byte for byte. Their number format
// therefore matches FormatWidthTable and FormatCrossfallTable.
TEST(WidthCrossfallEditingTest, SampleFilesRoundTrip) {
  const fs::path sample = fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件";
  testing_support::ScratchFolder dir;
  MemoryGridCells cells = Grid();
  LoadWidthCrossfallGrid(cells, sample);
  RecordingDialogs dialogs;
  ASSERT_TRUE(SaveWidthCrossfallGrid(cells, dir.Path(), dialogs));
  for (const WidthCrossfallGroup& group : kWidthCrossfallGroups) {
    const std::string bytes = ReadBytes(sample / group.fileName);
    EXPECT_FALSE(bytes.empty()) << group.fileName;
    EXPECT_EQ(ReadBytes(dir.Path() / group.fileName), bytes) << group.fileName;
  }
}

}  // namespace
}  // namespace qelvix
