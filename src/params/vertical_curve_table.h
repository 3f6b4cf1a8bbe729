// The result table 竖曲线成果表 of the vertical profile: for every
// grade-change point the distance and grade from the point before, the
// straight length up to it, and at the inner points the shape of the curve,
// its two tangent lengths and its external distance, by the traditional
// parabola or the exact circle. Lengths in metres, grades in percent; every
// number is shown with 3 decimals.
#pragma once

#include <vector>

#include "alignment/vertical_profile.h"
#include "params/grid_operations.h"

namespace qelvix {

// Grid columns of the table.
enum VerticalCurveTableCol {
  kTableNumberCol = 0,     // "序号"
  kTableChainageCol,       // "变坡点桩号": K0+100.000
  kTableElevationCol,      // "变坡点高程"
  kTableRadiusCol,         // "变坡点半径", absolute value
  kTableShapeCol,          // "凹凸": "凸" crest, "凹" sag
  kTableDistanceCol,       // "变坡点间距" from the point before
  kTableGradeCol,          // "坡度(%)" from the point before
  kTableStraightCol,       // "直线段长" up to the point (or up to its curve)
  kTableTangentBeforeCol,  // "切线长T1"
  kTableTangentAfterCol,   // "切线长T2"
  kTableExternalCol,       // "外距E"
  kTableColumnCount
};

enum class VerticalCurveTableFormula {
  kTraditional,  // "传统计算": parabola, T1 = T2 = R·|i1 − i2|/2, E = T²/(2R)
  kExact,        // "精确计算": circle; T1, T2 horizontal, E = R·(1/cos((α1 − α2)/2) − 1)
};

// Sets the table to the points (chainage as K0+000.000, elevation and the
// absolute radius in their shortest form) and one empty row after them,
// then computes it by the traditional formula.
void FillVerticalCurveTable(GridCells& table, const std::vector<GradePoint>& points);

// Computes columns 4 … 10 from the table's own columns 1 … 3 of the rows up
// to the first empty chainage. Every inner point j gets the shape, the
// distance L1 and grade i1 from point j − 1, the straight before its curve
// (L1 − T1 − the T2 shown at point j − 1), T1, T2 and E; the last point gets
// its distance, grade and the straight L2 − T2 after the last curve. A radius
// of 0 is taken as 0.0001 (a grade break). A value that cannot be computed
// (two points at one chainage) leaves its cell empty.
void ComputeVerticalCurveTable(GridCells& table, VerticalCurveTableFormula formula);

}  // namespace qelvix
