/*
 * Turns the used intersection points into a horizontal alignment table, and from it into line
 * elements written to the alignment file. ComputeAlignmentTable measures the legs between
 * neighbouring points. At each interior point it computes a curve (tangents, lengths, main points)
 * and carries chainages along from the start, filling a text table of two heading rows and one row
 * per point. AlignmentTableLineElements checks that the curves fit their legs and then emits
 * straights, spirals and arcs end to end. SaveAsLineElements runs the value check, the
 * computation, the fit check, an overwrite question and the write, in that order, stopping at the
 * first refusal.
 */
#include "params/intersection_point_table.h"

#include <algorithm>
#include <cmath>

#include "alignment/horizontal_alignment.h"
#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/dialogs.h"

namespace qelvix {

// Titles are in table column order; each main-point chainage title is followed by an X and a Y
// title, matching the chainage, X, Y triples SetPointCells writes.
const char* const kAlignmentTableColumnTitles[kAlignmentTableCols] = {
    "序号",   "交点编号",  "交点X",  "交点Y", "交点桩号",  "转角",   "R",      "Ls1",
    "Ls2",    "A1",        "A2",     "T1",    "T2",        "曲长L",  "外距E",  "ZH桩号",
    "X",      "Y",         "HY/ZY桩号", "X",  "Y",         "YH/YZ桩号", "X",   "Y",
    "HZ桩号", "X",         "Y",      "直线长", "交点间距", "切线方位角", "备注"};
const int kAlignmentTableColumnTwips[kAlignmentTableCols] = {
    500,  900,  1200, 1200, 1300, 1700, 1000, 800,  800,  800,  800,
    800,  800,  800,  800,  1300, 1200, 1200, 1300, 1200, 1200, 1300,
    1200, 1200, 1300, 1200, 1200, 900,  900,  1600, 800};

namespace {

namespace fs = std::filesystem;

// A straight or an arc shorter than this (negative) is taken as 0: it is
// below the millimetre the file keeps.
constexpr double kLengthToleranceM = 0.0005;

// Table columns.
enum : int {
  kColNumber = 0,
  kColName = 1,
  kColX = 2,
  kColY = 3,
  kColChainage = 4,
  kColDeflection = 5,
  kColRadius = 6,
  kColEntrySpiral = 7,
  kColExitSpiral = 8,
  kColA1 = 9,
  kColA2 = 10,
  kColT1 = 11,
  kColT2 = 12,
  kColLength = 13,
  kColExternal = 14,
  // Main points name only their chainage column; X and Y are the next two columns, so ZH, HY, YH
  // and HZ sit three columns apart.
  kColZh = 15,
  kColHy = 18,
  kColYh = 21,
  kColHz = 24,
  kColStraight = 27,
  kColLegLength = 28,
  kColLegAzimuth = 29,
};

std::string Chainage(double k) { return ChainageTextFixed(k, "K"); }
// Lengths are shown with 3 decimals and coordinates with 4.
std::string Length(double v) { return FormatDecimals(v, 3); }
std::string Coordinate(double v) { return FormatDecimals(v, 4); }

// Spiral shift p and tangent extension q of a spiral of length l joining a
// straight to the radius r (r > 0).
double SpiralShift(double l, double r) {
  // Series truncated after three terms, with l = 0 giving 0. For l = 120 and r = 800, p ≈ 0.75 −
  // 0.00015 ≈ 0.7498 and q ≈ 60 − 0.01125 ≈ 59.9888.
  return l * l / (24 * r) - std::pow(l, 4) / (2688 * std::pow(r, 3)) +
         std::pow(l, 6) / (506880 * std::pow(r, 5));
}
double TangentExtension(double l, double r) {
  return l / 2 - std::pow(l, 3) / (240 * r * r) + std::pow(l, 5) / (34560 * std::pow(r, 4));
}

// The tangent lengths, curve length, external distance and spiral
// parameters of a curve of radius R > 0 with deflection alpha.
void CurveElements(IntersectionCurve& c) {
  const double r = c.radius;
  const double l1 = c.entrySpiral;
  const double l2 = c.exitSpiral;
  const double a = c.deflectionRad;
  c.p1 = SpiralShift(l1, r);
  c.p2 = SpiralShift(l2, r);
  c.q1 = TangentExtension(l1, r);
  c.q2 = TangentExtension(l2, r);
  // Each tangent gets its own q plus a term that mixes both shifts; with Ls1 = Ls2 this reduces to
  // q + (R + p)·tan(α/2). When sin α is 0 the tangent is not finite, which CurveProblems reports.
  c.t1 = c.q1 + (r + c.p2 - (r + c.p1) * std::cos(a)) / std::sin(a);
  c.t2 = c.q2 + (r + c.p1 - (r + c.p2) * std::cos(a)) / std::sin(a);
  // Each spiral turns through Ls/(2R), leaving the arc R·α − (Ls1 + Ls2)/2; adding both spirals
  // gives this total. The circular part goes negative when the spirals are too long for α.
  c.length = r * a + (l1 + l2) / 2;
  c.circularLength = c.length - l1 - l2;
  c.external = (r + (c.p1 + c.p2) / 2) / std::cos(a / 2) - r;
  // The correction T1 + T2 − L is the chainage saved by following the curve instead of the two
  // tangents; the next point's chainage is reduced by it.
  c.correction = c.t1 + c.t2 - c.length;
  c.a1 = std::sqrt(r * l1);
  c.a2 = std::sqrt(r * l2);
}

// Main points: ZH and HZ on the tangents, HY from the entry spiral evaluated
// forwards from ZH, YH from the exit spiral evaluated backwards from HZ.
void MainPoints(IntersectionCurve& c, const TangentLeg& in, const TangentLeg& out) {
  // The radius is signed by turn direction, negative for a left turn, before it is passed to
  // LineElementEnd.
  const double signedRadius = c.turnsLeft ? -c.radius : c.radius;
  // ZH lies T1 back along the incoming leg (azimuth + π points backwards) and HZ lies T2 along the
  // outgoing leg; HZ's chainage is ZH + L, because the curve is shorter than its two tangents.
  c.zh = {c.chainage - c.t1, c.x + c.t1 * std::cos(in.azimuthRad + kPi),
          c.y + c.t1 * std::sin(in.azimuthRad + kPi), in.azimuthDms};
  c.hz = {c.zh.chainage + c.length, c.x + c.t2 * std::cos(out.azimuthRad),
          c.y + c.t2 * std::sin(out.azimuthRad), out.azimuthDms};
  // Without an entry spiral, HY coincides with ZH and keeps the incoming azimuth.
  c.hy = {c.zh.chainage + c.entrySpiral, c.zh.x, c.zh.y, c.zh.azimuthDms};
  if (c.entrySpiral != 0) {
    const AlignmentPoint end =
        LineElementEnd(c.zh.x, c.zh.y, c.zh.azimuthDms, c.entrySpiral, 0, signedRadius);
    c.hy.x = end.x;
    c.hy.y = end.y;
    c.hy.azimuthDms = end.azimuthDms;
  }
  c.yh = {c.zh.chainage + c.length - c.exitSpiral, c.hz.x, c.hz.y, c.hz.azimuthDms};
  if (c.exitSpiral != 0) {
    // The exit spiral is traced backwards from HZ with the reversed azimuth and the negated
    // radius, since walking backwards turns the other way; the result is then turned by 180° to
    // face forwards again.
    const AlignmentPoint back = LineElementEnd(c.hz.x, c.hz.y, DegreesToDms(out.azimuthDeg + 180),
                                               c.exitSpiral, 0, -signedRadius);
    double azimuthDeg = back.azimuthDeg + 180;
    // Only values above 360 are wrapped: a back azimuth of 200° becomes 380° and then 20°.
    if (azimuthDeg > 360) azimuthDeg -= 360;
    c.yh.x = back.x;
    c.yh.y = back.y;
    c.yh.azimuthDms = DegreesToDms(azimuthDeg);
  }
}

void SetPointCells(std::vector<std::string>& row, int col, const CurvePoint& p) {
  row[col] = Chainage(p.chainage);
  row[col + 1] = Coordinate(p.x);
  row[col + 2] = Coordinate(p.y);
}

std::vector<std::string> PointRow(std::size_t index, const IntersectionPointRow& p) {
  std::vector<std::string> row(kAlignmentTableCols);
  // The point number is 1-based; X and Y are reformatted to 4 decimals, while R, Ls1 and Ls2 are
  // shown as typed.
  row[kColNumber] = std::to_string(index + 1);
  row[kColName] = p.name;
  row[kColX] = Coordinate(Val(p.x));
  row[kColY] = Coordinate(Val(p.y));
  row[kColRadius] = p.radius;
  row[kColEntrySpiral] = p.entrySpiral;
  row[kColExitSpiral] = p.exitSpiral;
  return row;
}

void SetLegCells(std::vector<std::string>& row, const TangentLeg& leg) {
  row[kColLegLength] = Length(leg.distance);
  row[kColLegAzimuth] = leg.azimuthText;
}

void SetCurveCells(std::vector<std::string>& row, const IntersectionCurve& c) {
  row[kColChainage] = Chainage(c.chainage);
  row[kColDeflection] = c.deflectionText;
  // A1 and A2 stay blank without a spiral, and ZH and HZ are written only with one, because
  // otherwise they coincide with HY and YH, which are always written.
  if (c.a1 != 0) row[kColA1] = Length(c.a1);
  if (c.a2 != 0) row[kColA2] = Length(c.a2);
  row[kColT1] = Length(c.t1);
  row[kColT2] = Length(c.t2);
  row[kColLength] = Length(c.length);
  row[kColExternal] = Length(c.external);
  if (c.entrySpiral != 0) SetPointCells(row, kColZh, c.zh);
  SetPointCells(row, kColHy, c.hy);
  SetPointCells(row, kColYh, c.yh);
  if (c.exitSpiral != 0) SetPointCells(row, kColHz, c.hz);
  row[kColStraight] = Length(c.straightBefore);
}

// "交点JD2", "起点QD", "终点ZD": a point as the messages name it (a name
// that already begins with its kind, "起点" or "交点3", is not prefixed).
std::string PointLabel(const AlignmentTable& table, std::size_t index) {
  // Index 0 is the start point, the last index is the end point, and every other index is an IP.
  const std::string kind = index == 0                               ? "起点"
                           : index + 1 == table.pointNames.size() ? "终点"
                                                                  : "交点";
  const std::string& name = table.pointNames[index];
  // rfind(kind, 0) == 0 tests whether the name already begins with kind.
  return name.rfind(kind, 0) == 0 ? name : kind + name;
}

// Why the curves would give line elements that do not join, one line per IP.
std::vector<std::string> CurveProblems(const AlignmentTable& table) {
  std::vector<std::string> problems;
  const std::size_t m = table.curves.size();
  for (std::size_t i = 0; i < m; ++i) {
    const IntersectionCurve& c = table.curves[i];
    if (c.radius == 0) continue;
    const std::string label = PointLabel(table, i + 1);
    // Non-finite tangents come from sin α = 0: α below π/2 there means collinear neighbours,
    // otherwise a full reversal. An α within 1e-9 of π is reported even if the tangents are
    // finite.
    if (!std::isfinite(c.t1) || !std::isfinite(c.t2) || c.deflectionRad > kPi - 1e-9) {
      problems.push_back(label + (c.deflectionRad < kHalfPi
                                      ? "：转角为0（前后交点共线），无法设置曲线！"
                                      : "：转角为180°（回头曲线），无法计算切线长！"));
    } else if (c.circularLength < -kLengthToleranceM) {
      problems.push_back(label + "：缓和曲线Ls1+Ls2=" + Length(c.entrySpiral + c.exitSpiral) +
                         "米大于曲线长L=" + Length(c.length) + "米，圆曲线长为负！");
    }
  }
  // Leg k runs from point k − 1 to point k; the tangents of its two ends
  // must fit on it.
  for (std::size_t k = 1; k < table.pointNames.size(); ++k) {
    // Curve i sits at point i + 1, so leg k starts at a curve only from k ≥ 2 and ends at one only
    // while k ≤ m. With 4 points (m = 2): leg 1 checks T1 of curve 0, leg 2 checks T2 of curve 0
    // plus T1 of curve 1, and leg 3 checks T2 of curve 1.
    const double before = k >= 2 ? table.curves[k - 2].t2 : 0;
    const double after = k <= m ? table.curves[k - 1].t1 : 0;
    const double distance = table.legs[k - 1].distance;
    // Written as a negated comparison, so a NaN sum counts as fitting here; non-finite tangents
    // were already reported above.
    if (!(before + after > distance + kLengthToleranceM)) continue;
    const std::string tangents = k >= 2 && k <= m ? "T2+T1=" : k >= 2 ? "T2=" : "T1=";
    problems.push_back(PointLabel(table, k - 1) + "与" + PointLabel(table, k) + "的切线重叠：" +
                       tangents + Length(before + after) + "米大于交点间距" + Length(distance) +
                       "米！");
  }
  return problems;
}

}  // namespace

AlignmentTable ComputeAlignmentTable(const IntersectionPointData& data) {
  AlignmentTable table;
  // A missing start chainage is computed as 0 but stays empty in the table, which later leaves out
  // the first straight.
  table.startChainage = StartChainageValue(data);
  const double start = table.startChainage.value_or(0);

  std::vector<std::string> titles(kAlignmentTableColumnTitles,
                                  kAlignmentTableColumnTitles + kAlignmentTableCols);
  std::vector<std::string> numbers;
  for (int c = 0; c < kAlignmentTableCols; ++c) numbers.push_back(std::to_string(c));
  // Two heading rows, the titles and the column indices as text, so the row of point i is cells[i
  // + 2].
  table.cells = {titles, numbers};

  const std::size_t n = UsedRowCount(data);
  if (n == 0) return table;
  const std::vector<IntersectionPointRow>& rows = data.rows;
  for (std::size_t i = 0; i < n; ++i) {
    table.pointNames.push_back(rows[i].name);
    table.cells.push_back(PointRow(i, rows[i]));
  }
  table.startX = Val(rows[0].x);
  table.startY = Val(rows[0].y);
  table.cells[2][kColChainage] = Chainage(start);
  table.endChainage = start;
  for (std::size_t k = 1; k < n; ++k) {
    // Leg k − 1 joins points k − 1 and k; its length and azimuth appear on the row of point k.
    const BearingResult b =
        BearingDistance(Val(rows[k - 1].x), Val(rows[k - 1].y), Val(rows[k].x), Val(rows[k].y));
    table.legs.push_back({b.distance, b.azimuthRad, b.azimuthDeg, b.azimuthDms, b.azimuthText});
    SetLegCells(table.cells[k + 2], table.legs.back());
  }
  // A single point has no legs and no curves, so the end chainage stays the start chainage.
  if (n < 2) return table;

  // The curves at P1 … Pm.
  double previousChainage = start;
  double previousCorrection = 0;
  double previousT2 = 0;
  // Only the interior points 1 … n − 2 carry curves; the first and last points are the start and
  // the end.
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const TangentLeg& in = table.legs[k - 1];
    const TangentLeg& out = table.legs[k];
    IntersectionCurve c;
    c.name = rows[k].name;
    c.x = Val(rows[k].x);
    c.y = Val(rows[k].y);
    c.deflectionText = DeflectionText(in.azimuthDeg, out.azimuthDeg);
    c.turnsLeft = !c.deflectionText.empty() && c.deflectionText.front() == '-';
    // remainder folds the azimuth change into [−π, π], and its magnitude is the deflection: 350°
    // to 10° gives 20°, not 340°.
    c.deflectionRad =
        std::min(std::fabs(std::remainder(out.azimuthRad - in.azimuthRad, kTwoPi)), kPi);
    c.radius = std::fabs(Val(rows[k].radius));
    // R = 0 is a plain angle point: no curve elements are computed and the spirals are not read.
    if (c.radius != 0) {
      c.entrySpiral = std::fabs(Val(rows[k].entrySpiral));
      c.exitSpiral = std::fabs(Val(rows[k].exitSpiral));
      CurveElements(c);
    }
    // Each IP's chainage is the previous IP's chainage plus the leg length minus the previous
    // curve's correction: IP at 100, leg 500 and correction 2 give 598.
    c.chainage = previousChainage + in.distance - previousCorrection;
    // The straight before this curve is the leg minus this curve's T1 and the previous curve's T2.
    c.straightBefore = in.distance - c.t1 - previousT2;
    MainPoints(c, in, out);
    SetCurveCells(table.cells[k + 2], c);
    previousChainage = c.chainage;
    previousCorrection = c.correction;
    previousT2 = c.t2;
    table.curves.push_back(std::move(c));
  }
  const TangentLeg& last = table.legs.back();
  // The end point follows the same rule as an IP, but it carries no curve of its own.
  table.lastStraight = last.distance - previousT2;
  table.endChainage = previousChainage + last.distance - previousCorrection;
  std::vector<std::string>& endRow = table.cells.back();
  endRow[kColChainage] = Chainage(table.endChainage);
  endRow[kColStraight] = Length(table.lastStraight);
  return table;
}

std::string AlignmentTableText(const AlignmentTable& table) { return GridCopyText(table.cells); }

LineElementConversion AlignmentTableLineElements(const AlignmentTable& table) {
  LineElementConversion result;
  if (table.pointNames.size() < 2) {
    result.problems.push_back(kTooFewPointsMessage);
    return result;
  }
  result.problems = CurveProblems(table);
  if (!result.problems.empty()) return result;

  // Each element starts where the one before it ends, so the chainages of
  // the file join exactly; a length within the tolerance below 0 is 0.
  std::vector<LineElement>& elements = result.elements;
  auto add = [&elements](double startChainage, double length, const CurvePoint& from,
                         double azimuthDms, double startRadius, double endRadius) {
    if (!elements.empty()) startChainage = elements.back().endChainage;
    // Only the chainage is forced to join; start X, Y and azimuth still come from the computed
    // point.
    elements.push_back({startChainage, startChainage + std::max(length, 0.0), from.x, from.y,
                        azimuthDms, startRadius, endRadius});
  };
  const TangentLeg& first = table.legs.front();
  // With no curves, the first straight is the single leg, which is held in lastStraight.
  const double firstStraight =
      table.curves.empty() ? table.lastStraight : table.curves.front().straightBefore;
  // A start straight is emitted only with a typed start chainage and a nonzero length; otherwise
  // the first element begins at the first curve.
  if (table.startChainage && firstStraight != 0) {
    const CurvePoint startPoint{*table.startChainage, table.startX, table.startY, first.azimuthDms};
    add(startPoint.chainage, firstStraight, startPoint, first.azimuthDms, 0, 0);
  }
  for (std::size_t i = 0; i < table.curves.size(); ++i) {
    const IntersectionCurve& c = table.curves[i];
    const double r = c.turnsLeft ? -c.radius : c.radius;
    const double nextStraight =
        i + 1 < table.curves.size() ? table.curves[i + 1].straightBefore : table.lastStraight;
    // Each curve gives its entry spiral (radius 0 to r), its arc (r), its exit spiral (r to 0),
    // then the straight up to the next curve or the end point.
    if (c.entrySpiral != 0) add(c.zh.chainage, c.entrySpiral, c.zh, c.zh.azimuthDms, 0, r);
    add(c.hy.chainage, c.circularLength, c.hy, c.hy.azimuthDms, r, r);
    if (c.exitSpiral != 0) {
      add(c.yh.chainage, c.exitSpiral, c.yh, c.yh.azimuthDms, r, 0);
      add(c.hz.chainage, nextStraight, c.hz, c.hz.azimuthDms, 0, 0);
    } else {
      // Without an exit spiral the straight begins at YH but takes HZ's azimuth, the outgoing leg
      // direction.
      add(c.yh.chainage, nextStraight, c.yh, c.hz.azimuthDms, 0, 0);
    }
  }
  return result;
}

std::string LineElementFileLines(const std::vector<LineElement>& elements) {
  std::string text;
  for (const LineElement& e : elements) {
    // Chainages are written with 3 decimals and coordinates with 4; the azimuth and radii are
    // rounded half-to-even at 6 decimals and printed in shortest form, so 800.0000001 becomes 800.
    text += FormatDecimals(e.startChainage, 3) + "," + FormatDecimals(e.endChainage, 3) + "," +
            FormatDecimals(e.startX, 4) + "," + FormatDecimals(e.startY, 4) + "," +
            ShortestText(RoundHalfEven(e.startAzimuthDms, 6)) + "," +
            ShortestText(RoundHalfEven(e.startRadius, 6)) + "," +
            ShortestText(RoundHalfEven(e.endRadius, 6)) + "\n";
  }
  return text;
}

LineElementSaveStatus SaveAsLineElements(const IntersectionPointData& data,
                                         const fs::path& parameterFolder, Dialogs& dialogs) {
  // Only the used prefix of rows is checked here, since only those rows enter the table.
  const std::string unreadable = UnreadableValueMessage(data, UsedRowCount(data));
  if (!unreadable.empty()) {
    dialogs.ShowMessage(unreadable, kCaptionError);
    return LineElementSaveStatus::kRefused;
  }
  const LineElementConversion conversion =
      AlignmentTableLineElements(ComputeAlignmentTable(data));
  if (!conversion.problems.empty()) {
    std::string message;
    for (const std::string& line : conversion.problems) message += line + "\n";
    message += kLineElementsNotSavedLine;
    dialogs.ShowMessage(message, kCaptionError);
    return LineElementSaveStatus::kRefused;
  }
  const fs::path file = parameterFolder / kAlignmentFileName;
  // An existing file is replaced only after a yes; a no returns kKept without writing.
  if (TextFileExists(file) && !dialogs.ConfirmYesNo(kOverwriteLineElementsQuestion, kOverwriteCaption))
    return LineElementSaveStatus::kKept;
  if (!WriteTextFile(file, LineElementFileLines(conversion.elements))) {
    dialogs.ShowMessage("平曲线参数保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return LineElementSaveStatus::kWriteFailed;
  }
  return LineElementSaveStatus::kSaved;
}

}  // namespace qelvix
