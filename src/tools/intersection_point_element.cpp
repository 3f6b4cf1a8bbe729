/*
 * Converts one curve point (a chainage, coordinates and entering azimuth, either at the
 * intersection or at ZH) into the line elements of the entry spiral, circular arc and exit spiral.
 * ConvertIntersectionPoint validates the fields and walks ZH → HY → YH → HZ with ElementEnd, one
 * element at a time. It then fills a four-column table and its captions; a missing spiral leaves
 * its column and caption empty. IntersectionElementFileLines turns such a table back into
 * comma-separated lines and skips every column whose start chainage is empty.
 */
#include "tools/intersection_point_element.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "platform/dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// Radius at the straight-side end of an incomplete spiral of parameter A and
// length L joining the circle of radius R (signed by the turn): 0 for a
// complete spiral (A = 0) and beyond 100,000 m.
double IncompleteSpiralEndRadius(double signedRadius, double parameterA, double length) {
  // A complete spiral starts from a straight, so its far-end radius is 0.
  if (parameterA == 0) return 0;
  const double aSquared = parameterA * parameterA;
  // Example: R = 500, A = 300, L = 60 gives 500·90000 / (90000 − 30000) = 750. When A² = |R|·L the
  // division is infinite; that case and anything beyond 100,000 m fall back to 0.
  const double radius =
      signedRadius * aSquared / (aSquared - std::fabs(signedRadius) * length);
  if (!std::isfinite(radius) || std::fabs(radius) > 100000.0) return 0;
  return radius;
}

struct PointAndAzimuth {
  double x = 0;
  double y = 0;
  double azimuthDms = 0;
};

// The end of an element of the given length that starts at `from`.
PointAndAzimuth ElementEnd(const PointAndAzimuth& from, double length, double startRadius,
                           double endRadius) {
  // A zero length returns the start unchanged and never calls LineElementEnd.
  if (length == 0) return from;
  const AlignmentPoint end =
      LineElementEnd(from.x, from.y, from.azimuthDms, length, startRadius, endRadius);
  return {end.x, end.y, end.azimuthDms};
}

std::string Chainage(double k) { return ChainageTextFixed(k, "K"); }
std::string Coordinate(double v) { return ShortestText(RoundHalfEven(v, 4)); }
std::string Radius(double v) { return ShortestText(RoundHalfEven(v, 6)); }
std::string Azimuth(double dms) { return ShortestText(dms); }

}  // namespace

// Returns kMissingData after a message when any of the six required fields is empty. Returns
// kNothingToDo, with the table untouched, for incomplete spirals without either parameter.
IntersectionConversion ConvertIntersectionPoint(const IntersectionPointFields& f,
                                                Dialogs& dialogs) {
  IntersectionConversion result;
  if (f.chainage.empty() || f.x.empty() || f.y.empty() || f.azimuth.empty() ||
      f.curveLength.empty() || f.radius.empty()) {
    dialogs.ShowMessage(kIntersectionMissingText, kCaptionNotice);
    result.status = IntersectionConversionStatus::kMissingData;
    return result;
  }
  // Turn sign: a right turn gives positive radii and a left turn negative ones, matching the
  // window's "左负右正" note.
  const double s = f.turnRight ? 1 : -1;
  double a1 = 0;
  double a2 = 0;
  // With complete spirals both parameters stay 0, so both spirals end in a straight.
  if (!f.completeSpirals) {
    if (f.entryParameter.empty() && f.exitParameter.empty()) {
      result.status = IntersectionConversionStatus::kNothingToDo;
      return result;
    }
    a1 = Val(f.entryParameter);
    a2 = Val(f.exitParameter);
  }
  const double ls1 = Val(f.entrySpiral);
  const double ls2 = Val(f.exitSpiral);
  const double total = Val(f.curveLength);
  const double r = Val(f.radius);
  const double signedR = s * r;
  const double azimuthDms = Val(f.azimuth);

  // Curve start ZH.
  double kZh = Val(f.chainage);
  PointAndAzimuth zh{Val(f.x), Val(f.y), azimuthDms};
  // Given the intersection point, steps back T1 along the reversed azimuth to reach ZH, and moves
  // the chainage back by T1.
  if (f.givenIsIntersection) {
    const double t1 = Val(f.tangentLength);
    const double back = DmsToRadians(azimuthDms) + kPi;
    kZh -= t1;
    // The X result is stored in zh.x before Y is computed. The Y call therefore passes the typed X
    // and Y again rather than zh.x.
    zh.x = PolarPoint(zh.x, zh.y, t1, back, 1, dialogs);
    zh.y = PolarPoint(Val(f.x), Val(f.y), t1, back, 2, dialogs);
  }

  // Entry spiral, circular arc, exit spiral.
  const double entryStartRadius = IncompleteSpiralEndRadius(signedR, a1, ls1);
  // Chainage example: ZH = 1000, Ls1 = 60, L = 300, Ls2 = 60 gives HY 1060, YH 1240 and HZ 1300,
  // with an arc of 180.
  const PointAndAzimuth hy = ls1 != 0 ? ElementEnd(zh, ls1, entryStartRadius, signedR) : zh;
  const PointAndAzimuth yh = ElementEnd(hy, total - ls1 - ls2, signedR, signedR);
  const double exitEndRadius = IncompleteSpiralEndRadius(signedR, a2, ls2);
  const PointAndAzimuth hz = ls2 != 0 ? ElementEnd(yh, ls2, signedR, exitEndRadius) : yh;

  IntersectionElementTable& t = result.table;
  // Without an entry spiral, column 0 keeps its default empty strings and column 1 becomes the ZY
  // element starting at ZH.
  if (ls1 != 0) {
    t.columns[0] = {Chainage(kZh),        Chainage(kZh + ls1), Coordinate(zh.x),
                    Coordinate(zh.y),     Azimuth(azimuthDms), Radius(entryStartRadius),
                    Radius(signedR)};
    t.captions[0] = "ZH点线元要素";
    t.captions[1] = "HY点线元要素";
  } else {
    t.captions[0] = "";
    t.captions[1] = "ZY点线元要素";
  }
  // Starts at hy, which equals zh when there is no entry spiral.
  t.columns[1] = {Chainage(kZh + ls1),   Chainage(kZh + total - ls2), Coordinate(hy.x),
                  Coordinate(hy.y),      Azimuth(hy.azimuthDms),      Radius(signedR),
                  Radius(signedR)};
  // Without an exit spiral the arc's end (YZ) takes column 2 and column 3 stays empty; otherwise
  // HZ fills column 3. The end point column carries only its chainage, point and azimuth.
  if (ls2 != 0) {
    t.columns[2] = {Chainage(kZh + total - ls2), Chainage(kZh + total), Coordinate(yh.x),
                    Coordinate(yh.y),            Azimuth(yh.azimuthDms), Radius(signedR),
                    Radius(exitEndRadius)};
    t.columns[3] = {Chainage(kZh + total), "", Coordinate(hz.x), Coordinate(hz.y),
                    Azimuth(hz.azimuthDms), "", ""};
    t.captions[2] = "YH点线元要素";
    t.captions[3] = "HZ点线元要素";
  } else {
    t.columns[2] = {Chainage(kZh + total), "", Coordinate(yh.x), Coordinate(yh.y),
                    Azimuth(yh.azimuthDms), "", ""};
    t.captions[2] = "YZ点线元要素";
    t.captions[3] = "";
  }
  result.status = IntersectionConversionStatus::kConverted;
  return result;
}

// Empty columns, as left by ConvertIntersectionPoint for missing spirals or by clearing, produce
// no line. An all-empty table yields an empty string.
std::string IntersectionElementFileLines(const std::array<ElementColumn, 4>& columns) {
  std::string text;
  for (const ElementColumn& column : columns) {
    if (column[0].empty()) continue;
    for (std::size_t i = 0; i < column.size(); ++i) {
      if (i > 0) text += ",";
      // Each value passes through ChainageDigits before Val, so "K…" chainage texts are written as
      // plain numbers.
      text += ShortestText(Val(ChainageDigits(column[i])));
    }
    text += "\n";
  }
  return text;
}

}  // namespace qelvix
