// Evaluation of a point on one line element. The heading at distance s from
// the element's start is theta(s) = theta0 + k0*s + c*s^2 with the curvature
// changing linearly from k0 to k1 over the element; straights and arcs use
// their closed forms, clothoids a composite Simpson rule over the heading.
#include "alignment/line_element.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"

namespace qelvix {
namespace {

// Simpson double steps for a clothoid point at distance d: one per metre,
// rising by 10 for every further 10 m, at least 20 and at most 1,000,000.
long SimpsonDoubleSteps(double d) {
  double n = 10 * Int(d / 10) + 10;
  if (!(n >= 20)) n = 20;  // also catches NaN
  if (n > 1000000) n = 1000000;
  return static_cast<long>(n);
}

}  // namespace

HeadingLaw ElementHeadingLaw(const LineElement& element) {
  HeadingLaw law;
  law.theta0Rad = DmsToRadians(element.startAzimuthDms);
  law.k0 = element.startRadius != 0 ? 1 / element.startRadius : 0;
  const double k1 = element.endRadius != 0 ? 1 / element.endRadius : 0;
  const double length = std::abs(element.endChainage - element.startChainage);
  // A zero-length element has no defined result; its curvature change is
  // taken as 0 rather than dividing by zero.
  law.c = length != 0 ? (k1 - law.k0) / (2 * length) : 0;
  return law;
}

CentrePoint LineElementCentre(double chainage, const LineElement& element) {
  const HeadingLaw law = ElementHeadingLaw(element);
  const double theta0 = law.theta0Rad;
  const double k0 = law.k0;
  const double k1 = element.endRadius != 0 ? 1 / element.endRadius : 0;
  // Distance from the element's start, positive on either side of it.
  const double d = std::abs(chainage - element.startChainage);
  auto heading = [&](double s) { return law.HeadingRad(s); };

  double x = element.startX;
  double y = element.startY;
  if (k0 == 0 && k1 == 0) {
    x = element.startX + d * std::cos(theta0);
    y = element.startY + d * std::sin(theta0);
  } else if (element.startRadius == element.endRadius) {
    // The centre lies |R| to the right of the start point for R > 0 and to
    // the left for R < 0.
    const double r = element.startRadius;
    x = element.startX + r * std::cos(theta0 + kHalfPi) + r * std::cos(theta0 - kHalfPi + d / r);
    y = element.startY + r * std::sin(theta0 + kHalfPi) + r * std::sin(theta0 - kHalfPi + d / r);
  } else {
    const long n = SimpsonDoubleSteps(d);
    const long steps = 2 * n;
    const double h = d / static_cast<double>(steps);
    const double thetaP = heading(d);
    double sumCos = std::cos(theta0) + std::cos(thetaP);
    double sumSin = std::sin(theta0) + std::sin(thetaP);
    for (long i = 1; i < steps; ++i) {
      const double t = heading(static_cast<double>(i) * h);
      const double w = (i % 2 == 1) ? 4.0 : 2.0;
      sumCos += w * std::cos(t);
      sumSin += w * std::sin(t);
    }
    const double factor = d / (6 * static_cast<double>(n));
    x = element.startX + factor * sumCos;
    y = element.startY + factor * sumSin;
  }
  return {x, y};
}

LineElementPoint EvaluateLineElement(double chainage, double offset, double angleDms,
                                     const LineElement& element) {
  const double skewRad = DmsToRadians(angleDms);
  const double thetaP =
      ElementHeadingLaw(element).HeadingRad(std::abs(chainage - element.startChainage));
  const CentrePoint centre = LineElementCentre(chainage, element);
  const double x = centre.x;
  const double y = centre.y;

  LineElementPoint result;
  result.centre = {x, y};
  result.point.x = x + offset * std::cos(thetaP + skewRad);
  result.point.y = y + offset * std::sin(thetaP + skewRad);

  // Degrees brought into 0..360, then snapped to a whole degree when just
  // below one (a value just below 360 may so become 360).
  double v = 180 * thetaP / kPi - 360 * Int(thetaP / kTwoPi);
  v = SnapWholeDegree(v);
  result.point.azimuthRad = v * kPi / 180;
  result.point.azimuthDeg = v;
  result.point.azimuthDms = DegreesToDms(v);
  result.point.azimuthText = DegreesToDegreeText(v);
  return result;
}

AlignmentPoint LineElementEnd(double startX, double startY, double startAzimuthDms, double length,
                              double startRadius, double endRadius) {
  const LineElement element{0, length, startX, startY, startAzimuthDms, startRadius, endRadius};
  return EvaluateLineElement(length, 0, 90, element).point;
}

}  // namespace qelvix
