// Bearing and distance, polar point, arcsine and clothoid end radius.
#include "base/plane_geometry.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"

namespace qelvix {
namespace {

constexpr const char* kPolarSelectorMessage = "选择参数I只能是1或2，1代表X坐标，2代表Y坐标！";
constexpr const char* kSpiralSelectorMessage = "输出项只能是1，2！1代表求小半径，2代表求大半径！";
// The program's own caption, used where no other caption is given.
constexpr const char* kDefaultCaption = "Qelvix";

}  // namespace

BearingResult BearingDistance(double x1, double y1, double x2, double y2) {
  // Both differences are shifted by 1e-5, so two equal points still give a
  // direction (45°) and a small non-zero distance.
  const double dx = x2 - x1 + 1e-5;
  const double dy = y2 - y1 + 1e-5;
  BearingResult r;
  r.distance = std::sqrt(dx * dx + dy * dy);
  double alpha = 0;
  // Because of the shift, these axis cases occur only when a shifted difference comes out exactly
  // 0.
  if (dx == 0 && dy > 0) {
    alpha = kHalfPi;
  } else if (dx == 0 && dy < 0) {
    alpha = kThreeHalfPi;
  } else if (dy == 0 && dx > 0) {
    alpha = 0;
  } else if (dy == 0 && dx < 0) {
    alpha = kPi;
  } else if (dx != 0) {
    // The reference angle from |dy/dx| is placed by the signs: dx = -1, dy = 1 gives c = π/4 and
    // alpha = π - π/4, which is 135°.
    const double c = std::fabs(std::atan(dy / dx));
    if (dy > 0 && dx > 0) alpha = c;
    else if (dy > 0 && dx < 0) alpha = kPi - c;
    else if (dy < 0 && dx < 0) alpha = kPi + c;
    else if (dy < 0 && dx > 0) alpha = kTwoPi - c;
  }
  r.azimuthRad = alpha;
  // Only the degree forms are snapped; azimuthRad keeps the unsnapped angle.
  r.azimuthDeg = SnapWholeDegree(alpha * 180 / kPi);
  r.azimuthDms = DegreesToDms(r.azimuthDeg);
  r.azimuthText = DegreesToDegreeText(r.azimuthDeg);
  return r;
}

double PolarPoint(double x0, double y0, double distance, double azimuthRad, int selector,
                  Dialogs& dialogs) {
  if (selector == 1) return x0 + distance * std::cos(azimuthRad);
  if (selector == 2) return y0 + distance * std::sin(azimuthRad);
  dialogs.ShowMessage(kPolarSelectorMessage, kCaptionNotice);
  return 0;
}

double ArcSin(double x) {
  const double quarter = std::atan(1.0);
  // Each range uses the arctangent form whose quotient stays finite: x = 1 gives 2·quarter = π/2
  // and x = -1 gives -π/2. Anything outside -1..1 falls through to 0.
  if (x >= -1 && x < -0.5) return -std::atan(std::sqrt(1 - x * x) / x) - 2 * quarter;
  if (x >= -0.5 && x <= 0.5) return std::atan(x / std::sqrt(1 - x * x));
  if (x > 0.5 && x <= 1) return 2 * quarter - std::atan(std::sqrt(1 - x * x) / x);
  return 0;
}

double SpiralEndRadius(double radius, double a, double length, int selector, Dialogs& dialogs) {
  if (selector != 1 && selector != 2) {
    dialogs.ShowMessage(kSpiralSelectorMessage, kDefaultCaption);
    return 0;
  }
  const double r = radius == 0 ? 1e45 : radius;  // a straight
  const double a2 = a * a;
  const double rl = std::fabs(r * length);
  // Selector 1 works out 1/R + L/A²: R = 400, A = 100, L = 20 gives 400·10000/18000 ≈ 222.2. With
  // R = 0, r = 1e45 makes the result tend to A²/L, so A = 100, L = 50 gives 200.
  if (selector == 1) {
    const double den = a2 + rl;
    if (den == 0) return 0;
    return r * a2 / den;
  }
  // Selector 2 works out 1/R - L/A²: R = 400, A = 100, L = 20 gives a denominator of 2000 and a
  // radius of 2000. A zero denominator gives 0.
  const double den = a2 - rl;
  if (den == 0) return 0;
  const double result = r * a2 / den;
  // A result larger than 1000000 in size, or one that is not finite, is given as 0.
  if (!std::isfinite(result) || std::fabs(result) > 1000000) return 0;
  return result;
}

double MinOf(double a, double b) { return a < b ? a : b; }
double MaxOf(double a, double b) { return a > b ? a : b; }

int SignOf(double x) {
  if (x > 0) return 1;
  if (x < 0) return -1;
  return 0;
}

}  // namespace qelvix
