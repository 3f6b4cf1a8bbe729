// The vertical profile: ProfileElevation over a table of cases, and the two
// single-curve formulas against hand calculations and the circle's geometry.
#include "alignment/vertical_profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qelvix {
namespace {

constexpr const char* kOut = "竖曲线超限！";

// Crest: (0, 100), (100, 101, R 2000), (200, 100): i1 = 0.01, i2 = -0.01,
// T = 20.
Profile Crest() { return Profile{{{0, 100, 0}, {100, 101, 2000}, {200, 100, 0}}}; }

// Two curves: i = +0.02, -0.02, +0.03; T1 = 0.04·2000/2 = 40,
// T2 = 0.05·3000/2 = 75, so the second curve starts at 125.
Profile TwoCurves() {
  return Profile{{{0, 100, 0}, {100, 102, 2000}, {200, 100, 3000}, {300, 103, 0}}};
}

struct ProfileCase {
  const char* name;
  Profile profile;
  double chainage;
  const char* text;  // expected ProfileElevation text
  int status;
};

TEST(ProfileElevationTest, Cases) {
  const ProfileCase cases[] = {
      // Hand values: 101 - 20²/4000; 101 - 0.25 on the tangent;
      // 101 - 0.1 - 10²/4000 on both sides of the vertex.
      {"crest vertex", Crest(), 100, "100.9000", 0},
      {"crest tangent", Crest(), 75, "100.7500", 0},
      {"crest before vertex", Crest(), 90, "100.8750", 0},
      {"crest after vertex", Crest(), 110, "100.8750", 0},
      {"first point exactly", Crest(), 0, "100.0000", 0},
      {"last point exactly", Crest(), 200, "100.0000", 0},
      {"1 mm beyond the end", Crest(), 200.001, kOut, 2},
      {"1 mm before the start", Crest(), -0.001, kOut, 2},
      // Two points: a straight grade, 100 + 25·0.02.
      {"two points", Profile{{{0, 100, 0}, {100, 102, 0}}}, 25, "100.5000", 0},
      {"one point", Profile{{{0, 100, 0}}}, 0, kOut, 2},
      {"no point", Profile{}, 0, kOut, 2},
      // Governing point: up to 125 the first curve, then the second.
      // 102 - 0.02·20 - 20²/4000 = 101.5; 102 - 0.48 - 16²/4000 = 101.456;
      // 100 + 0.02·74 + 1²/6000 = 101.480167.
      {"first curve", TwoCurves(), 120, "101.5000", 0},
      {"first curve near its end", TwoCurves(), 124, "101.4560", 0},
      {"second curve from its start", TwoCurves(), 126, "101.4802", 0},
      // 103 - 0.03·20 = 102.4 on the last grade (second curve ends at 275).
      {"last grade", TwoCurves(), 280, "102.4000", 0},
      // A radius of 0 at an inner point is a (tiny) curve: the vertex itself.
      {"radius 0", Profile{{{0, 100, 0}, {100, 101, 0}, {200, 100, 0}}}, 100, "101.0000", 0},
  };
  for (const ProfileCase& c : cases) {
    const ProfileResult r = ProfileElevation(c.profile, c.chainage);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.profileStatus, c.status) << c.name;
  }
}

TEST(ProfileElevationTest, RangeAndNumericValue) {
  ProfileResult r = ProfileElevation(Crest(), 100);
  EXPECT_EQ(r.profileStart, 0);
  EXPECT_EQ(r.profileEnd, 200);
  EXPECT_TRUE(r.Valid());
  EXPECT_DOUBLE_EQ(r.Elevation(), 100.9);
  r = ProfileElevation(Crest(), 500);
  EXPECT_EQ(r.profileStart, 0);
  EXPECT_EQ(r.profileEnd, 200);
  EXPECT_EQ(r.Elevation(), 0);
  r = ProfileElevation(Profile{{{5, 1, 0}}}, 5);
  EXPECT_EQ(r.profileStart, 0);
  EXPECT_EQ(r.profileEnd, 0);
}

// The start of the next curve is compared after rounding to 4 decimals: with
// R2 = 3000.0016 the second curve starts at 124.99996, which rounds to
// 125.0000, so 124.99998 is still governed by the first curve:
// 102 - 0.02·24.99998 - 15.00002²/4000 = 101.44375025.
// (Governed by the second curve it would be about 101.5000.)
TEST(ProfileElevationTest, GoverningPointComparesRoundedCurveStart) {
  const Profile p{{{0, 100, 0}, {100, 102, 2000}, {200, 100, 3000.0016}, {300, 103, 0}}};
  EXPECT_EQ(ProfileElevation(p, 124.99998).text, "101.4438");
}

TEST(ParabolicCurveElevationTest, CrestAndSag) {
  ParabolicCurveResult r = ParabolicCurveElevation(90, 100, 101, 2000, 0.01, -0.01);
  EXPECT_NEAR(r.elevation, 100.875, 1e-12);
  EXPECT_NEAR(r.curveTangentLength, 20, 1e-12);
  // Sag mirror: 99 + 0.1 + 10²/4000.
  r = ParabolicCurveElevation(90, 100, 99, 2000, -0.01, 0.01);
  EXPECT_NEAR(r.elevation, 99.125, 1e-12);
  // Outside the curve on the outgoing grade: 99 + 0.01·30.
  EXPECT_NEAR(ParabolicCurveElevation(130, 100, 99, 2000, -0.01, 0.01).elevation, 99.3, 1e-12);
  // A radius of 0 has no curve: the vertex itself.
  EXPECT_EQ(ParabolicCurveElevation(100, 100, 99, 0, -0.01, 0.01).elevation, 99);
}

// The circle is tangent to both grade lines at the span ends and every
// point on it lies R from its centre, which lies R below both grade lines
// for a crest and R above them for a sag (solved independently here).
TEST(CircularCurveElevationTest, CircleGeometry) {
  struct Case {
    double r, i1, i2;
  } cases[] = {{2000, 0.01, -0.01}, {3000, 0.03, -0.015}, {1500, -0.025, 0.02}, {800, -0.05, -0.01}};
  const double vk = 500, ve = 50;
  for (const Case& c : cases) {
    const CircularCurveResult span = CircularCurveElevation(vk, vk, ve, c.r, c.i1, c.i2);
    const double a1 = std::atan(c.i1), a2 = std::atan(c.i2);
    const double crest = c.i1 > c.i2 ? 1 : -1;
    // Centre: offset lines n·(p - V) = R with n = crest·(sin a, -cos a).
    const double n1x = crest * std::sin(a1), n1y = -crest * std::cos(a1);
    const double n2x = crest * std::sin(a2), n2y = -crest * std::cos(a2);
    const double det = n1x * n2y - n1y * n2x;
    const double cx = vk + (c.r * n2y - n1y * c.r) / det;
    const double cy = ve + (n1x * c.r - c.r * n2x) / det;
    const double kStart = vk - span.spanBefore, kEnd = vk + span.spanAfter;
    EXPECT_NEAR(CircularCurveElevation(kStart, vk, ve, c.r, c.i1, c.i2).elevation,
                ve + c.i1 * (kStart - vk), 1e-9);
    EXPECT_NEAR(CircularCurveElevation(kEnd, vk, ve, c.r, c.i1, c.i2).elevation,
                ve + c.i2 * (kEnd - vk), 1e-9);
    for (double f : {0.1, 0.37, 0.5, 0.81}) {
      const double k = kStart + f * (kEnd - kStart);
      const double e = CircularCurveElevation(k, vk, ve, c.r, c.i1, c.i2).elevation;
      EXPECT_NEAR(std::hypot(k - cx, e - cy), c.r, 1e-6) << c.r << " " << f;
    }
  }
  // Symmetric crest: the top lies R/cos a - R below the vertex.
  const double a = std::atan(0.01);
  const CircularCurveResult top = CircularCurveElevation(100, 100, 101, 2000, 0.01, -0.01);
  EXPECT_NEAR(top.elevation, 101 - 2000 / std::cos(a) + 2000, 1e-9);
  EXPECT_NEAR(top.spanBefore, 20 * std::cos(a), 1e-9);
  EXPECT_NEAR(top.spanAfter, 20 * std::cos(a), 1e-9);
  // Parabola and circle differ by a fraction of a millimetre here.
  EXPECT_NEAR(top.elevation, ParabolicCurveElevation(100, 100, 101, 2000, 0.01, -0.01).elevation,
              1e-5);
}

TEST(ProfileFileTest, ParseStream) {
  const Profile p = ParseProfile("0.000,100.0000,0\r\n100.000,101.0000,2000\r\n200.000,100.0000,0\r\n");
  ASSERT_EQ(p.points.size(), 3u);
  EXPECT_EQ(p.points[1].chainage, 100);
  EXPECT_EQ(p.points[1].elevation, 101);
  EXPECT_EQ(p.points[1].radius, 2000);
  const Profile junk = ParseProfile("0,abc,0\n\n100,101");
  ASSERT_EQ(junk.points.size(), 2u);
  EXPECT_EQ(junk.points[0].elevation, 0);
  EXPECT_EQ(junk.points[1].radius, 0);
}

}  // namespace
}  // namespace qelvix
