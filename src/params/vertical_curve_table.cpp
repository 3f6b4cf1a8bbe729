/*
 * Builds the result table from grade-change points and computes its derived columns. Filling
 * writes the chainage, elevation and radius text and then runs the computation. The computation
 * reads only the table's own text back, so the window can recompute with the other formula without
 * the points. Each inner point writes its own row and the next one, and the next iteration
 * overwrites the straight length on that next row.
 */
#include "params/vertical_curve_table.h"

#include <cmath>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {

void FillVerticalCurveTable(GridCells& table, const std::vector<GradePoint>& points) {
  // Shrinks to row 0 first, so the rows after it are set up anew rather than kept from an earlier
  // fill.
  table.SetRowCount(1);
  // Row 0 plus one row per point plus one empty row: 3 points give 5 rows.
  table.SetRowCount(static_cast<int>(points.size()) + 2);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    table.SetText(row, kTableChainageCol, ChainageTextFixed(points[k].chainage, "K"));
    table.SetText(row, kTableElevationCol, ShortestText(points[k].elevation));
    table.SetText(row, kTableRadiusCol, ShortestText(std::fabs(points[k].radius)));
  }
  ComputeVerticalCurveTable(table, VerticalCurveTableFormula::kTraditional);
}

void ComputeVerticalCurveTable(GridCells& table, VerticalCurveTableFormula formula) {
  int n = 0;
  while (n + 1 < table.Rows() && !table.Text(n + 1, kTableChainageCol).empty()) ++n;
  // Clears the result columns so that a switch of formula leaves no values from the other one; row
  // 1 is never written afterwards.
  for (int r = 1; r <= n; ++r)
    for (int c = kTableShapeCol; c < kTableColumnCount; ++c) table.SetText(r, c, "");

  auto chainage = [&](int row) { return ChainageValue(table.Text(row, kTableChainageCol)); };
  auto elevation = [&](int row) { return ChainageValue(table.Text(row, kTableElevationCol)); };
  auto show = [&](int row, int col, double value) {
    // A division by a zero distance gives inf or NaN, which shows as an empty cell.
    table.SetText(row, col, std::isfinite(value) ? FormatDecimals(value, 3) : std::string());
  };
  const bool traditional = formula == VerticalCurveTableFormula::kTraditional;

  // Only inner points carry a curve; with fewer than 3 points, no result column is filled.
  for (int j = 2; j <= n - 1; ++j) {
    double radius = Val(table.Text(j, kTableRadiusCol));
    // The tiny radius makes T and E close to 0 instead of dividing by zero in E = T²/(2R).
    if (radius == 0) radius = 0.0001;
    const double l1 = chainage(j) - chainage(j - 1);
    const double i1 = 100 * (elevation(j) - elevation(j - 1)) / l1;  // percent
    const double l2 = chainage(j + 1) - chainage(j);
    const double i2 = 100 * (elevation(j + 1) - elevation(j)) / l2;

    double t1 = 0;
    double t2 = 0;
    double external = 0;
    if (traditional) {
      // Example: chainages 0, 100, 200 and elevations 10, 12, 11 give i1 = 2 and i2 = -1. With R
      // 1000, T = 1000·3/200 = 15 and E = 225/2000 = 0.1125, and the shape is 凸.
      t1 = t2 = radius * std::fabs(i1 - i2) / 200;
      external = t1 * t1 / (2 * radius);
    } else {
      const double a1 = std::atan(i1 / 100);
      const double a2 = std::atan(i2 / 100);
      // c is the tangent length along each grade line; the cosines take it to the horizontal.
      const double c = std::fabs(radius * std::tan((a1 - a2) / 2));  // along the grade lines
      t1 = c * std::cos(a1);
      t2 = c * std::cos(a2);
      external = std::fabs(radius * (1 / std::cos(a1 / 2 - a2 / 2) - 1));
    }
    // The straight before this curve ends where the curve of the point
    // before ended, as that row shows it.
    const double shownT2Before =
        Val(table.Text(j - 1, traditional ? kTableTangentBeforeCol : kTableTangentAfterCol));

    if (std::isfinite(i1) && std::isfinite(i2)) table.SetText(j, kTableShapeCol, i1 > i2 ? "凸" : "凹");
    show(j, kTableDistanceCol, l1);
    show(j, kTableGradeCol, i1);
    // This replaces the l2 - t2 that the previous iteration wrote for this row with the straight
    // between two curves. In the example, row 2 gets 100 - 15 - row 1's empty T2.
    show(j, kTableStraightCol, l1 - t1 - shownT2Before);
    show(j, kTableTangentBeforeCol, t1);
    show(j, kTableTangentAfterCol, t2);
    show(j, kTableExternalCol, external);
    show(j + 1, kTableDistanceCol, l2);
    show(j + 1, kTableGradeCol, i2);
    // This value stays only on the last point; in the example, row 3 gets 100 - 15 = 85.
    show(j + 1, kTableStraightCol, l2 - t2);
  }
}

}  // namespace qelvix
