/*
 * Turns the typed fields of a bridge into pier chainages and the coordinates of every cap-beam
 * corner, column centre and pile-cap corner. It also writes the bridge list line and the table of
 * all piers. BridgeInputProblem checks the fields first, and BridgeGeometryOf then makes numbers
 * of them. ComputeBridge steps the PierLine, and for each chainage ComputePier takes the centre
 * and tangent from the project engine and stakes the points through PierPointsOf and BeamPairOf. A
 * run ends at the first pier the engine cannot place.
 */
#include "structures/bridge_piers.h"

#include <cmath>
#include <initializer_list>

#include "alignment/project_engine.h"
#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"

namespace qelvix {

namespace {

// Chainages are typed and shown to the millimetre; a pier that misses the
// last chainage or a whole span by rounding noise of the sums still counts.
constexpr double kChainageTolerance = 1e-6;
// A sine this small belongs to an angle of 0 or 180 degrees.
constexpr double kVanishingSine = 1e-9;

// The labels of the drawing stand this far beyond the outer end of the cap beams.
constexpr double kNumberLabelClearance = 8;
constexpr double kChainageLabelClearance = 6;

bool Vanishes(double sine) { return std::fabs(sine) < kVanishingSine; }

bool AnyBlank(std::initializer_list<const std::string*> fields) {
  for (const std::string* v : fields)
    if (IsBlankField(*v)) return true;
  return false;
}

// The fields every pier needs (all but the name and the pile caps).
bool CapAndColumnMissing(const BridgeFields& f) {
  // A gap in any of these fails both the input check and the stored record; the name is checked
  // only by BridgeRecordProblem.
  return AnyBlank({&f.first, &f.last, &f.span, &f.firstNumber, &f.capSkew, &f.capLeftFace,
                   &f.capRightFace, &f.capInner, &f.capLength, &f.capWidth, &f.columnSkew,
                   &f.columnInner, &f.columnSpacing, &f.columnDiameter});
}

bool PileCapMissing(const BridgeFields& f) {
  // Pile-cap fields count only when Check1 is ticked; otherwise they may stay blank.
  return f.pileCaps && AnyBlank({&f.pileCapSkew, &f.pileCapLeftFace, &f.pileCapRightFace,
                                 &f.pileCapInner, &f.pileCapLength, &f.pileCapWidth});
}

double AngleRad(const std::string& dms) { return DmsToRadians(Val(dms)); }

constexpr const char* kHeads = "桥位序号,设计桩号,位置点号,X坐标X,Y坐标,设计高程,中桩切线方位角,";

}  // namespace

// ---- pier chainages ----------------------------------------------------

PierLine PierLineOf(const std::string& first, const std::string& last, const std::string& span,
                    const std::string& firstNumber) {
  PierLine line;
  line.first = ChainageValue(first);
  line.last = ChainageValue(last);
  line.span = Val(span);
  line.firstNumber = Val(firstNumber);
  return line;
}

long PierCount(const PierLine& line) {
  // A span of 0 gives no piers rather than a division by zero.
  if (line.span == 0) return 0;
  const double steps = (line.last - line.first) / line.span;
  // A value below −tolerance means `last` lies behind `first` in the direction of the span, so
  // there are no piers.
  if (steps < -kChainageTolerance) return 0;
  // The chainage tolerance is turned into spans so that rounding noise still counts a pier. First
  // 1000, last 1099.9999999 and span 20 give 4.999999995 + 5e-8 = 5.000000045, Int 5, so 6 piers.
  // A negative span gives the same count, because both differences change sign.
  return static_cast<long>(Int(steps + kChainageTolerance / std::fabs(line.span))) + 1;
}

double PierChainage(const PierLine& line, long index) { return line.first + index * line.span; }

double PierNumber(const PierLine& line, double chainage) {
  if (line.span == 0) return line.firstNumber;
  // For KX 3, KQ 1000, span 20 and S 1060 this gives 3 + Int(3 + 5e-8) = 6; the tolerance term
  // keeps a chainage a hair short of a pier from getting the previous number.
  return line.firstNumber +
         Int((chainage - line.first) / line.span + kChainageTolerance / std::fabs(line.span));
}

double StepPier(const PierLine& line, double current, PierStep step) {
  const double forward = line.span > 0 ? 1 : -1;  // the direction of increasing pier numbers
  if (step == PierStep::kNext) {
    // With span 20 and last 1100, next from 1100 tries 1120, which is 20 past the last, so it
    // stays. With span −20 and last 1000, next from 1000 tries 980, and (980 − 1000)·(−1) = 20
    // makes it stay too.
    const double s = current + line.span;
    // Beyond the last pier in the direction of the span: stay.
    return (s - line.last) * forward > kChainageTolerance ? current : s;
  }
  const double s = current - line.span;
  // Before the first pier against the direction of the span: stay.
  return (line.first - s) * forward > kChainageTolerance ? current : s;
}

// ---- points of one pier ------------------------------------------------

BeamPair BeamPairOf(const PlanePoint& c, double omega, double inner, double length, double width,
                    double leftFaceRad, double rightFaceRad) {
  BeamPair pair;
  // L2, L1, R1 and R2 lie on the axis at −(inner+length), −inner, inner and inner+length from C:
  // the outer and inner ends of the two beams.
  const PlanePoint l2 = StepAlong(c, -(inner + length), omega);
  const PlanePoint l1 = StepAlong(c, -inner, omega);
  const PlanePoint r1 = StepAlong(c, inner, omega);
  const PlanePoint r2 = StepAlong(c, inner + length, omega);
  // The end faces: half the width measured square to the axis, along the face.
  const double kLeft = (width / 2) / std::sin(leftFaceRad);
  // For width 2, a face at 90 gives 1 along it, and a face at 30 gives 2.
  const double kRight = (width / 2) / std::sin(rightFaceRad);
  const double dLeft = omega - leftFaceRad;
  const double dRight = omega - rightFaceRad;
  auto& k = pair.corners;
  // Each end point gets one corner on each side of the axis, along its face: 1# and 2# at L2, 3#
  // and 4# at L1, 5# and 6# at R1, 7# and 8# at R2.
  k[0] = StepAlong(l2, kLeft, dLeft);
  k[1] = StepAlong(l2, -kLeft, dLeft);
  k[2] = StepAlong(l1, kLeft, dLeft);
  k[3] = StepAlong(l1, -kLeft, dLeft);
  k[4] = StepAlong(r1, kRight, dRight);
  k[5] = StepAlong(r1, -kRight, dRight);
  k[6] = StepAlong(r2, kRight, dRight);
  k[7] = StepAlong(r2, -kRight, dRight);
  pair.axisLeft = l2;
  pair.axisRight = r2;
  return pair;
}

PierPoints PierPointsOf(const BridgeGeometry& g, const PlanePoint& c, double tau) {
  PierPoints p;
  // With a skew of 90 the axis stands square to the road's tangent.
  p.capBeams = BeamPairOf(c, tau + g.capSkewRad, g.capInner, g.capLength, g.capWidth,
                          g.capLeftFaceRad, g.capRightFaceRad);
  const double omega2 = tau + g.columnSkewRad;
  // The columns lie on their own skewed line: 1# and 2# at ±inner, and 0# and 3# at
  // ±(inner+spacing) outside them.
  p.columns[0] = StepAlong(c, -(g.columnInner + g.columnSpacing), omega2);
  p.columns[1] = StepAlong(c, -g.columnInner, omega2);
  p.columns[2] = StepAlong(c, g.columnInner, omega2);
  p.columns[3] = StepAlong(c, g.columnInner + g.columnSpacing, omega2);
  if (g.pileCaps)
    p.pileCaps = BeamPairOf(c, tau + g.pileCapSkewRad, g.pileCapInner, g.pileCapLength,
                            g.pileCapWidth, g.pileCapLeftFaceRad, g.pileCapRightFaceRad);
  return p;
}

// ---- checking and reading the fields -------------------------------------

std::optional<FieldProblem> BridgeInputProblem(const BridgeFields& f, bool forTable) {
  // The order of the checks decides which message is shown; gaps come first, so the numeric checks
  // below see only filled fields.
  if (CapAndColumnMissing(f)) return FieldProblem{kBridgeMissingInputMessage, kCaptionNotice};
  if (PileCapMissing(f)) return FieldProblem{kBridgePileCapMissingMessage, kCaptionError};
  // A span of 0 would never reach the last pier.
  if (Val(f.span) == 0) return FieldProblem{kBridgeZeroSpanMessage, kCaptionError};
  // An end face along the axis has no corner.
  struct Face {
    const std::string* angle;
    const char* message;
  };
  const Face faces[] = {
      {&f.capLeftFace, "斜做β不能为0或180，请检查并重新输入！"},
      {&f.capRightFace, "斜做γ不能为0或180，请检查并重新输入！"},
      {&f.pileCapLeftFace, "承台斜交β不能为0或180，请检查并重新输入！"},
      {&f.pileCapRightFace, "承台斜交γ不能为0或180，请检查并重新输入！"},
  };
  // Without pile caps only the two cap-beam faces are checked; their sines are divisors in
  // BeamPairOf.
  for (int i = 0; i < (f.pileCaps ? 4 : 2); ++i)
    if (Vanishes(std::sin(AngleRad(*faces[i].angle))))
      return FieldProblem{faces[i].message, kCaptionError};
  // The name becomes part of the table's file name.
  if (forTable && f.name.find_first_of("/\\") != std::string::npos)
    return FieldProblem{kBridgeNameMessage, kCaptionError};
  return std::nullopt;
}

BridgeGeometry BridgeGeometryOf(const BridgeFields& f) {
  BridgeGeometry g;
  g.line = PierLineOf(f.first, f.last, f.span, f.firstNumber);
  g.capSkewRad = AngleRad(f.capSkew);
  g.capLeftFaceRad = AngleRad(f.capLeftFace);
  g.capRightFaceRad = AngleRad(f.capRightFace);
  g.capInner = Val(f.capInner);
  g.capLength = Val(f.capLength);
  g.capWidth = Val(f.capWidth);
  g.columnSkewRad = AngleRad(f.columnSkew);
  g.columnInner = Val(f.columnInner);
  g.columnSpacing = Val(f.columnSpacing);
  g.columnDiameter = Val(f.columnDiameter);
  g.pileCaps = f.pileCaps;
  // Pile-cap values are read even when Check1 is off; PierPointsOf uses them only when pileCaps is
  // set.
  g.pileCapSkewRad = AngleRad(f.pileCapSkew);
  g.pileCapLeftFaceRad = AngleRad(f.pileCapLeftFace);
  g.pileCapRightFaceRad = AngleRad(f.pileCapRightFace);
  g.pileCapInner = Val(f.pileCapInner);
  g.pileCapLength = Val(f.pileCapLength);
  g.pileCapWidth = Val(f.pileCapWidth);
  return g;
}

// ---- one pier on the centre line ---------------------------------------

PierResult ComputePier(ProjectEngine& engine, const BridgeGeometry& g, double chainage) {
  PierResult r;
  r.chainage = chainage;
  r.number = PierNumber(g.line, chainage);
  // The texts are taken before the range check, so a pier off the line still carries them with ok
  // left false.
  const AlignmentEvaluation centre = engine.EvaluateAlignment(chainage, 0, 90);
  r.x0 = centre.alignmentText[0];
  r.y0 = centre.alignmentText[1];
  r.m0 = centre.alignmentText[2];
  r.z0 = engine.ProfileElevation(chainage).text;
  // An empty line table or a chainage outside it leaves ok false and no points, and ComputeBridge
  // stops there.
  if (centre.emptyTable || centre.outOfRange) return r;
  // The centre as the fields show it (4 decimals): the points are staked from it.
  r.centre = {Val(r.x0), Val(r.y0)};
  r.tangentRad = centre.point.azimuthRad;
  r.points = PierPointsOf(g, r.centre, r.tangentRad);
  for (size_t i = 0; i < 8; ++i) {
    r.capX[i] = FormatDecimals(r.points.capBeams.corners[i].x, 4);
    r.capY[i] = FormatDecimals(r.points.capBeams.corners[i].y, 4);
    if (r.points.pileCaps) {
      r.pileCapX[i] = FormatDecimals(r.points.pileCaps->corners[i].x, 4);
      r.pileCapY[i] = FormatDecimals(r.points.pileCaps->corners[i].y, 4);
    }
  }
  for (size_t i = 0; i < 4; ++i) {
    r.columnX[i] = FormatDecimals(r.points.columns[i].x, 4);
    r.columnY[i] = FormatDecimals(r.points.columns[i].y, 4);
  }
  // The labels stand beyond the cap beams' outer ends: with inner 1 and length 5, the number goes
  // at offset −14 and the chainage at +12.
  const double outer = g.capInner + g.capLength;
  const AlignmentEvaluation left =
      engine.EvaluateAlignment(chainage, -(outer + kNumberLabelClearance), 90);
  const AlignmentEvaluation right =
      engine.EvaluateAlignment(chainage, outer + kChainageLabelClearance, 90);
  r.numberLabel = {left.point.x, left.point.y};
  r.chainageLabel = {right.point.x, right.point.y};
  r.ok = true;
  return r;
}

BridgeRun ComputeBridge(ProjectEngine& engine, const BridgeGeometry& g) {
  BridgeRun run;
  run.count = PierCount(g.line);
  for (long i = 0; i < run.count; ++i) {
    run.piers.push_back(ComputePier(engine, g, PierChainage(g.line, i)));
    // The failed pier stays as the last element, so callers see where the run stopped and
    // Complete() is false.
    if (!run.piers.back().ok) break;
  }
  return run;
}

// ---- the bridge list -----------------------------------------------------

std::array<std::string*, 21> BridgeFieldTexts(BridgeFields& f) {
  return {&f.name,         &f.first,           &f.last,
          &f.span,         &f.firstNumber,     &f.capSkew,
          &f.capLeftFace,  &f.capRightFace,    &f.capInner,
          &f.capLength,    &f.capWidth,        &f.columnSkew,
          &f.columnInner,  &f.columnSpacing,   &f.columnDiameter,
          &f.pileCapSkew,  &f.pileCapLeftFace, &f.pileCapRightFace,
          &f.pileCapInner, &f.pileCapLength,   &f.pileCapWidth};
}

std::string BridgeRecordLine(const BridgeFields& f) {
  const auto texts = BridgeFieldTexts(f);
  // The name leads without a comma, so the 21 texts and the flag make the 22 fields that
  // ParseBridgeRecord splits.
  std::string line = *texts[0];
  // Fields 16–21 hold the pile caps: empty without them.
  for (size_t i = 1; i < texts.size(); ++i)
    line += "," + (i < 15 || f.pileCaps ? *texts[i] : std::string());
  line += f.pileCaps ? ",1" : ",0";
  return line;
}

BridgeFields ParseBridgeRecord(const std::string& line) {
  const std::vector<std::string> p = SplitRecordFields(line, 22);
  BridgeFields f;
  const auto texts = BridgeFieldTexts(f);
  for (size_t i = 0; i < texts.size(); ++i) *texts[i] = p[i];
  // Only a flag equal to 1 ticks Check1; anything else, a missing field included, leaves it off.
  f.pileCaps = Val(p[21]) == 1;
  return f;
}

std::optional<std::string> BridgeRecordProblem(const BridgeFields& f) {
  // Unlike BridgeInputProblem, a stored record needs a name.
  if (IsBlankField(f.name) || CapAndColumnMissing(f))
    return std::string(kBridgeRecordMissingMessage);
  if (PileCapMissing(f)) return std::string(kBridgePileCapMissingMessage);
  return std::nullopt;
}

// ---- the table of all piers --------------------------------------------

std::filesystem::path BridgeTablePath(const std::filesystem::path& resultFolder,
                                      const std::string& name) {
  return resultFolder / ("【" + name + "】坐标.csv");
}

std::string BridgeTableText(const std::string& name, const BridgeRun& run,
                            const std::string& prefix) {
  std::string text = "【" + name + "】坐标,\n";
  text += kHeads;
  text += "\n";
  auto pointRow = [&text](const std::string& label, const std::string& x, const std::string& y) {
    // Point rows leave the number and chainage columns empty.
    text += ",," + label + "," + x + "," + y + ",\n";
  };
  for (const PierResult& p : run.piers) {
    if (!p.ok) break;
    // The centre row follows kHeads: number, chainage, point name, X, Y, elevation, then azimuth,
    // so z0 comes before m0.
    text += PrintForm(p.number) + "," + ChainageTextFixed(p.chainage, prefix) + ",设计中桩," +
            p.x0 + "," + p.y0 + "," + p.z0 + "," + p.m0 + ",\n";
    for (size_t i = 0; i < 8; ++i)
      pointRow("盖梁" + std::to_string(i + 1) + "#", p.capX[i], p.capY[i]);
    // Column points are named by pier number and count from 0, unlike the 1#..8# of the beams and
    // pile caps.
    const std::string column = "墩柱" + ShortestText(p.number) + "-";
    for (size_t i = 0; i < 4; ++i)
      pointRow(column + std::to_string(i) + "#", p.columnX[i], p.columnY[i]);
    if (p.points.pileCaps)
      for (size_t i = 0; i < 8; ++i)
        pointRow("承台" + std::to_string(i + 1) + "#", p.pileCapX[i], p.pileCapY[i]);
  }
  return text;
}

bool SaveBridgeTable(const std::filesystem::path& resultFolder, const std::string& name,
                     const BridgeRun& run, const std::string& prefix, Dialogs& dialogs,
                     std::filesystem::path* written) {
  const std::filesystem::path file = BridgeTablePath(resultFolder, name);
  if (!WriteTextFile(file, BridgeTableText(name, run, prefix))) {
    dialogs.ShowMessage("保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return false;
  }
  // `written` may be null, and it is set only after a successful write.
  if (written) *written = file;
  return true;
}

}  // namespace qelvix
