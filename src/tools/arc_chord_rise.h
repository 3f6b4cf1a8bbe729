// Circular segment relations between radius R, central angle α, chord L,
// rise h and arc length l, and the cutting data of a steel arch frame bent in
// segments. Lengths in metres unless named otherwise; angles in radians
// inside, typed as D.MMSS and shown as degree text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qelvix {

// Which two quantities are given (the option buttons Option1..Option5).
enum class SegmentOption {
  kRadiusAngle = 1,  // "Rα→Lhl": R and α (D.MMSS)
  kRadiusArc = 2,    // "Rl→Lhα": R and l
  kRadiusChord = 3,  // "RL→lhα": R and L
  kChordRise = 4,    // "Lh→Rlα": L and h
  kArcChord = 5,     // "lL→Rhα": l and L
};

// Captions of the labels A1..A5 (fields B1..B5) for an option.
std::array<std::string, 5> SegmentFieldLabels(SegmentOption option);

struct CircularSegment {
  double radius = 0;
  double angleRad = 0;
  double chord = 0;
  double rise = 0;
  double arcLength = 0;
  double segmentArea = 0;  // between chord and arc
  double sectorArea = 0;   // between the two radii and the arc
};

// Solves the segment from the two given values b1, b2 in the order of the
// option's labels (the angle of kRadiusAngle as D.MMSS). A zero divisor (R in
// kRadiusArc and kRadiusChord, h in kChordRise, l in kArcChord) is replaced by
// 0.0000001. Chords longer than the diameter give the arcsine 0. kArcChord
// solves sin x / x = L/l by the root of its series 1 − x²/6 + x⁴/120, so it
// is close but not exact for large angles.
CircularSegment SolveCircularSegment(SegmentOption option, double b1, double b2);

// What the fields B3..B7 show: lengths and areas with 4 decimals, an angle as
// degree text. std::nullopt where the value is not finite (field unchanged).
struct SegmentTexts {
  std::array<std::optional<std::string>, 5> fields;  // B3, B4, B5, B6, B7
};
SegmentTexts CircularSegmentText(SegmentOption option, std::string_view b1Text,
                                 std::string_view b2Text);

// Arch frame: inner radius R, either the whole central angle (D.MMSS) or the
// chord ("圆心弦高") it spans, cut into n segments joined by plates of
// thickness t, bent on a machine with wheel spacing w, for an I-beam of
// height H.
enum class ArchFrameOption {
  kRadiusAngle = 6,  // "Rαnh→弧弦高"
  kRadiusChord = 7,  // "RHnh→弧弦高"
};
struct ArchFrameFields {
  std::string radius;         // Text1, m
  std::string angleOrChord;   // Text2: α as D.MMSS, or the chord in m
  std::string segments;       // Text3, 0 counts as 1
  std::string plateMm;        // Text4
  std::string wheelSpacingM;  // Text13
  std::string beamHeightMm;   // Text14
};
struct ArchFrameTexts {
  std::optional<std::string> outerArc;       // Text5, 3 decimals
  std::optional<std::string> outerChord;     // Text6
  std::optional<std::string> outerRise;      // Text7
  std::optional<std::string> innerArc;       // Text8
  std::optional<std::string> innerChord;     // Text9
  std::optional<std::string> innerRise;      // Text10
  std::optional<std::string> riseOver1m;     // Text11, 4 decimals
  std::optional<std::string> riseOverWheels; // Text12, 4 decimals
};
ArchFrameTexts ArchFrameText(ArchFrameOption option, const ArchFrameFields& fields);

// Caption of the label of Text12: the wheel spacing text + "m内弦高".
std::string WheelSpacingRiseLabel(std::string_view wheelSpacingText);

}  // namespace qelvix
