// Inverse projection: round trips on a demanding alignment, the nearest
// foot on winding roads, the "K拟上" start, and the ends of the alignment.
#include "alignment/inverse_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "alignment/project_engine.h"
#include "alignment_test_support.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

constexpr double kMm = 1e-3;

// A road with a tight right-hand curve (R 60 between two 40 m spirals), a
// left-hand curve with an egg spiral from R 150 to R 80, directly followed
// (reverse curve) by a right-hand curve of R 120, and a right-hand hairpin
// (R 20) whose two straights lie about 42 m apart, so that points 30 m off
// one of them are nearer the other. Start and azimuths chained by the
// independent series.
ElementTable DemandingRoad() {
  const double hairpinArc = 3.14159265358979 * 20 - 20;  // 180° less the spirals' 1 rad
  return ElementTable{test::ChainElements(
      0, 5000, 3000, 30,
      {{100, 0, 0},      // 0..100 straight
       {40, 0, 60},      // 100..140 spiral into R 60
       {50, 60, 60},     // 140..190 arc R 60
       {40, 60, 0},      // 190..230 spiral out
       {50, 0, 0},       // 230..280 straight
       {45, 0, -150},    // 280..325 spiral into R -150
       {60, -150, -150}, // 325..385 arc
       {50, -150, -80},  // 385..435 egg spiral R -150 -> -80
       {40, -80, -80},   // 435..475 arc R -80
       {40, -80, 0},     // 475..515 spiral out
       {40, 0, 120},     // 515..555 reverse: spiral into R 120
       {70, 120, 120},   // 555..625 arc
       {40, 120, 0},     // 625..665 spiral out
       {100, 0, 0},      // 665..765 straight
       {20, 0, 20},      // 765..785 spiral into the hairpin
       {hairpinArc, 20, 20},
       {20, 20, 0},
       {150, 0, 0}})};   // the way back
}

// Distance from a point to its nearest perpendicular foot, by dense
// evaluation of the forward computation (5 cm apart): the least of the
// local minima of the distance away from the two ends (where the nearest
// point may be an end without a foot). Its error is below a millimetre and
// always on the large side, so |offset| of the nearest foot never exceeds it.
class NearestByBruteForce {
 public:
  explicit NearestByBruteForce(const ElementTable& t) {
    for (double k = t.Start(); k <= t.End(); k += 0.05) {
      const AlignmentEvaluation e = EvaluateAlignment(t, k, 0, 90);
      xs_.push_back(e.centre.x);
      ys_.push_back(e.centre.y);
    }
  }
  double Distance(double x, double y) const {
    std::vector<double> d(xs_.size());
    for (std::size_t i = 0; i < xs_.size(); ++i) d[i] = std::hypot(xs_[i] - x, ys_[i] - y);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < d.size(); ++i)
      if (d[i] <= d[i - 1] && d[i] <= d[i + 1]) best = std::min(best, d[i]);
    return best;
  }

 private:
  std::vector<double> xs_, ys_;
};

// The plain iteration from one start chainage with no sampling: what the
// projection did before it was seeded. Used to show that a fixture really
// leads the plain iteration to a far foot.
struct PlainFoot {
  double chainage, offset;
  bool passed;
};
PlainFoot PlainIteration(const ElementTable& t, double k, double x, double y) {
  double across = 0;
  for (int round = 0; round < 100; ++round) {
    const AlignmentEvaluation e = EvaluateAlignment(t, k, 0, 90);
    const BearingResult b = BearingDistance(Val(e.alignmentText[0]), Val(e.alignmentText[1]), x, y);
    const double along = b.distance * std::cos(b.azimuthRad - e.point.azimuthRad);
    across = b.distance * std::sin(b.azimuthRad - e.point.azimuthRad);
    k = std::clamp(k + along, t.Start() + 0.0001, t.End() - 0.0001);
    if (std::abs(along) <= 0.001) break;
  }
  const AlignmentEvaluation check = EvaluateAlignment(t, k, across, 90);
  return {k, across,
          std::abs(Val(check.alignmentText[0]) - x) < 0.003 &&
              std::abs(Val(check.alignmentText[1]) - y) < 0.003};
}

// Forward then inverse on the demanding road: points every 4.7 m of
// chainage, up to 30 m off on both sides. Each must be reproduced, and the
// foot returned must be the nearest one.
TEST(InverseProjectTest, RoundTripsReturnTheNearestFoot) {
  const ElementTable road = DemandingRoad();
  const NearestByBruteForce nearest(road);
  const AlignmentSamples samples(road);
  int onGeneratingFoot = 0, total = 0;
  for (double k = 2; k < road.End() - 2; k += 4.7) {
    for (double q : {-30.0, -17.5, -6.0, -0.4, 0.0, 0.4, 6.0, 17.5, 30.0}) {
      const AlignmentEvaluation fwd = EvaluateAlignment(road, k, q, 90);
      const double x = fwd.point.x, y = fwd.point.y;
      const InverseResult r = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, x, y);
      ++total;
      ASSERT_FALSE(r.inverseFailed) << "K " << k << " q " << q;
      const double bestDistance = nearest.Distance(x, y);
      EXPECT_LE(std::abs(r.offset), bestDistance + kMm) << "K " << k << " q " << q;
      // The foot found reproduces the point.
      const AlignmentEvaluation back = EvaluateAlignment(road, r.chainage, r.offset, 90);
      EXPECT_NEAR(back.point.x, x, 3 * kMm);
      EXPECT_NEAR(back.point.y, y, 3 * kMm);
      // Where the generating foot is the nearest one, it is found again.
      if (std::abs(q) <= bestDistance + 1e-6) {
        ++onGeneratingFoot;
        EXPECT_NEAR(r.chainage, k, 2 * kMm) << "K " << k << " q " << q;
        EXPECT_NEAR(r.offset, q, 2 * kMm) << "K " << k << " q " << q;
        EXPECT_EQ(r.chainageText, FormatDecimals(r.chainage, 3));
      }
    }
  }
  // Most points lie on their own nearest foot; the rest test the choice.
  EXPECT_GT(onGeneratingFoot, total * 3 / 4);
  EXPECT_LT(onGeneratingFoot, total);
}

// The work of one point is bounded. On a degenerate spiral (1e7 m long from
// a radius of 1e-9 m) every evaluation far along it integrates a million
// Simpson steps and the iteration never settles: a point used to take its
// hundred rounds there, about 12 s. Such a point is now reported after a
// cut search; a real road, even with a spiral of 2 km, is searched in full.
TEST(InverseProjectTest, TheSearchOfOnePointIsBounded) {
  const ElementTable degenerate{{{0, 1e7, 1000, 500, 45, 1e-9, 0}}};
  const ElementTable longSpiral{{{0, 2000, 0, 0, 0, 0, 3000}}};
  const AlignmentEvaluation onLongSpiral = EvaluateAlignment(longSpiral, 1900, 12, 90);
  struct Case {
    const char* what;
    const ElementTable& table;
    double x, y;
    bool cut;
  } cases[] = {
      {"far along the degenerate spiral", degenerate, 5000, 5000, true},
      {"far from the degenerate spiral", degenerate, -1e5, 3e5, true},
      {"at the start of the degenerate spiral", degenerate, 1000.5, 500.5, false},
      {"near the end of a 2 km spiral", longSpiral, onLongSpiral.point.x, onLongSpiral.point.y,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InverseResult r = InverseProject(c.table, Profile{}, TemplateTables{}, {}, c.x, c.y);
    EXPECT_EQ(r.searchCut, c.cut);
    EXPECT_GE(r.chainage, c.table.Start());
    EXPECT_LE(r.chainage, c.table.End());
    EXPECT_EQ(r.chainageText, FormatDecimals(r.chainage, 3));
    EXPECT_EQ(r.offsetText, FormatDecimals(r.offset, 3));
  }
  const InverseResult r = InverseProject(longSpiral, Profile{}, TemplateTables{}, {},
                                         onLongSpiral.point.x, onLongSpiral.point.y);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_NEAR(r.chainage, 1900, kMm);
  EXPECT_NEAR(r.offset, 12, kMm);
}

// A hairpin: 100 m north, a 180° right turn (spirals and R 30), then 400 m
// south, 60 m east of the first straight. The middle of the range lies on
// the second straight, to which the point 5 m west of K0+050 is also square.
ElementTable Hairpin() {
  const double arc = 3.14159265358979 * 30 - 20;  // 180° less the two spirals' 2·20/60 rad
  return ElementTable{test::ChainElements(
      0, 10000, 20000, 0,
      {{100, 0, 0}, {20, 0, 30}, {arc, 30, 30}, {20, 30, 0}, {400, 0, 0}})};
}

// Used to go wrong: started from the middle of the alignment, the iteration
// settled on the far straight (about 66 m away) and passed its check.
TEST(InverseProjectTest, FarFootRegressionOnHairpin) {
  const ElementTable road = Hairpin();
  const AlignmentEvaluation fwd = EvaluateAlignment(road, 50, -5, 90);
  const double x = fwd.point.x, y = fwd.point.y;

  const PlainFoot plain = PlainIteration(road, (road.Start() + road.End()) / 2, x, y);
  ASSERT_TRUE(plain.passed);
  ASSERT_GT(std::abs(plain.offset), 60);  // the fixture does lead to the far foot

  const InverseResult r = InverseProject(road, Profile{}, TemplateTables{}, {}, x, y);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_NEAR(r.chainage, 50, kMm);
  EXPECT_NEAR(r.offset, -5, kMm);
  EXPECT_EQ(r.offsetText, "-5.000");
}

// "K拟上": the foot reached from the last chainage is kept when it is as near
// as the nearest (within 1 mm), and dropped when it is far.
TEST(InverseProjectTest, KeepStartFromLastChainage) {
  const ElementTable road = Hairpin();
  const AlignmentSamples samples(road);
  // Level with K0+060 and halfway between the two straights.
  const LineElement& back = road.rows[4];
  const double x = 10060, y = (20000 + back.startY) / 2;
  const double half = (back.startY - 20000) / 2;
  const double farFoot = back.startChainage + (back.startX - 10060);  // on the way back

  InverseOptions keep{true, farFoot + 3};
  InverseResult r = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, x, y, keep);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_NEAR(r.chainage, farFoot, 2 * kMm);
  EXPECT_NEAR(r.offset, half, 2 * kMm);  // west of the way back is its right
  keep.lastChainage = 55;
  r = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, x, y, keep);
  EXPECT_NEAR(r.chainage, 60, 2 * kMm);
  EXPECT_NEAR(r.offset, half, 2 * kMm);

  // A point 5 m west of K0+050: the far foot from the last chainage is 65 m
  // off and is not kept.
  const AlignmentEvaluation near = EvaluateAlignment(road, 50, -5, 90);
  keep.lastChainage = road.End() - 60;
  r = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, near.point.x, near.point.y,
                     keep);
  EXPECT_NEAR(r.chainage, 50, kMm);
  // Without the option the last chainage plays no part.
  const InverseResult plain = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, x, y);
  for (double last : {55.0, farFoot + 3}) {
    r = InverseProject(road, samples, Profile{}, TemplateTables{}, {}, x, y,
                       InverseOptions{false, last});
    EXPECT_EQ(r.chainage, plain.chainage);
  }
}

// Straight from K0+000 at (1000, 1000) due north, 1000 m long.
ElementTable NorthStraight() { return ElementTable{{{0, 1000, 1000, 1000, 0, 0, 0}}}; }

TEST(InverseProjectTest, StraightRightAndLeft) {
  InverseResult r = InverseProject(NorthStraight(), Profile{}, TemplateTables{}, {}, 1500, 1005);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_EQ(r.chainageText, "500.000");
  EXPECT_EQ(r.offsetText, "5.000");
  EXPECT_NEAR(r.chainage, 500, 2e-5);  // the 1e-5 shift of BearingDistance
  EXPECT_NEAR(r.offset, 5, 2e-5);
  EXPECT_NEAR(r.point.azimuthDeg, 0, 1e-12);
  EXPECT_NEAR(r.centre.x, 1500, 1e-4);
  r = InverseProject(NorthStraight(), Profile{}, TemplateTables{}, {}, 1500, 995);
  EXPECT_EQ(r.offsetText, "-5.000");
  EXPECT_FALSE(r.inverseFailed);
}

// A foot beyond either end: K held 0.1 mm inside, InverseFailed.
TEST(InverseProjectTest, FootBeyondTheEnds) {
  InverseResult r = InverseProject(NorthStraight(), Profile{}, TemplateTables{}, {}, 2010, 1003);
  EXPECT_TRUE(r.inverseFailed);
  EXPECT_DOUBLE_EQ(r.chainage, 1000 - 0.0001);
  EXPECT_EQ(r.chainageText, "1000.000");
  r = InverseProject(NorthStraight(), Profile{}, TemplateTables{}, {}, 990, 1003);
  EXPECT_TRUE(r.inverseFailed);
  EXPECT_DOUBLE_EQ(r.chainage, 0.0001);
}

// Points absurdly far away (a typo of many digits) end as failures, not as
// a crash: far beyond the north end the foot is held 0.1 mm inside it, and
// far to the side the estimate stays within the alignment.
TEST(InverseProjectTest, FarAwayPointsFailCleanly) {
  // 1000 m due north from the origin.
  const ElementTable t{{{0, 1000, 0, 0, 0, 0, 0}}};
  for (double far : {1e15, 1e16, 1e17, 1e18, 1e20, 1e30}) {
    SCOPED_TRACE(far);
    InverseResult r = InverseProject(t, Profile{}, TemplateTables{}, {}, far, 0.7 * far);
    EXPECT_TRUE(r.inverseFailed);
    EXPECT_DOUBLE_EQ(r.chainage, 1000 - 0.0001);
    r = InverseProject(t, Profile{}, TemplateTables{}, {}, 500, far);
    EXPECT_TRUE(r.inverseFailed);
    EXPECT_GE(r.chainage, 0);
    EXPECT_LE(r.chainage, 1000);
  }
}

// A project in negative local coordinates is checked like any other (the
// check compares signed coordinates).
TEST(InverseProjectTest, NegativeCoordinates) {
  const ElementTable t{{{0, 500, -2000, -3000, 225, 0, 0}}};
  const AlignmentEvaluation fwd = EvaluateAlignment(t, 321, 4, 90);
  const InverseResult r = InverseProject(t, Profile{}, TemplateTables{}, {}, fwd.point.x, fwd.point.y);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_NEAR(r.chainage, 321, kMm);
  EXPECT_NEAR(r.offset, 4, kMm);
}

// The elevations at the foot come from the profile and the template.
TEST(InverseProjectTest, ElevationsAtTheFoot) {
  const Profile level{{{0, 50, 0}, {1000, 60, 0}}};
  TemplateTables tables;
  tables.rightWidths = TemplateTable{{{0, {3.5, 1, 0.5}}, {1000, {3.5, 1, 0.5}}}};
  tables.rightCrossfalls = TemplateTable{{{0, {-2, -2, -4}}, {1000, {-2, -2, -4}}}};
  tables.leftWidths = tables.rightWidths;
  tables.leftCrossfalls = tables.rightCrossfalls;
  const InverseResult r = InverseProject(NorthStraight(), level, tables, {}, 1500, 1002);
  EXPECT_EQ(r.profileText, "55.0000");  // 50 + 500·0.01
  EXPECT_EQ(r.elevationText, "54.9600");  // 55 - 0.02·2
  EXPECT_DOUBLE_EQ(r.elevation, 54.96);
  EXPECT_DOUBLE_EQ(r.profileElevation, 55);
}

TEST(InverseProjectTest, EmptyTableFailsWithoutIteration) {
  const InverseResult r = InverseProject(ElementTable{}, Profile{}, TemplateTables{}, {}, 1, 2);
  EXPECT_TRUE(r.inverseFailed);
  EXPECT_EQ(r.rounds, 0);
  const InverseResult n =
      InverseProject(NorthStraight(), Profile{}, TemplateTables{}, {}, std::nan(""), 2);
  EXPECT_TRUE(n.inverseFailed);
}

// A point at the centre of a circular arc is 60 m from every point of it:
// any foot on the arc is a nearest one.
TEST(InverseProjectTest, PointAtArcCentre) {
  const ElementTable road = DemandingRoad();
  // Centre of the R 60 arc: 60 m to the right of its middle.
  const AlignmentEvaluation c = EvaluateAlignment(road, 165, 60, 90);
  const InverseResult r = InverseProject(road, Profile{}, TemplateTables{}, {}, c.point.x, c.point.y);
  EXPECT_FALSE(r.inverseFailed);
  EXPECT_NEAR(r.offset, 60, 0.01);
  EXPECT_GE(r.chainage, 140 - 1e-6);
  EXPECT_LE(r.chainage, 190 + 1e-6);
}

// The engine projects many points with one set of samples and keeps
// LastChainage for "K拟上".
TEST(InverseProjectTest, EngineKeepsLastChainage) {
  ProjectEngine engine(Hairpin(), Profile{}, TemplateTables{}, {}, nullptr);
  const LineElement& back = engine.Elements().rows[4];
  const double farFoot = back.startChainage + (back.startX - 10060);
  engine.SetLastChainage(farFoot);
  InverseResult r = engine.InverseProject(10060, (20000 + back.startY) / 2, true);
  EXPECT_NEAR(r.chainage, farFoot, 2 * kMm);
  ASSERT_TRUE(engine.LastChainage().has_value());
  EXPECT_DOUBLE_EQ(*engine.LastChainage(), r.chainage);
  // A point with no foot is checked at the end it was held to: that check
  // is an evaluation within the table and sets LastChainage too.
  r = engine.InverseProject(5000, 5000, true);
  EXPECT_TRUE(r.inverseFailed);
  ASSERT_TRUE(engine.LastChainage().has_value());
  EXPECT_DOUBLE_EQ(*engine.LastChainage(), r.chainage);
}

// LastChainage lives in a slot shared by the engines of successive actions:
// a forward evaluation at K0+055 in one engine makes the next engine's
// "K拟上" projection of a point halfway between the hairpin's straights
// keep the foot near K0+060 (both feet are equally near).
TEST(InverseProjectTest, SharedLastChainageCarriesAcrossEngines) {
  std::optional<double> sessionSlot;
  const ElementTable road = Hairpin();
  const double y = (20000 + road.rows[4].startY) / 2;
  {
    ProjectEngine forward(road, Profile{}, TemplateTables{}, {}, nullptr);
    forward.ShareLastChainage(&sessionSlot);
    forward.EvaluateAlignment(55, 0, 90);
    ProjectEngine copy = forward;  // copies keep the shared slot
    EXPECT_EQ(copy.LastChainage(), sessionSlot);
  }
  ASSERT_TRUE(sessionSlot.has_value());
  EXPECT_DOUBLE_EQ(*sessionSlot, 55);
  ProjectEngine inverse(road, Profile{}, TemplateTables{}, {}, nullptr);
  inverse.ShareLastChainage(&sessionSlot);
  EXPECT_NEAR(inverse.InverseProject(10060, y, true).chainage, 60, 2 * kMm);
  EXPECT_NEAR(*sessionSlot, 60, 2 * kMm);
  // An engine of its own starts empty and keeps the other foot.
  ProjectEngine alone(road, Profile{}, TemplateTables{}, {}, nullptr);
  EXPECT_GT(std::abs(alone.InverseProject(10060, y, true).chainage - 60), 1.0);
}

}  // namespace
}  // namespace qelvix
