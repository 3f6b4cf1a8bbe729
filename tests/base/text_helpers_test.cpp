// Text padding by characters and the key filters of the numeric fields.
#include "base/text_helpers.h"

#include <gtest/gtest.h>

namespace qelvix {
namespace {

// Width counts characters, so the three-character "平曲线" takes two fill characters to reach 5. "前"
// pads in front and "后" behind. A text already at or above the width, a negative width or an empty
// fill leaves the text unchanged.
TEST(PadText, CountsCharactersNotBytes) {
  struct Case { const char* text; int width; const char* fill; const char* side; const char* expected; };
  const Case cases[] = {
      {"ab", 5, "0", "前", "000ab"},
      {"ab", 5, "0", "后", "ab000"},
      {"平曲线", 5, "*", "后", "平曲线**"},
      {"平曲线", 5, " ", "前", "  平曲线"},
      {"abcdef", 3, "0", "后", "abcdef"},
      {"1", 3, "零x", "前", "零零1"},  // first character of the fill only
      {"1", 3, "", "后", "1"},
      {"", 2, "-", "", "--"},
      {"x", -4, "0", "前", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadText(c.text, c.width, c.fill, c.side), c.expected) << c.text << "/" << c.width;
}

// The numeric filter passes digits, the point, backspace (8) and Enter (13) and returns 0 for
// every other key. The list filter also passes plus, minus and semicolon.
TEST(KeyFilters, PassOrDrop) {
  struct Case { int key, numeric, list; };
  const Case cases[] = {
      {'0', '0', '0'}, {'9', '9', '9'}, {'.', '.', '.'}, {8, 8, 8},    {13, 13, 13},
      {'+', 0, '+'},   {'-', 0, '-'},   {';', 0, ';'},   {'a', 0, 0},  {',', 0, 0},
      {' ', 0, 0},     {'/', 0, 0},     {27, 0, 0},      {0x4E00, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericKeyFilter(c.key), c.numeric) << c.key;
    EXPECT_EQ(ListKeyFilter(c.key), c.list) << c.key;
  }
}

}  // namespace
}  // namespace qelvix
