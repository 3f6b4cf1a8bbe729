// The vertical-curve editor's grid and "竖曲线参数.txt": loading, the rows
// that are saved and how, the refusal of a cell that is not a number, and
// the byte-for-byte round trip of the files it writes and of the sample
// project's file.
#include "params/vertical_curve_editing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

MemoryGridCells EditorGrid() {
  MemoryGridCells cells(2, 4);
  const char* titles[] = {"序号", "变坡点桩号", "变坡点高程", "变坡点半径"};
  for (int c = 0; c < 4; ++c) cells.SetText(0, c, titles[c]);
  return cells;
}

void SetRow(GridCells& cells, int row, const char* chainage, const char* elevation,
            const char* radius) {
  cells.SetText(row, 1, chainage);
  cells.SetText(row, 2, elevation);
  cells.SetText(row, 3, radius);
}

TEST(VerticalCurveEditingTest, LoadFormatsChainageAndElevation) {
  MemoryGridCells cells = EditorGrid();
  FillVerticalCurveGrid(cells, "0,125,0\r\n600.5,137.25,12000.5\r\nK1,,x\r\n");
  EXPECT_EQ(cells.Rows(), 5);  // header, three lines, one empty row
  EXPECT_EQ(cells.Text(2, 1), "600.500");
  EXPECT_EQ(cells.Text(2, 2), "137.2500");
  EXPECT_EQ(cells.Text(2, 3), "12000.5");  // as in the file
  // What is not a number stays as it stands, so that saving names it.
  EXPECT_EQ(cells.Text(3, 1), "K1");
  EXPECT_EQ(cells.Text(3, 2), "");
  EXPECT_EQ(cells.Text(3, 3), "x");
  EXPECT_EQ(cells.Text(4, 1), "");

  MemoryGridCells empty = EditorGrid();
  FillVerticalCurveGrid(empty, "");
  EXPECT_EQ(empty.Rows(), 2);
}

TEST(VerticalCurveEditingTest, FileFormat) {
  // 12.3456 → 12.346; 100.12346 → 100.1235; |−2000.00004| → 2000;
  // 1500.123456 → 1500.1235.
  EXPECT_EQ(FormatVerticalCurveFile({{12.3456, 100.12346, -2000.00004},
                                     {600, 137, 1500.123456},
                                     {1400, 125, 0}}),
            "12.346,100.1235,2000\r\n600.000,137.0000,1500.1235\r\n1400.000,125.0000,0\r\n");
}

TEST(VerticalCurveEditingTest, SaveTakesEveryCompleteRow) {
  testing_support::ScratchFolder dir;
  const fs::path file = dir.Path() / kProfileFileName;
  MemoryGridCells cells = EditorGrid();
  cells.SetRowCount(6);
  SetRow(cells, 1, "0", "100", "0");
  SetRow(cells, 2, "50", "", "0");  // incomplete: passed over
  SetRow(cells, 3, "100", "101", "-2000");
  SetRow(cells, 4, "200", "100", "0");
  RecordingDialogs dialogs;
  ASSERT_TRUE(SaveVerticalCurveGrid(cells, file, dialogs));
  EXPECT_EQ(ReadBytes(file), "0.000,100.0000,0\r\n100.000,101.0000,2000\r\n200.000,100.0000,0\r\n");
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"保存完毕！"});
}

TEST(VerticalCurveEditingTest, BadCellIsRefusedAndNothingWritten) {
  testing_support::ScratchFolder dir;
  const fs::path file = dir.Path() / kProfileFileName;
  ASSERT_TRUE(WriteTextFile(file, "0.000,100.0000,0\n"));
  MemoryGridCells cells = EditorGrid();
  cells.SetRowCount(4);
  SetRow(cells, 1, "0", "100", "0");
  SetRow(cells, 2, "100", "1;01", "2000");
  RecordingDialogs dialogs;
  EXPECT_FALSE(SaveVerticalCurveGrid(cells, file, dialogs));
  EXPECT_EQ(ReadBytes(file), "0.000,100.0000,0\r\n");
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text,
            "第2行第2列【变坡点高程】的数据“1;01”不是数字，请改正后再保存！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
}

TEST(VerticalCurveEditingTest, TablePointsStopAtTheFirstIncompleteRow) {
  MemoryGridCells cells = EditorGrid();
  cells.SetRowCount(5);
  SetRow(cells, 1, "0", "100", "0");
  SetRow(cells, 2, "100", "101", "-2000");
  SetRow(cells, 3, "150", "", "0");
  SetRow(cells, 4, "200", "100", "0");
  const VerticalCurveGridPoints table = VerticalCurveTablePoints(cells);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].radius, -2000);
  EXPECT_EQ(VerticalCurveSavePoints(cells).rows.size(), 3u);
}

// Load then save gives the same bytes: for the sample project's file and for
// a file the editor wrote itself; a missing file is created empty.
TEST(VerticalCurveEditingTest, RoundTrips) {
  testing_support::ScratchFolder dir;
  const fs::path sample =
      fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件" / kProfileFileName;
  const std::string own = FormatVerticalCurveFile({{0, 99.9999, 0}, {1234.567, -3.25, 0.0001}});
  dir.WriteBytes("own.txt", own);
  const fs::path ownFile = dir.Path() / "own.txt";
  for (const fs::path& source : {sample, ownFile}) {
    const std::string bytes = ReadBytes(source);
    ASSERT_FALSE(bytes.empty()) << source;
    MemoryGridCells cells = EditorGrid();
    LoadVerticalCurveGrid(cells, source);
    const fs::path copy = dir.Path() / kProfileFileName;
    RecordingDialogs dialogs;
    ASSERT_TRUE(SaveVerticalCurveGrid(cells, copy, dialogs)) << source;
    EXPECT_EQ(ReadBytes(copy), bytes) << source;
  }
  MemoryGridCells cells = EditorGrid();
  LoadVerticalCurveGrid(cells, dir.Path() / "missing.txt");
  EXPECT_TRUE(fs::exists(dir.Path() / "missing.txt"));
  EXPECT_EQ(cells.Rows(), 2);
}

}  // namespace
}  // namespace qelvix
