/*
 * Draws a road alignment's plan into the drawing host from its element table: centre and edge
 * lines element by element, chainage labels at element ends and arc midpoints, kilometre posts,
 * hundred-metre digits and ten-metre ticks, an optional element-table block and the
 * intersection-point polygon with its names. PlanDrawer keeps references to the connection, input,
 * options, dialogs and progress callback; Run draws in a fixed order and reports progress once per
 * element and then once per 10 m mark. The free functions read the options from field texts, load
 * the element table and optional intersection points from the project's parameter folder, time the
 * drawing, and save or reopen the plan file; RunPlanDrawing saves only after something was drawn.
 */
#include "drawing/plan_drawing.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "alignment/line_element.h"
#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"
#include "drawing/result_drawing.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

// Quarter and half turns in this file use this value.
constexpr double kHalfTurn = 3.14159265358979;  // the program's π
constexpr double kQuarterTurn = kHalfTurn / 2;

enum class ElementKind { kStraight, kArc, kSpiral };

// Both radii 0 makes a straight, equal non-zero radii an arc, and any other pair (one end 0, or
// two different radii) a spiral.
ElementKind KindOf(const LineElement& e) {
  if (e.startRadius == 0 && e.endRadius == 0) return ElementKind::kStraight;
  if (e.startRadius == e.endRadius) return ElementKind::kArc;
  return ElementKind::kSpiral;
}

double R4(double v) { return RoundHalfEven(v, 4); }

// Number of characters of a UTF-8 text.
int CharacterCount(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte Chinese
  // character counts once; the count sizes labels in multiples of the text height.
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct SurveyPoint {
  double x = 0;
  double y = 0;
};

// PolarPoint is called once with component 1 for x and once with 2 for y.
SurveyPoint Polar(double x, double y, double distance, double azimuthRad, Dialogs& dialogs) {
  return {PolarPoint(x, y, distance, azimuthRad, 1, dialogs),
          PolarPoint(x, y, distance, azimuthRad, 2, dialogs)};
}

// The label text at the offset point: left aligned, base line h1/3 ahead of
// the point along the road, reading from the left of the road to its right.
void LabelText(CadConnection& cad, const std::string& text, double x, double y, double azimuthRad,
               double height, Dialogs& dialogs) {
  // The text's base point is moved h/3 ahead along the road before the text is placed.
  const SurveyPoint at = Polar(x, y, height / 3, azimuthRad, dialogs);
  CadText(cad, text, at.x, at.y, azimuthRad, height, 1);
}

// "%04.1f" pads to four characters: step 1 of 20 gives "05.0%", 20 of 20 gives "100.0%", and a
// count of 0 gives "00.0%".
std::string PercentText(int step, int count) {
  char buffer[32];
  const double percent = count > 0 ? 100.0 * step / count : 0;
  std::snprintf(buffer, sizeof buffer, "%04.1f%%", percent);
  return buffer;
}

// Does nothing without a callback; countText reads like "3/12".
void Report(const PlanProgressFunction& progress, int step, int count, std::string detail) {
  if (!progress) return;
  PlanProgress p;
  p.step = step;
  p.count = count;
  p.percentText = PercentText(step, count);
  p.countText = std::to_string(step) + "/" + std::to_string(count);
  p.detailText = std::move(detail);
  progress(p);
}

// The detail text is the element's seven table values joined by commas, each in its shortest text
// form.
std::string RowText(const LineElement& e) {
  const double values[7] = {e.startChainage, e.endChainage,    e.startX,   e.startY,
                            e.startAzimuthDms, e.startRadius, e.endRadius};
  std::string text;
  for (int i = 0; i < 7; ++i) {
    if (i > 0) text += ',';
    text += ShortestText(values[i]);
  }
  return text;
}

class PlanDrawer {
 public:
  PlanDrawer(CadConnection& cad, const PlanInput& input, const PlanOptions& options,
             Dialogs& dialogs, const PlanProgressFunction& progress)
      : cad_(cad), in_(input), opt_(options), dialogs_(dialogs), progress_(progress) {}

  void Run() {
    const auto& rows = in_.elements.rows;
    const double w = opt_.halfWidthM;
    CadSetLayer(cad_, kPlanPointLayer);
    // Marks the first element's start and the last element's start, then zooms before any element
    // is drawn.
    if (!rows.empty()) {
      CadPoint(cad_, MakeDrawingPoint(rows.front().startX, rows.front().startY));
      CadPoint(cad_, MakeDrawingPoint(rows.back().startX, rows.back().startY));
    }
    if (cad_.app) cad_.app->ZoomExtents();
    CadSetLayer(cad_, kPlanLabelLayer);
    CadSetTextStyle(cad_, 0);
    // The alignment's start is labelled on the left side.
    if (opt_.labelHeight != 0 && !rows.empty())
      BoundaryLabel(rows.front(), in_.elements.Start(), false);
    const int n = static_cast<int>(rows.size());
    for (int k = 0; k < n; ++k) {
      const LineElement& e = rows[k];
      CadSetLayer(cad_, kPlanCentreLineLayer);
      switch (KindOf(e)) {
        case ElementKind::kStraight:
          Straight(e, w);
          break;
        case ElementKind::kArc:
          Arc(e, w);
          break;
        case ElementKind::kSpiral:
          Spiral(e, w);
          break;
      }
      if (opt_.labelHeight != 0) {
        CadSetLayer(cad_, kPlanLabelLayer);
        // A label goes right for any element with a positive radius at either end, and for a
        // straight whose next element ends with a positive radius. Example: a straight followed by
        // a spiral ending at R = 300 gets its end label on the right; elements with only negative
        // radii keep it on the left.
        const bool nextTurnsRight = k + 1 < n && rows[k + 1].endRadius > 0;
        const bool right = e.startRadius > 0 || e.endRadius > 0 ||
                           (KindOf(e) == ElementKind::kStraight && nextTurnsRight);
        BoundaryLabel(e, e.endChainage, right);
      }
      // The view is refreshed after every element so the drawing grows as it goes.
      if (cad_.app) cad_.app->Update();
      Report(progress_, k + 1, n, RowText(e));
    }
    StakeMarks();
    if (opt_.elementTable) ElementTableBlock();
    CadSetLayer(cad_, kPlanCentreLineLayer);
    if (opt_.intersectionPoints) IntersectionPoints();
  }

 private:
  // The label at a chainage on an element: circle, cross line and tick at
  // the centre point, the text at the tick's outer end (right labels start
  // 5 m right of the centre line).
  void BoundaryLabel(const LineElement& e, double chainage, bool right) {
    // The tick reaches past the edge by the text's length in heights. Example: w = 7.5, h1 = 3 and
    // "K1+200.000" (10 characters) give reach = 7.5 + 30 = 37.5; a left label starts at the tick's
    // far end, a right one 5 m right of the centre line.
    const double w = opt_.halfWidthM, h1 = opt_.labelHeight;
    const std::string text = ChainageTextFixed(chainage, opt_.chainagePrefix);
    const double reach = w + CharacterCount(text) * h1;
    const LineElementPoint p = EvaluateLineElement(chainage, right ? reach : -reach, 90, e);
    const double az = p.point.azimuthRad;
    CadCircleXY(cad_, p.centre.x, p.centre.y, 1);
    // The cross line spans w on each side of the centre point, so it ends on the two edge lines.
    CadCrossLine(cad_, p.centre.x, p.centre.y, az + kQuarterTurn, w, w);
    CadLineAz(cad_, p.centre.x, p.centre.y, az + kQuarterTurn, right ? reach : -reach);
    if (right) {
      const LineElementPoint start = EvaluateLineElement(chainage, 5, 90, e);
      LabelText(cad_, text, start.point.x, start.point.y, az, h1, dialogs_);
    } else {
      LabelText(cad_, text, p.point.x, p.point.y, az, h1, dialogs_);
    }
  }

  void Straight(const LineElement& e, double w) {
    const double az = DmsToRadians(e.startAzimuthDms);
    // The end point comes from the start by polar offset over the element length and is rounded to
    // 4 decimals; the start is used as stored.
    const SurveyPoint end = Polar(e.startX, e.startY, e.endChainage - e.startChainage, az, dialogs_);
    const double x2 = R4(end.x), y2 = R4(end.y);
    CadLineXY(cad_, e.startX, e.startY, x2, y2);
    // With zero half-width only the centre line is drawn.
    if (w == 0) return;
    for (double d : {-w, w}) {
      // az + quarter turn points right of the road in survey axes, so d = w gives the right edge
      // and d = −w the left.
      const double dx = d * std::cos(az + kQuarterTurn), dy = d * std::sin(az + kQuarterTurn);
      CadLineXY(cad_, e.startX + dx, e.startY + dy, x2 + dx, y2 + dy);
    }
  }

  void Arc(const LineElement& e, double w) {
    const double r = e.startRadius;
    const double a0 = DmsToRadians(e.startAzimuthDms);
    // The azimuth turns by length / r, positive for a right turn. Example: r = 200 and length 100
    // give a1 = a0 + 0.5 rad.
    const double a1 = a0 + (e.endChainage - e.startChainage) / r;
    // The centre lies r along the right-hand normal of the start tangent, so a negative r puts it
    // on the left.
    const double cx = e.startX + r * std::cos(a0 + kQuarterTurn);
    const double cy = e.startY + r * std::sin(a0 + kQuarterTurn);
    // The offset copies share the centre: the radius grows on the outer side.
    for (double d : w == 0 ? std::vector<double>{0} : std::vector<double>{0, -w, w}) {
      // d is measured to the right; the centre lies right of a right turn.
      const double radius = std::fabs(r) - (r > 0 ? d : -d);
      // An edge at or past the centre (w ≥ |r|) is skipped.
      if (!(radius > 0)) continue;  // an edge inside the centre has no arc
      // The sign of r is given back to the radius so CadArcXY turns the arc the same way as the
      // element.
      if (Entity* arc = CadArcXY(cad_, cx, cy, r > 0 ? radius : -radius, a0, a1))
        arc->color = kPlanArcColor;
    }
    // The arc's mid-chainage label always goes on the left side, with a tick of length reach.
    if (opt_.labelHeight == 0) return;
    CadSetLayer(cad_, kPlanLabelLayer);
    const double mid = (e.startChainage + e.endChainage) / 2;
    const std::string text = ChainageTextFixed(mid, opt_.chainagePrefix);
    const double reach = w + CharacterCount(text) * opt_.labelHeight;
    const LineElementPoint p = EvaluateLineElement(mid, -reach, 90, e);
    CadLineAz(cad_, p.centre.x, p.centre.y, p.point.azimuthRad + kQuarterTurn, -reach);
    LabelText(cad_, text, p.point.x, p.point.y, p.point.azimuthRad, opt_.labelHeight, dialogs_);
    CadSetLayer(cad_, kPlanCentreLineLayer);
  }

  // Vertices at S (the table's start point), every whole metre after it up
  // to E, and E.
  void Spiral(const LineElement& e, double w) {
    std::vector<double> chainages;
    const double s = e.startChainage, end = e.endChainage;
    // Example: S = 120.4 and E = 122.7 give vertices at 121, 122 and 122.7; for E = 123.0 the last
    // whole metre already equals E, so E is not added twice.
    for (double m = Int(s) + 1; m <= end; m += 1) chainages.push_back(m);
    if (chainages.empty() || chainages.back() != end) chainages.push_back(end);
    auto polyline = [&](double offset) {
      std::vector<double> xy;
      xy.reserve(2 * chainages.size() + 2);
      // The centre line starts at the table's start point as stored; an edge line starts at the
      // point evaluated at S with its offset.
      if (offset == 0) {
        xy.push_back(e.startY);
        xy.push_back(e.startX);
      } else {
        const LineElementPoint p = EvaluateLineElement(s, offset, 90, e);
        xy.push_back(R4(p.point.y));
        xy.push_back(R4(p.point.x));
      }
      for (double m : chainages) {
        const LineElementPoint p = EvaluateLineElement(m, offset, 90, e);
        // Coordinates go in as (y, x), easting first, the order the polyline takes; the centre
        // line uses the evaluated centre, the edges the offset point.
        xy.push_back(R4(offset == 0 ? p.centre.y : p.point.y));
        xy.push_back(R4(offset == 0 ? p.centre.x : p.point.x));
      }
      if (Entity* line = CadPolyline(cad_, xy)) line->color = kPlanSpiralColor;
    };
    polyline(0);
    if (w != 0) {
      polyline(-w);
      polyline(w);
    }
  }

  // The post block is a line from the origin out to w + 5 + h with a circle of diameter h at its
  // outer end, its left half filled. Clearing the returned block's entities leaves it holding only
  // the shapes added here.
  void KilometrePostBlock() {
    const double w = opt_.halfWidthM, h = opt_.kilometrePostSize;
    DrawingDocument& doc = *cad_.document;
    Block& block = doc.AddBlock(kKilometrePostBlock, {0, 0, 0});
    block.entities.clear();
    doc.AddToBlock(block, LineShape{{0, 0, 0}, {0, w + 5 + h, 0}});
    const DrawingPoint centre{0, w + 5 + h / 2, 0};
    doc.AddToBlock(block, CircleShape{centre, h / 2});
    // The left half of the circle, filled: the arc from π/2 to 3π/2 and the
    // post's line across the circle.
    Entity halfArc, chord;
    // These two entities only bound the hatch; they are not added to the block themselves.
    halfArc.shape = ArcShape{centre, h / 2, kQuarterTurn, 3 * kQuarterTurn};
    chord.shape = LineShape{{0, w + 5, 0}, {0, w + 5 + h, 0}};
    doc.AddToBlock(block, SolidHatchFrom({&halfArc, &chord}));
    if (cad_.app) cad_.app->Update();
  }

  // Kilometre posts, hundred-metre digits and ten-metre ticks every 10 m
  // from the first to the last multiple of 10 within the alignment.
  void StakeMarks() {
    const double h = opt_.kilometrePostSize;
    // Nothing is drawn when posts, digits and ticks are all switched off.
    if (h == 0 && opt_.hundredHeight == 0 && !opt_.tenMetreTicks) return;
    if (in_.elements.Empty()) return;
    CadSetLayer(cad_, kPlanStakeLayer);
    CadSetTextStyle(cad_, 1);
    if (h != 0) KilometrePostBlock();
    // The 1e-6 tolerance keeps a chainage that sits on a multiple of 10 inside the range. Example:
    // start 1234.5 and end 2008 give first = 124 and last = 200, so 77 marks from 1240 to 2000.
    const long long first = static_cast<long long>(std::ceil((in_.elements.Start() - 1e-6) / 10));
    const long long last = static_cast<long long>(std::floor((in_.elements.End() + 1e-6) / 10));
    const int count = last >= first ? static_cast<int>(last - first + 1) : 0;
    const double w = opt_.halfWidthM;
    for (int i = 0; i < count; ++i) {
      const long long m = (first + i) * 10;
      // The absolute value keeps the kilometre and hundred tests and digits right for negative
      // chainages; the sign goes back in as a "-" prefix.
      const long long absM = m < 0 ? -m : m;
      const double chainage = static_cast<double>(m);
      const bool kilometre = absM % 1000 == 0;
      // A multiple of 1000 is never a hundred mark; when its post or digit is switched off, the
      // mark falls through to the ten-metre tick below.
      const bool hundred = !kilometre && absM % 100 == 0;
      if (kilometre && h != 0) {
        // The block is inserted at the centre point turned to the road's azimuth, and its number
        // is written at the offset point w + 4 + h to the right.
        const AlignmentEvaluation p = EvaluateAlignment(in_.elements, chainage, w + 4 + h, 90);
        if (!p.outOfRange) {
          const std::string text = (m < 0 ? "-" : "") + opt_.chainagePrefix +
                                   std::to_string(absM / 1000);
          CadInsertBlock(cad_, R4(p.centre.x), R4(p.centre.y), p.point.azimuthRad,
                         kKilometrePostBlock);
          CadTextBottomCenter(cad_, text, p.point.x, p.point.y, p.point.azimuthRad, h, 1);
        }
      } else if (hundred && opt_.hundredHeight != 0) {
        const AlignmentEvaluation p = EvaluateAlignment(in_.elements, chainage, 1, 90);
        if (!p.outOfRange) {
          // The digit is the hundreds within the kilometre: 2300 gives "3".
          const std::string digit = std::to_string((absM % 1000) / 100);
          // Hundred marks get a 2-unit tick, ten-metre marks a 1-unit one.
          CadLineAz(cad_, R4(p.centre.x), R4(p.centre.y), p.point.azimuthRad + kQuarterTurn, 2);
          CadTextBottomCenter(cad_, digit, p.point.x, p.point.y, p.point.azimuthRad,
                              opt_.hundredHeight, 1);
        }
      } else if (opt_.tenMetreTicks) {
        // Every 10 m that carries no post and no digit gets its tick, so the
        // ticks run on where only they are asked for.
        const AlignmentEvaluation p = EvaluateAlignment(in_.elements, chainage, 1, 90);
        if (!p.outOfRange)
          CadLineAz(cad_, R4(p.centre.x), R4(p.centre.y), p.point.azimuthRad + kQuarterTurn, 1);
      }
      Report(progress_, i + 1, count, ChainageTextFixed(chainage, opt_.chainagePrefix));
    }
  }

  void BlockLine(Block& block, double x1, double y1, double x2, double y2) {
    cad_.document->AddToBlock(block, LineShape{{x1, y1, 0}, {x2, y2, 0}});
  }
  // A middle-centred text at the block point (x, y).
  void BlockText(const std::string& text, double x, double y, double height,
                 const std::string& blockName) {
    // The block coordinates are handed to CadBlockText as (y, x).
    CadBlockText(cad_, text, y, x, 0, height, blockName);
  }

  // The table block: rows of 15 units, a header row, one row per element and a double line above
  // the title; the text x positions are the midpoints of the column lines (0/20 → 10, 180/230 →
  // 205).
  void ElementTableBlock() {
    if (!cad_.document) return;
    const std::string name = in_.project + kElementTableBlockSuffix;
    const auto& rows = in_.elements.rows;
    const int t = static_cast<int>(rows.size());
    Block& block = cad_.document->AddBlock(name, {0, 0, 0});
    block.entities.clear();
    CadSetLayer(cad_, kPlanTableFrameLayer);
    BlockLine(block, 105, 6, 205, 6);
    BlockLine(block, 105, 5, 205, 5);
    // t + 2 horizontal lines close the header and every row. Example: t = 3 gives lines at 0, −15,
    // −30, −45 and −60.
    for (int j = 0; j <= t + 1; ++j) BlockLine(block, 0, -15.0 * j, 310, -15.0 * j);
    for (double x : {0, 20, 60, 100, 140, 180, 230, 270, 310})
      BlockLine(block, x, 0, x, -15.0 * t - 15);
    CadSetLayer(cad_, kPlanTableTextLayer);
    CadSetTextStyle(cad_, 2);
    BlockText("线元要素一览表", 155, 15, 10, name);
    static constexpr double kColumnX[8] = {10, 40, 80, 120, 160, 205, 250, 290};
    static constexpr const char* kTitles[8] = {"序号",      "起点桩号",  "终点桩号", "起点X坐标",
                                              "起点Y坐标", "起点方位角", "起点半径", "终点半径"};
    for (int c = 0; c < 8; ++c) BlockText(kTitles[c], kColumnX[c], -7.5, 4, name);
    for (int j = 1; j <= t; ++j) {
      const LineElement& e = rows[j - 1];
      const std::string cells[8] = {std::to_string(j),
                                    ChainageTextFixed(e.startChainage, opt_.chainagePrefix),
                                    ChainageTextFixed(e.endChainage, opt_.chainagePrefix),
                                    FormatDecimals(e.startX, 4),
                                    FormatDecimals(e.startY, 4),
                                    DmsToDegreeText(e.startAzimuthDms),
                                    ShortestText(e.startRadius),
                                    ShortestText(e.endRadius)};
      for (int c = 0; c < 8; ++c) BlockText(cells[c], kColumnX[c], -7.5 - 15.0 * j, 4, name);
    }
    const AlignmentEvaluation at = EvaluateAlignment(
        in_.elements, (in_.elements.Start() + in_.elements.End()) / 2, 500, 90);
    // The block goes 500 to the right of the alignment's middle chainage, turned a quarter turn
    // clockwise; nothing is inserted if that chainage falls outside the alignment.
    if (!at.outOfRange) CadInsertBlock(cad_, at.point.x, at.point.y, -kQuarterTurn, name);
  }

  // The IP polygon on layer 1 and each name 15 m off its point, outside the turn.
  void IntersectionPoints() {
    const auto& ips = in_.intersectionPoints;
    // The polygon and names need at least three points.
    if (ips.size() <= 2) return;
    std::vector<double> xy;
    for (const auto& p : ips) {
      xy.push_back(p.y);
      xy.push_back(p.x);
    }
    CadPolyline(cad_, xy);
    CadSetLayer(cad_, kPlanIntersectionLayer);
    const size_t n = ips.size();
    for (size_t i = 0; i < n; ++i) {
      double a;
      if (i == 0) {
        // The end points take the direction of their leg pointing away from the polygon, so the
        // name lies beyond the end of the line.
        a = BearingDistance(ips[1].x, ips[1].y, ips[0].x, ips[0].y).azimuthRad;
      } else if (i + 1 == n) {
        a = BearingDistance(ips[n - 2].x, ips[n - 2].y, ips[n - 1].x, ips[n - 1].y).azimuthRad;
      } else {
        const BearingResult in = BearingDistance(ips[i - 1].x, ips[i - 1].y, ips[i].x, ips[i].y);
        const BearingResult out = BearingDistance(ips[i].x, ips[i].y, ips[i + 1].x, ips[i + 1].y);
        const std::string d = DeflectionText(in.azimuthDeg, out.azimuthDeg);
        // The sign is stripped before conversion, and fabs keeps δ positive, so it only chooses
        // the side below.
        const std::string unsigned_ = !d.empty() && (d[0] == '-' || d[0] == '+') ? d.substr(1) : d;
        const double delta = std::fabs(DmsToRadians(Val(DegreeTextToDmsText(unsigned_))));
        // half is half of π − δ, the angle at the point. A "-" deflection gives in + half, any
        // other in − half: the bisector on the outer side. Example: in = 0 and δ = 60° unsigned
        // give half = 60° and a = −60°.
        const double half = (kHalfTurn - delta) / 2;
        a = !d.empty() && d[0] == '-' ? in.azimuthRad + half : in.azimuthRad - half;
      }
      // The name is written 15 from its point, height 10.
      const SurveyPoint at = Polar(ips[i].x, ips[i].y, 15, a, dialogs_);
      CadTextMiddleCenter(cad_, ips[i].name, at.x, at.y, 0, 10, 1);
    }
  }

  CadConnection& cad_;
  const PlanInput& in_;
  const PlanOptions& opt_;
  Dialogs& dialogs_;
  const PlanProgressFunction& progress_;
};

}  // namespace

PlanOptions PlanOptionsFromFields(const std::string& halfWidth, const std::string& zt1,
                                  const std::string& zt2, const std::string& zt3,
                                  const std::string& zt4, bool check1, bool check2,
                                  const std::string& chainagePrefix) {
  PlanOptions o;
  o.halfWidthM = Val(halfWidth);
  o.labelHeight = Val(zt1);
  o.kilometrePostSize = Val(zt2);
  o.hundredHeight = Val(zt3);
  // Any non-zero value in the fourth field switches the ten-metre ticks on.
  o.tenMetreTicks = Val(zt4) != 0;
  o.intersectionPoints = check1;
  o.elementTable = check2;
  o.chainagePrefix = chainagePrefix;
  return o;
}

std::vector<PlanIntersectionPoint> ParsePlanIntersectionPoints(const std::string& fileText) {
  std::vector<PlanIntersectionPoint> points;
  const std::vector<std::string> lines = SplitLines(fileText);
  // The first line is skipped; blank lines are dropped, and a missing X or Y reads as 0.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitValues(lines[i]);
    if (fields.empty()) continue;
    PlanIntersectionPoint p;
    p.name = fields[0];
    p.x = fields.size() > 1 ? Val(fields[1]) : 0;
    p.y = fields.size() > 2 ? Val(fields[2]) : 0;
    points.push_back(std::move(p));
  }
  return points;
}

PlanInput LoadPlanInput(const std::filesystem::path& parameterFolder, const std::string& project) {
  PlanInput input;
  input.project = project;
  input.elements = LoadElementTable(parameterFolder / kAlignmentFileName);
  const std::filesystem::path ipFile = parameterFolder / kPlanIntersectionPointFileName;
  // The intersection-point file is optional; without it the list stays empty and no polygon is
  // drawn.
  if (TextFileExists(ipFile)) input.intersectionPoints = ParsePlanIntersectionPoints(ReadTextFile(ipFile));
  return input;
}

std::string PlanRangeText(const ElementTable& elements, const std::string& chainagePrefix) {
  const double start = elements.Start(), end = elements.End();
  // A start and end both at 0 count as no alignment and give empty text.
  if (start == 0 && end == 0) return {};
  return "【平:" + ChainageText(start, chainagePrefix) + "～" + ChainageText(end, chainagePrefix) +
         "】";
}

PlanDrawingResult DrawPlan(CadConnection& cad, const PlanInput& input, const PlanOptions& options,
                           Dialogs& dialogs, const PlanProgressFunction& progress) {
  PlanDrawingResult result;
  // Nothing is drawn without a host document; the result then reports drawn = false.
  if (cad.unavailable || !cad.document) return result;
  const auto started = std::chrono::steady_clock::now();
  PlanDrawer(cad, input, options, dialogs, progress).Run();
  result.drawn = true;
  result.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The elapsed text shows whole seconds, with any fraction dropped.
  result.elapsedText = kPlanElapsedPrefix +
                       std::to_string(static_cast<long long>(result.elapsedSeconds)) + "秒";
  if (cad.app) cad.app->ZoomExtents();
  return result;
}

bool SavePlanDrawing(DrawingHost& host, const std::filesystem::path& planPath, Dialogs& dialogs) {
  static constexpr ResultDrawingTexts kTexts{kPlanSavedMessage, kPlanOverwriteQuestion,
                                             kPlanOverwriteCaption, kPlanSaveFailedMessage};
  return SaveResultDrawing(host, planPath, dialogs, kTexts);
}

bool OpenPlanDrawing(CadConnection& cad, const std::filesystem::path& planPath, Dialogs& dialogs) {
  // Opening needs the host application, not only a document.
  if (cad.unavailable || !cad.app) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(planPath, ec)) {
    dialogs.ShowMessage(kPlanDrawingMissingMessage, kCaptionNotice);
    return false;
  }
  // When the user declines to save the current changes, nothing is opened.
  if (!cad.app->AskToSaveChanges()) return false;
  const DrawingFileResult opened = cad.app->Open(planPath);
  if (!opened.ok) {
    dialogs.ShowMessage(opened.error, kCaptionError);
    return false;
  }
  // Later drawing calls on this connection go to the newly opened document.
  cad.document = &cad.app->Document();
  return true;
}

PlanDrawingResult RunPlanDrawing(DrawingHost* host, bool maximize, const Workspace& workspace,
                                 const std::string& project, const PlanOptions& options,
                                 Dialogs& dialogs, const PlanProgressFunction& progress) {
  // The input is loaded before connecting, so the files are read even when no host can be reached.
  const PlanInput input = LoadPlanInput(workspace.ParameterFolder(project), project);
  CadConnection cad = CadConnect(host, maximize, dialogs);
  if (cad.unavailable) return {};
  PlanDrawingResult result = DrawPlan(cad, input, options, dialogs, progress);
  // The plan is saved only after a drawing was made; SaveResultDrawing shows its own messages and
  // its return value is not used here.
  if (result.drawn) SavePlanDrawing(*host, workspace.PlanDrawingPath(project), dialogs);
  return result;
}

}  // namespace qelvix
