// One line element of the horizontal alignment (straight, circular arc or
// clothoid) and the evaluation of a point on it.
#pragma once

#include <string>

namespace qelvix {

// Seven reals, in the order of a line of "平曲线参数.txt".
struct LineElement {
  double startChainage = 0;  // metres
  double endChainage = 0;    // metres; length = |end - start|
  double startX = 0;         // northing, metres
  double startY = 0;         // easting, metres
  double startAzimuthDms = 0;  // D.MMSS, clockwise from north
  double startRadius = 0;    // metres; < 0 left, > 0 right, 0 straight
  double endRadius = 0;
};

struct CentrePoint {
  double x = 0;
  double y = 0;
};

// The point at the offset, and the centre-line tangent azimuth after
// whole-degree snapping, in 0..360.
struct AlignmentPoint {
  double x = 0;
  double y = 0;
  double azimuthRad = 0;
  double azimuthDeg = 0;
  double azimuthDms = 0;
  std::string azimuthText;  // degree text
};

struct LineElementPoint {
  CentrePoint centre;
  AlignmentPoint point;
};

// The heading law of an element: at distance s from its start the tangent
// heading is theta0 + k0*s + c*s^2 (radians, unsnapped) and the curvature
// k0 + 2*c*s (1/m, > 0 turning right), changing linearly from 1/R_start to
// 1/R_end over the element's length (a radius of 0 is curvature 0).
struct HeadingLaw {
  double theta0Rad = 0;
  double k0 = 0;
  double c = 0;  // (k1 - k0) / (2 L); 0 for an element of length 0
  double HeadingRad(double s) const { return theta0Rad + k0 * s + c * s * s; }
  double Curvature(double s) const { return k0 + 2 * c * s; }
};
HeadingLaw ElementHeadingLaw(const LineElement& element);

// The centre-line point alone (no offset, no azimuth forms): what
// EvaluateLineElement computes as CentrePoint.
CentrePoint LineElementCentre(double chainage, const LineElement& element);

// Point at chainage P on the element, moved by offset along the direction
// angleDms (D.MMSS, clockwise from the forward tangent; 90 = square to the
// right). Closed forms on straights and arcs, Simpson integration on clothoids.
LineElementPoint EvaluateLineElement(double chainage, double offset, double angleDms,
                                     const LineElement& element);

// The end of an element of `length` metres that starts at (startX, startY)
// with the azimuth startAzimuthDms (D.MMSS) and runs from startRadius to
// endRadius: the centre-line point and tangent azimuth that
// EvaluateLineElement gives at its end chainage.
AlignmentPoint LineElementEnd(double startX, double startY, double startAzimuthDms, double length,
                              double startRadius, double endRadius);

}  // namespace qelvix
