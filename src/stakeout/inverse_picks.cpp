/*
 * Writes picks made in the drawing host into the inverse grid. Each public tool connects through
 * ConnectForPicks, asks the host for points or entities in a loop, and hands every result to a
 * PickRows tracker that finds the next row with an empty identifier and keeps a free row below the
 * data. The two point tools share PickPoints, which can project each point onto the centre line
 * through the engine for a foot line or a chainage label; the polyline and text picks need no
 * engine. Each tool returns the count of rows it wrote.
 */
#include "stakeout/inverse_picks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "drawing/cad_helpers.h"
#include "stakeout/inverse_batch.h"

namespace qelvix {
namespace {

using namespace inverse_col;

// Finds the rows the picks write: the first row with an empty identifier
// cell, scanning down from row 1; appends a row after a written last row.
class PickRows {
 public:
  explicit PickRows(GridCells& cells) : cells_(cells) {}

  // Skips rows that already hold an identifier; when no row is free the grid grows by one.
  // Example: with rows 0–2 and row 1 filled, Next returns 2.
  int Next() {
    while (next_ < cells_.Rows() && !cells_.Text(next_, kId).empty()) ++next_;
    if (next_ >= cells_.Rows()) cells_.SetRowCount(next_ + 1);
    return next_;
  }
  void Written(int row) {
    // Appending when the last row is written keeps an empty row below the data, so the following
    // Next finds row + 1 free without growing the grid.
    if (row == cells_.Rows() - 1) cells_.SetRowCount(cells_.Rows() + 1);
    next_ = row + 1;
    ++count_;
  }
  int Count() const { return count_; }

 private:
  GridCells& cells_;
  int next_ = 1;
  int count_ = 0;
};

std::optional<CadConnection> ConnectForPicks(const PlotTarget& target) {
  CadConnection cad = CadConnect(target.host, target.maximize, target.dialogs);
  if (cad.unavailable) return std::nullopt;
  cad.app->BringToFront();
  return cad;
}

// The foot line of a picked point: from its centre-line foot to the point on
// layer 7 (·) or 4 (XY/KD), then `layerAfter` is current again.
void DrawFootLine(CadConnection& cad, const InverseResult& r, double x, double y, int layer,
                  int layerAfter) {
  // Rounded half-even to 3 decimals the offset must be non-zero: 0.0004 and 0.0005 both round to
  // 0.000 and draw nothing, 0.0006 draws.
  if (std::fabs(RoundHalfEven(r.offset, 3)) < 0.001) return;
  CadSetLayer(cad, layer);
  // Polyline pairs run easting then northing, so the foot comes as (centre.y, centre.x) and the
  // point as (y, x).
  CadPolyline(cad, {r.centre.y, r.centre.x, y, x});
  CadSetLayer(cad, layerAfter);
}

// The X/Y labels of "XY/KD" beside the label position p (drawing coordinates).
void DrawCoordinateLabel(CadConnection& cad, const DrawingPoint& p, double x, double y,
                         const std::string& xText, const std::string& yText,
                         const std::string& id, ProjectEngine& engine,
                         const InversePickOptions& options) {
  const double h = options.labels.textHeight;
  // Example: the texts "3401234.500" and "512345.678" with h = 1 give w = (11 + 0.5) · 1 · 0.8 =
  // 9.2.
  const double w = (std::max(LabelCharacters(xText), LabelCharacters(yText)) + 0.5) * h * 0.8;
  // The side follows the picked label position: east of the point, or straight above or below it,
  // the last stretch runs right, otherwise left.
  const bool right = p.x >= y;
  const double lineEnd = right ? p.x + w : p.x - w;
  CadPolyline(cad, {y, x, p.x, p.y, lineEnd, p.y});
  if (options.labels.withId) CadText(cad, id, x, y, 0, h, 0.7);
  const double textLeft = right ? p.x : p.x - w + 0.3 * h;
  CadText(cad, "X=" + xText, p.y + 0.3 * h, textLeft, 0, h, 0.8);
  CadText(cad, "Y=" + yText, p.y - 1.3 * h, textLeft, 0, h, 0.8);

  // Projected only when a chainage label or a foot line needs it; both later uses of r sit under
  // the same flags that fill it.
  std::optional<InverseResult> r;
  if (options.labels.withLabels || options.perpendicular) {
    r = engine.InverseProject(x, y, options.keepStart);
  }
  if (options.labels.withLabels) {
    std::string station = ChainageTextFixed(r->chainage, options.prefix);
    if (r->inverseFailed) station = "*" + station;
    const std::string text = station + "," + r->offsetText;
    if (right) {
      // Both chainage labels sit 0.3h beyond the end of the stretch, anchored by their left or
      // right edge so they grow away from the leader.
      CadTextMiddleLeft(cad, text, p.y, lineEnd + 0.3 * h, 0, 1.3 * h, 0.5);
    } else {
      CadTextMiddleRight(cad, text, p.y, lineEnd - 0.3 * h, 0, 1.3 * h, 0.5);
    }
  }
  if (options.perpendicular) DrawFootLine(cad, *r, x, y, 4, 3);
}

// "·" (labelled = false) and "XY/KD" (labelled = true).
int PickPoints(GridCells& cells, const PlotTarget& target, ProjectEngine& engine,
               const InversePickOptions& options, bool labelled) {
  std::optional<CadConnection> cad = ConnectForPicks(target);
  if (!cad) return 0;
  const int layer = labelled ? 3 : 4;
  CadSetLayer(*cad, layer);
  CadSetTextStyle(*cad, 0);

  const int dec = options.labels.decimals;
  const double h = options.labels.textHeight;
  const char* prompt = labelled ? "请拾取坐标点" : "请拾取点";
  PickRows rows(cells);
  std::optional<std::string> previous;
  // The bounds are inclusive, so at most kMaxPointPicks + 1 picks are taken, numbered from
  // firstNumber.
  for (long long j = options.firstNumber; j <= options.firstNumber + kMaxPointPicks; ++j) {
    const std::optional<DrawingPoint> p = cad->app->GetPoint(prompt + std::to_string(j) + ":");
    if (!p) break;
    // Drawing y is the northing, so it becomes X, and drawing x becomes Y.
    const std::string xText = FormatDecimals(p->y, dec);
    const std::string yText = FormatDecimals(p->x, dec);
    const std::string zText = FormatDecimals(p->z, dec);
    const std::string key = xText + "," + yText + "," + zText;
    // The key compares the rounded texts, so picking the same spot twice ends the loop without
    // writing a duplicate row.
    if (previous && *previous == key) break;
    previous = key;

    const std::string id = options.idPrefix + std::to_string(j);
    const int row = rows.Next();
    cells.SetText(row, kId, id);
    cells.SetText(row, kX, xText);
    cells.SetText(row, kY, yText);
    cells.SetText(row, kZ, zText);
    rows.Written(row);

    // The markings use the same rounded values the row shows, not the raw pick.
    const double x = RoundHalfEven(p->y, dec);
    const double y = RoundHalfEven(p->x, dec);
    if (!labelled) {
      if (options.labels.withId) CadText(*cad, id, x, y, 0, h, 0.9);
      if (options.perpendicular) {
        DrawFootLine(*cad, engine.InverseProject(x, y, options.keepStart), x, y, 7, 4);
      }
      continue;
    }
    const std::optional<DrawingPoint> label = cad->app->GetPoint("请拾取标注XYKD位置:");
    // The point's row is already written, so cancelling the label position keeps the row and only
    // skips its label.
    if (!label) break;
    DrawCoordinateLabel(*cad, *label, x, y, xText, yText, id, engine, options);
  }
  return rows.Count();
}

}  // namespace

int PickSinglePoints(GridCells& cells, const PlotTarget& target, ProjectEngine& engine,
                     const InversePickOptions& options) {
  return PickPoints(cells, target, engine, options, false);
}

int PickLabelledPoints(GridCells& cells, const PlotTarget& target, ProjectEngine& engine,
                       const InversePickOptions& options) {
  return PickPoints(cells, target, engine, options, true);
}

int PickPolylineVertices(GridCells& cells, const PlotTarget& target,
                         const InversePickOptions& options) {
  std::optional<CadConnection> cad = ConnectForPicks(target);
  if (!cad) return 0;
  CadSetLayer(*cad, 4);
  CadSetTextStyle(*cad, 0);
  const std::optional<EntityPick> pick = cad->app->GetEntity("请选则多段线:");
  // A cancelled pick, an empty pick or an entity that is not a polyline returns 0 before any row
  // is written.
  if (!pick || !pick->entity) return 0;
  const auto* polyline = pick->entity->As<PolylineShape>();
  if (!polyline) return 0;
  // Copied: the labels below add entities to the document the pick points into.
  const PolylineShape shape = *polyline;

  const int dec = options.labels.decimals;
  PickRows rows(cells);
  for (size_t k = 0; k < shape.vertices.size(); ++k) {
    const PolylineVertex& v = shape.vertices[k];
    const std::string id =
        options.idPrefix + std::to_string(options.firstNumber + static_cast<long long>(k));
    const int row = rows.Next();
    cells.SetText(row, kId, id);
    cells.SetText(row, kX, FormatDecimals(v.y, dec));
    cells.SetText(row, kY, FormatDecimals(v.x, dec));
    // A polyline that is not 3D leaves Z empty rather than writing 0.
    cells.SetText(row, kZ, shape.is3d ? FormatDecimals(v.z, dec) : std::string());
    rows.Written(row);
    if (options.labels.withId) {
      CadText(*cad, id, RoundHalfEven(v.y, dec), RoundHalfEven(v.x, dec), 0,
              options.labels.textHeight, 0.9);
    }
  }
  return rows.Count();
}

int PickTexts(GridCells& cells, const PlotTarget& target,
              const InversePickOptions& options) {
  std::optional<CadConnection> cad = ConnectForPicks(target);
  if (!cad) return 0;
  PickRows rows(cells);
  std::string previous;
  for (int j = 1; j <= kMaxTextPicks; ++j) {
    const std::optional<EntityPick> pick =
        cad->app->GetEntity("请选择文字桩号" + std::to_string(j) + ":");
    if (!pick || !pick->entity) break;
    const auto* text = pick->entity->As<TextShape>();
    // A non-text entity, an empty text or the same text as the previous pick ends the loop;
    // previous starts empty, which the empty check already covers.
    if (!text || text->text.empty() || text->text == previous) break;
    previous = text->text;
    const int row = rows.Next();
    // With 桩数字 the text passes through ChainageDigits before it is stored; otherwise it is stored
    // as picked.
    cells.SetText(row, kId, options.chainageAsNumber ? ChainageDigits(text->text) : text->text);
    rows.Written(row);
  }
  return rows.Count();
}

}  // namespace qelvix
