// The inverse batch of the window 坐标反算 on a table of cell texts. The
// roads are built by hand (a straight north, a straight east, a half circle)
// so every expected chainage, offset and elevation follows from the geometry.
#include "stakeout/inverse_batch.h"

#include <gtest/gtest.h>

namespace qelvix {
namespace {

using namespace inverse_col;

// A straight from K0+000 to K2+000 starting at X 1000, Y 5000 with the
// azimuth given in D.MMSS.
ElementTable Straight(double azimuthDms) { return ElementTable{{{0, 2000, 1000, 5000, azimuthDms, 0, 0}}}; }

// Profile level at 100.41; right and left zones 3.75, 0.75, 0.5 m with
// crossfalls −2, −2, −4 %: at 3 m from the centre 100.41 − 0.02·3 = 100.35.
ProjectEngine StraightEngine(double azimuthDms = 0) {
  TemplateTables t;
  const TemplateTable widths{{{0, {3.75, 0.75, 0.5}}, {2000, {3.75, 0.75, 0.5}}}};
  const TemplateTable falls{{{0, {-2, -2, -4}}, {2000, {-2, -2, -4}}}};
  t.rightWidths = widths;
  t.leftWidths = widths;
  t.rightCrossfalls = falls;
  t.leftCrossfalls = falls;
  return ProjectEngine(Straight(azimuthDms), Profile{{{0, 100.41, 0}, {2000, 100.41, 0}}}, t,
                       TransitionModes{}, nullptr);
}

TEST(InverseBatchTest, RowsOfThePoints) {
  struct Case {
    const char* what;
    double azimuthDms;  // of the road
    const char* x;
    const char* y;
    const char* z;
    InverseBatchOptions options;
    InverseRowTexts expected;
  };
  InverseBatchOptions plain;
  InverseBatchOptions number = plain;
  number.chainageAsNumber = true;
  InverseBatchOptions thick = plain;
  thick.layerThicknessM = 0.2;
  InverseBatchOptions dms = plain;
  dms.azimuthDms = true;
  InverseBatchOptions prefixed = plain;
  prefixed.prefix = "DK";
  prefixed.decimals = 0;
  const Case cases[] = {
      // 3 m right of K1+234.5 on the road north: X 1000 + 1234.5, Y 5000 + 3.
      {"station text", 0, "2234.5", "5003", "", plain,
       {"K1+234.500", "3.000", "100.350", "", "100.410", false}},
      {"桩数字", 0, "2234.5", "5003", "", number,
       {"1234.500", "3.000", "100.350", "", "100.410", false}},
      // Fill: design 100.35 − 0.2 = 100.15 against the measured 100.00.
      {"layer thickness", 0, "2234.5", "5003", "100.00", thick,
       {"K1+234.500", "3.000", "100.150", "0.150", "100.410", false}},
      // Cut on the left: 100.35 − 100.5.
      {"left, cut", 0, "2234.5", "4997", "100.5", plain,
       {"K1+234.500", "-3.000", "100.350", "-0.150", "100.410", false}},
      // Stray letters in the cells are ignored.
      {"letters", 0, "X=2234.5", "Y5003", "", plain,
       {"K1+234.500", "3.000", "100.350", "", "100.410", false}},
      // The road east: 3 m right is 3 m south. Column 7 holds its azimuth 90°.
      {"反算D.MS", 90, "997", "6234.5", "100", dms,
       {"K1+234.500", "3.000", "90", "", "100.410", false}},
      {"prefix, 0 decimals", 0, "2234.5", "5003", "", prefixed,
       {"DK1+234.500", "3", "100", "", "100", false}},
  };
  for (const Case& c : cases) {
    ProjectEngine engine = StraightEngine(c.azimuthDms);
    const InverseRowTexts r = ComputeInverseRow(engine, c.x, c.y, c.z, c.options);
    EXPECT_EQ(r.chainage, c.expected.chainage) << c.what;
    EXPECT_EQ(r.offset, c.expected.offset) << c.what;
    EXPECT_EQ(r.elevation, c.expected.elevation) << c.what;
    EXPECT_EQ(r.fillCut, c.expected.fillCut) << c.what;
    EXPECT_EQ(r.profile, c.expected.profile) << c.what;
    EXPECT_EQ(r.unverified, c.expected.unverified) << c.what;
  }
}

TEST(InverseBatchTest, PointBeyondTheEndIsMarked) {
  ProjectEngine engine = StraightEngine();
  InverseBatchOptions options;
  // 100 m past K2+000 on the centre line.
  InverseRowTexts r = ComputeInverseRow(engine, "3100", "5000", "", options);
  EXPECT_TRUE(r.unverified);
  ASSERT_FALSE(r.chainage.empty());
  EXPECT_EQ(r.chainage.front(), '*') << r.chainage;
  options.chainageAsNumber = true;
  r = ComputeInverseRow(engine, "3100", "5000", "", options);
  EXPECT_EQ(r.chainage, "*2000.000");
}

TEST(InverseBatchTest, GridBatchStopsAtTheFirstRowWithoutCoordinates) {
  ProjectEngine engine = StraightEngine();
  MemoryGridCells cells(8, kCount);
  const char* rows[][3] = {{"2234.5", "5003", "100"}, {"3100", "5000", ""}, {"1500", "", ""},
                           {"1600", "5000", ""}};
  for (int i = 0; i < 4; ++i) {
    cells.SetText(i + 1, kX, rows[i][0]);
    cells.SetText(i + 1, kY, rows[i][1]);
    cells.SetText(i + 1, kZ, rows[i][2]);
  }
  cells.SetText(1, kFillCut, "old");
  EXPECT_EQ(InverseInputRows(cells), 2);

  std::vector<std::pair<int, bool>> seen;
  InverseBatchOptions options;
  options.azimuthDms = true;
  const int done = RunInverseBatch(cells, engine, options,
                                   [&](int row, int n, const InverseRowTexts& r) {
                                     EXPECT_EQ(n, 2);
                                     seen.emplace_back(row, r.unverified);
                                     return true;
                                   });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
  EXPECT_EQ(cells.Text(1, kChainage), "K1+234.500");
  EXPECT_EQ(cells.Text(1, kElevation), "0");
  EXPECT_EQ(cells.Text(1, kFillCut), "") << "no fill or cut beside an azimuth";
  EXPECT_EQ(cells.Text(3, kChainage), "");
  EXPECT_EQ(cells.Text(4, kChainage), "") << "rows after the gap are not computed";

  // Returning false stops after that row.
  MemoryGridCells again(8, kCount);
  for (int i = 1; i <= 2; ++i) {
    again.SetText(i, kX, "2234.5");
    again.SetText(i, kY, "5003");
  }
  EXPECT_EQ(RunInverseBatch(again, engine, {}, [](int, int, const InverseRowTexts&) { return false; }),
            1);
  EXPECT_EQ(again.Text(2, kChainage), "");
}

// "K拟上": a point at the centre of a half circle lies square to every
// station; the projection keeps the one the last action ended at.
TEST(InverseBatchTest, KeepStartFollowsTheLastForwardEvaluation) {
  // Start X 0, Y 0 heading north, radius 100 to the right: centre (0, 100).
  const ElementTable arc{{{0, 314.159265358979, 0, 0, 0, 100, 100}}};
  ProjectEngine forward(arc, {}, {}, TransitionModes{}, nullptr);
  ProjectEngine inverse(arc, {}, {}, TransitionModes{}, nullptr);
  std::optional<double> sessionLastChainage;
  forward.ShareLastChainage(&sessionLastChainage);
  inverse.ShareLastChainage(&sessionLastChainage);
  InverseBatchOptions options;
  options.keepStart = true;
  for (double station : {100.0, 250.0}) {
    forward.EvaluateAlignment(station, 0, 90);
    ASSERT_EQ(sessionLastChainage, station);
    const InverseRowTexts r = ComputeInverseRow(inverse, "0", "100", "", options);
    EXPECT_EQ(r.chainage, station == 100 ? "K0+100.000" : "K0+250.000");
    EXPECT_EQ(r.offset, "100.000");
    EXPECT_FALSE(r.unverified);
  }
}

TEST(InverseBatchTest, SeedLastChainageAtTheMiddleOfTheTable) {
  const ElementTable table{{{500, 1000, 0, 0, 0, 0, 0}, {1000, 2500, 0, 500, 0, 0, 0}}};
  std::optional<double> unset;
  SeedLastChainage(unset, table);
  EXPECT_EQ(unset, 1500.0);
  std::optional<double> zero = 0.0;
  SeedLastChainage(zero, table);
  EXPECT_EQ(zero, 1500.0);
  std::optional<double> kept = 700.0;
  SeedLastChainage(kept, table);
  EXPECT_EQ(kept, 700.0);
}

}  // namespace
}  // namespace qelvix
