// Clipboard text of the editable grids: TAB between cells, CR LF after every
// row, the piece after the last line end dropped on paste, and the "numbers"
// paste form. Expected texts are written out by hand, byte by byte.
#include "params/grid_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qelvix {
namespace {

TEST(GridCopyText, CellsJoinedByTabAndEveryRowEndedByCrLf) {
  // A block of two rows and three columns with an empty middle cell.
  EXPECT_EQ(GridCopyText({{"a", "", "c"}, {"d", "e", "f"}}), "a\t\tc\r\nd\te\tf\r\n");
  EXPECT_EQ(GridCopyText({{"x"}}), "x\r\n");
  EXPECT_EQ(GridCopyText({{""}, {""}}), "\r\n\r\n") << "empty cells keep the block's height";
  EXPECT_EQ(GridCopyText({}), "");
}

TEST(SplitGridText, LinesEndAtLineBreaksAndTheLastPieceIsDropped) {
  struct Case {
    const char* name;
    std::string text;
    GridBlock expected;
  };
  const Case cases[] = {
      {"no line end pastes nothing", "7", {}},
      {"one line", "7\r\n", {{"7"}}},
      {"empty clipboard", "", {}},
      {"two lines of two cells", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
      {"last line without line end is lost", "1\t2\r\n3\t4", {{"1", "2"}}},
      {"empty cells keep their place", "a\t\tc\r\n\td\t\r\n", {{"a", "", "c"}, {"", "d", ""}}},
      {"an empty line is one empty cell", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
      {"a bare line end", "\r\n", {{""}}},
      {"LF line ends of Linux spreadsheets", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
      {"mixed line ends", "1\r\n2\n3", {{"1"}, {"2"}}},
      {"a lone CR is no line end", "1\r2\r\n", {{"1\r2"}}},
      {"Chinese text passes unchanged", "交点\tJD1\r\n", {{"交点", "JD1"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitGridText(c.text), c.expected) << c.name;
}

TEST(SplitGridText, SpreadsheetBlockKeepsItsShapeBothWays) {
  // 3 rows x 4 columns as a spreadsheet puts it on the clipboard.
  const GridBlock block = {
      {"K1+000", "3.5", "", "-2"}, {"K1+020", "3.5", "0.75", "-2"}, {"", "", "", "x"}};
  const std::string text = GridCopyText(block);
  EXPECT_EQ(text,
            "K1+000\t3.5\t\t-2\r\n"
            "K1+020\t3.5\t0.75\t-2\r\n"
            "\t\t\tx\r\n");
  EXPECT_EQ(SplitGridText(text), block);
}

TEST(PasteNumberText, LongestLeadingNumberInPlainForm) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"12.50", "12.5"}, {"K1+200", "0"}, {"", "0"},       {"abc", "0"},
      {"-3abc", "-3"},   {"+5", "5"},     {"1e3", "1000"}, {"0.0001", "0.0001"},
      {"12.5 ", "12.5"}, {"1,234", "1"},  {"-0", "0"},     {"1234.5678", "1234.5678"},
  };
  for (const Case& c : cases) EXPECT_EQ(PasteNumberText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace qelvix
