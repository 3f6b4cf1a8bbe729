// The circle through two points and points on the arc. Reference values:
// the quarter circle of radius 10 from (0, 0) to (10, 10), worked by hand —
// turning right its centre is (0, 10) and its tangent point (10, 0); turning
// left the centre is (10, 0); the major arc of the right turn has its centre
// at (10, 0) and length 15π.
#include "tools/arc_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "degree_text_reading.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing::DegreeTextToDegrees;
using testing::kArcSecondDeg;

ArcPointsFields Quarter(const std::string& radius, const std::string& length = "0",
                        const std::string& offset = "0") {
  return {"0", "0", "10", "10", radius, length, offset, false};
}

// The 1e-5 shift of the bearing moves the circle by a few micrometres, so
// coordinates are compared to 0.1 mm.
constexpr double kTolM = 1e-4;

TEST(ArcPoints, RightTurnMinorArc) {
  RecordingDialogs dialogs;
  const auto arc = ComputeArcPoints(Quarter("10", "7.853981634"), dialogs);
  ASSERT_TRUE(arc.valid);
  EXPECT_TRUE(dialogs.entries.empty());
  EXPECT_EQ(arc.arcLengthText, "15.7080");
  EXPECT_NEAR(arc.centre.x, 0, kTolM);
  EXPECT_NEAR(arc.centre.y, 10, kTolM);
  EXPECT_NEAR(arc.tangentPoint.x, 10, kTolM);
  EXPECT_NEAR(arc.tangentPoint.y, 0, kTolM);
  EXPECT_NEAR(std::remainder(arc.startAzimuthRad, 2 * M_PI), 0, 1e-5);  // 0 or just below 2π
  // Halfway: centre + 10·(cos 315°, sin 315°), tangent azimuth 45°.
  EXPECT_EQ(arc.pointXText, "7.0711");
  EXPECT_EQ(arc.pointYText, "2.9289");
  EXPECT_NEAR(DegreeTextToDegrees(arc.azimuthText), 45, 1.0 * kArcSecondDeg);
}

TEST(ArcPoints, LeftTurnAndMajorArc) {
  RecordingDialogs dialogs;
  auto arc = ComputeArcPoints(Quarter("-10"), dialogs);
  ASSERT_TRUE(arc.valid);
  EXPECT_NEAR(arc.centre.x, 10, kTolM);
  EXPECT_NEAR(arc.centre.y, 0, kTolM);
  EXPECT_NEAR(arc.startAzimuthRad, M_PI / 2, 1e-5);

  ArcPointsFields major = Quarter("10");
  major.majorArc = true;
  arc = ComputeArcPoints(major, dialogs);
  ASSERT_TRUE(arc.valid);
  EXPECT_EQ(arc.arcLengthText, "47.1239");
  EXPECT_NEAR(arc.centre.x, 10, kTolM);
  EXPECT_NEAR(arc.centre.y, 0, kTolM);
  EXPECT_NEAR(arc.startAzimuthRad, 3 * M_PI / 2, 1e-5);
}

TEST(ArcPoints, OffsetPointAndTheEndOfTheArc) {
  RecordingDialogs dialogs;
  // 2 m right of the halfway point: 2 m nearer the centre (0, 10).
  auto arc = ComputeArcPoints(Quarter("10", "7.853981634", "2"), dialogs);
  EXPECT_NEAR(std::stod(arc.pointXText), 8 * std::cos(-M_PI / 4), kTolM);
  EXPECT_NEAR(std::stod(arc.pointYText), 10 + 8 * std::sin(-M_PI / 4), kTolM);
  // The whole arc length reaches P2; so does the element used by the batch.
  arc = ComputeArcPoints(Quarter("10", "15.707963268"), dialogs);
  EXPECT_NEAR(arc.point.x, 10, kTolM);
  EXPECT_NEAR(arc.point.y, 10, kTolM);
  const LineElement element = ArcLineElement(arc, 100);
  EXPECT_DOUBLE_EQ(element.startChainage, 100);
  EXPECT_NEAR(element.endChainage, 100 + 5 * M_PI, kTolM);
  EXPECT_DOUBLE_EQ(element.startRadius, 10);
  EXPECT_DOUBLE_EQ(element.endRadius, 10);
}

TEST(ArcPoints, ZeroRadiusIsPracticallyTheChord) {
  RecordingDialogs dialogs;
  const auto arc = ComputeArcPoints(Quarter("0", "7.0710678"), dialogs);
  ASSERT_TRUE(arc.valid);
  EXPECT_DOUBLE_EQ(arc.radius, 10000000.0);
  EXPECT_EQ(arc.arcLengthText, "14.1421");
  EXPECT_EQ(arc.pointXText, "5.0000");
  EXPECT_EQ(arc.pointYText, "5.0000");
}

TEST(ArcPoints, RejectedInput) {
  RecordingDialogs dialogs;
  EXPECT_FALSE(ComputeArcPoints(Quarter("7"), dialogs).valid);  // chord 14.14 > 14
  ArcPointsFields missing = Quarter("10");
  missing.offset = "";
  EXPECT_FALSE(ComputeArcPoints(missing, dialogs).valid);
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "数据必须真是存在，且起终点距离≤圆直径！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_EQ(dialogs.entries[1].text, "缺少数据，请输入完整数据！");
  EXPECT_EQ(dialogs.entries[1].caption, "提示");
}

}  // namespace
}  // namespace qelvix
