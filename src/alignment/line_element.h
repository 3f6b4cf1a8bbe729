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

// Point at chainage P on the element, moved by offset along the direction
// angleDms (D.MMSS, clockwise from the forward tangent; 90 = square to the
// right). Closed forms on straights and arcs, Simpson integration on clothoids.
LineElementPoint EvaluateLineElement(double chainage, double offset, double angleDms,
                                     const LineElement& element);

}  // namespace qelvix
