// The geometry of the level intersection and its stake table (read back by
// openpyxl).
#include "drawing/level_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "../support/workbook_dump.h"
#include "alignment/line_element.h"
#include "drawing/level_intersection_stake_table.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/workbook_host.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::ScratchFolder;

constexpr double kTrueP = 3.14159265358979323846;

double Rad(double degrees) { return degrees * kTrueP / 180; }

// Distance of p from the line through o with azimuth a.
double FromAxis(PlanPoint p, PlanPoint o, double a) {
  return std::fabs((p.x - o.x) * std::sin(a) - (p.y - o.y) * std::cos(a));
}
double Distance(PlanPoint a, PlanPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The example of the window: X0 2596.1252, Y0 4578.2539, α 349°58′12.66″,
// β 99°53′50.545″, R1…R4 = 20, 30, 40, 50, L1 = 40, L2 = 30.
LevelIntersectionInput Example() {
  return {2596.1252, 4578.2539, 349.581266, 99.5350545, 20, 30, 40, 50, 40, 30};
}
double ExampleAlpha() { return Rad(349 + 58 / 60.0 + 12.66 / 3600); }
double ExampleBeta() { return Rad(99 + 53 / 60.0 + 50.545 / 3600); }

TEST(LevelIntersection, CentresLieRPlusHalfWidthFromBothAxes) {
  for (auto input : {Example(), [] {
         auto in = Example();
         std::swap(in.mainWidthM, in.branchWidthM);  // the branch wider than the main road
         return in;
       }()}) {
    LevelIntersection g = ComputeLevelIntersection(input);
    ASSERT_TRUE(g.valid);
    double w1 = input.mainWidthM / 2, w2 = input.branchWidthM / 2;
    double alpha = ExampleAlpha(), gamma = ExampleAlpha() + ExampleBeta();
    PlanPoint o{input.x0, input.y0};
    const double radii[4] = {20, 30, 40, 50};
    const std::array<PlanPoint, 2>* tangents[4] = {&g.tangentA, &g.tangentB, &g.tangentC,
                                                   &g.tangentD};
    for (int i = 0; i < 4; ++i) {
      const CornerArc& arc = g.arcs[static_cast<std::size_t>(i)];
      // Tolerance 1 µm.
      EXPECT_NEAR(FromAxis(arc.centre, o, alpha), radii[i] + w1, 1e-6) << i;
      EXPECT_NEAR(FromAxis(arc.centre, o, gamma), radii[i] + w2, 1e-6) << i;
      // The tangent points lie on the road edges, R from the centre.
      for (const PlanPoint& t : *tangents[i]) {
        EXPECT_NEAR(Distance(t, arc.centre), radii[i], 1e-6) << i;
        double d1 = FromAxis(t, o, alpha), d2 = FromAxis(t, o, gamma);
        EXPECT_TRUE(std::fabs(d1 - w1) < 1e-6 || std::fabs(d2 - w2) < 1e-6) << i;
      }
      // The corner points are where both edges meet.
      EXPECT_NEAR(FromAxis(g.cornerPoints[static_cast<std::size_t>(i)], o, alpha), w1, 1e-6) << i;
      EXPECT_NEAR(FromAxis(g.cornerPoints[static_cast<std::size_t>(i)], o, gamma), w2, 1e-6) << i;
      // Run as a line element, each arc ends at its other tangent point.
      LineElementPoint end = EvaluateLineElement(
          arc.length, 0, 90,
          {0, arc.length, arc.start.x, arc.start.y,
           [&] {
             // start azimuth as D.MMSS, computed here from degrees
             double deg = std::fmod(arc.startAzimuthRad * 180 / 3.14159265358979, 360.0);
             double d = std::floor(deg), m = std::floor((deg - d) * 60);
             double s = ((deg - d) * 60 - m) * 60;
             return d + m / 100 + s / 10000;
           }(),
           arc.radius, arc.radius});
      EXPECT_NEAR(end.point.x, arc.end.x, 1e-4) << i;
      EXPECT_NEAR(end.point.y, arc.end.y, 1e-4) << i;
    }
  }
}

TEST(LevelIntersection, EqualWidthsAndRightAngle) {
  // L1 = L2 and β = 90°: every centre lies (R + W)·√2 from O on the
  // bisector of its corner.
  LevelIntersectionInput in{100, 200, 30, 90, 10, 20, 30, 40, 20, 20};
  LevelIntersection g = ComputeLevelIntersection(in);
  ASSERT_TRUE(g.valid);
  EXPECT_NEAR(Distance(g.shift1, {100, 200}), 0, 1e-9);
  EXPECT_NEAR(Distance(g.shift2, {100, 200}), 0, 1e-9);
  const double radii[4] = {10, 20, 30, 40};
  const double bisector[4] = {30 - 45, 30 + 45, 30 + 135, 30 + 225};  // A, B, C, D
  for (int i = 0; i < 4; ++i) {
    const PlanPoint c = g.arcs[static_cast<std::size_t>(i)].centre;
    double r = (radii[i] + 10) * std::sqrt(2.0);
    EXPECT_NEAR(c.x, 100 + r * std::cos(Rad(bisector[i])), 1e-9) << i;
    EXPECT_NEAR(c.y, 200 + r * std::sin(Rad(bisector[i])), 1e-9) << i;
  }
  EXPECT_NEAR(g.arcs[0].length, 10 * kTrueP / 2, 1e-12);
}

TEST(LevelIntersection, BothWidthOrdersAtRightAngle) {
  // α = 0 (north), β = 90° (branch east), O = (0, 0), every radius 10.
  // Hand calculation: each centre sits R + W1 across the main axis (Y) and
  // R + W2 across the branch axis (X), in its own quadrant; the corner points
  // are the edge crossings (±W2, ±W1); the shift points lie on the narrower
  // road's axis, (W1 − W2) along the branch or (W2 − W1) along the main road.
  struct Case {
    double l1, l2;
    PlanPoint shift1, shift2;
  };
  const Case cases[] = {{20, 10, {0, -5}, {0, 5}}, {10, 20, {5, 0}, {-5, 0}}};
  for (const Case& c : cases) {
    const double w1 = c.l1 / 2, w2 = c.l2 / 2;
    LevelIntersection g = ComputeLevelIntersection({0, 0, 0, 90, 10, 10, 10, 10, c.l1, c.l2});
    ASSERT_TRUE(g.valid);
    EXPECT_NEAR(Distance(g.shift1, c.shift1), 0, 1e-9) << c.l1;
    EXPECT_NEAR(Distance(g.shift2, c.shift2), 0, 1e-9) << c.l1;
    // Quadrant signs (X, Y) of A (front left), B, C, D.
    const int sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.arcs[i].centre.x, sx[i] * (10 + w2), 1e-9) << c.l1 << " " << i;
      EXPECT_NEAR(g.arcs[i].centre.y, sy[i] * (10 + w1), 1e-9) << c.l1 << " " << i;
      EXPECT_NEAR(g.cornerPoints[i].x, sx[i] * w2, 1e-9) << c.l1 << " " << i;
      EXPECT_NEAR(g.cornerPoints[i].y, sy[i] * w1, 1e-9) << c.l1 << " " << i;
    }
    // Arc A starts on the main road's left edge and ends on the branch's.
    EXPECT_NEAR(g.arcs[0].start.x, 10 + w2, 1e-9);
    EXPECT_NEAR(g.arcs[0].start.y, -w1, 1e-9);
    EXPECT_NEAR(g.arcs[0].end.x, w2, 1e-9);
    EXPECT_NEAR(g.arcs[0].end.y, -(10 + w1), 1e-9);
  }
}

TEST(LevelIntersection, StraightAnglesAreNotUsable) {
  for (double beta : {0.0, 180.0}) {
    LevelIntersectionInput in = Example();
    in.branchAngleDms = beta;
    EXPECT_FALSE(ComputeLevelIntersection(in).valid) << beta;
    RecordingDialogs dialogs;
    EXPECT_FALSE(LevelIntersectionStakeTable(ComputeLevelIntersection(in), 1, dialogs));
  }
}

std::string Chainage(const char* prefix, double s) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%d+%07.3f", prefix, static_cast<int>(s / 1000),
                std::fmod(s, 1000.0));
  return buffer;
}

TEST(LevelIntersectionStakeTable, ExampleAsOpenpyxlReadsIt) {
  LevelIntersection g = ComputeLevelIntersection(Example());
  ASSERT_TRUE(g.valid);
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  RecordingDialogs dialogs;
  auto file = SaveLevelIntersectionStakeTable(g, 1, dir.Path(), host, dialogs);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, dir.Path() / "平交口逐桩坐标.xlsx");
  EXPECT_TRUE(launcher.opened.empty());  // saved, not shown
  auto dump = DumpWithOpenpyxl(*file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("平交口逐桩坐标 ");
  ASSERT_NE(s, nullptr) << dump.raw;
  EXPECT_TRUE(s->HasMerge("A1:E1"));
  EXPECT_EQ(s->Cell("A1").value, "平交口逐桩坐标表");
  EXPECT_EQ(s->Cell("A1").fontSize, 19);
  const char* headers[] = {"序号", "桩号", "X坐标", "Y坐标", "备注"};
  const char* columns[] = {"A", "B", "C", "D", "E"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(s->Cell(std::string(columns[c]) + "2").value, headers[c]);

  // Arc A: R1·β = 34.87… m, so s = 0 … 34 (rows 3 … 37) and the end row 38.
  double lengthA = 20 * ExampleBeta();
  ASSERT_NEAR(lengthA, 34.8707, 1e-4);
  EXPECT_EQ(s->Cell("B3").value, "AK0+000.000");
  EXPECT_EQ(s->Cell("B8").value, "AK0+005.000");
  EXPECT_EQ(s->Cell("A37").Number(), 35);
  EXPECT_EQ(s->Cell("B37").value, "AK0+034.000");
  EXPECT_EQ(s->Cell("A38").Number(), 36);
  EXPECT_EQ(s->Cell("B38").value, Chainage("AK", lengthA));
  // Points on the circle about CA: the radius vector turns from α + 90° by s/R1.
  const CornerArc& a = g.arcs[0];
  for (int row : {3, 8, 37}) {
    double sArc = row - 3;
    double az = ExampleAlpha() + kTrueP / 2 + sArc / 20;
    std::string r = std::to_string(row);
    EXPECT_NEAR(s->Cell("C" + r).Number(), a.centre.x + 20 * std::cos(az), 0.00006) << row;
    EXPECT_NEAR(s->Cell("D" + r).Number(), a.centre.y + 20 * std::sin(az), 0.00006) << row;
    EXPECT_EQ(s->Cell("C" + r).numberFormat, "0.0000");
  }
  // Two empty rows, then arc B numbered from 1.
  EXPECT_EQ(s->Cell("A39").kind, "-");
  EXPECT_EQ(s->Cell("A40").kind, "-");
  EXPECT_EQ(s->Cell("A41").Number(), 1);
  EXPECT_EQ(s->Cell("B41").value, "BK0+000.000");
  EXPECT_NEAR(s->Cell("C41").Number(), g.arcs[1].start.x, 0.00006);

  // Arc D ends the table; borders and blue font reach two rows further.
  int lastRow = 0;
  for (const auto& [address, cell] : s->cells)
    if (address[0] == 'B' && cell.value.rfind("DK", 0) == 0)
      lastRow = std::max(lastRow, std::stoi(address.substr(1)));
  ASSERT_GT(lastRow, 41);
  double lengthD = 50 * (kTrueP - ExampleBeta());
  EXPECT_EQ(s->Cell("B" + std::to_string(lastRow)).value, Chainage("DK", lengthD));
  std::string below = std::to_string(lastRow + 2);
  EXPECT_TRUE(s->Cell("A" + below).Thin());
  EXPECT_TRUE(s->Cell("E" + below).Thin());
  EXPECT_EQ(s->Cell("E" + below).fontColor, "0000FF");
  EXPECT_EQ(s->Cell("A" + std::to_string(lastRow + 3)).border, "-/-/-/-");
  // The red of A3:I100 shows where the blue does not reach.
  EXPECT_EQ(s->Cell("A3").fontColor, "0000FF");
  EXPECT_EQ(s->Cell("G5").fontColor, "FF0000");
  EXPECT_TRUE(s->Cell("C20").Centred());
}

TEST(LevelIntersectionStakeTable, LengthAWholeMultipleOfTheIntervalEndsWithTwoEqualRows) {
  // β = 90°, R1 = 20/π: arc A is 10 m long.
  LevelIntersectionInput in{0, 0, 0, 90, 20 / kTrueP, 10, 10, 10, 10, 10};
  RecordingDialogs dialogs;
  auto table = LevelIntersectionStakeTable(ComputeLevelIntersection(in), 1, dialogs);
  ASSERT_TRUE(table);
  const Worksheet& s = table->Sheets()[0];
  // s = 0 … 10 in rows 3 … 13, the end row 14.
  EXPECT_EQ(s.Value("B13"), CellValue::Text("AK0+010.000"));
  EXPECT_EQ(s.Value("B14"), CellValue::Text("AK0+010.000"));
  EXPECT_EQ(s.Value("A14"), CellValue::Number(12));
  EXPECT_NEAR(s.Value("C13").number, s.Value("C14").number, 1e-4);
  EXPECT_TRUE(s.Value("A15").IsEmpty());
  EXPECT_EQ(s.Value("B17"), CellValue::Text("BK0+000.000"));
}

TEST(LevelIntersectionStakeTable, BadIntervalAndViewing) {
  LevelIntersection g = ComputeLevelIntersection(Example());
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  RecordingDialogs dialogs;
  EXPECT_FALSE(SaveLevelIntersectionStakeTable(g, 0, dir.Path(), host, dialogs));
  EXPECT_FALSE(SaveLevelIntersectionStakeTable(g, 1e-5, dir.Path(), host, dialogs));
  // "查看数据" before any computation.
  EXPECT_FALSE(ShowLevelIntersectionStakeTable(dir.Path(), host, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 3u);
  EXPECT_EQ(dialogs.entries[2].text,
            "无法找到在Qelvix目录下的<平交口逐桩坐标>表格，请计算后再打开！");
  EXPECT_EQ(dialogs.entries[2].caption, "错误提示");
  ASSERT_TRUE(SaveLevelIntersectionStakeTable(g, 1, dir.Path(), host, dialogs));
  EXPECT_TRUE(ShowLevelIntersectionStakeTable(dir.Path(), host, dialogs));
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], dir.Path() / "平交口逐桩坐标.xlsx");
}

}  // namespace
}  // namespace qelvix
