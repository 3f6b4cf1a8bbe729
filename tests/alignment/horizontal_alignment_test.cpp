// The element table and EvaluateAlignment: range, boundaries, the element
// chosen at a boundary, and the reading of "平曲线参数.txt".
#include "alignment/horizontal_alignment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qelvix {
namespace {

constexpr const char* kOut = "平曲线超限！";

// One straight from K0+000 at (1000, 2000), azimuth 45, 1000 m long.
ElementTable OneStraight() { return ElementTable{{{0, 1000, 1000, 2000, 45, 0, 0}}}; }

TEST(EvaluateAlignmentTest, StraightPointWithTexts) {
  const AlignmentEvaluation r = EvaluateAlignment(OneStraight(), 100, 5, 90);
  ASSERT_FALSE(r.outOfRange);
  EXPECT_FALSE(r.emptyTable);
  EXPECT_EQ(r.alignmentStart, 0);
  EXPECT_EQ(r.alignmentEnd, 1000);
  // 1000 + 70.7107 - 3.5355 and 2000 + 70.7107 + 3.5355 (hand calculation).
  EXPECT_EQ(r.alignmentText[0], "1067.1751");
  EXPECT_EQ(r.alignmentText[1], "2074.2462");
  EXPECT_EQ(r.alignmentText[2], "045°00′00.00″");
  EXPECT_NEAR(r.centre.x, 1070.7107, 1e-4);
  EXPECT_NEAR(r.centre.y, 2070.7107, 1e-4);
  EXPECT_DOUBLE_EQ(r.point.azimuthDeg, 45);
}

// Both ends are inside; a millimetre beyond either is out of range, with the
// range still reported.
TEST(EvaluateAlignmentTest, RangeEnds) {
  const ElementTable t = OneStraight();
  for (double p : {0.0, 1000.0}) {
    const AlignmentEvaluation r = EvaluateAlignment(t, p, 0, 90);
    EXPECT_FALSE(r.outOfRange) << p;
    EXPECT_NEAR(r.centre.x, 1000 + p / std::sqrt(2.0), 1e-9) << p;
  }
  for (double p : {-0.001, 1000.001}) {
    const AlignmentEvaluation r = EvaluateAlignment(t, p, 0, 90);
    EXPECT_TRUE(r.outOfRange) << p;
    EXPECT_FALSE(r.emptyTable);
    EXPECT_EQ(r.alignmentText[0], kOut);
    EXPECT_EQ(r.alignmentText[1], kOut);
    EXPECT_EQ(r.alignmentText[2], kOut);
    EXPECT_EQ(r.alignmentStart, 0);
    EXPECT_EQ(r.alignmentEnd, 1000);
  }
}

TEST(EvaluateAlignmentTest, EmptyTable) {
  const AlignmentEvaluation r = EvaluateAlignment(ElementTable{}, 0, 0, 0);
  EXPECT_TRUE(r.emptyTable);
  EXPECT_TRUE(r.outOfRange);
  EXPECT_EQ(r.alignmentStart, 0);
  EXPECT_EQ(r.alignmentEnd, 0);
  EXPECT_EQ(r.alignmentText[0], kOut);
  EXPECT_EQ(r.alignmentText[2], kOut);
}

// A chainage on the boundary of an arc and the following clothoid is taken
// on the arc. The clothoid row starts 1 m away from the arc's end on
// purpose, so the two elements give different points there.
TEST(EvaluateAlignmentTest, BoundaryBelongsToEarlierElement) {
  const double quarter = 500 * 3.14159265358979 / 2;
  const ElementTable t{{{0, quarter, 0, 0, 0, 500, 500},
                        {quarter, quarter + 60, 501, 500, 90, 500, 0}}};
  AlignmentEvaluation r = EvaluateAlignment(t, quarter, 0, 90);
  EXPECT_NEAR(r.centre.x, 500, 1e-6);  // the arc's end, not the clothoid's start (501)
  EXPECT_NEAR(r.centre.y, 500, 1e-6);
  r = EvaluateAlignment(t, quarter + 1e-6, 0, 90);
  EXPECT_NEAR(r.centre.x, 501, 1e-5);
}

TEST(ElementTableTest, ParseReadsSevenValuesPerRow) {
  const ElementTable t = ParseElementTable(
      "0.000,100.000,1000.0000,2000.0000,45.000000,0,0\r\n"
      "100.000,160.000,1070.7107,2070.7107,45.000000,0,-650\r\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1].startChainage, 100);
  EXPECT_EQ(t.rows[1].endChainage, 160);
  EXPECT_EQ(t.rows[1].startX, 1070.7107);
  EXPECT_EQ(t.rows[1].startY, 2070.7107);
  EXPECT_EQ(t.rows[1].startAzimuthDms, 45);
  EXPECT_EQ(t.rows[1].startRadius, 0);
  EXPECT_EQ(t.rows[1].endRadius, -650);
  EXPECT_EQ(t.Start(), 0);
  EXPECT_EQ(t.End(), 160);
}

// The values are a stream: line ends of any kind, or none, and blank lines
// give the same table; a text in a numeric field reads as 0; a short last
// row is filled with zeros.
TEST(ElementTableTest, ParseIsAStreamOfValues) {
  const char* forms[] = {
      "0,100,1,2,3,0,0\r\n100,200,4,5,6,7,8\r\n",
      "0,100,1,2,3,0,0\n100,200,4,5,6,7,8",
      "0,100,1,2,3,0,0\r100,200,4,5,6,7,8\r",
      "0,100,1,2,3,0,0,100,200,4,5,6,7,8",
      "\r\n0,100,1,2,3,0,0\r\n\r\n  \r\n100,200,4,5,6,7,8\r\n\r\n",
      "0,100,1,2,3,0\r\n0,100,200,4,5,6,7,8\r\n",  // values flow over line ends
  };
  for (const char* text : forms) {
    const ElementTable t = ParseElementTable(text);
    ASSERT_EQ(t.rows.size(), 2u) << text;
    EXPECT_EQ(t.rows[1].startChainage, 100) << text;
    EXPECT_EQ(t.rows[1].endRadius, 8) << text;
  }
  const ElementTable junk = ParseElementTable("0,abc,1,2,3,0,0\r\n5,6,7");
  ASSERT_EQ(junk.rows.size(), 2u);
  EXPECT_EQ(junk.rows[0].endChainage, 0);
  EXPECT_EQ(junk.rows[1].startChainage, 5);
  EXPECT_EQ(junk.rows[1].startY, 0);
  EXPECT_EQ(junk.rows[1].endRadius, 0);
  EXPECT_TRUE(ParseElementTable("").Empty());
  EXPECT_TRUE(ParseElementTable("\r\n\r\n").Empty());
}

// A chainage in a gap of a malformed table is evaluated without failing.
TEST(EvaluateAlignmentTest, GapInTableGivesAResultWithoutFailure) {
  const ElementTable t{{{0, 100, 0, 0, 0, 0, 0}, {200, 300, 0, 0, 0, 0, 0}}};
  const AlignmentEvaluation r = EvaluateAlignment(t, 150, 0, 90);
  EXPECT_FALSE(r.outOfRange);
  EXPECT_TRUE(std::isfinite(r.point.x));
  EXPECT_TRUE(std::isfinite(r.point.y));
  EXPECT_TRUE(EvaluateAlignment(t, std::nan(""), 0, 90).outOfRange);
}

}  // namespace
}  // namespace qelvix
