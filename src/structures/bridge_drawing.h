// "平面展图\保存数据" of the window 桥梁: every pier drawn into a drawing
// (cap beams, columns, pile caps, their axes and the pier labels), and the
// action on the project's plan drawing that the bridge and the bearing-pad
// windows share (open it, draw, zoom, ask, save).
#pragma once

#include <functional>
#include <string>

#include "drawing/cad_helpers.h"
#include "structures/bridge_piers.h"
#include "structures/structure_drawing.h"

namespace qelvix {

inline constexpr const char* kBridgePlanSaveQuestion =
    "您确定把【桥盖梁墩柱承台】加载到平面图中并保存吗？";

// Layers of the bridge drawings.
inline constexpr int kBridgeBeamLayer = 7;     // "桥盖梁垫石柱"
inline constexpr int kBridgePileCapLayer = 8;  // "桥承台桩基"
inline constexpr int kBridgeAxisLayer = 9;     // "桥轴线"
inline constexpr int kBridgeNumberLayer = 12;  // "桥桩序号"
// The view centred on a pier while it is drawn shows this many metres.
inline constexpr double kPierZoomHeight = 30;

// A polyline through survey points, each rounded to 4 decimals and drawn at (Y, X).
void CadPolylineThrough(CadConnection& cad, std::initializer_list<PlanePoint> points);

// One pier (`pier` must be ok): layer 7 the two cap-beam outlines
// 1#→2#→4#→3#→1# and 5#→6#→8#→7#→5# and the column circles (diameter d2),
// layer 9 the cap-beam axis and the column line, layer 8 the pile-cap
// outlines (layer 9 their axis), layer 12 the pier number (height 1.3, in a
// circle of radius 2) left of the road and the chainage (height 2) right of it.
void DrawPier(CadConnection& cad, const PierResult& pier, double columnDiameter,
              const std::string& prefix);
// Every ok pier of the run, the view centred on each in turn.
void DrawBridge(CadConnection& cad, const BridgeRun& run, double columnDiameter,
                const std::string& prefix);

// The plan-drawing action: connect; open the drawing file (a missing file
// asks "平面图不存在…" when request.ask — OK stops, Cancel draws into the
// drawing that is open — and starts a new drawing otherwise); draw(cad);
// zoom to extents; ask `saveQuestion` (when request.ask) and save under the
// file's name. `draw` returns false when it stopped early: nothing is asked
// or saved then (kNotSaved).
StructurePlanOutcome DrawIntoPlanDrawing(DrawingHost* host, Dialogs& dialogs,
                                         const StructurePlanRequest& request,
                                         const std::string& saveQuestion,
                                         const std::function<bool(CadConnection&)>& draw);

}  // namespace qelvix
