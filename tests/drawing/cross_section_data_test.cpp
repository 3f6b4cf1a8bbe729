// The two grids of the cross-section window and their files: filling from a
// file's text, saving, and the import with its notices.
#include "drawing/cross_section_data.h"

#include <gtest/gtest.h>

#include "../support/scratch_folder.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;

// Gives one grid row as text in columns 0 to 3: column 0 is the row number and columns 1 to 3 are
// the three fields.
std::vector<std::string> Row(const GridCells& cells, int row) {
  return {cells.Text(row, 0), cells.Text(row, 1), cells.Text(row, 2), cells.Text(row, 3)};
}

// The blank line between records is skipped, so the three records are numbered 1 to 3. The padded
// " 51 " still formats as 51.000, and the grid shrinks from 16 rows to what the text needs.
TEST(CrossSectionDataTest, FillingFormatsTheFieldsAndLeavesOneEmptyRow) {
  MemoryGridCells stakes(16, 4);
  FillCrossSectionGrid(stakes, CrossSectionGrid::kCentreStakes,
                       "100,50.5,51.25\r\n\r\nK0+120, 51 ,\r\n140\r\n");
  // Row 0 is the header, rows 1 to 3 hold the records, and row 4 is the trailing empty row.
  EXPECT_EQ(stakes.Rows(), 5);  // header, three records, one empty row
  EXPECT_EQ(Row(stakes, 1), (std::vector<std::string>{"1", "100.000", "50.500", "51.25"}));
  // A chainage text stays readable; the design elevation is kept as written.
  EXPECT_EQ(Row(stakes, 2), (std::vector<std::string>{"2", "K0+120", "51.000", ""}));
  EXPECT_EQ(Row(stakes, 3), (std::vector<std::string>{"3", "140.000", "", ""}));
  EXPECT_EQ(Row(stakes, 4), (std::vector<std::string>{"4", "", "", ""}));

  MemoryGridCells points(16, 4);
  // Unlike a stake's design elevation, a ground point's elevation is formatted too: 49.1234
  // becomes 49.123.
  FillCrossSectionGrid(points, CrossSectionGrid::kGroundPoints, "100,-6.5,49.1234\n");
  EXPECT_EQ(points.Rows(), 3);
  EXPECT_EQ(Row(points, 1), (std::vector<std::string>{"1", "100.000", "-6.500", "49.123"}));
}

// A chainage text is written as a number, so K0+140.25 becomes 140.250, and an empty design
// elevation becomes 0. A ground point missing either its offset or its elevation is dropped, and
// −48.0004 comes out as 48.
TEST(CrossSectionDataTest, SavingSkipsIncompleteRowsAndWritesThreeDecimals) {
  const struct {
    CrossSectionGrid grid;
    std::vector<std::array<const char*, 3>> rows;
    const char* file;
  } cases[] = {
      // A stake without measured elevation is dropped; the design elevation
      // is written as its absolute value in the shortest form.
      {CrossSectionGrid::kCentreStakes,
       {{"100", "50.5", "51.2500"}, {"K0+120", "", "52"}, {"K0+140.25", "49", ""}},
       "100.000,50.500,51.25\n140.250,49.000,0\n"},
      {CrossSectionGrid::kGroundPoints,
       {{"100", "-6", "49.1"}, {"100", "2", ""}, {"100", "", "48"}, {"100.5", "0", "-48.0004"}},
       "100.000,-6.000,49.1\n100.500,0.000,48\n"},
  };
  for (const auto& c : cases) {
    // Two rows more than the data: the header row and a trailing empty row. Column 0, the row
    // number, stays empty because only columns 1 to 3 are set.
    MemoryGridCells cells(static_cast<int>(c.rows.size()) + 2, 4);
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (int col = 0; col < 3; ++col) cells.SetText(static_cast<int>(r) + 1, col + 1, c.rows[r][col]);
    // The text built here ends lines with "\n"; the saved file below has "\r\n" instead.
    EXPECT_EQ(CrossSectionFileText(cells, c.grid), c.file);
  }
}

TEST(CrossSectionDataTest, SaveWritesGbkCrLfAndLoadReadsItBack) {
  ScratchFolder folder;
  RecordingDialogs dialogs;
  MemoryGridCells points(4, 4);
  points.SetText(1, 1, "100");
  points.SetText(1, 2, "-3.5");
  points.SetText(1, 3, "48.25");
  ASSERT_TRUE(SaveCrossSectionGrid(points, CrossSectionGrid::kGroundPoints, folder.Path(), dialogs));
  // The file keeps the elevation 48.25 as written; loading it back formats it as 48.250.
  EXPECT_EQ(ReadBytes(folder.Path() / "横断面点.csv"), "100.000,-3.500,48.25\r\n");
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "横断点数据保存完毕！");
  EXPECT_EQ(dialogs.entries[0].caption, "保存提示");

  MemoryGridCells loaded(16, 4);
  // The folder holds only the ground-point file, so loading centre stakes fails and leaves the
  // 16-row grid as it was.
  EXPECT_TRUE(LoadCrossSectionGrid(loaded, CrossSectionGrid::kGroundPoints, folder.Path()));
  EXPECT_EQ(Row(loaded, 1), (std::vector<std::string>{"1", "100.000", "-3.500", "48.250"}));
  MemoryGridCells untouched(16, 4);
  EXPECT_FALSE(LoadCrossSectionGrid(untouched, CrossSectionGrid::kCentreStakes, folder.Path()));
  EXPECT_EQ(untouched.Rows(), 16);
}

// The target is a subfolder that was never created, so the save fails. The only dialog is the
// error, with no completion notice.
TEST(CrossSectionDataTest, SaveIntoAFolderThatCannotBeWrittenSaysSo) {
  ScratchFolder folder;
  RecordingDialogs dialogs;
  MemoryGridCells stakes(3, 4);
  stakes.SetText(1, 1, "100");
  stakes.SetText(1, 2, "50");
  EXPECT_FALSE(SaveCrossSectionGrid(stakes, CrossSectionGrid::kCentreStakes,
                                    folder.Path() / "missing", dialogs));
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
}

// Each import first shows a format notice, then the open dialog. A cancelled dialog or an
// unsupported extension adds a third entry, the refusal warning. The extension check accepts the
// upper-case .TXT.
TEST(CrossSectionDataTest, ImportShowsTheFormatAndRefusesOtherFiles) {
  ScratchFolder folder;
  folder.WriteBytes("stakes.TXT", "200,60\r\n");
  const struct {
    CrossSectionGrid grid;
    const char* answer;  // "" = cancelled
    bool read;
    const char* notice;
    const char* title;
    const char* refusal;
  } cases[] = {
      {CrossSectionGrid::kCentreStakes, "", false,
       "横断中桩csv表格、txt文本数据格式如下:\n桩号K,实测h(,设计H)\n桩号K,实测h(,设计H)\n"
       "桩号K,实测h(,设计H)",
       "选择横断中桩文件", "不支持的文件格式，只支持csv表格、txt文本格式数据！"},
      {CrossSectionGrid::kGroundPoints, "points.xls", false,
       "横断数据csv表格、txt文本数据格式如下:\n桩号K,偏距D,实测h\n桩号K,偏距D,实测h\n"
       "桩号K,偏距D,实测h",
       "选择断面点文件", "不支持的文件格式，只支持txt文本格式数据！"},
      {CrossSectionGrid::kCentreStakes, "stakes.TXT", true, nullptr, "选择横断中桩文件", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    RecordingDialogs dialogs;
    // One answer for the open dialog: a full path, or an empty string to cancel.
    dialogs.openAnswers = {c.answer[0] ? (folder.Path() / c.answer).string() : std::string()};
    MemoryGridCells cells(16, 4);
    cells.SetText(1, 1, "keep");
    EXPECT_EQ(ImportCrossSectionGrid(cells, c.grid, folder.Path(), dialogs), c.read);
    ASSERT_GE(dialogs.entries.size(), 2u);
    if (c.notice) EXPECT_EQ(dialogs.entries[0].text, c.notice);
    EXPECT_EQ(dialogs.entries[0].caption, "数据格式提示");
    EXPECT_EQ(dialogs.entries[1].kind, "open");
    EXPECT_EQ(dialogs.entries[1].text, c.title);
    // The open dialog's caption carries the filter and the start folder, joined by "|".
    EXPECT_EQ(dialogs.entries[1].caption,
              std::string("表格文件(*.csv);;文本文件(*.txt)|") + folder.Path().string());
    if (c.read) {
      // The single record "200,60" gives the header, one row and the trailing empty row.
      EXPECT_EQ(cells.Rows(), 3);
      EXPECT_EQ(cells.Text(1, 1), "200.000");
    } else {
      ASSERT_EQ(dialogs.entries.size(), 3u);
      EXPECT_EQ(dialogs.entries[2].text, c.refusal);
      EXPECT_EQ(dialogs.entries[2].caption, "警告");
      // On a refusal the grid, including the "keep" cell, is not cleared.
      EXPECT_EQ(cells.Rows(), 16);  // the grid as it was
      EXPECT_EQ(cells.Text(1, 1), "keep");
    }
  }
}

}  // namespace
}  // namespace qelvix
