/*
 * Sends a computed arc to the drawing host, either as one marked point or as the arc with its
 * radii, tangents, chord and the line from T to O. Each drawing call connects through CadConnect
 * and switches layers before each group of entities. Each one ends with layer 3 current and a zoom
 * to extents. The ArcPoints overloads refuse invalid results before connecting, then convert them
 * with ArcDrawingInputFrom.
 */
#include "tools/arc_drawing.h"

#include <cmath>

#include "base/number_rules.h"
#include "drawing/cad_helpers.h"
#include "cad/drawing_host.h"
#include "tools/arc_points.h"

namespace qelvix {

namespace {

double Round4(double v) { return RoundHalfEven(v, 4); }

// The drawing coordinates (easting, northing) of a survey point, rounded.
void AppendPoint(std::vector<double>& out, double x, double y) {
  // Pushing y before x turns the survey (X northing, Y easting) pair into that order.
  out.push_back(Round4(y));
  out.push_back(Round4(x));
}

void Segment(CadConnection& cad, double x1, double y1, double x2, double y2) {
  std::vector<double> coordinates;
  AppendPoint(coordinates, x1, y1);
  AppendPoint(coordinates, x2, y2);
  CadPolyline(cad, coordinates);
}

}  // namespace

bool DrawArcPoint(DrawingHost* host, bool maximize, Dialogs& dialogs, double pointX,
                  double pointY) {
  CadConnection cad = CadConnect(host, maximize, dialogs);
  if (cad.unavailable || !cad.document) return false;
  CadSetLayer(cad, 4);
  CadPoint(cad, MakeDrawingPoint(Round4(pointX), Round4(pointY)));
  // The point style is set after the point is added. These are document variables, so the style
  // applies to every point in the drawing.
  cad.document->SetVariable("PDMODE", 2);
  cad.document->SetVariable("PDSIZE", 2);
  CadSetLayer(cad, 3);
  cad.app->ZoomExtents();
  return true;
}

bool DrawArcWithPoints(DrawingHost* host, bool maximize, Dialogs& dialogs,
                       const ArcDrawingInput& arc) {
  CadConnection cad = CadConnect(host, maximize, dialogs);
  if (cad.unavailable || !cad.document) return false;
  CadSetLayer(cad, 6);
  Segment(cad, arc.startX, arc.startY, arc.centreX, arc.centreY);
  Segment(cad, arc.endX, arc.endY, arc.centreX, arc.centreY);
  Segment(cad, arc.startX, arc.startY, arc.tangentX, arc.tangentY);
  Segment(cad, arc.endX, arc.endY, arc.tangentX, arc.tangentY);
  CadSetLayer(cad, 2);
  Segment(cad, arc.startX, arc.startY, arc.endX, arc.endY);
  Segment(cad, arc.tangentX, arc.tangentY, arc.centreX, arc.centreY);
  CadSetLayer(cad, 1);
  const double f1 = arc.startAzimuthRad, theta = arc.centralAngleRad;
  double start, end;
  // The sign of R picks the angle pair. With F1 = 0.5 and θ = 1, the arc runs from about 1.6416 to
  // 2.6416 for R > 0, and from about 5.7832 to 6.7832 (before normalising) for R < 0.
  if (arc.radius > 0) {
    start = kPi - f1 - theta;
    end = kPi - f1;
  } else {
    start = kTwoPi - f1;
    end = kTwoPi - f1 + theta;
  }
  const double radius = std::fabs(arc.radius);
  // When the radius is zero or a value is not finite, the arc is skipped, but the lines already
  // drawn stay and true is still returned.
  if (radius > 0 && std::isfinite(radius) && std::isfinite(start) && std::isfinite(end)) {
    Entity& e = cad.document->Add(ArcShape{MakeDrawingPoint(Round4(arc.centreX), Round4(arc.centreY)),
                                           radius, NormalizedAngle(start), NormalizedAngle(end)});
    e.color = 1;
  }
  CadSetLayer(cad, 3);
  cad.app->ZoomExtents();
  return true;
}

ArcDrawingInput ArcDrawingInputFrom(const ArcPoints& arc) {
  ArcDrawingInput in;
  in.startX = arc.x1;
  in.startY = arc.y1;
  in.endX = arc.x2;
  in.endY = arc.y2;
  in.radius = arc.radius;
  in.centralAngleRad = arc.centralAngleRad;
  in.startAzimuthRad = arc.startAzimuthRad;
  in.centreX = arc.centre.x;
  in.centreY = arc.centre.y;
  in.tangentX = arc.tangentPoint.x;
  in.tangentY = arc.tangentPoint.y;
  return in;
}

bool DrawArcPoint(DrawingHost* host, bool maximize, Dialogs& dialogs, const ArcPoints& arc) {
  // Returns false before any connection to the host is attempted.
  if (!arc.valid) return false;
  return DrawArcPoint(host, maximize, dialogs, arc.point.x, arc.point.y);
}

bool DrawArcWithPoints(DrawingHost* host, bool maximize, Dialogs& dialogs, const ArcPoints& arc) {
  if (!arc.valid) return false;
  return DrawArcWithPoints(host, maximize, dialogs, ArcDrawingInputFrom(arc));
}

}  // namespace qelvix
