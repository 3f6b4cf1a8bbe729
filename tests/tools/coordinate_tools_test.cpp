// Coordinate forward and inverse. Reference values: hand calculations
// (100·cos 45° = 70.71068), and the bearing formula with its 1e-5 shift of
// both coordinate differences evaluated independently in Python
// (atan2(4.00001, 3.00001) = 53.1300794°).
#include "tools/coordinate_tools.h"

#include <gtest/gtest.h>

namespace qelvix {
namespace {

TEST(CoordinateTools, PolarForward) {
  struct Case {
    const char *x1, *y1, *distance, *azimuth, *x2, *y2;
  };
  for (const Case& c : {
           Case{"1000", "2000", "100", "45", "1070.7107", "2070.7107"},
           Case{"1000", "2000", "100", "180", "900.0000", "2000.0000"},
           Case{"0", "0", "50", "30.3", "43.0815", "25.3769"},  // 30°30′: 50·cos, 50·sin
           Case{"", "", "", "", "0.0000", "0.0000"},
       }) {
    const auto r = PolarForwardText(c.x1, c.y1, c.distance, c.azimuth);
    EXPECT_EQ(r.x2, c.x2) << c.azimuth;
    EXPECT_EQ(r.y2, c.y2) << c.azimuth;
  }
}

TEST(CoordinateTools, TwoPointInverse) {
  auto r = TwoPointInverseText("0", "0", "3", "4");
  EXPECT_EQ(r.distance, "5.0000m");
  EXPECT_EQ(r.azimuth, "053°07′48.29″");
  r = TwoPointInverseText("100", "100", "0", "100");  // due south
  EXPECT_EQ(r.distance, "100.0000m");
  EXPECT_EQ(r.azimuth, "179°59′59.98″");  // dY = 1e-5 over dX = -99.99999
  // Two equal points: distance 1.414e-5 shows as 0, azimuth 45°.
  r = TwoPointInverseText("12.5", "7", "12.5", "7");
  EXPECT_EQ(r.distance, "0.0000m");
  EXPECT_EQ(r.azimuth, "045°00′00.00″");
}

}  // namespace
}  // namespace qelvix
