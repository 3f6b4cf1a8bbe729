/*
 * Draws grid selections onto the drawing host. Each plot first checks the selection's shape, then
 * connects, sets its layer and walks the rows from the top until a row lacks a value. The circle
 * and polyline plots only read the cells. The stake-axis plot also writes default offset and angle
 * texts back into the grid and asks the project engine for each segment end. A bad selection is
 * reported by a dialog message and an unreachable host by the connection helper, so callers only
 * see false.
 */
#include "stakeout/selection_plots.h"

#include <vector>

#include "alignment/project_engine.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"
#include "drawing/cad_helpers.h"
#include "platform/dialogs.h"
#include "stakeout/forward_batch.h"

namespace qelvix {
namespace {

// Layer numbers passed to CadSetLayer. Each plot sets its own layer before drawing, and label
// passes switch to their layer and, for circles, back again.
constexpr int kCircleLayer = 7;      // "桥盖梁垫石柱"
constexpr int kPointLayer = 4;       // "点"
constexpr int kPolylineLayer = 2;    // "多段线"
constexpr int kAxisLayer = 6;        // "结构物轴线"
constexpr int kElevationLayer = 22;  // "横断面边标高"

// Connected, or std::nullopt when the drawing host is not there (reported).
std::optional<CadConnection> Connect(const PlotTarget& target) {
  // The dialogs go to CadConnect, so any report about an unreachable host is shown there, not
  // here.
  CadConnection cad = CadConnect(target.host, target.maximize, target.dialogs);
  if (cad.unavailable) return std::nullopt;
  return cad;
}

void ZoomExtents(CadConnection& cad) {
  // Skipped when the connection has no application object; the plot still returns true, just
  // without the zoom.
  if (cad.app) cad.app->ZoomExtents();
}

}  // namespace

bool PlotSelectionCircles(const GridCells& cells, const GridRect& selection,
                          const CirclePlotOptions& options, PlotTarget target) {
  // Exactly two columns pass (left 3, right 4). A single column (right == left) or three columns
  // is refused before any connection is made.
  if (selection.right != selection.left + 1) {
    target.dialogs.ShowMessage(kSelectionTwoColumnsMessage, kCaptionPlot);
    return false;
  }
  std::optional<CadConnection> cad = Connect(target);
  if (!cad) return false;
  CadSetLayer(*cad, kCircleLayer);
  double radius = 1;
  for (int row = selection.top; row <= selection.bottom; ++row) {
    const std::string xText = cells.Text(row, selection.left);
    const std::string yText = cells.Text(row, selection.right);
    // The first row with an empty X or Y ends the plot, and later rows are not drawn even if
    // filled. A selection whose first row is empty draws nothing, yet still zooms and returns
    // true.
    if (xText.empty() || yText.empty()) break;
    const std::string radiusText = cells.Text(row, selection.right + 1);
    // The radius carries over: rows with radii 2, empty and 3 give circles of 2, 2 and 3.
    if (!radiusText.empty()) radius = Val(radiusText);
    const double x = RoundHalfEven(Val(xText), 4);
    const double y = RoundHalfEven(Val(yText), 4);
    CadCircleXY(*cad, x, y, radius);
    const std::string id =
        options.identifierLabels ? cells.Text(row, options.identifierColumn) : std::string();
    if (!id.empty()) {
      // The label goes on the point layer, then the circle layer is restored so the next row's
      // circle lands on kCircleLayer again.
      CadSetLayer(*cad, kPointLayer);
      CadTextMiddleCenter(*cad, id, x, y, 0, options.textHeight, 1);
      CadSetLayer(*cad, kCircleLayer);
    }
  }
  ZoomExtents(*cad);
  return true;
}

bool PlotSelectionPolyline(const GridCells& cells, const GridRect& selection,
                           const PolylinePlotOptions& options, PlotTarget target) {
  // Only selections wider than two columns are refused here. Y is always read from the column
  // after the left one.
  if (selection.right - selection.left > 1) {
    target.dialogs.ShowMessage(kSelectionTwoColumnsMessage, kCaptionPlot);
    return false;
  }
  const int xCol = selection.left;
  const int yCol = selection.left + 1;
  // Rows are counted before connecting, so fewer than two complete rows is refused without
  // reaching the host. Example: with top 5, X/Y filled in rows 5 to 7 and row 8 empty, rows = 3
  // and last = 7.
  int rows = 0;
  for (int row = selection.top; row <= selection.bottom; ++row) {
    if (cells.Text(row, xCol).empty() || cells.Text(row, yCol).empty()) break;
    ++rows;
  }
  if (rows < 2) {
    target.dialogs.ShowMessage(kSelectionTwoRowsMessage, kCaptionPlot);
    return false;
  }
  std::optional<CadConnection> cad = Connect(target);
  if (!cad) return false;
  CadSetLayer(*cad, kPolylineLayer);
  std::vector<double> vertices;
  // Two values per row, plus one pair for closing.
  vertices.reserve(static_cast<std::size_t>(2 * rows + 2));
  const int last = selection.top + rows - 1;
  for (int row = selection.top; row <= last; ++row) {
    const double x = Val(cells.Text(row, xCol));
    const double y = Val(cells.Text(row, yCol));
    // Each vertex is pushed Y first, then X, the same order PlotStakeAxes uses for its segments.
    vertices.push_back(y);
    vertices.push_back(x);
    // Station labels are drawn before the polyline itself, so they land on the polyline layer that
    // is already current.
    if (options.stationLabels) {
      const std::string chainage = cells.Text(row, options.chainageColumn);
      const std::string offset = cells.Text(row, options.offsetColumn);
      if (!chainage.empty() && !offset.empty())
        CadText(*cad, chainage + "/" + offset, x, y, 0, options.textHeight, 1);
    }
  }
  if (options.close) {
    // Closing copies the first vertex's pair onto the end.
    vertices.push_back(vertices[0]);
    vertices.push_back(vertices[1]);
  }
  CadPolyline(*cad, vertices);

  // A label pass over the drawn rows, up to the first row lacking a value.
  auto labelPass = [&](int layer, int textCol, auto draw) {
    CadSetLayer(*cad, layer);
    // Each pass rereads X and Y from the cells and stops at its own first empty label cell, which
    // may come before `last`.
    for (int row = selection.top; row <= last; ++row) {
      const std::string text = cells.Text(row, textCol);
      if (text.empty()) break;
      draw(text, Val(cells.Text(row, xCol)), Val(cells.Text(row, yCol)));
    }
  };
  if (options.identifierLabels)
    labelPass(kPointLayer, options.identifierColumn, [&](const std::string& t, double x, double y) {
      CadText(*cad, t, x, y, 0, options.textHeight, 1);
    });
  if (options.valueLabels)
    labelPass(kElevationLayer, options.valueColumn, [&](const std::string& t, double x, double y) {
      CadTextMiddleCenter(*cad, t, x, y, 0, options.textHeight, 1);
    });
  ZoomExtents(*cad);
  return true;
}

bool PlotStakeAxes(GridCells& cells, const GridRect& selection, ProjectEngine& engine,
                   PlotTarget target) {
  // Only a single-column selection of the chainage column passes.
  if (selection.left != kForwardChainageCol || selection.right != kForwardChainageCol) {
    target.dialogs.ShowMessage(kSelectionChainageColumnMessage, kStakeAxisCaption);
    return false;
  }
  std::optional<CadConnection> cad = Connect(target);
  if (!cad) return false;
  CadSetLayer(*cad, kAxisLayer);
  for (int row = selection.top; row <= selection.bottom; ++row) {
    const std::string chainageText = cells.Text(row, kForwardChainageCol);
    if (chainageText.empty()) break;
    // Defaults are written into the grid before they are read, so the grid keeps them after the
    // plot.
    if (cells.Text(row, kForwardOffsetCol).empty()) cells.SetText(row, kForwardOffsetCol, "50");
    if (cells.Text(row, kForwardAngleCol).empty()) cells.SetText(row, kForwardAngleCol, "90");
    const double chainage = ChainageValue(chainageText);
    const double length = ReadTwoValueCell(cells.Text(row, kForwardOffsetCol)).first;
    const double angle = ReadTwoValueCell(cells.Text(row, kForwardAngleCol)).first;
    // Both ends share the stake and the angle. With L = 50 they lie at offsets −25 and +25.
    const AlignmentEvaluation a = engine.EvaluateAlignment(chainage, -length / 2, angle);
    // An end out of range skips only this stake; the loop goes on to the next row.
    if (a.outOfRange) continue;
    const AlignmentEvaluation b = engine.EvaluateAlignment(chainage, length / 2, angle);
    if (b.outOfRange) continue;
    CadPolyline(*cad, {a.point.y, a.point.x, b.point.y, b.point.x});
  }
  CadSetLayer(*cad, kPolylineLayer);
  return true;
}

}  // namespace qelvix
