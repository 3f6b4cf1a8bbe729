// The chain-break editor's grid: loading with the amounts, the amount of a
// row's texts, the rows saved, refusals, and the round trip of the files.
#include "params/chain_break_editing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/recording_dialogs.h"
#include "../support/scratch_folder.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

// The editor's grid starts with a header row and one data row in four columns. Only the two
// chainage titles are set, because the loader and saver address data columns 1 to 3 by index.
MemoryGridCells Grid() {
  MemoryGridCells cells(2, 4);
  cells.SetText(0, 1, "断链前桩号");
  cells.SetText(0, 2, "断链后桩号");
  return cells;
}

// The amount is the chainage before minus the chainage after, rounded to three decimals. For
// example, 1800 − 1780.0004 = 19.9996 becomes 20.000. An empty or non-numeric chainage gives an
// empty amount.
TEST(ChainBreakEditingTest, Amounts) {
  const struct {
    const char* before;
    const char* after;
    const char* amount;
  } cases[] = {
      {"1100", "1050", "50.000"},         // long chain
      {"1100.000", "1150.000", "-50.000"},  // short chain
      {"1800", "1780.0004", "20.000"},    // 19.9996 to 3 decimals
      {"1100", "", ""},
      {"K1+100", "1050", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChainBreakAmountText(c.before, c.after), c.amount) << c.before << " " << c.after;
}

TEST(ChainBreakEditingTest, LoadShowsChainagesAndAmounts) {
  MemoryGridCells cells = Grid();
  // Four lines load into four data rows, and one empty row is added after them, so 1 header + 5
  // rows = 6. Numbers are rewritten with three decimals and "abc" is kept as typed. A row lacking
  // either numeric chainage shows no amount.
  FillChainBreakGrid(cells, "1100,1050\r\n1100.5,1150\r\n1200\r\nabc,7\r\n");
  EXPECT_EQ(cells.Rows(), 6);
  const char* expected[][3] = {{"1100.000", "1050.000", "50.000"},
                               {"1100.500", "1150.000", "-49.500"},
                               {"1200.000", "", ""},
                               {"abc", "7.000", ""},
                               {"", "", ""}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cells.Text(r + 1, c + 1), expected[r][c]) << r << c;
}

// Only rows holding both chainages are written, each as "before,after" with three decimals and
// CRLF. The amount column is ignored, and row 2, which has no chainage after, is passed over.
TEST(ChainBreakEditingTest, SaveTakesRowsWithBothChainages) {
  testing_support::ScratchFolder dir;
  const fs::path file = dir.Path() / kChainBreakFileName;
  MemoryGridCells cells = Grid();
  cells.SetRowCount(5);
  cells.SetText(1, 1, "1100");
  cells.SetText(1, 2, "1050");
  cells.SetText(1, 3, "999");  // the amount is shown only
  cells.SetText(2, 1, "1500");  // no chainage after: passed over
  cells.SetText(3, 1, "2000.0004");
  cells.SetText(3, 2, "1990");
  RecordingDialogs dialogs;
  ASSERT_TRUE(SaveChainBreakGrid(cells, file, dialogs));
  EXPECT_EQ(ReadBytes(file), "1100.000,1050.000\r\n2000.000,1990.000\r\n");

  // One non-number in any written row refuses the whole save. The file keeps its earlier bytes,
  // and the message names row 2, column 2 and that column's title.
  cells.SetText(2, 2, "1.2.3");
  EXPECT_FALSE(SaveChainBreakGrid(cells, file, dialogs));
  EXPECT_EQ(ReadBytes(file), "1100.000,1050.000\r\n2000.000,1990.000\r\n");
  EXPECT_EQ(dialogs.Messages().back(),
            "第2行第2列【断链后桩号】的数据“1.2.3”不是数字，请改正后再保存！");
}

// Both the example file and one made by FormatChainBreaks must come back byte for byte after a
// load and a save. This pins the number format, the comma and the CRLF line ends, including a
// negative chainage such as -0.5.
TEST(ChainBreakEditingTest, RoundTrips) {
  testing_support::ScratchFolder dir;
  const fs::path sample =
      fs::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件" / kChainBreakFileName;
  dir.WriteBytes("own.txt", FormatChainBreaks({{1100, 1050}, {-0.5, 12345.678}}));
  const fs::path own = dir.Path() / "own.txt";
  for (const fs::path& source : {sample, own}) {
    const std::string bytes = ReadBytes(source);
    ASSERT_FALSE(bytes.empty()) << source;
    MemoryGridCells cells = Grid();
    LoadChainBreakGrid(cells, source);
    const fs::path copy = dir.Path() / kChainBreakFileName;
    RecordingDialogs dialogs;
    ASSERT_TRUE(SaveChainBreakGrid(cells, copy, dialogs));
    EXPECT_EQ(ReadBytes(copy), bytes) << source;
  }
}

}  // namespace
}  // namespace qelvix
