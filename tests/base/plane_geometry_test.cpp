// Bearing and distance, polar point, arcsine, clothoid end radius and the
// small numeric helpers. Reference values: closed forms worked by hand, or
// Python (math.atan2/hypot) where a comment says so.
#include "base/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

constexpr double kProgramPi = 3.14159265358979;
constexpr double kLengthTol = 1e-9;  // metres
constexpr double kAngleTol = 1e-9;   // radians or degrees

TEST(BearingDistance, EqualPointsGiveTheShiftDiagonal) {
  BearingResult r = BearingDistance(100, 200, 100, 200);
  EXPECT_NEAR(r.distance, std::sqrt(2.0) * 1e-5, 1e-15);
  EXPECT_NEAR(r.azimuthRad, std::atan(1.0), 1e-15);
  // atan(1)·180/pi with the program's pi (a little below the true pi) is
  // 45 + 4.6e-14; the degree form is 45° to far below a second.
  EXPECT_NEAR(r.azimuthDeg, 45, 1e-12);
  EXPECT_NEAR(r.azimuthDms, 45, 1e-12);
  EXPECT_EQ(r.azimuthText, "045°00′00.00″");
}

TEST(BearingDistance, Quadrants) {
  // Each leg has length 100 and lies on the diagonal before the shift; the
  // shift makes dx and dy differ by 2e-5, so the azimuth moves by
  // atan(100.00001/99.99999) - 45° = 5.73e-6° (Python: math.atan2).
  struct Case { double x2, y2, azimuthDeg; const char* text; };
  const Case cases[] = {
      {100, 100, 45, "045°00′00.00″"},
      {-100, 100, 134.999994270422, "134°59′59.98″"},
      {-100, -100, 225, "225°00′00.00″"},
      {100, -100, 315.000005729578, "315°00′00.02″"},
  };
  for (const Case& c : cases) {
    BearingResult r = BearingDistance(0, 0, c.x2, c.y2);
    EXPECT_NEAR(r.azimuthDeg, c.azimuthDeg, 1e-9) << c.x2 << "," << c.y2;
    EXPECT_EQ(r.azimuthText, c.text) << c.x2 << "," << c.y2;
    EXPECT_NEAR(r.distance, std::hypot(c.x2 + 1e-5, c.y2 + 1e-5), kLengthTol);
    EXPECT_NEAR(r.azimuthRad, r.azimuthDeg * kProgramPi / 180, 1e-12);
  }
}

TEST(BearingDistance, AxisDirectionsAfterTheShift) {
  struct Case { double x2, y2, azimuthRad; };
  const Case cases[] = {
      {100, -1e-5, 0},                    // dy = 0, dx > 0
      {-100, -1e-5, kProgramPi},          // dy = 0, dx < 0
      {-1e-5, 50, 1.570796326794895},     // dx = 0, dy > 0
      {-1e-5, -50, 4.712388980384685},    // dx = 0, dy < 0
  };
  for (const Case& c : cases) {
    BearingResult r = BearingDistance(0, 0, c.x2, c.y2);
    EXPECT_NEAR(r.azimuthRad, c.azimuthRad, 1e-15) << c.x2 << "," << c.y2;
  }
  EXPECT_NEAR(BearingDistance(0, 0, -1e-5, -50).azimuthDeg, 270, kAngleTol);
  EXPECT_NEAR(BearingDistance(0, 0, 100, -1e-5).distance, 100.00001, kLengthTol);
}

TEST(BearingDistance, SnapsJustBelowAWholeDegree) {
  // Directions 1.0e-6° and 2.0e-6° below 30°: the first snaps, the second
  // stays (its D.MMSS seconds 59.99 are hand-worked: 2e-6° = 0.0072″).
  for (double below : {1.0e-6, 2.0e-6}) {
    const double deg = 30 - below;
    const double a = deg * kProgramPi / 180;
    BearingResult r =
        BearingDistance(0, 0, 1000 * std::cos(a) - 1e-5, 1000 * std::sin(a) - 1e-5);
    if (below < 1.38e-6) {
      EXPECT_EQ(r.azimuthDeg, 30);
      EXPECT_EQ(r.azimuthText, "030°00′00.00″");
    } else {
      EXPECT_NEAR(r.azimuthDeg, deg, 1e-10);
      EXPECT_EQ(r.azimuthText, "029°59′59.99″");
    }
  }
}

TEST(PolarPoint, XAndYAndTheSelectorMessage) {
  RecordingDialogs dialogs;
  EXPECT_NEAR(PolarPoint(10, 20, 5, 1.570796326794895, 1, dialogs), 10, 1e-12);
  EXPECT_NEAR(PolarPoint(10, 20, 5, 1.570796326794895, 2, dialogs), 25, 1e-12);
  // 3-4-5 triangle: azimuth atan2(4, 3).
  EXPECT_NEAR(PolarPoint(0, 0, 5, std::atan2(4.0, 3.0), 1, dialogs), 3, 1e-12);
  EXPECT_NEAR(PolarPoint(0, 0, 5, std::atan2(4.0, 3.0), 2, dialogs), 4, 1e-12);
  EXPECT_TRUE(dialogs.entries.empty());
  EXPECT_EQ(PolarPoint(10, 20, 5, 1, 3, dialogs), 0);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "选择参数I只能是1或2，1代表X坐标，2代表Y坐标！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
}

TEST(ArcSin, MatchesTheLibraryArcsineOnEveryBranch) {
  for (double x : {-1.0, -0.9999, -0.75, -0.5000001, -0.5, -0.2, 0.0, 0.3, 0.5, 0.5000001,
                   0.6, 0.99, 1.0}) {
    EXPECT_NEAR(ArcSin(x), std::asin(x), 1e-12) << x;
  }
  EXPECT_EQ(ArcSin(1.5), 0);
  EXPECT_EQ(ArcSin(-1.0000001), 0);
}

TEST(SpiralEndRadius, SmallAndLargeRadius) {
  RecordingDialogs dialogs;
  // Hand-worked from R·A²/(A² ± |R·L|).
  EXPECT_DOUBLE_EQ(SpiralEndRadius(0, 100, 50, 1, dialogs), 200);
  EXPECT_DOUBLE_EQ(SpiralEndRadius(500, 100, 10, 2, dialogs), 1000);
  EXPECT_EQ(SpiralEndRadius(500, 100, 20, 2, dialogs), 0);
  EXPECT_DOUBLE_EQ(SpiralEndRadius(500, 100, 10, 1, dialogs), 1000.0 / 3);
  EXPECT_DOUBLE_EQ(SpiralEndRadius(-500, 100, 10, 1, dialogs), -1000.0 / 3);
  EXPECT_DOUBLE_EQ(SpiralEndRadius(-500, 100, 10, 2, dialogs), -1000);
  // 1000·10000/(10000 − 9980) = 500,000: below the limit, still a radius.
  EXPECT_NEAR(SpiralEndRadius(1000, 100, 9.98, 2, dialogs), 500000, 1e-3);
  // 1000·10000/(10000 − 9995) = 2,000,000: above the limit, a straight.
  EXPECT_EQ(SpiralEndRadius(1000, 100, 9.995, 2, dialogs), 0);
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(SpiralEndRadius, OtherSelectorShowsItsMessage) {
  RecordingDialogs dialogs;
  EXPECT_EQ(SpiralEndRadius(500, 100, 10, 0, dialogs), 0);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "输出项只能是1，2！1代表求小半径，2代表求大半径！");
  EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");
}

TEST(SmallHelpers, MinMaxTakeTheSecondWhenEqual) {
  EXPECT_EQ(MinOf(1, 2), 1);
  EXPECT_EQ(MinOf(2, 1), 1);
  EXPECT_EQ(MaxOf(1, 2), 2);
  EXPECT_EQ(MaxOf(2, 1), 2);
  // 0 and -0 compare equal: the sign bit shows which one came back.
  EXPECT_TRUE(std::signbit(MinOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MinOf(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
  EXPECT_EQ(SignOf(-3.5), -1);
  EXPECT_EQ(SignOf(0), 0);
  EXPECT_EQ(SignOf(2e-300), 1);
}

}  // namespace
}  // namespace qelvix
