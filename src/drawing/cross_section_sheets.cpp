/*
 * Draws the subgrade cross-section sheets into the connected CAD drawing and reads such a drawing
 * back into the two grids. DrawCrossSectionSheets picks the Grid1 rows inside the vertical
 * profile, evaluates each side's template through SideAt, asks SheetRun for the next section
 * centre, draws everything relative to that centre, then calls SheetRun::Drawn, which frames a
 * page once ten sections are on it. SheetRun is the only state shared across sections: page
 * offset, column, slot, pages framed and the first and last chainage of the open page. The frame
 * block must be defined before SheetRun inserts it, so the batch defines it first.
 * ExtractCrossSections loops over user picks, appending one stake to Grid1 and its polyline
 * vertices to Grid2 per pass.
 */
#include "drawing/cross_section_sheets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "drawing/result_drawing.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

namespace qelvix {

namespace {

// A point in drawing units (x to the right, y up).
struct Pt {
  double x = 0;
  double y = 0;
};

// Text angles of the helpers run clockwise from the x axis: this one gives
// texts that read upwards (the CAD rotation π/2).
constexpr double kUpwardsRad = -kHalfPi;

// Two columns of five slots make ten sections a page; with 23 drawable rows the page count is (23
// + 9) / 10 = 3.
constexpr int kSlotsPerColumn = 5;
constexpr int kSectionsPerPage = 2 * kSlotsPerColumn;
// pageOffset_ becomes 24 + 200·pagesDone_, so once the first page is framed the next page starts
// at x = 224.
constexpr double kFirstPageOffset = 24;
constexpr double kPageStep = 200;
// The extraction stops once the first empty row of Grid1 reaches this number.
constexpr int kMaxExtractionRow = 1000;

// The helpers take survey points (X north, Y east) and draw them at (Y, X):
// a drawing point (x, y) is the survey point (y, x).
Entity* Polyline(CadConnection& cad, const std::vector<Pt>& points) {
  // Points are flattened into x, y pairs in drawing order.
  std::vector<double> flat;
  flat.reserve(points.size() * 2);
  for (const Pt& p : points) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  return CadPolyline(cad, flat);
}

// Passes y before x, in the survey order the CAD helper takes.
Entity* Line(CadConnection& cad, Pt a, Pt b) { return CadLineXY(cad, a.y, a.x, b.y, b.x); }

Entity* MiddleText(CadConnection& cad, const std::string& text, Pt p, double height,
                   double widthFactor) {
  return CadTextMiddleCenter(cad, text, p.y, p.x, 0, height, widthFactor);
}

double Round3(double v) { return RoundHalfEven(v, 3); }

// Elevation flag at p: a small triangle on the point, a staff 2 units up and
// a 3-unit flag to the right (side +1) or left (−1) carrying the elevation.
void ElevationFlag(CadConnection& cad, Pt p, int side, const std::string& text) {
  // The side sign mirrors the flag: with +1 the flag runs from p.x to p.x + 3 and its text sits at
  // p.x + 1.5, 0.7 above the staff top.
  const double s = side;
  // Traces a triangle 0.8 wide and 0.6 high with its apex on p, then the staff up to 2.6 and the
  // flag across.
  Polyline(cad, {{p.x, p.y + 0.6},
                 {p.x - 0.4, p.y + 0.6},
                 {p.x, p.y},
                 {p.x + 0.4, p.y + 0.6},
                 {p.x, p.y + 0.6},
                 {p.x, p.y + 2.6},
                 {p.x + 3 * s, p.y + 2.6}});
  MiddleText(cad, text, {p.x + 1.5 * s, p.y + 3.3}, 0.7, 0.7);
}

// Crossfall arrow over the middle m of zone 2, pointing down the slope to the
// left (side −1) or right (+1), with the crossfall in percent.
void CrossfallArrow(CadConnection& cad, Pt m, int side, double crossfallPercent) {
  // The drop is the true fall over the arrow's 3-unit length: a 2 % crossfall gives 0.03·2 = 0.06.
  const double drop = 0.03 * std::fabs(crossfallPercent);
  // The tail sits 1.5 behind the middle and 0.4 above it. The third polyline point, 0.5 back and
  // 0.3 up from the tip, forms the barb.
  const Pt tail{m.x - 1.5 * side, m.y + 0.4};
  const Pt tip{tail.x + 3 * side, tail.y - drop};
  Polyline(cad, {tail, tip, {tip.x - 0.5 * side, tip.y + 0.3}});
  MiddleText(cad, FormatDecimals(std::fabs(crossfallPercent), 2) + "%", {m.x, m.y + 1.1}, 0.7,
             0.7);
}

// One side of the template at a chainage: H0, widths, crossfalls and the
// edge elevations of the three zones.
struct SideTemplate {
  double centre = 0;
  double widths[3] = {0, 0, 0};
  double crossfalls[3] = {0, 0, 0};
  double edges[3] = {0, 0, 0};
  double total = 0;
};

// A side's template, or nullopt when its width or crossfall table is too
// short. Where no template applies at the chainage (before the first row
// of a table, no crossfall file) the side is flat at the returned centre
// elevation rather than carrying another stake's values.
std::optional<SideTemplate> SideAt(const ProjectEngine& engine, double chainage, double side) {
  // A template status of 3 yields nullopt, which the caller reports as too short a width or
  // crossfall table.
  const TemplateEvaluation e = engine.TemplateElevation(chainage, side * kTemplateSideSentinel);
  if (e.templateStatus == 3) return std::nullopt;
  SideTemplate t;
  // Without a template result the side keeps zero widths, crossfalls and total, and every edge
  // lies at the returned elevation.
  if (!e.templateResult) {
    t.centre = e.elevation;
    for (double& edge : t.edges) edge = e.elevation;
    return t;
  }
  // The result holds the centre at index 0, widths at 1–3, crossfalls at 4–6, edge elevations at
  // 7–9 and the total width at 10.
  const TemplateResult& r = *e.templateResult;
  t.centre = r[0];
  for (int i = 0; i < 3; ++i) {
    t.widths[i] = r[1 + i];
    t.crossfalls[i] = r[4 + i];
    t.edges[i] = r[7 + i];
  }
  t.total = r[10];
  return t;
}

// A row of Grid2 with its values read once.
struct GroundRow {
  int row = 0;
  double chainage = 0;
  double offset = 0;
  double elevation = 0;
};

// Rows without a chainage are skipped. The grid row number is kept so a chainage correction can
// write back to the right cell.
std::vector<GroundRow> ReadGroundRows(const GridCells& points) {
  std::vector<GroundRow> rows;
  for (int r = 1; r < points.Rows(); ++r) {
    const std::string chainage = points.Text(r, 1);
    if (chainage.empty()) continue;
    rows.push_back({r, ChainageValue(chainage), Val(points.Text(r, 2)), Val(points.Text(r, 3))});
  }
  return rows;
}

// The sections of one run: the page state and what was drawn.
class SheetRun {
 public:
  // Only references to cad and options are stored, so both must outlive the run.
  SheetRun(CadConnection& cad, const CrossSectionSheetOptions& options, int pageCount)
      : cad_(cad), options_(options), pageCount_(pageCount) {}

  // For example, page offset 24, column 1 and slot 1 give the centre (74, 20).
  DrawingPoint NextCentre() const { return SectionCentre(pageOffset_, column_, slot_); }

  // Slot 6 wraps to the next column, and column 3 means the page is full. FramePage raises
  // pagesDone_ before the new offset is computed, so after the tenth section the offset is 24 +
  // 200·1 = 224.
  void Drawn(double chainage) {
    if (!pageFirst_) pageFirst_ = chainage;
    pageLast_ = chainage;
    if (++slot_ <= kSlotsPerColumn) return;
    slot_ = 1;
    if (++column_ <= 2) return;
    FramePage(0.8);
    pageOffset_ = kFirstPageOffset + kPageStep * pagesDone_;
    column_ = 1;
  }

  // After the last section: a page begun but not full gets its frame.
  int Finish() {
    // FramePage clears pageFirst_, so after exactly ten sections no empty frame is added. A partly
    // filled page is framed with width factor 1, while full pages use 0.8.
    if (pageFirst_ && pagesDone_ < pageCount_) FramePage(1);
    return pagesDone_;
  }

 private:
  void FramePage(double widthFactor) {
    const double c = pageOffset_;
    CadSetLayer(cad_, kSectionBorderLayer);
    // Like the text helpers, this takes north before east and a clockwise angle, so (0, c) with
    // −π/2 puts the frame's base point at drawing (c, 0), unrotated.
    CadInsertBlock(cad_, 0, c, -kHalfPi, kSectionFrameBlock);  // CAD rotation 0
    CadSetLayer(cad_, kSectionPageTextLayer);
    const std::string& prefix = options_.chainagePrefix;
    // The page range runs from the first to the last chainage drawn on this page.
    const std::string range = ChainageText(pageFirst_.value_or(0), prefix) + "～" +
                              ChainageText(pageLast_.value_or(0), prefix);
    // The positions fall in the page box of the frame (x 140–164, y 108.8–114.8): the range in the
    // top cell, page number and page total either side of the divider at x 152.
    MiddleText(cad_, range, {c + 152, 113.3}, 1.3, widthFactor);
    MiddleText(cad_, "第 " + std::to_string(pagesDone_ + 1) + " 页", {c + 146, 110.3}, 1.3,
               widthFactor);
    MiddleText(cad_, "共 " + std::to_string(pageCount_) + " 页", {c + 158, 110.3}, 1.3,
               widthFactor);
    ++pagesDone_;
    // Resetting pageFirst_ is how Finish tells whether a new page has begun.
    pageFirst_.reset();
  }

  CadConnection& cad_;
  const CrossSectionSheetOptions& options_;
  int pageCount_;
  // The next section goes to slot_ of column_ on the page at pageOffset_. Slots count from the
  // bottom, 1 to 5.
  double pageOffset_ = kFirstPageOffset;
  int column_ = 1;
  int slot_ = 1;
  int pagesDone_ = 0;
  std::optional<double> pageFirst_;
  std::optional<double> pageLast_;
};

// The elevation-and-offset labels of a ground point: a 2-unit line straight
// up and two upward-reading texts either side of it.
void GroundPointLabels(CadConnection& cad, Pt p, double offset, double elevation,
                       double widthFactor) {
  // Both texts start 1 above the point and read upwards, height 0.3: the offset 0.4 to the left,
  // the elevation 0.1 to the right.
  Line(cad, p, {p.x, p.y + 2});
  CadTextTopCenter(cad, ShortestText(offset), p.y + 1, p.x - 0.4, kUpwardsRad, 0.3, widthFactor);
  CadTextTopCenter(cad, ShortestText(elevation), p.y + 1, p.x + 0.1, kUpwardsRad, 0.3,
                   widthFactor);
}

}  // namespace

CrossSectionSheetOptions CrossSectionOptionsFromFields(const std::string& tolerance,
                                                       const std::string& troughDepth,
                                                       const std::string& decimals,
                                                       bool check0, bool check1, bool check2,
                                                       const std::string& chainagePrefix) {
  CrossSectionSheetOptions options;
  options.chainageToleranceM = Val(tolerance);
  options.troughDepthM = Val(troughDepth);
  const double d = Val(decimals);
  // A decimals value outside 0..10 falls back to 2, and a fraction is truncated: "3.7" gives 3 and
  // "12" gives 2.
  options.decimals = d >= 0 && d <= 10 ? static_cast<int>(d) : 2;
  options.groundLines = check0;
  options.correctPointChainages = check1;
  options.labelGroundPoints = check2;
  options.chainagePrefix = chainagePrefix;
  return options;
}

FrameDate TodayFrameDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return {local.tm_year + 1900, local.tm_mon + 1};
}

void DefineCrossSectionFrame(CadConnection& cad, const FrameDate& date) {
  if (!cad.document) return;
  Block& block = cad.document->AddBlock(kSectionFrameBlock, {0, 0, 0});
  // A block that already has entities keeps them, so its geometry is not added a second time.
  if (!block.entities.empty()) return;
  // Polylines and lines go straight into the block in drawing order. Texts go through
  // CadBlockText, which takes survey order (p.y, p.x).
  auto polyline = [&](const std::vector<Pt>& points) {
    PolylineShape shape;
    for (const Pt& p : points) shape.vertices.push_back({p.x, p.y});
    cad.document->AddToBlock(block, shape);
  };
  auto line = [&](Pt a, Pt b) {
    cad.document->AddToBlock(block, LineShape{{a.x, a.y, 0}, {b.x, b.y, 0}});
  };
  auto text = [&](const std::string& content, Pt p, double angleRad) {
    if (Entity* e = CadBlockText(cad, content, p.y, p.x, angleRad, 1.8, kSectionFrameBlock))
      e->As<TextShape>()->widthFactor = 0.8;
  };

  CadSetLayer(cad, kSectionBorderLayer);
  // Inner border 10..164 by 4..114.8, then the binding strip 6..10 by 82.8..114.8.
  polyline({{10, 4}, {164, 4}, {164, 114.8}, {10, 114.8}, {10, 4}});
  polyline({{6, 82.8}, {10, 82.8}, {10, 114.8}, {6, 114.8}, {6, 82.8}});

  CadSetLayer(cad, kSectionPolylineLayer);
  // The outer sheet edge, 168 by 118.8. The line at y 8.8 closes the title strip, which the
  // vertical lines divide into cells.
  polyline({{0, 0}, {168, 0}, {168, 118.8}, {0, 118.8}, {0, 0}});
  line({10, 8.8}, {164, 8.8});
  for (double x : {40.0, 71.0, 94.0, 100.0, 108.0, 114.0, 122.0, 128.0, 136.0, 142.0, 150.0, 156.0})
    line({x, 8.8}, {x, 4});
  for (double y : {88.8, 98.8, 104.8}) line({6, y}, {10, y});
  line({140, 114.8}, {140, 108.8});
  line({152, 111.8}, {152, 108.8});
  line({140, 111.8}, {164, 111.8});
  line({140, 108.8}, {164, 108.8});

  CadSetTextStyle(cad, 2);
  const struct {
    double x;
    const char* text;
  } kTitles[] = {{25, "设计单位"}, {55.5, "合同段"}, {82.5, "路基横断面设计图"},
                 {97, "制图"},     {111, "复核"},    {125, "审核"},
                 {139, "图号"},    {153, "日期"}};
  // y 6.4 is midway up the title strip (4 + 8.8) / 2, and each x is the middle of its cell, e.g.
  // 97 within 94..100.
  for (const auto& title : kTitles) text(title.text, {title.x, 6.4}, 0);
  // The date takes the last cell, 156..164, centred at 160.
  text(std::to_string(date.year) + "." + std::to_string(date.month), {160, 6.4}, 0);
  text("二审", {8, 85.8}, kUpwardsRad);
  text("三审", {8, 101.8}, kUpwardsRad);

  CadSetLayer(cad, kSectionTitleValueLayer);
  const struct {
    double x;
    const char* text;
  } kValues[] = {{104, "××"}, {118, "××"}, {132, "××"}, {146, "S-1"}};
  for (const auto& value : kValues) text(value.text, {value.x, 6.4}, 0);
}

DrawingPoint SectionCentre(double pageOffset, int column, int slot) {
  // For example, offset 224, column 2 and slot 3 give (348, 60).
  return {pageOffset + (column == 1 ? 50 : 124), 20.0 * slot, 0};
}

CrossSectionSheets DrawCrossSectionSheets(CadConnection& cad, const ProjectEngine& engine,
                                          const GridCells& stakes, GridCells& points,
                                          const CrossSectionSheetOptions& options,
                                          const FrameDate& date,
                                          const CrossSectionProgress& progress) {
  CrossSectionSheets result;
  // With no document, the default result is returned: outcome kDrawn with nothing drawn.
  if (!cad.document) return result;

  // The sections to draw: a chainage within the vertical profile.
  std::vector<int> rows;
  // A row takes a slot only when its chainage is non-empty and the profile gives a valid elevation
  // there.
  for (int r = 1; r < stakes.Rows(); ++r) {
    const std::string text = stakes.Text(r, 1);
    if (!text.empty() && engine.ProfileElevation(ChainageValue(text)).Valid()) rows.push_back(r);
  }
  if (rows.empty()) {
    result.outcome = CrossSectionOutcome::kNothingToDraw;
    if (cad.dialogs) cad.dialogs->ShowMessage(kNoSectionToDrawMessage, kCaptionNotice);
    return result;
  }
  const int pageCount = (static_cast<int>(rows.size()) + kSectionsPerPage - 1) / kSectionsPerPage;
  // Excludes the title row and the trailing empty row, e.g. 12 grid rows give 10; it never goes
  // below 0.
  const int rowCount = std::max(stakes.Rows() - 2, 0);

  CadSetLayer(cad, kSectionCentreFlagLayer);
  DefineCrossSectionFrame(cad, date);
  // The frame definition leaves text style 2 current, so style 0 is set again for the section
  // texts.
  CadSetTextStyle(cad, 0);

  std::vector<GroundRow> ground;
  if (options.groundLines) ground = ReadGroundRows(points);
  const int d = options.decimals;
  SheetRun run(cad, options, pageCount);

  for (int r : rows) {
    const std::string chainageCell = stakes.Text(r, 1);
    const double k = ChainageValue(chainageCell);
    const std::optional<SideTemplate> left = SideAt(engine, k, -1);
    // The right side is evaluated only when the left one succeeded.
    const std::optional<SideTemplate> right = left ? SideAt(engine, k, 1) : std::nullopt;
    // The batch stops at the first such section; sections already drawn stay, and their page gets
    // no frame.
    if (!left || !right) {
      result.outcome = CrossSectionOutcome::kTemplateTooShort;
      if (cad.dialogs) cad.dialogs->ShowMessage(kSectionTemplateTooShortMessage, kCaptionError);
      return result;
    }
    // H0 comes from the left side only.
    const double h0 = left->centre;
    const DrawingPoint centre = run.NextCentre();
    const double x0 = centre.x;
    const double y0 = centre.y;
    // Maps an offset and elevation onto the sheet: with x0 74, y0 20 and H0 105.2, offset −3.5 at
    // elevation 105.13 becomes (70.5, 19.93).
    auto at = [&](double offset, double elevation) {
      return Pt{Round3(x0 + offset), Round3(y0 + elevation - h0)};
    };
    const SideTemplate& l = *left;
    const SideTemplate& rt = *right;
    // Offsets accumulate outwards from the centre; left offsets are negative.
    const Pt l3 = at(-(l.widths[0] + l.widths[1] + l.widths[2]), l.edges[2]);
    const Pt l2 = at(-l.widths[0] - l.widths[1], l.edges[1]);
    const Pt l1 = at(-l.widths[0], l.edges[0]);
    const Pt r1 = at(rt.widths[0], rt.edges[0]);
    const Pt r2 = at(rt.widths[0] + rt.widths[1], rt.edges[1]);
    const Pt r3 = at(rt.widths[0] + rt.widths[1] + rt.widths[2], rt.edges[2]);
    const Pt c0{x0, y0};

    // Left half: outer flag pointing in, zone-2 arrow down the slope, inner flag pointing out.
    CadSetLayer(cad, kSectionEdgeFlagLayer);
    // Outer flags point towards the centre and inner flags point away from it, on both halves.
    ElevationFlag(cad, l3, 1, FormatDecimals(l.edges[2], d));
    const Pt leftMiddle{(l1.x + l2.x) / 2, (l1.y + l2.y) / 2};
    // A flat zone 2 gets no arrow. A negative crossfall points the arrow outwards on either side:
    // −1 on the left, +1 on the right.
    if (l.crossfalls[1] != 0)
      CrossfallArrow(cad, leftMiddle, l.crossfalls[1] < 0 ? -1 : 1, l.crossfalls[1]);
    CadSetLayer(cad, kSectionCentreFlagLayer);
    ElevationFlag(cad, l1, -1, FormatDecimals(l.edges[0], d));
    // Right half, mirrored.
    ElevationFlag(cad, r1, 1, FormatDecimals(rt.edges[0], d));
    CadSetLayer(cad, kSectionEdgeFlagLayer);
    const Pt rightMiddle{(r1.x + r2.x) / 2, (r1.y + r2.y) / 2};
    if (rt.crossfalls[1] != 0)
      CrossfallArrow(cad, rightMiddle, rt.crossfalls[1] < 0 ? 1 : -1, rt.crossfalls[1]);
    ElevationFlag(cad, r3, -1, FormatDecimals(rt.edges[2], d));

    CadSetLayer(cad, kSectionLineLayer);
    Polyline(cad, {l3, l3, l2, l1, c0, r1, r2, r3, r3});

    // On each half the trough drops PH below the three template points and closes back up at l3
    // and l1 (r1 and r3).
    if (options.troughDepthM != 0) {
      const double ph = options.troughDepthM;
      CadSetLayer(cad, kSectionTroughLayer);
      Polyline(cad, {l3, {l3.x, l3.y - ph}, {l2.x, l2.y - ph}, {l1.x, l1.y - ph}, l1});
      Polyline(cad, {r1, {r1.x, r1.y - ph}, {r2.x, r2.y - ph}, {r3.x, r3.y - ph}, r3});
    }

    if (options.groundLines) {
      CadSetLayer(cad, kSectionGroundLayer);
      std::vector<Pt> line;
      for (GroundRow& g : ground) {
        // The tolerance is exclusive: with 0.1 a point at 120.05 matches stake 120.0, but one at
        // 120.1 does not. Written as a negation so that a NaN difference is skipped too.
        if (!(std::fabs(g.chainage - k) < options.chainageToleranceM)) continue;
        const Pt p{x0 + g.offset, Round3(y0 + g.elevation - h0)};
        line.push_back(p);
        if (options.labelGroundPoints) GroundPointLabels(cad, p, g.offset, g.elevation, 0.8);
        // The cached chainage is updated as well, so later stakes compare against the corrected
        // value.
        if (options.correctPointChainages) {
          points.SetText(g.row, 1, chainageCell);
          g.chainage = k;
        }
      }
      // Fewer than two matched points draws no ground line and adds an error entry. That entry
      // always uses the prefix "K", whatever the option says.
      if (line.size() >= 2)
        Polyline(cad, line);
      else
        result.errors.push_back(ChainageText(k, "K") + kNoSectionPointsText);
    }

    // Centre line down to below the lower of design and ground level.
    CadSetLayer(cad, kSectionGroundCentreLayer);
    // A ground elevation of 0, including an empty or non-numeric cell, is drawn as if there were
    // no ground.
    const double g = Val(stakes.Text(r, 2));
    double yB = y0 - 2;
    if (options.groundLines && g != 0) {
      // The centre line runs from 2 above the higher level to 2 below the lower one. With y0 20,
      // H0 105 and ground 103.5, yG is 18.5 and the line runs from 22 to 16.5.
      const double yG = y0 + g - Round3(h0);
      if (g < h0) {
        yB = yG - 2;
        Line(cad, {x0, y0 + 2}, {x0, yB});
      } else {
        Line(cad, {x0, yG + 2}, {x0, yB});
      }
    } else {
      Line(cad, {x0, y0 + 2}, {x0, yB});
    }

    CadSetLayer(cad, kSectionDataLayer);
    // The data texts hang below yB at 1, 2.3 and 3.5. Wz and Wy are the sides' total widths.
    MiddleText(cad, ChainageText(k, options.chainagePrefix), {x0, yB - 1}, 0.9, 1);
    MiddleText(cad,
               "H=" + FormatDecimals(h0, d) + " Wz=" + FormatDecimals(l.total, d) +
                   " Wy=" + FormatDecimals(rt.total, d),
               {x0, yB - 2.3}, 0.8, 0.7);
    MiddleText(cad, "At=0.00 Aw=0.00", {x0, yB - 3.5}, 0.8, 0.7);

    if (cad.app) cad.app->ZoomExtents();
    ++result.sectionsDrawn;
    // Progress gets the grid row, not a count of sections drawn.
    if (progress) progress(r, rowCount, k);
    // Called after the section is complete, since this call may frame the page.
    run.Drawn(k);
  }
  result.pages = run.Finish();
  if (cad.app) cad.app->ZoomExtents();
  return result;
}

std::string CrossSectionErrorText(const std::vector<std::string>& errors) {
  std::string text;
  // Every entry, the last included, ends in a newline; an empty list gives an empty string.
  for (const std::string& line : errors) text += line + "\n";
  return text;
}

bool SaveCrossSectionDrawing(DrawingHost& host, const std::filesystem::path& path,
                             Dialogs& dialogs) {
  return SaveResultDrawing(host, path, dialogs,
                           {kSectionSavedMessage, kSectionOverwriteQuestion,
                            kSectionOverwriteCaption, kSectionSaveFailedMessage});
}

void ReportCrossSectionErrors(const std::vector<std::string>& errors,
                              const std::filesystem::path& errorFile, Launcher& launcher,
                              Dialogs& dialogs) {
  if (errors.empty()) return;
  // On a failed write the file name is appended to the save-failure message and nothing is opened.
  if (!WriteTextFile(errorFile, CrossSectionErrorText(errors))) {
    dialogs.ShowMessage(kSectionSaveFailedMessage + errorFile.filename().string(), kCaptionError);
    return;
  }
  OpenOrReport(launcher, dialogs, errorFile);
}

int ExtractCrossSections(CadConnection& cad, GridCells& stakes, GridCells& points,
                         bool labelPoints) {
  // Picking needs both the document and the host application.
  if (!cad.document || !cad.app) return 0;
  DrawingHost& host = *cad.app;
  CadSetLayer(cad, kSectionPickLayer);
  CadSetTextStyle(cad, 0);
  host.BringToFront();

  // Gives nullopt on a cancelled pick, a non-text entity or an empty text.
  auto pickText = [&](const std::string& prompt) -> std::optional<std::string> {
    const std::optional<EntityPick> pick = host.GetEntity(prompt);
    if (!pick || !pick->entity) return std::nullopt;
    const TextShape* text = pick->entity->As<TextShape>();
    if (!text || text->text.empty()) return std::nullopt;
    return text->text;
  };
  // Returns the first row from 1 whose column 1 is empty, or Rows() when there is none, so new
  // data follows what is already there.
  auto firstEmptyRow = [](const GridCells& cells) {
    int row = 1;
    while (row < cells.Rows() && !cells.Text(row, 1).empty()) ++row;
    return row;
  };
  auto ensureRows = [](GridCells& cells, int rows) {
    if (cells.Rows() < rows) cells.SetRowCount(rows);
  };

  int sections = 0;
  std::string previousChainage;
  bool labelsOnDataLayer = false;
  for (;;) {
    const int b = firstEmptyRow(stakes);
    if (b >= kMaxExtractionRow) break;
    const std::string number = std::to_string(b);
    const std::optional<std::string> chainageText = pickText("请选择文字桩号" + number + ":");
    // Picking the same chainage text as in the previous pass ends the loop.
    if (!chainageText || *chainageText == previousChainage) break;
    previousChainage = *chainageText;
    ensureRows(stakes, b + 1);
    const std::string digits = ChainageDigits(*chainageText);
    stakes.SetText(b, 1, digits);
    // Column 2 is cleared so the measured elevation can only come from an offset-0 vertex of this
    // pass.
    stakes.SetText(b, 2, "");
    // Clears the whole row b. At every point where this is called, no Grid2 rows have been written
    // for the pass yet.
    auto abandon = [&] {
      for (int col = 1; col < stakes.Cols(); ++col) stakes.SetText(b, col, "");
    };

    const std::optional<std::string> elevationText = pickText("请选择文字标高" + number + ":");
    if (!elevationText || ChainageDigits(*elevationText).empty()) {
      abandon();
      break;
    }
    const std::string designText = ChainageDigits(*elevationText);
    stakes.SetText(b, 3, designText);
    const double design = Val(designText);

    const std::optional<DrawingPoint> origin = host.GetPoint("请拾取中线与设计高交叉点" + number + ":");
    if (!origin) {
      abandon();
      break;
    }
    const std::optional<EntityPick> pick = host.GetEntity("请选择横断面多段线" + number + ":");
    const PolylineShape* polyline = pick && pick->entity ? pick->entity->As<PolylineShape>() : nullptr;
    if (!polyline) {
      abandon();
      break;
    }

    // Grid2 is grown to i + 2 per vertex, which keeps an empty row after the last vertex.
    int i = firstEmptyRow(points);
    int vertexNumber = 0;
    const std::string chainageNumber = ShortestText(Val(digits));
    for (const PolylineVertex& v : polyline->vertices) {
      ++vertexNumber;
      ensureRows(points, i + 2);
      const std::string offset = FormatDecimals(v.x - origin->x, 3);
      // Elevations take the drawing at 1:1: a vertex 1.5 above the picked point with design 105.2
      // gives 106.700.
      const std::string elevation = FormatDecimals(v.y - origin->y + design, 3);
      points.SetText(i, 1, chainageNumber);
      points.SetText(i, 2, offset);
      points.SetText(i, 3, elevation);
      // The match is on the 3-decimal text, so a vertex within 0.0005 of the centre counts. If
      // several match, the last one wins; if none does, column 2 stays empty.
      if (offset == "0.000") stakes.SetText(b, 2, elevation);
      // Vertex numbers go on the current layer: "点" until the labels switch it.
      CadText(cad, std::to_string(vertexNumber), v.y, v.x, 0, 0.3, 0.8);
      if (labelPoints) {
        if (!labelsOnDataLayer) CadSetLayer(cad, kSectionDataLayer);
        labelsOnDataLayer = true;
        GroundPointLabels(cad, {v.x, v.y}, Val(offset), Val(elevation), 0.7);
      }
      ++i;
    }
    // Leaves an empty row after the new stake in Grid1.
    ensureRows(stakes, b + 2);
    ++sections;
  }
  return sections;
}

}  // namespace qelvix
