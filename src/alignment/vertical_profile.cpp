// The vertical profile of "竖曲线参数.txt": grade-change points joined by
// constant grades, with a vertical curve at every inner point.
#include "alignment/vertical_profile.h"

#include <cmath>

#include "base/number_rules.h"
#include "base/parameter_values.h"
#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {

Profile ParseProfile(std::string_view text) {
  const std::vector<double> values = ParseParameterValues(text);
  Profile profile;
  profile.points.reserve((values.size() + 2) / 3);
  for (std::size_t i = 0; i < values.size(); i += 3) {
    auto at = [&](std::size_t k) { return i + k < values.size() ? values[i + k] : 0.0; };
    profile.points.push_back({at(0), at(1), at(2)});
  }
  return profile;
}

Profile LoadProfile(const std::filesystem::path& file) { return ParseProfile(ReadTextFile(file)); }

double ProfileResult::Elevation() const { return Valid() ? Val(text) : 0.0; }

ProfileResult ProfileElevation(const Profile& profile, double chainage) {
  const std::vector<GradePoint>& pts = profile.points;
  const std::size_t n = pts.size();
  ProfileResult result;
  auto outOfRange = [&] {
    result.profileStatus = 2;
    result.text = kProfileOutOfRangeText;
    return result;
  };
  if (n < 2) return outOfRange();
  result.profileStart = pts.front().chainage;
  result.profileEnd = pts.back().chainage;

  // The end points give their own elevation exactly.
  if (chainage == result.profileStart) {
    result.text = FormatDecimals(pts.front().elevation, 4);
    return result;
  }
  if (chainage == result.profileEnd) {
    result.text = FormatDecimals(pts.back().elevation, 4);
    return result;
  }
  if (chainage < result.profileStart || chainage > result.profileEnd || !std::isfinite(chainage))
    return outOfRange();

  if (n == 2) {
    const GradePoint& a = pts[0];
    const GradePoint& b = pts[1];
    // The chainages differ here: equal ones were answered by the end points.
    const double e = a.elevation + (b.elevation - a.elevation) * (chainage - a.chainage) /
                                       (b.chainage - a.chainage);
    result.text = FormatDecimals(RoundHalfEven(e, 4), 4);
    return result;
  }

  // Grades of every inner point, rounded to 7 decimals, and the tangent
  // lengths of their curves; the last point carries no curve. A grade over
  // two points at the same chainage is taken as 0.
  auto grade = [&](std::size_t from, std::size_t to) {
    const double run = pts[to].chainage - pts[from].chainage;
    if (run == 0) return 0.0;
    return RoundHalfEven((pts[to].elevation - pts[from].elevation) / run, 7);
  };
  auto radiusAt = [&](std::size_t k) { return pts[k].radius == 0 ? 0.0001 : pts[k].radius; };
  auto tangentLength = [&](std::size_t k) {
    if (k >= n - 1) return 0.0;
    return std::abs(grade(k - 1, k) - grade(k, k + 1)) * radiusAt(k) / 2;
  };

  // The governing point: the first inner point whose stretch runs up to the
  // start of the next curve. The last inner point always governs what is
  // left, since the last point has no curve.
  std::size_t k = n - 2;
  for (std::size_t j = 1; j + 1 < n; ++j) {
    if (chainage <= RoundHalfEven(pts[j + 1].chainage - tangentLength(j + 1), 4)) {
      k = j;
      break;
    }
  }
  const ParabolicCurveResult curve =
      ParabolicCurveElevation(chainage, pts[k].chainage, pts[k].elevation, radiusAt(k) + 1e-7,
                              grade(k - 1, k), grade(k, k + 1));
  result.text = FormatDecimals(curve.elevation, 4);
  return result;
}

ParabolicCurveResult ParabolicCurveElevation(double p, double chainage, double elevation,
                                             double radius, double i1, double i2) {
  ParabolicCurveResult result;
  const double t = radius * std::abs(i2 - i1) / 2;
  const double s = i2 >= i1 ? 1.0 : -1.0;  // +1 sag, -1 crest
  const double x = std::abs(p - chainage);
  const double g = p < chainage ? -i1 : i2;
  result.curveTangentLength = t;
  // A radius of 0 has no curve: the point lies on the grade lines (the
  // curve term would divide by zero).
  if (x > t || radius == 0) {
    result.elevation = elevation + g * x;
  } else {
    result.elevation = elevation + g * x + s * (t - x) * (t - x) / (2 * radius);
  }
  return result;
}

CircularCurveResult CircularCurveElevation(double p, double chainage, double elevation,
                                           double radius, double i1, double i2) {
  CircularCurveResult result;
  const double b = i1 > i2 ? 1.0 : -1.0;  // +1 crest, -1 sag
  const double a1 = std::atan(i1);
  const double a2 = std::atan(i2);
  const double c = std::abs(radius * std::tan((a1 - a2) / 2));
  const double before = c * std::cos(a1);
  const double after = c * std::cos(a2);
  result.spanBefore = before;
  result.spanAfter = after;
  if (p <= chainage - before) {
    result.elevation = elevation + i1 * (p - chainage);
  } else if (p >= chainage + after) {
    result.elevation = elevation + i2 * (p - chainage);
  } else {
    // The circle of radius R tangent to the incoming grade at the curve's
    // start; its centre lies below the grades for a crest, above for a sag.
    const double u = p - chainage + before - b * radius * std::sin(a1);
    const double root = radius * radius - u * u;
    result.elevation = elevation - i1 * before - b * radius * std::cos(a1) +
                       b * std::sqrt(root > 0 ? root : 0.0);
  }
  return result;
}

}  // namespace qelvix
