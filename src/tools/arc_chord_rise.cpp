/*
 * Solves a circular segment from two typed values chosen by SegmentOption. It derives chord, rise,
 * arc length and the sector and segment areas, then formats the three unknown values and both
 * areas as texts. ArchFrameText splits an arch of given radius into equal segments less plate
 * thickness, giving inner and outer arc, chord and rise. Any non-finite result becomes
 * std::nullopt instead of text.
 */
#include "tools/arc_chord_rise.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

constexpr double kTinyDivisor = 0.0000001;

// An exact zero divisor is replaced by 1e-7, so for example an arc length divided by a zero radius
// gives a very large finite angle instead of infinity.
double NonZero(double x) { return x == 0 ? kTinyDivisor : x; }

std::optional<std::string> Fixed(double x, int decimals) {
  if (!std::isfinite(x)) return std::nullopt;
  return FormatDecimals(x, decimals);
}

std::optional<std::string> AngleText(double radians) {
  if (!std::isfinite(radians)) return std::nullopt;
  return RadiansToDegreeText(radians);
}

}  // namespace

// The first two labels name the option's inputs. The last three name the outputs in the order
// CircularSegmentText places them in fields[0..2].
std::array<std::string, 5> SegmentFieldLabels(SegmentOption option) {
  switch (option) {
    case SegmentOption::kRadiusAngle:
      return {"圆半径R:", "圆心角α:", "弦长L:", "弦高h:", "弧长l:"};
    case SegmentOption::kRadiusArc:
      return {"圆半径R:", "弧长l:", "弦长L:", "弦高h:", "圆心角α:"};
    case SegmentOption::kRadiusChord:
      return {"圆半径R:", "弦长L:", "弧长l:", "弦高h:", "圆心角α:"};
    case SegmentOption::kChordRise:
      return {"弦长L:", "弦高h:", "圆半径R:", "弧长l:", "圆心角α:"};
    case SegmentOption::kArcChord:
      return {"弧长l:", "弦长L:", "圆半径R:", "弦高h:", "圆心角α:"};
  }
  return {};
}

CircularSegment SolveCircularSegment(SegmentOption option, double b1, double b2) {
  CircularSegment s;
  switch (option) {
    case SegmentOption::kRadiusAngle:
      // Here the radius is used as typed, without NonZero, and the angle is read in D.MMSS.
      s.radius = b1;
      s.angleRad = DmsToRadians(b2);
      break;
    case SegmentOption::kRadiusArc:
      s.radius = NonZero(b1);
      s.angleRad = b2 / s.radius;
      break;
    case SegmentOption::kRadiusChord:
      s.radius = NonZero(b1);
      s.angleRad = 2 * ArcSin(b2 / (2 * s.radius));
      break;
    case SegmentOption::kChordRise: {
      const double chord = b1;
      const double rise = NonZero(b2);
      // R = (L² + 4h²) / (8h). For example, L = 8 and h = 2 give R = 80/16 = 5, and the angle is
      // 2·asin(0.8), about 1.8546 rad.
      s.radius = (chord * chord + 4 * rise * rise) / (8 * rise);
      s.angleRad = 2 * ArcSin(chord / (2 * s.radius));
      break;
    }
    case SegmentOption::kArcChord: {
      const double arc = NonZero(b1);
      const double chord = b2;
      // An approximate solution from arc length l and chord L. For l = 9.273 and L = 8 (the R = 5
      // circle above): inner is about 169.50, α about 1.8555 and R = l/α about 4.998.
      const double inner = std::sqrt(std::fabs(400 * arc * arc - 480 * arc * (arc - chord)));
      s.angleRad = 2 * std::sqrt(std::fabs((20 * arc - inner) / (2 * arc)));
      s.radius = arc / s.angleRad;
      break;
    }
  }
  const double r = s.radius;
  const double a = s.angleRad;
  s.chord = 2 * r * std::sin(a / 2);
  s.rise = r - r * std::cos(a / 2);
  s.arcLength = r * a;
  s.sectorArea = 0.5 * a * r * r;
  if (option == SegmentOption::kChordRise) {
    // With the typed chord and rise: the sector of half the angle twice, less
    // the triangle under the chord.
    s.segmentArea = ArcSin(b1 / (2 * r)) * r * r - 0.5 * b1 * (r - NonZero(b2));
  } else {
    // The segment area is the sector less the triangle between the two radii and the chord,
    // ½R²sinα.
    s.segmentArea = 0.5 * a * r * r - 0.5 * r * r * std::sin(a);
  }
  return s;
}

SegmentTexts CircularSegmentText(SegmentOption option, std::string_view b1Text,
                                 std::string_view b2Text) {
  const CircularSegment s = SolveCircularSegment(option, Val(b1Text), Val(b2Text));
  SegmentTexts t;
  switch (option) {
    case SegmentOption::kRadiusAngle:
      t.fields = {Fixed(s.chord, 4), Fixed(s.rise, 4), Fixed(s.arcLength, 4)};
      break;
    case SegmentOption::kRadiusArc:
      t.fields = {Fixed(s.chord, 4), Fixed(s.rise, 4), AngleText(s.angleRad)};
      break;
    case SegmentOption::kRadiusChord:
      t.fields = {Fixed(s.arcLength, 4), Fixed(s.rise, 4), AngleText(s.angleRad)};
      break;
    case SegmentOption::kChordRise:
      t.fields = {Fixed(s.radius, 4), Fixed(s.arcLength, 4), AngleText(s.angleRad)};
      break;
    case SegmentOption::kArcChord:
      t.fields = {Fixed(s.radius, 4), Fixed(s.rise, 4), AngleText(s.angleRad)};
      break;
  }
  // Fields 3 and 4 always hold the segment area and then the sector area, whatever the option.
  t.fields[3] = Fixed(s.segmentArea, 4);
  t.fields[4] = Fixed(s.sectorArea, 4);
  return t;
}

ArchFrameTexts ArchFrameText(ArchFrameOption option, const ArchFrameFields& fields) {
  const double r = Val(fields.radius);
  const double angleRad = option == ArchFrameOption::kRadiusAngle
                              ? DmsToRadians(Val(fields.angleOrChord))
                              : 2 * ArcSin(Val(fields.angleOrChord) / (2 * r));
  double n = Val(fields.segments);
  // Zero segments are treated as one.
  if (n == 0) n = 1;
  const double plate = Val(fields.plateMm) / 1000.0;
  const double wheels = Val(fields.wheelSpacingM);
  const double outerR = r + Val(fields.beamHeightMm) / 1000.0;

  // Each segment's inner arc is its share of the whole arc less two plate thicknesses. For
  // example, r = 10, α = 90°, n = 4 and a 10 mm plate give 3.927 − 0.02 = 3.907, so φ = 0.3907.
  const double innerArc = r * angleRad / n - 2 * plate;
  const double phi = innerArc / r;  // the angle of one segment's inner arc
  ArchFrameTexts t;
  t.innerArc = Fixed(innerArc, 3);
  t.innerChord = Fixed(2 * r * std::sin(phi / 2), 3);
  t.innerRise = Fixed(r - r * std::cos(phi / 2), 3);
  // This is the rise over a 1 m chord: a half chord of 0.5, squared to 0.25. The wheel-spacing
  // rise uses half the spacing in the same way.
  t.riseOver1m = Fixed(r - std::sqrt(r * r - 0.25), 4);
  t.riseOverWheels = Fixed(r - std::sqrt(r * r - (wheels / 2) * (wheels / 2)), 4);
  // The outer values use the outer radius (r plus the beam height in metres) but keep φ from the
  // inner arc, so the outer chord and rise use the inner segment's angle.
  t.outerArc = Fixed(outerR * angleRad / n - 2 * plate, 3);
  t.outerChord = Fixed(2 * outerR * std::sin(phi / 2), 3);
  t.outerRise = Fixed(outerR - outerR * std::cos(phi / 2), 3);
  return t;
}

// The wheel-spacing text is kept as typed; for example, "1.2" gives "1.2m内弦高".
std::string WheelSpacingRiseLabel(std::string_view wheelSpacingText) {
  return std::string(wheelSpacingText) + "m内弦高";
}

}  // namespace qelvix
