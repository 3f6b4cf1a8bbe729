// The forward computation table of 正算 on two small alignments whose points
// are known in closed form: a straight from (1000, 2000) with azimuth 45°,
// and a right-hand arc of radius 500 from (0, 0) heading north. The profile
// rises 1 % from 100.000 at K0; both sides have the panels 3.75 / 0.75 / 0.5
// m with crossfalls −2 / −2 / −4 %. Expected values are computed here from
// those closed forms, never from the program's output.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "alignment/project_engine.h"
#include "base/value_text.h"
#include "platform/recording_dialogs.h"
#include "base/batch_progress.h"
#include "stakeout/forward_batch.h"

namespace qelvix {
namespace {

constexpr double kDeg = 3.14159265358979 / 180;

TemplateTables Panels() {
  TemplateTable widths{{{0, {3.75, 0.75, 0.5}}, {2000, {3.75, 0.75, 0.5}}}};
  TemplateTable falls{{{0, {-2, -2, -4}}, {2000, {-2, -2, -4}}}};
  return {widths, widths, falls, falls};
}
Profile Rising() { return Profile{{{0, 100, 0}, {2000, 120, 0}}}; }

struct Project {
  explicit Project(LineElement element)
      : engine(ElementTable{{element}}, Rising(), Panels(), TransitionModes{}, &dialogs) {}
  RecordingDialogs dialogs;
  ProjectEngine engine;
};
Project Straight() { return Project({0, 1000, 1000, 2000, 45, 0, 0}); }
Project Arc() { return Project({0, 785, 0, 0, 0, 500, 500}); }

// Closed forms: centre point and tangent azimuth (radians) at chainage k.
struct Station {
  double x, y, azimuth;
};
Station OnStraight(double k) {
  return {1000 + k * std::cos(45 * kDeg), 2000 + k * std::sin(45 * kDeg), 45 * kDeg};
}
Station OnArc(double k) {
  const double t = k / 500;
  return {500 * std::sin(t), 500 - 500 * std::cos(t), t};
}
// The point at distance d from (x, y) along the azimuth a.
Station Along(const Station& s, double d, double a) {
  return {s.x + d * std::cos(a), s.y + d * std::sin(a), s.azimuth};
}

ForwardTable Rows(const std::vector<std::array<const char*, 3>>& typed) {
  ForwardTable table;
  for (const auto& cells : typed) {
    ForwardRow row;
    for (int c = 0; c < 3; ++c) row[kForwardChainageCol + c] = cells[c];
    table.push_back(row);
  }
  table.emplace_back();
  return table;
}

struct Outcome {
  ForwardPlan plan;
  long computed = 0;
  ForwardTable table;
};
Outcome Compute(Project& project, ForwardTable table, const ForwardSettings& settings = {},
            std::function<double()> uniform = nullptr) {
  Outcome out;
  out.plan = PrepareForwardBatch(table, settings);
  out.computed = ComputeForwardRows(table, out.plan, settings, project.engine, uniform, nullptr);
  out.table = std::move(table);
  return out;
}

// Tolerance of a 3-decimal cell computed from 4-decimal coordinates: 0.6 mm.
constexpr double kCellTolerance = 0.0006;

TEST(ForwardBatch, EmptyOffsetsAndAnglesRepeatTheRowAbove) {
  Project p = Straight();
  Outcome o = Compute(p, Rows({{"100", "-5", ""}, {"120", "", ""}, {"140", "", ""}}));
  ASSERT_EQ(o.computed, 3);
  for (int r = 0; r < 3; ++r) {
    const double k = 100 + 20 * r;
    SCOPED_TRACE(k);
    const ForwardRow& row = o.table[r];
    EXPECT_EQ(row[kForwardNumberCol], std::to_string(r + 1));
    EXPECT_EQ(row[kForwardOffsetCol], "-5");
    EXPECT_EQ(row[kForwardAngleCol], "90");
    // 5 m left: azimuth 45° + 90°, distance −5.
    const Station s = Along(OnStraight(k), -5, 135 * kDeg);
    EXPECT_NEAR(Val(row[kForwardXCol]), s.x, kCellTolerance);
    EXPECT_NEAR(Val(row[kForwardYCol]), s.y, kCellTolerance);
    EXPECT_EQ(row[kForwardXCol].size() - row[kForwardXCol].find('.'), 4u);  // 3 decimals
    // Profile 100 + 0.01 k; 5 m left: 3.75 m and 0.75 m at −2 %, 0.5 m at −4 %.
    EXPECT_NEAR(Val(row[kForwardProfileCol]), 100 + 0.01 * k, 1e-9);
    EXPECT_NEAR(Val(row[kForwardEdgeCol]), 100 + 0.01 * k - 0.11, 1e-9);
    EXPECT_EQ(row[kForwardAzimuthCol], "045°00′00.00″");
  }
  EXPECT_TRUE(o.table[3][kForwardXCol].empty());  // the empty last row stays empty
}

TEST(ForwardBatch, IntervalModeEndsWithTheEndChainage) {
  struct Case {
    const char* end;
    std::vector<std::string> stakes;
  } cases[] = {
      {"210", {"100", "120", "140", "160", "180", "200", "210"}},
      {"200", {"100", "120", "140", "160", "180", "200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Project p = Straight();
    ForwardSettings s;
    s.interval = "20";
    s.end = c.end;
    Outcome o = Compute(p, Rows({{"100", "", ""}}), s);
    EXPECT_EQ(o.plan.rows, static_cast<long>(c.stakes.size()));
    ASSERT_EQ(o.computed, static_cast<long>(c.stakes.size()));
    ASSERT_EQ(o.table.size(), c.stakes.size() + 1);
    for (std::size_t r = 0; r < c.stakes.size(); ++r) {
      EXPECT_EQ(o.table[r][kForwardChainageCol], c.stakes[r]);
      EXPECT_NEAR(Val(o.table[r][kForwardXCol]), OnStraight(Val(c.stakes[r])).x, kCellTolerance);
    }
  }
}

TEST(ForwardBatch, IntervalNeedingTooManyRowsIsRefused) {
  Project p = Straight();
  ForwardSettings s;
  s.interval = "0.001";
  s.end = "1000";
  ForwardTable table = Rows({{"0", "", ""}});
  EXPECT_EQ(PrepareForwardBatch(table, s).status, ForwardStatus::kTooManyRows);
  EXPECT_EQ(table.size(), 2u);
}

TEST(ForwardBatch, EmptyFirstChainageComputesNothing) {
  Project p = Straight();
  Outcome o = Compute(p, Rows({{"", "5", "90"}, {"100", "", ""}}));
  EXPECT_EQ(o.plan.status, ForwardStatus::kNoRows);
  EXPECT_EQ(o.computed, 0);
  EXPECT_TRUE(o.table[1][kForwardXCol].empty());
}

// A second point from the first: the second leg turns by J2 from the
// direction of the first leg; with "L垂距" its length is L2 / sin |J2|.
TEST(ForwardBatch, TwoValueOffsetsGiveASecondPoint) {
  struct Case {
    const char* name;
    bool arc;
    const char* offset;
    const char* angle;
    bool perpendicular;
    const char* angleAfter;
    double l1, j1Deg, length, turnDeg;  // first leg, then `length` along azimuth + turnDeg
  } cases[] = {
      // 3 m right, then 2 m turned back by 90°: along the forward tangent.
      {"straight 3;2", false, "3;2", "90", false, "90;-90", 3, 90, 2, 0},
      {"arc 3;2", true, "3;2", "90", false, "90;-90", 3, 90, 2, 0},
      // J2 = 30° as a perpendicular distance: slant 2 / sin 30° = 4 m.
      {"perpendicular", false, "3;2", "90;30", true, "90;30", 3, 90, 4, 120},
      // Both offsets negative: two values, not −3 alone.
      {"-3;-2", false, "-3;-2", "90", false, "90;-90", -3, 90, -2, 0},
      // 45°30′ and its mirror −45°30′ add up to the tangent again.
      {"45.30", true, "3;2", "45.30", false, "45.30;-45.30", 3, 45.5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p = c.arc ? Arc() : Straight();
    ForwardSettings s;
    s.perpendicular = c.perpendicular;
    Outcome o = Compute(p, Rows({{"100", c.offset, c.angle}}), s);
    const ForwardRow& row = o.table[0];
    EXPECT_EQ(row[kForwardAngleCol], c.angleAfter);
    const Station centre = c.arc ? OnArc(100) : OnStraight(100);
    const Station first = Along(centre, c.l1, centre.azimuth + c.j1Deg * kDeg);
    const Station second = Along(first, c.length, centre.azimuth + c.turnDeg * kDeg);
    EXPECT_NEAR(Val(row[kForwardXCol]), second.x, kCellTolerance);
    EXPECT_NEAR(Val(row[kForwardYCol]), second.y, kCellTolerance);
    EXPECT_EQ(row[kForwardEdgeCol], "");  // no design elevation for a second point
  }
}

TEST(ForwardBatch, TwoValueCellsAreTwoNumbersAroundASemicolon) {
  struct Case {
    const char* text;
    double first;
    std::optional<double> second;
  } cases[] = {
      {"3;2", 3, 2},   {"-3;-2", -3, -2}, {"3.5;-2", 3.5, -2}, {"-5", -5, std::nullopt},
      {"3;", 3, std::nullopt}, {"", 0, std::nullopt}, {";2", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TwoValueCell cell = ReadTwoValueCell(c.text);
    EXPECT_EQ(cell.first, c.first);
    EXPECT_EQ(cell.second, c.second);
  }
}

TEST(ForwardBatch, DesignElevationOnlyForSquareSingleOffsets) {
  Project p = Straight();
  Outcome o = Compute(p, Rows({{"100", "2", "45"}, {"100", "2", "90"}, {"100", "10", "90"}}));
  EXPECT_EQ(o.table[0][kForwardEdgeCol], "");
  EXPECT_EQ(o.table[1][kForwardEdgeCol], "100.960");  // 101 − 0.02·2
  EXPECT_EQ(o.table[2][kForwardEdgeCol], "100.890");  // beyond the panels: the outer edge
  // 45° skew: 2 m along azimuth 45° + 45°.
  const Station s = Along(OnStraight(100), 2, 90 * kDeg);
  EXPECT_NEAR(Val(o.table[0][kForwardXCol]), s.x, kCellTolerance);
  EXPECT_NEAR(Val(o.table[0][kForwardYCol]), s.y, kCellTolerance);
}

TEST(ForwardBatch, DecimalsPanelsThicknessAndColumn8) {
  struct Case {
    const char* name;
    int decimals;
    PanelEdge panel;
    Column8Mode column8;
    const char* thickness;
    const char* offsetAfter;
    const char* edge;
    const char* profile;
    const char* last;
  } cases[] = {
      {"0 decimals", 0, PanelEdge::kNone, Column8Mode::kDegreeText, "", "-5", "101", "101",
       "045°00′00.00″"},
      {"4 decimals", 4, PanelEdge::kNone, Column8Mode::kDms, "", "-5", "100.8900", "101.0000",
       "45"},
      {"左宽2", 3, PanelEdge::kLeft2, Column8Mode::kCrossfallPercent, "", "-4.500", "100.910",
       "101.000", "-4.000%"},  // the edge of zone 2 lies in zone 3
      {"右宽3", 3, PanelEdge::kRight3, Column8Mode::kCrossfall, "0.2", "5.000", "100.690",
       "100.800", "-4.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p = Straight();
    ForwardSettings s;
    s.decimals = c.decimals;
    s.panel = c.panel;
    s.column8 = c.column8;
    s.thickness = c.thickness;
    Outcome o = Compute(p, Rows({{"100", "-5", "90"}}), s);
    const ForwardRow& row = o.table[0];
    EXPECT_EQ(row[kForwardOffsetCol], c.offsetAfter);
    EXPECT_EQ(row[kForwardEdgeCol], c.edge);
    EXPECT_EQ(row[kForwardProfileCol], c.profile);
    EXPECT_EQ(row[kForwardAzimuthCol], c.last);
    const Station at = Along(OnStraight(100), Val(c.offsetAfter), 135 * kDeg);
    const std::string& x = row[kForwardXCol];
    EXPECT_EQ(x.find('.') == std::string::npos ? 0u : x.size() - x.find('.') - 1,
              static_cast<std::size_t>(c.decimals));
    EXPECT_NEAR(Val(x), at.x, c.decimals == 0 ? 0.5 : kCellTolerance);
  }
}

TEST(ForwardBatch, NoiseShiftsCoordinatesAndOnRequestTheElevation) {
  for (bool onElevation : {false, true}) {
    SCOPED_TRACE(onElevation);
    Project p = Straight();
    ForwardSettings s;
    s.decimals = 4;
    s.noiseMin = "0.01";
    s.noiseMax = "0.02";
    s.noiseOnElevation = onElevation;
    std::deque<double> draws{0.25, 0.75, 0.5};
    Outcome o = Compute(p, Rows({{"100", "0", "90"}}), s, [&draws] {
      const double u = draws.front();
      draws.pop_front();
      return u;
    });
    const Station c = OnStraight(100);
    // r = 0.01 + 0.01·u: 12.5 mm on X, 17.5 mm on Y, 15 mm on Z.
    EXPECT_NEAR(Val(o.table[0][kForwardXCol]), c.x + 0.0125, 0.00006);
    EXPECT_NEAR(Val(o.table[0][kForwardYCol]), c.y + 0.0175, 0.00006);
    EXPECT_EQ(o.table[0][kForwardEdgeCol], onElevation ? "101.0150" : "101.0000");
    EXPECT_EQ(o.table[0][kForwardProfileCol], "101.0000");
  }
}

TEST(ForwardBatch, ChainageOutsideTheAlignment) {
  Project p = Straight();
  Outcome o = Compute(p, Rows({{"1500", "", ""}}));
  EXPECT_EQ(o.table[0][kForwardXCol], "0.000");
  EXPECT_EQ(o.table[0][kForwardYCol], "0.000");
  EXPECT_EQ(o.table[0][kForwardAzimuthCol], "平曲线超限！");
  EXPECT_EQ(o.table[0][kForwardProfileCol], "115.000");  // still within the profile
}

TEST(ForwardBatch, ProgressAfterEveryRowCanStopTheBatch) {
  Project p = Straight();
  ForwardTable table = Rows({{"100", "", ""}, {"110", "", ""}, {"120", "", ""}});
  ForwardSettings s;
  ForwardPlan plan = PrepareForwardBatch(table, s);
  std::vector<std::pair<long, long>> calls;
  const long done = ComputeForwardRows(table, plan, s, p.engine, nullptr, [&](long i, long n) {
    calls.emplace_back(i, n);
    return i < 2;
  });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(calls, (std::vector<std::pair<long, long>>{{1, 3}, {2, 3}}));
  EXPECT_TRUE(table[2][kForwardXCol].empty());
}

TEST(BatchProgress, StatusTexts) {
  EXPECT_EQ(BatchPercentText(1, 20), "05.0%");
  EXPECT_EQ(BatchPercentText(20, 20), "100.0%");
  EXPECT_EQ(BatchPercentText(1, 3), "33.3%");
  EXPECT_EQ(BatchCountText(7, 12), "7/12");
  EXPECT_EQ(BatchElapsedText(3.7), "批量用时:3秒");
}

TEST(BatchProgress, RangeText) {
  EXPECT_EQ(StakeRangeText(0, 2630, 0, 0, "K"), "【平：K0+000～K2+630】");
  EXPECT_EQ(StakeRangeText(0, 0, 100, 3500, "K"), "【竖：K0+100～K3+500】");
  EXPECT_EQ(StakeRangeText(0, 2630, 100, 3500, "ZK"), "【平竖：ZK0+100～ZK2+630】");
  EXPECT_EQ(StakeRangeText(0, 500, 600, 900, "ZK"), "【平：K0+000～K0+500】\r\n【竖：K0+600～K0+900】");
}

}  // namespace
}  // namespace qelvix
