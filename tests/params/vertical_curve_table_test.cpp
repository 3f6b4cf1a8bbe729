// The result table 竖曲线成果表: the copied columns and the two
// computations. Expected values are worked by hand (noted beside each case);
// every number shows 3 decimals.
#include "params/vertical_curve_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelvix {
namespace {

using Row = std::vector<std::string>;  // columns 4 … 10 of one row

Row ResultColumns(const GridCells& table, int row) {
  Row cells;
  for (int c = kTableShapeCol; c < kTableColumnCount; ++c) cells.push_back(table.Text(row, c));
  return cells;
}

MemoryGridCells Table(const std::vector<GradePoint>& points) {
  MemoryGridCells table(2, kTableColumnCount);
  FillVerticalCurveTable(table, points);
  return table;
}

// A crest and a sag: grades +2 %, -2 %, +2 %.
const std::vector<GradePoint> kCrestAndSag = {
    {0, 100, 0}, {200, 104, 4000}, {500, 98, 3000}, {700, 102, 0}};

TEST(VerticalCurveTableTest, CopiedColumnsAndOneEmptyRow) {
  const MemoryGridCells table = Table({{0, 125, 0}, {1234.5, 137.25, -12000}, {3500, 134.8, 0}});
  EXPECT_EQ(table.Rows(), 5);
  EXPECT_EQ(table.Text(2, kTableChainageCol), "K1+234.500");
  EXPECT_EQ(table.Text(2, kTableElevationCol), "137.25");
  EXPECT_EQ(table.Text(2, kTableRadiusCol), "12000");  // absolute value
  EXPECT_EQ(table.Text(1, kTableChainageCol), "K0+000.000");
  EXPECT_EQ(table.Text(4, kTableChainageCol), "");
}

// The example of the profile (0, 100), (100, 101, R 2000), (200, 100):
// i = +1 %, -1 %; T = 2000·2/200 = 20, E = 20²/4000 = 0.1, straights 80.
TEST(VerticalCurveTableTest, TraditionalSingleCrest) {
  const MemoryGridCells table = Table({{0, 100, 0}, {100, 101, 2000}, {200, 100, 0}});
  EXPECT_EQ(ResultColumns(table, 1), Row(7, ""));
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "100.000", "1.000", "80.000", "20.000", "20.000", "0.100"}));
  EXPECT_EQ(ResultColumns(table, 3), (Row{"", "100.000", "-1.000", "80.000", "", "", ""}));
}

// Exact: c = R·tan(atan 0.01) = 20, T = 20/√1.0001 = 19.99900,
// E = 2000·(√1.0001 − 1) = 0.09999750, straights 100 − 19.999 = 80.00100.
TEST(VerticalCurveTableTest, ExactSingleCrest) {
  MemoryGridCells table = Table({{0, 100, 0}, {100, 101, 2000}, {200, 100, 0}});
  ComputeVerticalCurveTable(table, VerticalCurveTableFormula::kExact);
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "100.000", "1.000", "80.001", "19.999", "19.999", "0.100"}));
  EXPECT_EQ(ResultColumns(table, 3), (Row{"", "100.000", "-1.000", "80.001", "", "", ""}));
}

// Point 2: T = 4000·4/200 = 80, E = 80²/8000 = 0.8, straight 200 − 80 = 120.
// Point 3: T = 3000·4/200 = 60, E = 60²/6000 = 0.6, straight 300 − 60 − 80 = 160.
// Point 4: straight 200 − 60 = 140.
TEST(VerticalCurveTableTest, TraditionalStraightsBetweenCurves) {
  const MemoryGridCells table = Table(kCrestAndSag);
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "200.000", "2.000", "120.000", "80.000", "80.000", "0.800"}));
  EXPECT_EQ(ResultColumns(table, 3),
            (Row{"凹", "300.000", "-2.000", "160.000", "60.000", "60.000", "0.600"}));
  EXPECT_EQ(ResultColumns(table, 4), (Row{"", "200.000", "2.000", "140.000", "", "", ""}));
}

// Grades +3 %, -1 %, +2 %: the two tangents of a circle differ, and the
// straight before point 3 ends at point 2's T2 as shown. Reference values
// from the formulas in 30-digit arithmetic (mpmath): point 2 T1 = 79.95603,
// T2 = 79.98800, E = 0.79976; point 3 T1 = 44.99663, T2 = 44.98988,
// E = 0.33746; straights 200 − 79.95603 = 120.04397,
// 300 − 44.99663 − 79.988 = 175.01537, 300 − 44.98988 = 255.01012.
// Switching back to the parabola gives T = 4000·4/200 = 80 at point 2.
TEST(VerticalCurveTableTest, ExactTangentsDifferAndSwitchingBack) {
  MemoryGridCells table = Table({{0, 100, 0}, {200, 106, 4000}, {500, 103, 3000}, {800, 109, 0}});
  ComputeVerticalCurveTable(table, VerticalCurveTableFormula::kExact);
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "200.000", "3.000", "120.044", "79.956", "79.988", "0.800"}));
  EXPECT_EQ(ResultColumns(table, 3),
            (Row{"凹", "300.000", "-1.000", "175.015", "44.997", "44.990", "0.337"}));
  EXPECT_EQ(ResultColumns(table, 4), (Row{"", "300.000", "2.000", "255.010", "", "", ""}));
  ComputeVerticalCurveTable(table, VerticalCurveTableFormula::kTraditional);
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "200.000", "3.000", "120.000", "80.000", "80.000", "0.800"}));
}

TEST(VerticalCurveTableTest, GradeBreakWithoutCurve) {
  const MemoryGridCells table = Table({{0, 100, 0}, {100, 101, 0}, {200, 100, 0}});
  EXPECT_EQ(ResultColumns(table, 2),
            (Row{"凸", "100.000", "1.000", "100.000", "0.000", "0.000", "0.000"}));
}

TEST(VerticalCurveTableTest, TwoPointsShowOnlyTheCopiedColumns) {
  const MemoryGridCells table = Table({{0, 100, 0}, {100, 101, 0}});
  EXPECT_EQ(ResultColumns(table, 2), Row(7, ""));
}

// Two points at one chainage have no grade: what depends on it stays empty
// instead of showing a number made of a division by zero.
TEST(VerticalCurveTableTest, ZeroDistanceLeavesTheCurveEmpty) {
  const MemoryGridCells table = Table({{0, 100, 0}, {0, 101, 2000}, {100, 100, 0}});
  EXPECT_EQ(ResultColumns(table, 2), (Row{"", "0.000", "", "", "", "", ""}));
  EXPECT_EQ(ResultColumns(table, 3), (Row{"", "100.000", "-1.000", "", "", "", ""}));
}

// The computations read only the table's own columns 1 … 3.
TEST(VerticalCurveTableTest, RecomputesFromItsOwnColumns) {
  MemoryGridCells table = Table({{0, 100, 0}, {100, 101, 2000}, {200, 100, 0}});
  table.SetText(2, kTableRadiusCol, "4000");
  ComputeVerticalCurveTable(table, VerticalCurveTableFormula::kTraditional);
  EXPECT_EQ(table.Text(2, kTableTangentBeforeCol), "40.000");  // 4000·2/200
}

}  // namespace
}  // namespace qelvix
