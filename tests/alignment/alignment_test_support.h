// Independent reference values for the alignment tests: the clothoid point
// by the power series of its Fresnel-type integral, and a builder that
// chains line elements end to end with that series.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "alignment/line_element.h"

namespace qelvix::test {

// The program's value of pi, as the angle conversions use it.
inline constexpr long double kProgramPi = 3.14159265358979L;

// Radians of decimal degrees with the program's pi.
inline long double DegToRad(long double deg) { return deg * kProgramPi / 180; }

// D.MMSS number of decimal degrees, seconds not rounded (for building
// fixtures whose azimuths must carry on smoothly).
inline double DegreesToDmsExact(long double deg) {
  long double d = std::floor(deg);
  long double minutes = (deg - d) * 60;
  long double m = std::floor(minutes);
  long double s = (minutes - m) * 60;
  return static_cast<double>(d + m / 100 + s / 10000);
}

struct SeriesPoint {
  long double x = 0, y = 0;  // northing, easting
  long double headingRad = 0;
};

// Point at distance d from the start of an element with heading
// theta(s) = theta0 + k0*s + c*s^2:  position = start + d * integral over
// u in 0..1 of exp(i*(theta0 + A*u + B*u^2)) with A = k0*d, B = c*d^2,
// expanded as sum_n i^n/n! sum_j C(n,j) A^(n-j) B^j / (n+j+1).
inline SeriesPoint ClothoidBySeries(long double x0, long double y0, long double theta0,
                                    long double k0, long double c, long double d) {
  const long double a = k0 * d;
  const long double b = c * d * d;
  std::complex<long double> sum = 0;
  std::complex<long double> iPower = 1;  // i^n
  long double factorial = 1;             // n!
  for (int n = 0; n <= 60; ++n) {
    if (n > 0) {
      iPower *= std::complex<long double>(0, 1);
      factorial *= n;
    }
    long double inner = 0;
    long double binom = 1;  // C(n, j)
    for (int j = 0; j <= n; ++j) {
      if (j > 0) binom = binom * (n - j + 1) / j;
      inner += binom * std::pow(a, n - j) * std::pow(b, j) / (n + j + 1);
    }
    sum += iPower * (inner / factorial);
  }
  const std::complex<long double> start(std::cos(theta0), std::sin(theta0));
  const std::complex<long double> p = start * sum * d;
  return {x0 + p.real(), y0 + p.imag(), theta0 + k0 * d + c * d * d};
}

// Curvature 1/R (0 for a straight).
inline long double Curvature(double radius) { return radius == 0 ? 0.0L : 1.0L / radius; }

// Point at distance d along an element, by the series.
inline SeriesPoint ElementBySeries(const LineElement& e, long double d) {
  const long double k0 = Curvature(e.startRadius);
  const long double k1 = Curvature(e.endRadius);
  const long double length = std::fabs(e.endChainage - e.startChainage);
  const long double c = (k1 - k0) / (2 * length);
  // Degrees of the D.MMSS azimuth.
  const long double dms = e.startAzimuthDms;
  const long double deg0 = std::floor(dms);
  long double rest = (dms - deg0) * 100;
  long double minutes = std::floor(rest + 1e-9L);
  long double seconds = (rest - minutes) * 100;
  const long double theta0 = DegToRad(deg0 + minutes / 60 + seconds / 3600);
  return ClothoidBySeries(e.startX, e.startY, theta0, k0, c, d);
}

struct ElementSpec {
  double length;
  double startRadius;
  double endRadius;
};

// Line elements chained end to end from (x0, y0) with azimuth az0Deg at
// chainage k0: each start point and azimuth is the previous element's end by
// the series.
inline std::vector<LineElement> ChainElements(double k0, double x0, double y0, long double az0Deg,
                                              const std::vector<ElementSpec>& specs) {
  std::vector<LineElement> rows;
  double chainage = k0;
  long double x = x0, y = y0, headingRad = DegToRad(az0Deg);
  for (const ElementSpec& s : specs) {
    long double deg = headingRad * 180 / kProgramPi;
    deg -= 360 * std::floor(deg / 360);
    LineElement e{chainage, chainage + s.length, static_cast<double>(x), static_cast<double>(y),
                  DegreesToDmsExact(deg), s.startRadius, s.endRadius};
    rows.push_back(e);
    const long double k0c = Curvature(s.startRadius);
    const long double k1c = Curvature(s.endRadius);
    const SeriesPoint end = ClothoidBySeries(x, y, headingRad, k0c, (k1c - k0c) / (2 * s.length),
                                             s.length);
    x = end.x;
    y = end.y;
    headingRad = end.headingRad;
    chainage += s.length;
  }
  return rows;
}

}  // namespace qelvix::test
