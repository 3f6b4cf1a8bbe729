// The value stream of the parameter files and the classic Val reading.
#include "base/value_text.h"

#include "base/parameter_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qelvix {
namespace {

TEST(SplitLines, AnyLineEnd) {
  struct Case { std::string text; std::vector<std::string> lines; };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\r\r\n", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(SplitValues, StreamOfCommaOrLineSeparatedValues) {
  using V = std::vector<std::string>;
  struct Case { std::string text; V values; };
  const Case cases[] = {
      {"1,2,3\r\n4,5\r\n", V{"1", "2", "3", "4", "5"}},
      {"1,2", V{"1", "2"}},                             // no final line end
      {"1\r\n\r\n   \r\n2\n", V{"1", "2"}},             // blank lines skipped
      {" 1 ,\t2 , 3\r\n", V{"1", "2", "3"}},            // blanks trimmed
      {"\"a, b\",c\r\n", V{"a, b", "c"}},               // quotes keep commas
      {"\" x \",y", V{" x ", "y"}},                     // and blanks
      {"\"q\" tail,z", V{"q", "z"}},
      {"\"open, to end", V{"open, to end"}},            // unclosed quote ends at the line end
      {"1,,2", V{"1", "", "2"}},                        // an empty field between commas
      {"1,2,\r\n3,\r\n", V{"1", "2", "3"}},             // a comma ending a line adds nothing
      {"平曲线,K1+200", V{"平曲线", "K1+200"}},
      {"", V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitValues(c.text), c.values) << c.text;
}

// Each line is taken apart as SplitValues takes it, plain or quoted, and
// each value read by Val.
TEST(ParseParameterValues, PlainAndQuotedLinesReadAlike) {
  using V = std::vector<double>;
  struct Case { std::string text; V values; };
  const Case cases[] = {
      {"1,2,3\r\n4,5\r\n", V{1, 2, 3, 4, 5}},
      {"1,,2", V{1, 0, 2}},                          // an empty field reads as 0
      {"1,2,\r\n3,\r\n", V{1, 2, 3}},                // a comma ending a line adds nothing
      {",\n,,\n", V{0, 0, 0}},                       // "" | "", ""
      {",5", V{0, 5}},
      {"1.5e3,-2d1,+.5,K7,12abc", V{1500, -20, 0.5, 0, 12}},
      {" 1 ,\t2 , 3", V{1, 2, 3}},                    // blanks: the general path
      {"\"4,5\",6,", V{4, 6}},                         // a quoted comma: Val stops at it
      {"7\n\n8", V{7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseParameterValues(c.text), c.values) << c.text;
}

TEST(Val, LongestLeadingNumber) {
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"12.5abc", 12.5}, {"K1", 0},      {" -3", -3},      {"1e3", 1000},   {"", 0},
      {"abc", 0},        {".5", 0.5},    {"-.5", -0.5},    {"1.2.3", 1.2},  {"1e", 1},
      {"1e+2x", 100},    {"1E-2", 0.01}, {"+7", 7},        {"1D2", 100},    {"--1", 0},
      {"12,5", 12},      {"1 2.5", 12.5}, {"\t-\t4", -4},  {"0x10", 0},     {"-", 0},
      {"1e400", 0},      {"-1e400", 0},  {"1e-400", 0},    {"nan", 0},      {"inf", 0},
      {"00012.50", 12.5}, {"2345.6/3", 2345.6},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
  EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(IsNumeric, WholeTextIsANumber) {
  for (const char* yes : {"12.5", " -3 ", "1e3", "+7", ".5", "0", "12.", "1E-2"})
    EXPECT_TRUE(IsNumeric(yes)) << yes;
  for (const char* no : {"12a", "", "  ", ".", "K1", "1e", "-", "1.2.3", "1 2", "nan"})
    EXPECT_FALSE(IsNumeric(no)) << no;
}

}  // namespace
}  // namespace qelvix
