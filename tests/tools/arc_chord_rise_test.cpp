// Circular segment relations and the arch frame. Reference values: closed
// forms evaluated by hand or in Python (R = 10, α = 90°: chord 10√2, rise
// 10 − 5√2, arc 5π, sector 25π, segment 25π − 50; R = 10, l = 10: α = 1 rad,
// chord 20·sin 0.5 = 9.58851, rise 10 − 10·cos 0.5 = 1.22417).
#include "tools/arc_chord_rise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "degree_text_reading.h"

namespace qelvix {
namespace {

using testing::DegreeTextToDegrees;
using testing::kArcSecondDeg;

TEST(ArcChordRise, RadiusAndAngle) {
  const auto t = CircularSegmentText(SegmentOption::kRadiusAngle, "10", "90");
  EXPECT_EQ(t.fields[0], "14.1421");
  EXPECT_EQ(t.fields[1], "2.9289");
  EXPECT_EQ(t.fields[2], "15.7080");
  EXPECT_EQ(t.fields[3], "28.5398");
  EXPECT_EQ(t.fields[4], "78.5398");
}

TEST(ArcChordRise, EachOptionRecoversTheQuarterCircle) {
  // Tolerance 0.01″ on angles; lengths exact to 4 decimals.
  const std::string chord = "14.142135624", rise = "2.928932188", arc = "15.707963268";
  auto t = CircularSegmentText(SegmentOption::kRadiusArc, "10", arc);
  EXPECT_EQ(t.fields[0], "14.1421");
  EXPECT_EQ(t.fields[1], "2.9289");
  EXPECT_NEAR(DegreeTextToDegrees(*t.fields[2]), 90, 0.01 * kArcSecondDeg);
  t = CircularSegmentText(SegmentOption::kRadiusChord, "10", chord);
  EXPECT_EQ(t.fields[0], "15.7080");
  EXPECT_EQ(t.fields[1], "2.9289");
  EXPECT_NEAR(DegreeTextToDegrees(*t.fields[2]), 90, 0.01 * kArcSecondDeg);
  t = CircularSegmentText(SegmentOption::kChordRise, chord, rise);
  EXPECT_EQ(t.fields[0], "10.0000");
  EXPECT_EQ(t.fields[1], "15.7080");
  EXPECT_NEAR(DegreeTextToDegrees(*t.fields[2]), 90, 0.01 * kArcSecondDeg);
  EXPECT_EQ(t.fields[3], "28.5398");  // arcsin(L/2R)·R² − ½·L·(R − h)
  EXPECT_EQ(t.fields[4], "78.5398");
}

TEST(ArcChordRise, RadiusAndArcOfOneRadian) {
  const auto t = CircularSegmentText(SegmentOption::kRadiusArc, "10", "10");
  EXPECT_EQ(t.fields[0], "9.5885");
  EXPECT_EQ(t.fields[1], "1.2242");
  EXPECT_EQ(t.fields[2], "057°17′44.81″");
  EXPECT_EQ(t.fields[3], "7.9265");  // 50 − 50·sin 1
  EXPECT_EQ(t.fields[4], "50.0000");
}

TEST(ArcChordRise, ArcAndChordUseTheSeriesRoot) {
  // l = 5π, L = 10√2: x² = (20 − √(400 − 480·(1 − L/l)))/2 gives
  // α = 1.5711722 rad (90.02154°, the series' value; the exact circle has 90°),
  // R = l/α = 9.99761, h = R·(1 − cos α/2) = 2.92956.
  const auto t = CircularSegmentText(SegmentOption::kArcChord, "15.707963268", "14.142135624");
  EXPECT_EQ(t.fields[0], "9.9976");
  EXPECT_EQ(t.fields[1], "2.9296");
  EXPECT_NEAR(DegreeTextToDegrees(*t.fields[2]), 90.0215369, 0.01 * kArcSecondDeg);
}

TEST(ArcChordRise, RiseAboveHalfTheChordGivesTheMinorArc) {
  // L = 10, h = 8: R = (100 + 256)/64 = 5.5625; arcsin stops at 90°, so
  // α = 2·asin(10/11.125) = 128.02153° and l = 12.42883.
  const auto s = SolveCircularSegment(SegmentOption::kChordRise, 10, 8);
  EXPECT_NEAR(s.radius, 5.5625, 1e-12);
  EXPECT_NEAR(s.angleRad * 180 / M_PI, 128.0215328, 1e-6);
  EXPECT_LT(s.angleRad, M_PI);
  EXPECT_NEAR(s.arcLength, 12.4288348, 1e-6);
}

TEST(ArcChordRise, ZeroDivisorsAreReplaced) {
  // R = 0 in Option2 becomes 1e-7: no division by zero, finite texts.
  const auto t = CircularSegmentText(SegmentOption::kRadiusArc, "0", "1");
  for (const auto& f : t.fields) EXPECT_TRUE(f.has_value());
  const auto u = CircularSegmentText(SegmentOption::kChordRise, "10", "");
  for (const auto& f : u.fields) EXPECT_TRUE(f.has_value());
}

TEST(ArcChordRise, LabelsFollowTheOption) {
  EXPECT_EQ(SegmentFieldLabels(SegmentOption::kRadiusAngle)[1], "圆心角α:");
  EXPECT_EQ(SegmentFieldLabels(SegmentOption::kChordRise)[2], "圆半径R:");
  EXPECT_EQ(SegmentFieldLabels(SegmentOption::kArcChord)[0], "弧长l:");
  EXPECT_EQ(SegmentFieldLabels(SegmentOption::kRadiusChord)[4], "圆心角α:");
}

TEST(ArcChordRise, ArchFrame) {
  // R = 5 m, α = 90°, 2 segments, 10 mm plates, 2 m wheel spacing, 200 mm
  // beam: inner arc 5·π/4 − 0.02 = 3.90699, φ = 0.781398; inner chord
  // 10·sin(φ/2) = 3.80835, inner rise 0.37678; 1 m rise 5 − √24.75 = 0.025063;
  // 2 m rise 5 − √24 = 0.101021; outer (R = 5.2) arc 4.06407, chord 3.96068,
  // rise 0.39186.
  ArchFrameFields f{"5", "90", "2", "10", "2", "200"};
  auto t = ArchFrameText(ArchFrameOption::kRadiusAngle, f);
  EXPECT_EQ(t.innerArc, "3.907");
  EXPECT_EQ(t.innerChord, "3.808");
  EXPECT_EQ(t.innerRise, "0.377");
  EXPECT_EQ(t.riseOver1m, "0.0251");
  EXPECT_EQ(t.riseOverWheels, "0.1010");
  EXPECT_EQ(t.outerArc, "4.064");
  EXPECT_EQ(t.outerChord, "3.961");
  EXPECT_EQ(t.outerRise, "0.392");
  // The same frame given by its chord 5√2.
  f.angleOrChord = "7.0710678119";
  t = ArchFrameText(ArchFrameOption::kRadiusChord, f);
  EXPECT_EQ(t.innerArc, "3.907");
  EXPECT_EQ(t.outerChord, "3.961");
  // 0 segments count as 1: inner arc 5·π/2 − 0.02.
  f = {"5", "90", "0", "10", "2", "200"};
  EXPECT_EQ(ArchFrameText(ArchFrameOption::kRadiusAngle, f).innerArc, "7.834");
  EXPECT_EQ(WheelSpacingRiseLabel("2.5"), "2.5m内弦高");
}

}  // namespace
}  // namespace qelvix
