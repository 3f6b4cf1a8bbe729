// Drawing from a grid selection of the stake-out windows (right-click items):
// circles at the selected X/Y pairs ("展圆(Y)"), a polyline through them
// ("展线段"), and cross lines at the stakes of the chainage column ("桩轴线").
// The windows pass their grid's cells and `SelectionRect`; the drawing goes
// through the Cad* helpers onto the drawing host.
#pragma once

#include "params/grid_operations.h"

namespace qelvix {

class Dialogs;
class DrawingHost;
class ProjectEngine;

inline constexpr const char* kSelectionTwoColumnsMessage = "选区XY坐标只能是相邻2列XY坐标！";
inline constexpr const char* kSelectionTwoRowsMessage = "请选择XY坐标区域(至少2行数据)，再展点图！";
inline constexpr const char* kSelectionChainageColumnMessage = "选区只能是桩号列！";
inline constexpr const char* kStakeAxisCaption = "桩轴线绘图提示";

// Where a plot draws: the drawing host (null: none, CadConnect reports), the
// CadMaximize setting, and the window's dialogs.
struct PlotTarget {
  DrawingHost* host = nullptr;
  bool maximize = true;
  Dialogs& dialogs;
};

struct CirclePlotOptions {
  // Each circle labelled with its row's identifier (inverse window "带编号"):
  // CadTextMiddleCenter on layer 4 "点", then layer 7 is current again.
  bool identifierLabels = false;
  int identifierColumn = 1;
  double textHeight = 1;
};

// "展圆(Y)": the selection must be two adjacent columns (X left, Y right),
// else kSelectionTwoColumnsMessage ("展点提示"). Layer 7 "桥盖梁垫石柱"; one
// circle per row from the top while both cells hold text, at X and Y rounded
// to 4 decimals. The radius comes from the column right of Y: 1 until a row
// gives one, then the last given. Zooms to the extents. True when drawn.
bool PlotSelectionCircles(const GridCells& cells, const GridRect& selection,
                          const CirclePlotOptions& options, PlotTarget target);

struct PolylinePlotOptions {
  bool close = false;  // the first vertex repeated at the end
  // Forward window "展图号": chainage text + "/" + offset text at each vertex
  // whose two cells hold text (CadText on layer 2, rotation 0, width factor 1).
  bool stationLabels = false;
  int chainageColumn = 1;
  int offsetColumn = 2;
  // Inverse window, after the polyline: "带编号" — the identifier (CadText,
  // layer 4 "点"); "带H/KD" — the text of valueColumn (CadTextMiddleCenter,
  // layer 22 "横断面边标高"). Each pass stops at the first row lacking a value.
  bool identifierLabels = false;
  int identifierColumn = 1;
  bool valueLabels = false;
  int valueColumn = 4;
  double textHeight = 3;
};

// "展线段": X from the selection's left column, Y from the next. A selection
// wider than two columns gives kSelectionTwoColumnsMessage, fewer than two
// rows with both values (counted from the top, up to the first row lacking
// one) kSelectionTwoRowsMessage ("展点提示"). One polyline on layer 2 "多段线",
// then the labels; zooms to the extents. True when drawn.
bool PlotSelectionPolyline(const GridCells& cells, const GridRect& selection,
                           const PolylinePlotOptions& options, PlotTarget target);

// "桩轴线": the selection must be the chainage column (1) alone, else
// kSelectionChainageColumnMessage (kStakeAxisCaption). For each row from the
// top while its chainage cell holds text: an empty offset cell becomes "50"
// and an empty angle cell "90" (written into the grid); a segment of length L
// through the stake along the angle J (from −L/2 to +L/2) on layer 6
// "结构物轴线". Stakes outside the line-element table draw nothing. Layer 2 is
// current afterwards; no zoom. True when the host was reached.
bool PlotStakeAxes(GridCells& cells, const GridRect& selection, ProjectEngine& engine,
                   PlotTarget target);

}  // namespace qelvix
