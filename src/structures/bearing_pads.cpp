/*
 * Turns the pad and pile parameters typed for a bridge into plane geometry and CAD entities, and
 * converts those parameters to and from one comma-separated list line. ComputeBearings walks the
 * piers of the pier line and evaluates the alignment at each pier chainage for its centre and
 * tangent. It expands every paired (a, b) list item into pads through PadsOf and into pile centres
 * through PilesOf. DrawBearings then draws the collected run, with all pads before any pile.
 * BearingFieldTexts fixes the field order that the validation, the record line and the parser
 * share.
 */
#include "structures/bearing_pads.h"

#include <initializer_list>

#include "alignment/project_engine.h"
#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace {

bool AnyBlank(std::initializer_list<const std::string*> fields) {
  for (const std::string* v : fields)
    if (IsBlankField(*v)) return true;
  return false;
}

// Splits at every ";" and converts each non-blank piece with Val, so "1.5;2;" gives {1.5, 2} and
// "" gives an empty list; a text without ";" is read whole through substr with npos.
std::vector<double> ListValues(const std::string& list) {
  std::vector<double> values;
  size_t start = 0;
  for (;;) {
    const size_t semicolon = list.find(';', start);
    const std::string item =
        list.substr(start, semicolon == std::string::npos ? semicolon : semicolon - start);
    if (!IsBlankField(item)) values.push_back(Val(item));
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return values;
}

PlanePoint Midpoint(const PlanePoint& a, const PlanePoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

// The count follows the offsets only: offsets "1;2;3" with distances "0.5" give (1, 0.5), (2,
// 0.5), (3, 0.5), and distances beyond the last offset are ignored.
std::vector<std::pair<double, double>> PairOffsets(const std::string& offsets,
                                                   const std::string& distances) {
  const std::vector<double> a = ListValues(offsets);
  const std::vector<double> b = ListValues(distances);
  std::vector<std::pair<double, double>> pairs;
  for (size_t i = 0; i < a.size(); ++i)
    pairs.emplace_back(a[i], b.empty() ? 0 : i < b.size() ? b[i] : b.back());
  return pairs;
}

// q1..q4 lie on the ω line through the centre and bound two pads of width c centred at -a and +a;
// for a = 2, c = 0.6 they sit at -2.3, -1.7, 1.7 and 2.3. Each pad is pushed along τ so its length
// spans b - d/2 to b + d/2, and the copy along τ + π mirrors it behind the pier axis.
std::vector<Pad> PadsOf(const PlanePoint& c, double tau, double skewRad, double a, double b,
                        double width, double length) {
  const double omega = tau + skewRad;
  const PlanePoint q1 = StepAlong(c, -(a + width / 2), omega);
  const PlanePoint q2 = StepAlong(c, -(a - width / 2), omega);
  const PlanePoint q3 = StepAlong(c, a - width / 2, omega);
  const PlanePoint q4 = StepAlong(c, a + width / 2, omega);
  std::vector<Pad> pads;
  auto add = [&pads, b, length](const PlanePoint& e1, const PlanePoint& e2, double t) {
    Pad pad;
    auto& k = pad.corners;
    k[0] = StepAlong(e1, b + length / 2, t);
    k[1] = StepAlong(e1, b - length / 2, t);
    k[2] = StepAlong(e2, b - length / 2, t);
    k[3] = StepAlong(e2, b + length / 2, t);
    pad.alongAxis = {Midpoint(k[0], k[1]), Midpoint(k[2], k[3])};
    pad.alongRoad = {Midpoint(k[0], k[3]), Midpoint(k[1], k[2])};
    pads.push_back(pad);
  };
  add(q1, q2, tau);
  // With b = 0 the pad is already centred on the pier axis, so its mirrored copy would coincide
  // with it and is skipped.
  if (b != 0) add(q1, q2, tau + kPi);
  add(q3, q4, tau);
  if (b != 0) add(q3, q4, tau + kPi);
  return pads;
}

// The points at ±a on the ω line are the pile centres when b = 0; otherwise each is replaced by
// the pair b ahead and b behind along τ.
std::vector<PlanePoint> PilesOf(const PlanePoint& c, double tau, double skewRad, double a,
                                double b) {
  const double omega = tau + skewRad;
  const PlanePoint left = StepAlong(c, -a, omega);
  const PlanePoint right = StepAlong(c, a, omega);
  if (b == 0) return {left, right};
  return {StepAlong(left, b, tau), StepAlong(left, -b, tau), StepAlong(right, b, tau),
          StepAlong(right, -b, tau)};
}

// The checks run in a fixed order and only the first problem is reported; B2 is not required for
// piles (an empty B2 gives b = 0), while B1 is required for pads.
std::optional<FieldProblem> BearingInputProblem(const BearingFields& f) {
  if (!f.pads && !f.piles) return FieldProblem{kBearingNothingChosenMessage, kCaptionError};
  if (f.pads && AnyBlank({&f.first, &f.last, &f.span, &f.firstNumber, &f.padSkew, &f.padOffsets,
                          &f.padDistances, &f.padWidth, &f.padLength}))
    return FieldProblem{kBearingPadMissingMessage, kCaptionNotice};
  if (f.piles && AnyBlank({&f.first, &f.last, &f.span, &f.firstNumber, &f.pileSkew, &f.pileOffsets,
                           &f.pileDiameter}))
    return FieldProblem{kBearingPileMissingMessage, kCaptionNotice};
  // A spacing of 0 would never reach the last pier.
  if (Val(f.span) == 0) return FieldProblem{kBearingZeroSpanMessage, kCaptionError};
  return std::nullopt;
}

bool BearingRecordMissing(const BearingFields& f) {
  // The const_cast only lets the shared accessor be reused, since the texts are only read; unlike
  // BearingInputProblem, the name and both distance lists count here, whatever is chosen.
  for (const std::string* v : BearingFieldTexts(const_cast<BearingFields&>(f)))
    if (IsBlankField(*v)) return true;
  return false;
}

BearingRun ComputeBearings(ProjectEngine& engine, const BearingFields& f) {
  BearingRun run;
  const PierLine line = PierLineOf(f.first, f.last, f.span, f.firstNumber);
  run.count = PierCount(line);
  run.pileDiameter = Val(f.pileDiameter);
  // The pairing and the conversion of the skews to radians are done once, because they are the
  // same at every pier.
  const auto pads = PairOffsets(f.padOffsets, f.padDistances);
  const auto piles = PairOffsets(f.pileOffsets, f.pileDistances);
  const double padSkew = DmsToRadians(Val(f.padSkew));
  const double pileSkew = DmsToRadians(Val(f.pileSkew));
  const double width = Val(f.padWidth);
  const double length = Val(f.padLength);
  for (long i = 0; i < run.count; ++i) {
    const double s = PierChainage(line, i);
    const AlignmentEvaluation centre = engine.EvaluateAlignment(s, 0, 90);
    // Piers already collected are kept; the loop stops at the first chainage the alignment cannot
    // evaluate and records it, so no later pier is computed.
    if (centre.emptyTable || centre.outOfRange) {
      run.outsideAt = s;
      break;
    }
    BearingPier pier;
    pier.chainage = s;
    pier.centre = {Val(centre.alignmentText[0]), Val(centre.alignmentText[1])};
    pier.tangentRad = centre.point.azimuthRad;
    if (f.pads)
      for (const auto& [a, b] : pads)
        for (const Pad& pad : PadsOf(pier.centre, pier.tangentRad, padSkew, a, b, width, length))
          pier.pads.push_back(pad);
    if (f.piles)
      for (const auto& [a, b] : piles)
        for (const PlanePoint& pile : PilesOf(pier.centre, pier.tangentRad, pileSkew, a, b))
          pier.piles.push_back(pile);
    run.piers.push_back(std::move(pier));
  }
  return run;
}

void DrawBearings(CadConnection& cad, const BearingRun& run) {
  auto zoomTo = [&cad](const BearingPier& pier) {
    if (cad.app)
      cad.app->ZoomCenter(MakeDrawingPoint(pier.centre.x, pier.centre.y), kPierZoomHeight);
  };
  for (const BearingPier& pier : run.piers) {
    if (pier.pads.empty()) continue;
    zoomTo(pier);
    for (const Pad& pad : pier.pads) {
      const auto& k = pad.corners;
      // The layer is set again for each pad because the centre lines of the previous pad left the
      // axis layer current.
      CadSetLayer(cad, kBridgeBeamLayer);
      CadPolylineThrough(cad, {k[0], k[1], k[2], k[3], k[0]});
      CadSetLayer(cad, kBridgeAxisLayer);
      CadPolylineThrough(cad, {pad.alongAxis[0], pad.alongAxis[1]});
      CadPolylineThrough(cad, {pad.alongRoad[0], pad.alongRoad[1]});
    }
  }
  // The whole drawing stops at a pier outside the alignment: no piles then.
  if (run.outsideAt) return;
  CadSetLayer(cad, kBridgePileCapLayer);
  for (const BearingPier& pier : run.piers) {
    if (pier.piles.empty()) continue;
    zoomTo(pier);
    for (const PlanePoint& pile : pier.piles)
      CadCircleXY(cad, RoundHalfEven(pile.x, 4), RoundHalfEven(pile.y, 4), run.pileDiameter / 2);
  }
}

// ---- the list --------------------------------------------------------------

std::array<std::string*, 14> BearingFieldTexts(BearingFields& f) {
  // This is the stored line's order, and BearingRecordLine, ParseBearingRecord and the window's
  // input table all index by it, so a field can only move in all of them together.
  return {&f.name,     &f.first,       &f.last,          &f.span,        &f.firstNumber,
          &f.padSkew,  &f.padOffsets,  &f.padDistances,  &f.padWidth,    &f.padLength,
          &f.pileSkew, &f.pileOffsets, &f.pileDistances, &f.pileDiameter};
}

std::string BearingRecordLine(const BearingFields& f) {
  const auto texts = BearingFieldTexts(const_cast<BearingFields&>(f));
  std::string line = *texts[0];
  for (size_t i = 1; i < texts.size(); ++i) line += "," + *texts[i];
  return line;
}

BearingFields ParseBearingRecord(const std::string& line) {
  const std::vector<std::string> p = SplitRecordFields(line, 14);
  BearingFields f;
  const auto texts = BearingFieldTexts(f);
  // Only the 14 texts are filled by index, so the two check boxes keep their defaults.
  for (size_t i = 0; i < texts.size(); ++i) *texts[i] = p[i];
  return f;
}

}  // namespace qelvix
