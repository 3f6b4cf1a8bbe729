// Points on single line elements: closed forms on straights and arcs, and
// clothoids against the independent series evaluation.
#include "alignment/line_element.h"

#include <gtest/gtest.h>

#include <cmath>

#include "alignment_test_support.h"

namespace qelvix {
namespace {

using test::DegToRad;
using test::ElementBySeries;

constexpr double kMm = 1e-3;
constexpr double kTenthMm = 1e-4;

// Straight from (1000, 2000) at azimuth 45: P = 100, offset 5 square to the
// right. Hand calculation: 100·cos 45° = 70.7107 m north and east; the
// offset point is 5 m at azimuth 135 from the centre point.
TEST(EvaluateLineElementTest, StraightWithOffsetSquareToTheRight) {
  const LineElement e{0, 1000, 1000, 2000, 45, 0, 0};
  const LineElementPoint p = EvaluateLineElement(100, 5, 90, e);
  const double h = 100 / std::sqrt(2.0);
  EXPECT_NEAR(p.centre.x, 1000 + h, 1e-9);
  EXPECT_NEAR(p.centre.y, 2000 + h, 1e-9);
  EXPECT_NEAR(p.point.x, 1000 + h - 5 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(p.point.y, 2000 + h + 5 / std::sqrt(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(p.point.azimuthDeg, 45);
  EXPECT_DOUBLE_EQ(p.point.azimuthDms, 45);
  EXPECT_EQ(p.point.azimuthText, "045°00′00.00″");
  EXPECT_NEAR(p.point.azimuthRad, 45 * 3.14159265358979 / 180, 1e-15);
}

// A skew angle turns the offset line clockwise from the forward tangent:
// angle 0 moves along the line, 180 backwards, 270 to the left.
TEST(EvaluateLineElementTest, SkewAngleDirections) {
  const LineElement e{0, 1000, 0, 0, 0, 0, 0};  // due north from the origin
  struct Case {
    double angleDms, x, y;
  } cases[] = {{0, 110, 0}, {90, 100, 10}, {180, 90, 0}, {270, 100, -10}, {45, 100 + 7.0710678, 7.0710678}};
  for (const Case& c : cases) {
    const LineElementPoint p = EvaluateLineElement(100, 10, c.angleDms, e);
    EXPECT_NEAR(p.point.x, c.x, 1e-6) << c.angleDms;
    EXPECT_NEAR(p.point.y, c.y, 1e-6) << c.angleDms;
  }
}

// Quarter circles: R = 500 to the right from azimuth 0 ends 500 m north and
// 500 m east with azimuth 90; R = -500 ends 500 m west with azimuth 270.
TEST(EvaluateLineElementTest, QuarterArcsBothHands) {
  const double quarter = 500 * 3.14159265358979 / 2;
  const LineElement right{0, 1000, 3000, 4000, 0, 500, 500};
  LineElementPoint p = EvaluateLineElement(quarter, 0, 90, right);
  EXPECT_NEAR(p.centre.x, 3500, 1e-6);
  EXPECT_NEAR(p.centre.y, 4500, 1e-6);
  EXPECT_NEAR(p.point.azimuthDeg, 90, 1e-9);

  const LineElement left{0, 1000, 3000, 4000, 0, -500, -500};
  p = EvaluateLineElement(quarter, 0, 90, left);
  EXPECT_NEAR(p.centre.x, 3500, 1e-6);
  EXPECT_NEAR(p.centre.y, 3500, 1e-6);
  EXPECT_NEAR(p.point.azimuthDeg, 270, 1e-9);
  // Offset 10 square to the right of a left-hand arc points away from the
  // centre (3000, 3500): the point lies 510 m from it.
  p = EvaluateLineElement(quarter / 2, 10, 90, left);
  EXPECT_NEAR(std::hypot(p.point.x - 3000, p.point.y - 3500), 510, 1e-6);
}

struct ClothoidCase {
  const char* name;
  double startRadius;
  double endRadius;
  double length;
  double azimuthDms;
  double distance;  // from the element's start
};

// Clothoid points against the series: spirals from and to straights on both
// hands, egg spirals between two arcs (tightening and opening), long ones
// whose Simpson count is large.
TEST(EvaluateLineElementTest, ClothoidsAgreeWithSeries) {
  const ClothoidCase cases[] = {
      {"entry R300 L60 end", 0, 300, 60, 30, 60},
      {"entry R300 L60 middle", 0, 300, 60, 30, 37.5},
      {"entry left R-60 L40", 0, -60, 40, 123.3, 40},
      {"exit R60 to straight", 60, 0, 40, 315, 40},
      {"exit left", -250, 0, 120, 359.3, 77.7},
      {"egg tightening 200->100", 200, 100, 50, 10.1530, 50},
      {"egg opening -80->-150", -80, -150, 50, 200, 31},
      {"egg short 1000->400", 1000, 400, 9.5, 90, 9.5},
      {"long entry R800 L450", 0, 800, 450, 45, 450},
  };
  for (const ClothoidCase& c : cases) {
    const LineElement e{1000, 1000 + c.length, 5000, 7000, c.azimuthDms, c.startRadius,
                        c.endRadius};
    const LineElementPoint p = EvaluateLineElement(1000 + c.distance, 0, 90, e);
    const test::SeriesPoint ref = ElementBySeries(e, c.distance);
    EXPECT_NEAR(p.centre.x, static_cast<double>(ref.x), kTenthMm) << c.name;
    EXPECT_NEAR(p.centre.y, static_cast<double>(ref.y), kTenthMm) << c.name;
    long double deg = ref.headingRad * 180 / test::kProgramPi;
    deg -= 360 * std::floor(deg / 360);
    EXPECT_NEAR(p.point.azimuthDeg, static_cast<double>(deg), 1e-9) << c.name;
    // Offset 7.5 to the left (angle 270) lies square to the series tangent.
    const LineElementPoint q = EvaluateLineElement(1000 + c.distance, 7.5, 270, e);
    EXPECT_NEAR(q.point.x, static_cast<double>(ref.x + 7.5 * std::cos(ref.headingRad - test::kProgramPi / 2)), kTenthMm) << c.name;
    EXPECT_NEAR(q.point.y, static_cast<double>(ref.y + 7.5 * std::sin(ref.headingRad - test::kProgramPi / 2)), kTenthMm) << c.name;
  }
}

// From a straight to R = 300 over 60 m the heading turns by L/(2R) = 0.1 rad.
TEST(EvaluateLineElementTest, ClothoidEndHeading) {
  const LineElement e{0, 60, 0, 0, 0, 0, 300};
  const LineElementPoint p = EvaluateLineElement(60, 0, 90, e);
  EXPECT_NEAR(p.point.azimuthRad, 0.1, 1e-9);
  // Classic spiral series: x = L - L^5/(40 R^2 L^2), y = L^3/(6 R L) - ...
  const double l = 60, rl = 300 * 60.0;
  EXPECT_NEAR(p.centre.x, l - std::pow(l, 5) / (40 * rl * rl) + std::pow(l, 9) / (3456 * std::pow(rl, 4)), kMm);
  EXPECT_NEAR(p.centre.y, std::pow(l, 3) / (6 * rl) - std::pow(l, 7) / (336 * std::pow(rl, 3)), kMm);
}

// A chainage before the element's start is taken at the same distance
// (d = |P - start|), as the formula states.
TEST(EvaluateLineElementTest, DistanceIsTakenPositive) {
  const LineElement e{100, 200, 0, 0, 0, 0, 0};
  EXPECT_NEAR(EvaluateLineElement(90, 0, 90, e).centre.x, 10, 1e-12);
  EXPECT_NEAR(EvaluateLineElement(110, 0, 90, e).centre.x, 10, 1e-12);
}

// Whole-degree snapping: 1.38e-6 degrees is 0.004968″. An azimuth 0.004″
// below 45° shows as 45; one 0.006″ below does not. Just below 360 becomes 360.
TEST(EvaluateLineElementTest, AzimuthSnapsToWholeDegree) {
  struct Case {
    double dms;
    double expectedDeg;
  } cases[] = {
      {44.5959996, 45.0},
      {44.5959994, 45 - 0.006 / 3600},
      {359.5959996, 360.0},
      {0.0, 0.0},
  };
  for (const Case& c : cases) {
    const LineElement e{0, 10, 0, 0, c.dms, 0, 0};
    EXPECT_NEAR(EvaluateLineElement(5, 0, 90, e).point.azimuthDeg, c.expectedDeg, 1e-10) << c.dms;
  }
  // A left-hand arc turning past north brings the azimuth back into 0..360.
  const LineElement arc{0, 100, 0, 0, 10, -100, -100};
  const double turnedDeg = 10 - 50 / 100.0 * 180 / 3.14159265358979;  // -18.6479°
  EXPECT_NEAR(EvaluateLineElement(50, 0, 90, arc).point.azimuthDeg, turnedDeg + 360, 1e-9);
}

// Degenerate elements give numbers, not failures.
TEST(EvaluateLineElementTest, ZeroLengthClothoidGivesFiniteResult) {
  const LineElement e{50, 50, 10, 20, 30, 0, 100};
  const LineElementPoint p = EvaluateLineElement(50, 1, 90, e);
  EXPECT_TRUE(std::isfinite(p.point.x));
  EXPECT_TRUE(std::isfinite(p.point.y));
  EXPECT_NEAR(p.centre.x, 10, 1e-12);
  EXPECT_NEAR(p.centre.y, 20, 1e-12);
}

}  // namespace
}  // namespace qelvix
