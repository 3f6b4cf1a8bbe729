#include "stakeout/pavement_sections.h"

#include <algorithm>
#include <cmath>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "drawing/result_drawing.h"

namespace qelvix {

namespace {

// Layers of the LayerTable used here.
constexpr int kLayerSurface = 10;       // 横断面线
constexpr int kLayerFrame = 11;         // 边框
constexpr int kLayerPageTexts = 13;     // 一览表表框
constexpr int kLayerCentreMark = 16;    // 横断原地面中线
constexpr int kLayerSectionData = 19;   // 横断面数据
constexpr int kLayerInnerMarks = 21;    // 横断面中标高
constexpr int kLayerOuterMarks = 22;    // 横断面边标高
constexpr int kLayerSheet = 2;          // 多段线

// Text styles: 1 chainage labels, 2 table texts, 3 elevations.
constexpr int kStyleChainage = 1;
constexpr int kStyleTable = 2;
constexpr int kStyleElevation = 3;

// A point in drawing coordinates (x easting, y northing).
struct Xy {
  double x = 0;
  double y = 0;
};

// The helpers take survey points (X northing, Y easting): a drawing point
// (x, y) is the survey point (X = y, Y = x).
Entity* MiddleText(CadConnection& cad, const std::string& text, Xy at, double angleRad,
                   double height, double widthFactor) {
  return CadTextMiddleCenter(cad, text, at.y, at.x, angleRad, height, widthFactor);
}

Entity* Polyline(CadConnection& cad, std::initializer_list<Xy> points) {
  std::vector<double> coordinates;
  for (const Xy& p : points) {
    coordinates.push_back(p.x);
    coordinates.push_back(p.y);
  }
  return CadPolyline(cad, coordinates);
}

// An elevation mark: an inverted triangle (half-width 0.4, height 0.6) with
// its tip on the point, a stem up to 2.6 above it and a leader of 3 to the
// side `direction` (+1 right, −1 left), the elevation written above the
// leader's middle.
void ElevationMark(CadConnection& cad, Xy tip, double elevation, int direction) {
  Polyline(cad, {{tip.x - 0.4, tip.y + 0.6}, tip, {tip.x + 0.4, tip.y + 0.6},
                 {tip.x - 0.4, tip.y + 0.6}});
  Polyline(cad, {tip, {tip.x, tip.y + 2.6}, {tip.x + 3 * direction, tip.y + 2.6}});
  MiddleText(cad, FormatDecimals(elevation, 3), {tip.x + 1.5 * direction, tip.y + 3.3}, 0, 0.7,
             0.7);
}

// The crossfall arrow of panel 2 between its inner and outer edge points,
// pointing down the slope, and its crossfall text. `outward` is −1 on the
// left side, +1 on the right; a positive crossfall rises outward.
void CrossfallArrow(CadConnection& cad, Xy inner, Xy outer, double crossfallPercent, int outward) {
  if (crossfallPercent == 0) return;
  const Xy middle{(inner.x + outer.x) / 2, (inner.y + outer.y) / 2};
  const double uphill = crossfallPercent > 0 ? outward : -outward;
  const double top = middle.y + 0.4;
  const double drop = 0.03 * std::fabs(crossfallPercent);  // over 3 units at the crossfall
  const Xy start{middle.x + 1.5 * uphill, top};
  const Xy tip{middle.x - 1.5 * uphill, top - drop};
  Polyline(cad, {start, tip, {tip.x + 0.5 * uphill, tip.y + 0.3}});
  MiddleText(cad, FormatDecimals(std::fabs(crossfallPercent), 2) + "%", {middle.x, middle.y + 1.1},
             0, 0.7, 0.7);
}

double Round3(double v) { return RoundHalfEven(v, 3); }

void DrawSection(CadConnection& cad, Xy centre, double chainage, const SectionTemplate& section,
                 const std::string& prefix) {
  const TemplateResult& l = *section.left;
  const TemplateResult& r = *section.right;
  const double e0 = section.centreElevation;
  auto at = [&](double offset, double elevation) {
    return Xy{Round3(centre.x + offset), Round3(centre.y + elevation - e0)};
  };
  const Xy leftOuter = at(-l[10], l[9]);
  const Xy leftPanel2 = at(-(l[1] + l[2]), l[8]);
  const Xy leftPanel1 = at(-l[1], l[7]);
  const Xy middle = at(0, e0);
  const Xy rightPanel1 = at(r[1], r[7]);
  const Xy rightPanel2 = at(r[1] + r[2], r[8]);
  const Xy rightOuter = at(r[10], r[9]);

  CadSetTextStyle(cad, kStyleElevation);
  CadSetLayer(cad, kLayerOuterMarks);
  ElevationMark(cad, leftOuter, l[9], +1);
  ElevationMark(cad, rightOuter, r[9], -1);
  CadSetLayer(cad, kLayerInnerMarks);
  ElevationMark(cad, leftPanel1, l[7], -1);
  ElevationMark(cad, rightPanel1, r[7], +1);

  CadSetLayer(cad, kLayerOuterMarks);
  CrossfallArrow(cad, leftPanel1, leftPanel2, l[5], -1);
  CrossfallArrow(cad, rightPanel1, rightPanel2, r[5], +1);

  CadSetTextStyle(cad, kStyleChainage);
  CadSetLayer(cad, kLayerSectionData);
  MiddleText(cad, ChainageText(chainage, prefix), {centre.x, centre.y - 3}, 0, 0.9, 1);
  MiddleText(cad,
             "H=" + FormatDecimals(e0, 3) + " Wz=" + FormatDecimals(l[10], 3) +
                 " Wy=" + FormatDecimals(r[10], 3),
             {centre.x, centre.y - 4.3}, 0, 0.8, 0.7);
  MiddleText(cad, "At=0.00 Aw=0.00", {centre.x, centre.y - 5.5}, 0, 0.8, 0.7);

  CadSetLayer(cad, kLayerSurface);
  Polyline(cad, {leftOuter, leftOuter, leftPanel2, leftPanel1, middle, rightPanel1, rightPanel2,
                 rightOuter});
  CadSetLayer(cad, kLayerCentreMark);
  Polyline(cad, {{centre.x, centre.y + 2}, {centre.x, centre.y - 2}});
}

// A light-weight polyline in a block definition, on the current layer.
void BlockPolyline(CadConnection& cad, Block& block, std::initializer_list<Xy> points,
                   bool closed = false) {
  PolylineShape shape;
  for (const Xy& p : points) shape.vertices.push_back({p.x, p.y, 0, 0});
  shape.closed = closed;
  cad.document->AddToBlock(block, std::move(shape));
}

void BlockRectangle(CadConnection& cad, Block& block, Xy a, Xy b) {
  BlockPolyline(cad, block, {a, {b.x, a.y}, b, {a.x, b.y}}, true);
}

// A middle-centred text of the title strip (height 1.8, width factor 0.8)
// at block point (x, y), turned by rotationRad (counter-clockwise).
void BlockText(CadConnection& cad, const std::string& text, Xy at, double rotationRad = 0) {
  if (text.empty()) return;
  // CadBlockText takes the survey point (X = y, Y = x) and a clockwise angle.
  Entity* e = CadBlockText(cad, text, at.y, at.x, NormalizedAngle(-rotationRad), 1.8,
                           kPavementFrameBlock);
  if (e) e->As<TextShape>()->widthFactor = 0.8;
}

}  // namespace

void DefinePavementFrameBlock(CadConnection& cad, const PavementFrameTexts& frame) {
  if (!cad.document) return;
  Block& block = cad.document->AddBlock(kPavementFrameBlock, {0, 0, 0});
  block.entities.clear();  // a second drawing redefines it rather than doubling it

  CadSetLayer(cad, kLayerFrame);
  BlockRectangle(cad, block, {10, 4}, {164, 114.8});
  BlockRectangle(cad, block, {6, 82.8}, {10, 114.8});
  BlockPolyline(cad, block, {{6, 88.8}, {10, 88.8}});
  BlockPolyline(cad, block, {{6, 98.8}, {10, 98.8}});

  CadSetLayer(cad, kLayerSheet);
  BlockRectangle(cad, block, {0, 0}, {168, 118.8});
  BlockPolyline(cad, block, {{10, 8.8}, {164, 8.8}});
  for (double x : {40.0, 71.0, 94.0, 100.0, 108.0, 114.0, 122.0, 128.0, 136.0, 142.0, 150.0, 156.0})
    BlockPolyline(cad, block, {{x, 4}, {x, 8.8}});

  CadSetTextStyle(cad, kStyleTable);
  BlockText(cad, frame.organisation, {25, 6.4});
  BlockText(cad, frame.project, {55.5, 6.4});
  BlockText(cad, "路基横断面设计图", {82.5, 6.4});
  BlockText(cad, "制图", {97, 6.4});
  BlockText(cad, "复核", {111, 6.4});
  BlockText(cad, "审核", {125, 6.4});
  BlockText(cad, "图号", {139, 6.4});
  BlockText(cad, "日期", {153, 6.4});
  BlockText(cad, frame.date, {160, 6.4});
  BlockText(cad, "二审", {8, 85.8}, kHalfPi);
  BlockText(cad, "三审", {8, 101.8}, kHalfPi);
  // The four name cells (x 104, 118, 132, 146, layer 一览表字体) are left
  // blank: the names are signed on the printed sheet.
}

PavementDrawing DrawPavementSections(CadConnection& cad, const ProjectEngine& engine,
                                     const SubgradeRange& range, const std::string& prefix,
                                     const PavementFrameTexts& frame,
                                     const SubgradeProgressFunction& progress) {
  PavementDrawing drawing;
  if (!cad.document) return drawing;
  const int count = static_cast<int>(range.chainages.size());
  for (int j = 1; j <= count; ++j) {
    const double k = range.chainages[j - 1];
    const SectionTemplate section = SectionTemplateAt(engine, k);
    if (!section.left || !section.right) {
      drawing.end = SubgradeBatchEnd::kTemplateMissing;
      drawing.stopChainage = k;
      return drawing;
    }
    const int column = (j - 1) / kPavementRowsPerColumn + 1;
    const int row = (j - 1) % kPavementRowsPerColumn + 1;
    DrawSection(cad, {kPavementColumnSpacing * column, kPavementRowSpacing * row}, k, section,
                prefix);
    drawing.sections = j;
    if (cad.app) cad.app->ZoomExtents();
    if (progress) progress({j, count, k});
  }
  if (count == 0) return drawing;

  DefinePavementFrameBlock(cad, frame);
  const int columns = (count + kPavementRowsPerColumn - 1) / kPavementRowsPerColumn;
  drawing.pages = (columns + 1) / 2;
  constexpr int kSectionsPerPage = 2 * kPavementRowsPerColumn;
  CadSetTextStyle(cad, kStyleTable);
  for (int p = 1; p <= drawing.pages; ++p) {
    const double b = (p - 1) * kPavementPageWidth;
    CadSetLayer(cad, kLayerFrame);
    CadInsertBlock(cad, 168, b + 29.7, 0, kPavementFrameBlock);
    // The page's chainage range: its first and last section.
    const int first = (p - 1) * kSectionsPerPage;
    const int last = std::min(first + kSectionsPerPage, count) - 1;
    CadSetLayer(cad, kLayerPageTexts);
    CadTextMiddleCenter(cad,
                        ChainageText(range.chainages[first], prefix) + "～" +
                            ChainageText(range.chainages[last], prefix),
                        16, b + 143, kHalfPi, 1.3, 0.8);
    CadTextMiddleCenter(cad, "第 " + std::to_string(p) + " 页", 22, b + 140, kHalfPi, 1.3, 0.8);
    CadTextMiddleCenter(cad, "共 " + std::to_string(drawing.pages) + " 页", 10, b + 140, kHalfPi,
                        1.3, 0.8);
  }
  if (cad.app) cad.app->ZoomExtents();
  return drawing;
}

bool SavePavementDrawing(DrawingHost& host, const std::filesystem::path& path, Dialogs& dialogs) {
  return SaveResultDrawing(host, path, dialogs,
                           {kPavementSavedMessage, kPavementOverwriteQuestion,
                            kPavementOverwriteCaption, kPavementSaveFailedMessage});
}

}  // namespace qelvix
