// The drawing buttons of the inverse window (坐标反算) that draw the table:
// "展图到CAD" (the points as one polyline, with identifiers and elevations)
// and "ZD" (the land-acquisition boundary, each point annotated with its
// chainage, offset and coordinates on a line square to the road).
//
// Both read the window's grid (inverse_col columns) and draw through the
// Cad* helpers into the drawing host's active document.
#pragma once

#include <string>

#include "params/grid_operations.h"
#include "stakeout/selection_plots.h"

namespace qelvix {

inline constexpr const char* kInverseTwoRowsMessage = "请输入至少2行数据，再展CAD图！";

struct InverseLabelOptions {
  int decimals = 3;         // Combo1
  double textHeight = 1;    // Text2 "字体高", h
  bool withId = false;      // Check2 "带编号"
  bool withLabels = false;  // Check3 "带H/KD"
};

// "展图到CAD": the m rows from row 1 with X and Y. m < 2 shows
// kInverseTwoRowsMessage ("展点提示"). Layer 2 "多段线": one open polyline
// through the points in row order. With withId, layer 18 "交点点": the
// identifier at each point (left end of the base line). With withLabels,
// layer 22 "横断面边标高": the measured elevation with the chosen decimals,
// its top left at the point, for rows with an elevation. Both labels only
// for rows with an identifier. Then zoom to the extents. False when nothing
// was drawn.
bool PlotInversePoints(const GridCells& cells, const PlotTarget& target,
                       const InverseLabelOptions& options);

// "ZD": rows among the m rows with X and Y (m >= 2, else
// kInverseTwoRowsMessage) whose chainage, offset and angle cells (columns
// 5, 6, 7; the angle is the tangent azimuth in D.MMSS) are also filled.
// Layer 23 "征地界桩", text style 0. Per row, from the point rounded to the
// decimals, a line of length L square to the road, away from it (azimuth
// α + π/2 for an offset >= 0, α − π/2 for a left one), with
//   A = ChainageTextFixed(K, "K") + "  X=" + X  at 0.8h ahead of its middle,
//   B = "右宽=" / "左宽=" + |offset| (3 decimals) + "  Y=" + Y  0.8h behind,
// both middle-centred, turned to run along the line (text angle α), height
// h, width factor 0.7; L = (characters of the longer text) · h · 0.7. Then
// one polyline through the points (the boundary) and zoom to the extents.
bool AnnotateLandAcquisition(const GridCells& cells, const PlotTarget& target,
                             const InverseLabelOptions& options);

// The rows from row 1 whose X and Y cells are both filled (the scan stops
// at the first row lacking one).
int RowsWithCoordinates(const GridCells& cells);

// The length of a label in characters, as the label widths count it (one
// per character, Chinese included).
double LabelCharacters(const std::string& text);

}  // namespace qelvix
