// 支座桩基: the pairing of the offset and distance lists, pads and piles of a
// pier against hand calculations on a straight, refused inputs, the list
// line and the drawing of every pier.
#include "structures/bearing_pads.h"

#include <gtest/gtest.h>

#include <map>

#include "alignment/project_engine.h"
#include "base/number_rules.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

constexpr double kMm = 5e-5;  // tolerance of a 4-decimal coordinate, metres

// A straight of azimuth 0 through (900, 500) at chainage 0, 200 m long:
// chainage S lies at (900 + S, 500).
ProjectEngine StraightEngine() {
  ElementTable table;
  table.rows.push_back({0, 200, 900, 500, 0, 0, 0});
  return ProjectEngine(table, Profile{}, TemplateTables{}, TransitionModes{}, nullptr);
}

// Piers at 100 and 120; pads at offsets 1.5 and 4.5, 0.6 from the pier axis,
// 0.5 wide, 0.4 long; piles at offset 2 on the axis, 1.2 thick.
BearingFields TwoPiers() {
  BearingFields f;
  f.name = "测试桥";
  f.first = "100";
  f.last = "130";
  f.span = "20";
  f.firstNumber = "1";
  f.padOffsets = "1.5;4.5";
  f.padDistances = "0.6";
  f.padWidth = "0.5";
  f.padLength = "0.4";
  f.pileOffsets = "2";
  f.pileDiameter = "1.2";
  return f;
}

TEST(BearingPads, PairingOfTheLists) {
  using Pairs = std::vector<std::pair<double, double>>;
  struct Case {
    const char* offsets;
    const char* distances;
    Pairs expected;
  };
  const Case cases[] = {
      {"1.5;4.5", "0.6", {{1.5, 0.6}, {4.5, 0.6}}},          // one b for both offsets
      {"1;2;3", "0.5;0.7", {{1, 0.5}, {2, 0.7}, {3, 0.7}}},  // the last b lent on
      {"1;2", "", {{1, 0}, {2, 0}}},                         // no b: on the pier axis
      {"1;2", "0.5;0.7;0.9", {{1, 0.5}, {2, 0.7}}},          // the count follows a
      {"1.5;", "", {{1.5, 0}}},                              // a closing ";" adds nothing
      {"x;2", "", {{0, 0}, {2, 0}}},                         // not a number reads as 0
      {"", "1", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PairOffsets(c.offsets, c.distances), c.expected) << c.offsets << " | " << c.distances;
}

TEST(BearingPads, PadsOfOneOffset) {
  // Square pads at offset 1.5, 0.6 ahead and behind the pier axis at
  // (1000, 500) on a road going north: the pad axis runs east.
  const std::vector<Pad> pads = PadsOf({1000, 500}, 0, kHalfPi, 1.5, 0.6, 0.5, 0.4);
  ASSERT_EQ(pads.size(), 4u);
  struct Expected {
    const char* what;
    double x1, x2;  // X of K1 and K2 (K4 and K3 alike)
    double y1, y2;  // Y of K1 and K4 (K2 and K3 alike)
  };
  const Expected expected[4] = {
      {"left front", 1000.8, 1000.4, 498.25, 498.75},
      {"left back", 999.2, 999.6, 498.25, 498.75},
      {"right front", 1000.8, 1000.4, 501.25, 501.75},
      {"right back", 999.2, 999.6, 501.25, 501.75},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& k = pads[i].corners;
    const Expected& e = expected[i];
    EXPECT_NEAR(k[0].x, e.x1, 1e-9) << e.what;
    EXPECT_NEAR(k[1].x, e.x2, 1e-9) << e.what;
    EXPECT_NEAR(k[2].x, e.x2, 1e-9) << e.what;
    EXPECT_NEAR(k[3].x, e.x1, 1e-9) << e.what;
    EXPECT_NEAR(k[0].y, e.y1, 1e-9) << e.what;
    EXPECT_NEAR(k[1].y, e.y1, 1e-9) << e.what;
    EXPECT_NEAR(k[2].y, e.y2, 1e-9) << e.what;
    EXPECT_NEAR(k[3].y, e.y2, 1e-9) << e.what;
    // The centre lines cross at the pad's centre.
    EXPECT_NEAR((pads[i].alongAxis[0].x + pads[i].alongAxis[1].x) / 2, (e.x1 + e.x2) / 2, 1e-9);
    EXPECT_NEAR((pads[i].alongRoad[0].y + pads[i].alongRoad[1].y) / 2, (e.y1 + e.y2) / 2, 1e-9);
  }
  // b = 0: one row of pads on the pier axis, no back row.
  const std::vector<Pad> onAxis = PadsOf({1000, 500}, 0, kHalfPi, 1.5, 0, 0.5, 0.4);
  ASSERT_EQ(onAxis.size(), 2u);
  EXPECT_NEAR(onAxis[0].corners[0].x, 1000.2, 1e-9);
  EXPECT_NEAR(onAxis[0].corners[1].x, 999.8, 1e-9);
}

TEST(BearingPads, PilesOfOneOffset) {
  const auto onAxis = PilesOf({1000, 500}, 0, kHalfPi, 2, 0);
  ASSERT_EQ(onAxis.size(), 2u);
  EXPECT_NEAR(onAxis[0].y, 498, 1e-9);
  EXPECT_NEAR(onAxis[1].y, 502, 1e-9);
  const auto fourPiles = PilesOf({1000, 500}, 0, kHalfPi, 2, 1.5);
  ASSERT_EQ(fourPiles.size(), 4u);
  const double x[4] = {1001.5, 998.5, 1001.5, 998.5};
  const double y[4] = {498, 498, 502, 502};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(fourPiles[i].x, x[i], 1e-9) << i;
    EXPECT_NEAR(fourPiles[i].y, y[i], 1e-9) << i;
  }
}

TEST(BearingPads, EveryPier) {
  ProjectEngine engine = StraightEngine();
  const BearingRun run = ComputeBearings(engine, TwoPiers());
  EXPECT_EQ(run.count, 2);
  ASSERT_EQ(run.piers.size(), 2u);
  EXPECT_FALSE(run.outsideAt);
  for (const BearingPier& pier : run.piers) {
    EXPECT_EQ(pier.pads.size(), 8u);   // 1.5;4.5 with 0.6: four pads at each offset
    EXPECT_EQ(pier.piles.size(), 2u);  // B2 empty: two piles on the pier axis
  }
  EXPECT_NEAR(run.piers[1].pads[0].corners[0].x, 1020.8, 1e-9);

  BearingFields onlyPiles = TwoPiers();
  onlyPiles.pads = false;
  onlyPiles.pileDistances = "1.5";
  const BearingRun piles = ComputeBearings(engine, onlyPiles);
  EXPECT_TRUE(piles.piers[0].pads.empty());
  EXPECT_EQ(piles.piers[0].piles.size(), 4u);

  BearingFields beyond = TwoPiers();
  beyond.first = "180";
  beyond.last = "240";  // 220 lies beyond the straight
  const BearingRun stopped = ComputeBearings(engine, beyond);
  EXPECT_EQ(stopped.piers.size(), 2u);
  ASSERT_TRUE(stopped.outsideAt);
  EXPECT_DOUBLE_EQ(*stopped.outsideAt, 220);
}

TEST(BearingPads, RefusedInputs) {
  struct Case {
    const char* what;
    void (*change)(BearingFields&);
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"complete", [](BearingFields&) {}, nullptr},
      {"nothing chosen", [](BearingFields& f) { f.pads = f.piles = false; },
       kBearingNothingChosenMessage},
      {"pad width missing", [](BearingFields& f) { f.padWidth = ""; }, kBearingPadMissingMessage},
      {"only piles: pad gaps are no matter",
       [](BearingFields& f) {
         f.pads = false;
         f.padOffsets = f.padDistances = f.padWidth = f.padLength = "";
       },
       nullptr},
      {"pile diameter missing", [](BearingFields& f) { f.pileDiameter = ""; },
       kBearingPileMissingMessage},
      {"B2 may stay empty", [](BearingFields& f) { f.pileDistances = ""; }, nullptr},
      {"spacing 0", [](BearingFields& f) { f.span = "0"; }, kBearingZeroSpanMessage},
  };
  for (const Case& c : cases) {
    BearingFields f = TwoPiers();
    c.change(f);
    const auto problem = BearingInputProblem(f);
    if (!c.message) {
      EXPECT_FALSE(problem) << c.what;
      continue;
    }
    ASSERT_TRUE(problem) << c.what;
    EXPECT_EQ(problem->message, c.message) << c.what;
  }
  BearingFields f = TwoPiers();
  EXPECT_TRUE(BearingRecordMissing(f));  // J2's B2 is needed for the list
  f.pileDistances = "0";
  EXPECT_FALSE(BearingRecordMissing(f));
  const std::string line = BearingRecordLine(f);
  EXPECT_EQ(line, "测试桥,100,130,20,1,90,1.5;4.5,0.6,0.5,0.4,90,2,0,1.2");
  EXPECT_EQ(BearingRecordLine(ParseBearingRecord(line)), line);
}

TEST(BearingPads, DrawingOfEveryPier) {
  ProjectEngine engine = StraightEngine();
  const BearingRun run = ComputeBearings(engine, TwoPiers());
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawBearings(cad, run);
  std::map<std::string, int> perLayer;
  for (const Entity& e : host.document.ModelSpace()) ++perLayer[e.layer];
  EXPECT_EQ(perLayer["桥盖梁垫石柱"], 16);  // 8 pads a pier
  EXPECT_EQ(perLayer["桥轴线"], 32);        // two centre lines a pad
  EXPECT_EQ(perLayer["桥承台桩基"], 4);     // two piles a pier
  // The pads of every pier come before the piles.
  EXPECT_EQ(host.document.ModelSpace().back().layer, "桥承台桩基");
  const auto* circle = host.document.ModelSpace().back().As<CircleShape>();
  ASSERT_NE(circle, nullptr);
  EXPECT_DOUBLE_EQ(circle->radius, 0.6);
  EXPECT_NEAR(circle->centre.x, 502, kMm);
  EXPECT_NEAR(circle->centre.y, 1020, kMm);
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace qelvix
