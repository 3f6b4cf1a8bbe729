// The drawing buttons of the arc tool (圆弧): "单点绘制" draws the wanted
// point, "绘制圆弧" the arc through P1 and P2 with its construction lines.
// Both take the values the tool's computation produced; coordinates are
// survey X (northing), Y (easting), passed to the drawing rounded to 4
// decimals. Nothing is saved: the entities go into the drawing host's active
// document.
#pragma once

namespace qelvix {

class Dialogs;
class DrawingHost;
struct ArcPoints;

// The results of the arc computation that the drawing uses.
struct ArcDrawingInput {
  double startX = 0;   // P1
  double startY = 0;
  double endX = 0;     // P2
  double endY = 0;
  double radius = 0;   // R as computed (0 replaced by 10000000); < 0 turns left
  double centralAngleRad = 0;   // θ
  double startAzimuthRad = 0;   // F1, tangent azimuth at P1
  double centreX = 0;  // O
  double centreY = 0;
  double tangentX = 0;  // T, intersection of the tangents at P1 and P2
  double tangentY = 0;
};

// The drawing input of a computed arc (tools/arc_points.h).
ArcDrawingInput ArcDrawingInputFrom(const ArcPoints& arc);

// "单点绘制": connects (nothing when the host is unavailable), a point on
// layer 4 "点" at (X, Y), PDMODE = 2 and PDSIZE = 2, layer 3 "桩号标注"
// current, zoom to extents. Returns false when nothing was drawn.
bool DrawArcPoint(DrawingHost* host, bool maximize, Dialogs& dialogs, double pointX,
                  double pointY);

// "绘制圆弧": on layer 6 "结构物轴线" the polylines P1→O, P2→O, P1→T, P2→T;
// on layer 2 "多段线" P1→P2 and T→O; on layer 1 "道路中心线" the arc about O
// with radius |R| in colour 1, drawing angles π − F1 − θ to π − F1 for R > 0
// and 2π − F1 to 2π − F1 + θ for R < 0; then layer 3 current, zoom to extents.
bool DrawArcWithPoints(DrawingHost* host, bool maximize, Dialogs& dialogs,
                       const ArcDrawingInput& arc);

// The two buttons on the arc tool's computation: nothing is drawn (and false
// returned) when the computation gave no result (arc.valid is false).
bool DrawArcPoint(DrawingHost* host, bool maximize, Dialogs& dialogs, const ArcPoints& arc);
bool DrawArcWithPoints(DrawingHost* host, bool maximize, Dialogs& dialogs, const ArcPoints& arc);

}  // namespace qelvix
