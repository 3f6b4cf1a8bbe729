#include "drawing/level_intersection_drawing.h"

#include <cmath>
#include <vector>

#include "base/number_rules.h"
#include "base/value_text.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/level_intersection_stake_table.h"
#include "files/workbook_host.h"
#include "platform/dialogs.h"

namespace qelvix {

const std::array<const char*, kLevelIntersectionFieldCount> kLevelIntersectionLabels = {
    "交 叉 点 X", "交 叉 点 Y", "主线方位角",  "副线右夹角",  "左前R1",     "右前R2",
    "右后R3",     "左后R4",     "逐 桩 间 距", "主线全宽 L1", "副线全宽 L2"};

const std::array<const char*, kLevelIntersectionFieldCount> kLevelIntersectionExample = {
    "2596.1252", "4578.2539", "349.581266", "99.5350545", "20", "30",
    "40",        "50",        "",           "40",         "30"};

namespace {

constexpr int kOutlineLayer = 8;  // 桥承台桩基
constexpr int kAxisLayer = 9;     // 桥轴线
constexpr int kEdgeLayer = 10;    // 横断面线
constexpr int kLetterLayer = 11;  // 边框
constexpr double kAxisArrowLength = 30;
constexpr double kLetterHeight = 30;

double Round4(double v) { return RoundHalfEven(v, 4); }

// A polyline through survey points, in drawing order (easting first).
void Polyline(CadConnection& cad, std::initializer_list<PlanPoint> points) {
  std::vector<double> coordinates;
  for (const PlanPoint& p : points) {
    coordinates.push_back(Round4(p.y));
    coordinates.push_back(Round4(p.x));
  }
  CadPolyline(cad, coordinates);
}

// A corner arc between its start and end tangent azimuths (turning right);
// the end azimuth is the start azimuth plus the central angle (α + 2π for
// arc B, the same direction as α).
void Arc(CadConnection& cad, const CornerArc& arc) {
  CadArcXY(cad, Round4(arc.centre.x), Round4(arc.centre.y), arc.radius, arc.startAzimuthRad,
           arc.startAzimuthRad + arc.centralAngleRad);
}

// The label of a field without its spacing blanks, for a message.
std::string CompactLabel(const char* label) {
  std::string out;
  for (const char* c = label; *c; ++c)
    if (*c != ' ') out += *c;
  return out;
}

}  // namespace

std::optional<LevelIntersectionJob> ReadLevelIntersectionFields(const LevelIntersectionTexts& texts,
                                                                bool withTable, Dialogs& dialogs) {
  for (const std::string& text : texts) {
    if (text.empty()) {
      dialogs.ShowMessage(kLevelIntersectionMissingText, kCaptionError);
      return std::nullopt;
    }
  }
  std::array<double, kLevelIntersectionFieldCount> v{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    v[i] = Val(texts[i]);
    if (!IsNumeric(texts[i]) || !std::isfinite(v[i])) {
      dialogs.ShowMessage(CompactLabel(kLevelIntersectionLabels[i]) + kLevelIntersectionNotNumberText,
                          kCaptionError);
      return std::nullopt;
    }
  }
  if (!(v[kMainWidthField] > 0) || !(v[kBranchWidthField] > 0)) {
    dialogs.ShowMessage(kLevelIntersectionWidthText, kCaptionError);
    return std::nullopt;
  }
  for (int f : {kRadius1Field, kRadius2Field, kRadius3Field, kRadius4Field}) {
    if (v[f] < 0) {
      dialogs.ShowMessage(kLevelIntersectionRadiusText, kCaptionError);
      return std::nullopt;
    }
  }
  LevelIntersectionJob job;
  job.input = {v[kCrossingXField], v[kCrossingYField], v[kMainAzimuthField],
               v[kBranchAngleField], v[kRadius1Field],  v[kRadius2Field],
               v[kRadius3Field],    v[kRadius4Field],   v[kMainWidthField],
               v[kBranchWidthField]};
  job.intervalM = v[kIntervalField];
  // β as the construction uses it (radians from D.MMSS), so that a value a
  // hair off 0° or 180° that still makes a denominator vanish is caught too.
  if (!ComputeLevelIntersection(job.input).valid || !(v[kBranchAngleField] > 0) ||
      !(v[kBranchAngleField] < 180)) {
    dialogs.ShowMessage(kLevelIntersectionAngleText, kCaptionError);
    return std::nullopt;
  }
  if (withTable && !(job.intervalM > 0)) {
    dialogs.ShowMessage(kStakeIntervalText, kCaptionError);
    return std::nullopt;
  }
  return job;
}

void DrawLevelIntersection(CadConnection& cad, const LevelIntersection& g) {
  if (!g.valid || !cad.document) return;
  const auto& k = g.cornerPoints;
  CadSetLayer(cad, kOutlineLayer);
  Polyline(cad, {k[0], k[1], k[2], k[3], k[0]});

  CadSetLayer(cad, kAxisLayer);
  Polyline(cad, {g.mainForwardEnd, g.mainBackEnd});
  Polyline(cad, {g.branchRearEnd, g.branchFrontEnd});
  const double fx = Round4(g.mainForwardEnd.x), fy = Round4(g.mainForwardEnd.y);
  CadLineAz(cad, fx, fy, g.mainAzimuthRad - 160 * kPi / 180, kAxisArrowLength);
  CadLineAz(cad, fx, fy, g.mainAzimuthRad - 200 * kPi / 180, kAxisArrowLength);

  CadSetLayer(cad, kEdgeLayer);
  // A: main forward arm (left edge) to the branch's rear arm (left edge).
  Polyline(cad, {g.mainForwardLeft, g.tangentA[0]});
  Arc(cad, g.arcs[0]);
  Polyline(cad, {g.tangentA[1], g.branchRearLeft});
  // B: main forward arm (right edge) to the branch's front arm (left edge).
  Polyline(cad, {g.mainForwardRight, g.tangentB[0]});
  Arc(cad, g.arcs[1]);
  Polyline(cad, {g.tangentB[1], g.branchFrontLeft});
  // C: the branch's front arm (right edge) to the main back arm (right edge).
  Polyline(cad, {g.branchFrontRight, g.tangentC[0]});
  Arc(cad, g.arcs[2]);
  Polyline(cad, {g.tangentC[1], g.mainBackRight});
  // D: the branch's rear arm (right edge) to the main back arm (left edge).
  Polyline(cad, {g.branchRearRight, g.tangentD[0]});
  Arc(cad, g.arcs[3]);
  Polyline(cad, {g.tangentD[1], g.mainBackLeft});

  CadSetLayer(cad, kLetterLayer);
  const char* letters[4] = {"A", "B", "C", "D"};
  for (std::size_t i = 0; i < g.arcs.size(); ++i)
    CadTextMiddleCenter(cad, letters[i], Round4(g.arcs[i].centre.x), Round4(g.arcs[i].centre.y), 0,
                        kLetterHeight, 1);
  if (cad.app) cad.app->ZoomExtents();
}

LevelIntersectionResult RunLevelIntersection(const LevelIntersectionTexts& texts, bool withTable,
                                             DrawingHost* host, bool maximize,
                                             WorkbookHost* workbooks,
                                             const std::filesystem::path& tablePath,
                                             Dialogs& dialogs) {
  LevelIntersectionResult result;
  auto job = ReadLevelIntersectionFields(texts, withTable, dialogs);
  if (!job) return result;
  const LevelIntersection geometry = ComputeLevelIntersection(job->input);
  std::optional<Workbook> table;
  if (withTable) {
    table = LevelIntersectionStakeTable(geometry, job->intervalM, dialogs);
    if (!table) return result;
  }
  CadConnection cad = CadConnect(host, maximize, dialogs);
  if (cad.unavailable || !cad.document) return result;
  DrawLevelIntersection(cad, geometry);
  result.drawn = true;
  if (table) {
    if (workbooks) result.tableFile = workbooks->Save(*table, tablePath);
    if (!result.tableFile) dialogs.ShowMessage(kLevelIntersectionSaveFailedText, kCaptionError);
  }
  dialogs.ShowMessage(kLevelIntersectionDoneText, kLevelIntersectionDoneCaption);
  return result;
}

}  // namespace qelvix
