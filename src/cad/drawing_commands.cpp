/*
 * Runs the two native commands. DrawingCommandName reduces the typed text to "MJ", "XY" or "", and
 * RunDrawingCommand dispatches on it. Each command loops on host picks until one comes back empty.
 * MJ turns each closed polyline into an area label centred at its centroid, and XY writes two
 * coordinate labels beside each point. The host is updated after each pick's labels, and the
 * prompt is cleared when the loop ends.
 */
#include "cad/drawing_commands.h"

#include <algorithm>
#include <cctype>

#include "base/number_rules.h"
#include "cad/drawing_host.h"

namespace qelvix {

namespace {

constexpr const char* kAreaPrompt = "MJ 选择闭合多段线（Esc 结束）：";
constexpr const char* kNotClosedPrompt = "所选对象不是闭合多段线，请重新选择。";
constexpr const char* kPointPrompt = "XY 拾取坐标点（Esc 结束）：";

// True when the polyline is closed, by its flag or by a last vertex on its first.
bool IsClosed(const PolylineShape& p) {
  // Fewer than three vertices never count as closed, even with the flag set.
  if (p.vertices.size() < 3) return false;
  if (p.closed) return true;
  const auto& a = p.vertices.front();
  const auto& b = p.vertices.back();
  return a.x == b.x && a.y == b.y;
}

TextShape LabelText(const std::string& text, const DrawingPoint& at, double height,
                    TextAlignment alignment) {
  TextShape t;
  t.text = text;
  t.position = at;
  t.height = height;
  t.alignment = alignment;
  t.style.clear();  // the current text style
  return t;
}

}  // namespace

double AreaTextHeight(const std::vector<DrawingPoint>& polygon) {
  DrawingBox box;
  for (const auto& p : polygon) box.Add(p.x, p.y);
  // An empty box gives side 0 and so the minimum height; a 40 by 100 box gives 40 × 1/20 = 2.
  const double side = box.empty ? 0 : std::min(box.maxX - box.minX, box.maxY - box.minY);
  return std::max(kMinAreaTextHeight, side * kAreaTextHeightRatio);
}

std::string AreaLabel(double areaSquareMetres) {
  return "面积=" + FormatDecimals(areaSquareMetres, 3) + "平方米";
}
std::string CoordinateLabelX(double northing) { return "X=" + FormatDecimals(northing, 3); }
std::string CoordinateLabelY(double easting) { return "Y=" + FormatDecimals(easting, 3); }

std::string DrawingCommandName(const std::string& text) {
  std::string name;
  // Blanks are dropped anywhere in the text, so "m j" also names MJ.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return (name == "MJ" || name == "XY") ? name : std::string();
}

bool RunDrawingCommand(DrawingHost& host, const std::string& text) {
  const std::string name = DrawingCommandName(text);
  if (name == "MJ") {
    RunAreaCommand(host);
    return true;
  }
  if (name == "XY") {
    RunCoordinateCommand(host);
    return true;
  }
  return false;
}

void RunAreaCommand(DrawingHost& host) {
  for (;;) {
    const auto pick = host.GetEntity(kAreaPrompt);
    if (!pick || !pick->entity) break;
    const auto* polyline = pick->entity->As<PolylineShape>();
    if (!polyline || !IsClosed(*polyline)) {
      host.Prompt(kNotClosedPrompt);
      continue;
    }
    // Setting the flag on the copy makes closure by a repeated last vertex yield a closed path
    // too; the repeated point only adds a zero-length edge, which adds nothing to the area.
    PolylineShape closed = *polyline;
    closed.closed = true;
    const std::vector<DrawingPoint> polygon = PolylinePath(closed);
    const PolygonProperties props = PolygonAreaCentroid(polygon);
    host.Document().Add(LabelText(AreaLabel(props.area), props.centroid,
                                  AreaTextHeight(polygon), TextAlignment::kMiddleCenter));
    host.Update();
  }
  host.Prompt("");
}

void RunCoordinateCommand(DrawingHost& host) {
  for (;;) {
    const auto point = host.GetPoint(kPointPrompt);
    if (!point) break;
    // With h = 2.5, both labels start 1.25 right of the point, with the X base 0.75 above it and
    // the Y base 3.25 below, leaving 0.6 h between the top of the Y text and the X base.
    const double h = host.Document().variables.textSize;
    // Northing above, easting below a short gap right of the point.
    host.Document().Add(LabelText(CoordinateLabelX(point->y),
                                  {point->x + 0.5 * h, point->y + 0.3 * h, 0}, h,
                                  TextAlignment::kLeft));
    host.Document().Add(LabelText(CoordinateLabelY(point->x),
                                  {point->x + 0.5 * h, point->y - 1.3 * h, 0}, h,
                                  TextAlignment::kLeft));
    host.Update();
  }
  host.Prompt("");
}

}  // namespace qelvix
