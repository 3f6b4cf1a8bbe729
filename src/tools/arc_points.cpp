/*
 * Solves an arc from typed fields: the central angle from the chord and radius, the tangent
 * azimuth at P1, the centre O and the tangent intersection T. The wanted point is then found by
 * evaluating the arc as a constant-radius line element that starts at chainage 0.
 */
#include "tools/arc_points.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "platform/dialogs.h"
#include "base/value_text.h"

namespace qelvix {

ArcPoints ComputeArcPoints(const ArcPointsFields& f, Dialogs& dialogs) {
  ArcPoints arc;
  // Any empty field shows the notice and returns the default result, with valid false and all
  // texts empty.
  if (f.x1.empty() || f.y1.empty() || f.x2.empty() || f.y2.empty() || f.radius.empty() ||
      f.length.empty() || f.offset.empty()) {
    dialogs.ShowMessage(kArcMissingDataText, kCaptionNotice);
    return arc;
  }
  arc.x1 = Val(f.x1);
  arc.y1 = Val(f.y1);
  arc.x2 = Val(f.x2);
  arc.y2 = Val(f.y2);
  arc.radius = Val(f.radius);
  if (arc.radius == 0) arc.radius = 10000000.0;
  const double absR = std::fabs(arc.radius);

  const BearingResult chord = BearingDistance(arc.x1, arc.y1, arc.x2, arc.y2);
  // By this point the coordinates and radius are already filled in, but valid stays false.
  if (chord.distance > 2 * absR) {
    dialogs.ShowMessage(kArcChordOverDiameterText, kCaptionError);
    return arc;
  }
  // For a chord of 10 and |R| = 10, asin(0.5) = π/6 gives θ = π/3 ≈ 1.0472 and S ≈ 10.472. The
  // major arc uses 5π/3 instead, so S ≈ 52.36.
  double theta = 2 * ArcSin(chord.distance / (2 * absR));
  if (f.majorArc) theta = kTwoPi - theta;
  const int s = SignOf(arc.radius);
  arc.centralAngleRad = theta;
  arc.arcLength = theta * absR;
  // The sign of R turns the chord azimuth by half the central angle to get the tangent at P1. A
  // further quarter turn in the same direction points from P1 to the centre.
  arc.startAzimuthRad = Wrap2Pi(chord.azimuthRad - s * theta / 2);
  const double towardsCentre = Wrap2Pi(arc.startAzimuthRad + s * kHalfPi);
  arc.centre.x = PolarPoint(arc.x1, arc.y1, absR, towardsCentre, 1, dialogs);
  arc.centre.y = PolarPoint(arc.x1, arc.y1, absR, towardsCentre, 2, dialogs);
  // T lies on the tangent at P1 at a distance of R·tan(θ/2), about 5.7735 for R = 10 and θ = π/3.
  const double tangentLength = absR * std::tan(theta / 2);
  arc.tangentPoint.x = PolarPoint(arc.x1, arc.y1, tangentLength, arc.startAzimuthRad, 1, dialogs);
  arc.tangentPoint.y = PolarPoint(arc.x1, arc.y1, tangentLength, arc.startAzimuthRad, 2, dialogs);

  // Because chainage 0 is at P1, L is measured as arc length from P1.
  arc.point = EvaluateLineElement(Val(f.length), Val(f.offset), 90, ArcLineElement(arc, 0)).point;
  arc.valid = true;
  arc.arcLengthText = FormatDecimals(arc.arcLength, 4);
  arc.centreXText = FormatDecimals(arc.centre.x, 4);
  arc.centreYText = FormatDecimals(arc.centre.y, 4);
  arc.pointXText = FormatDecimals(arc.point.x, 4);
  arc.pointYText = FormatDecimals(arc.point.y, 4);
  arc.azimuthText = arc.point.azimuthText;
  return arc;
}

LineElement ArcLineElement(const ArcPoints& arc, double startChainage) {
  LineElement element;
  element.startChainage = startChainage;
  element.endChainage = startChainage + arc.arcLength;
  element.startX = arc.x1;
  element.startY = arc.y1;
  element.startAzimuthDms = RadiansToDms(arc.startAzimuthRad);
  element.startRadius = arc.radius;
  element.endRadius = arc.radius;
  return element;
}

}  // namespace qelvix
