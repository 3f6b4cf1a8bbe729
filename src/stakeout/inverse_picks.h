// The picking tools of the inverse window (坐标反算): points, labelled
// points, polyline vertices and texts picked in the drawing host become rows
// of the window's grid.
//
// Every tool connects first (nothing when the host is unavailable), brings
// the drawing to the front and writes its rows from the first row whose
// identifier cell is empty, scanning down from row 1; when a written row is
// the grid's last row one row is appended. A cancelled pick (Esc) ends the
// loop; the rows picked so far stay. Each returns the number of rows written.
#pragma once

#include <string>

#include "params/grid_operations.h"
#include "stakeout/inverse_drawing.h"

namespace qelvix {

class ProjectEngine;

struct InversePickOptions {
  InverseLabelOptions labels;          // decimals, h, Check2 带编号, Check3 带H/KD
  bool perpendicular = false;          // Check4 "闭合/垂线"
  bool chainageAsNumber = false;       // Check1 "桩数字" (texts picked by "字")
  bool keepStart = false;              // Check8 "K拟上"
  std::string prefix = "K";            // ChainagePrefix
  std::string idPrefix;                // Text4
  long long firstNumber = 1;           // Text5
};

// How many picks the point tools take at most after the first: numbers run
// from firstNumber to firstNumber + kMaxPointPicks.
inline constexpr long long kMaxPointPicks = 10000;
inline constexpr int kMaxTextPicks = 1000;

// "·": layer 4 "点", text style 0. Picks "请拾取点" + j + ":" for j =
// firstNumber … firstNumber + 10000 until a pick is cancelled or, rounded to
// the decimals, repeats the previous point. Row: identifier idPrefix + j,
// X = the point's drawing y, Y = its x, Z = its z, all rounded. With withId
// the identifier is written at the point (width factor 0.9); with
// perpendicular a polyline from the centre-line foot to the point on layer 7
// when the point lies off the centre line (|offset| >= 0.001).
int PickSinglePoints(GridCells& cells, const PlotTarget& target, ProjectEngine& engine,
                     const InversePickOptions& options);

// "XY/KD": as "·" on layer 3 "桩号标注" with the prompt "请拾取坐标点" + j
// + ":"; after each point "请拾取标注XYKD位置:" gives the label position P.
// A leader runs from the point to P and on by w = (longer of the X and Y
// texts + 0.5) · h · 0.8 away from the point; "X=" and "Y=" stand above and
// below that last stretch; with withLabels the chainage and offset follow
// beyond its end (height 1.3h, width factor 0.5); with perpendicular the
// foot line goes on layer 4.
int PickLabelledPoints(GridCells& cells, const PlotTarget& target, ProjectEngine& engine,
                       const InversePickOptions& options);

// "—": picks a polyline ("请选则多段线:"); each vertex k becomes a row with
// identifier idPrefix + (firstNumber + k), X and Y rounded, and Z for a 3D
// polyline (empty for a light-weight one). Any other entity adds no rows.
int PickPolylineVertices(GridCells& cells, const PlotTarget& target,
                         const InversePickOptions& options);

// "字": up to 1000 text picks ("请选择文字桩号" + j + ":"); each text goes to
// the identifier cell of the next free row (through ChainageDigits with
// chainageAsNumber). The loop ends when the picked entity holds no text or
// the same text as the previous pick.
int PickTexts(GridCells& cells, const PlotTarget& target,
              const InversePickOptions& options);

}  // namespace qelvix
