#include "cad/drawing_commands.h"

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
  if (p.vertices.size() < 3) return false;
  if (p.closed) return true;
  const auto& a = p.vertices.front();
  const auto& b = p.vertices.back();
  return a.x == b.x && a.y == b.y;
}

TextShape LabelText(DrawingHost& host, const std::string& text, const DrawingPoint& at,
                    TextAlignment alignment) {
  TextShape t;
  t.text = text;
  t.position = at;
  t.height = host.Document().variables.textSize;
  t.alignment = alignment;
  t.style.clear();  // the current text style
  return t;
}

}  // namespace

std::string AreaLabel(double areaSquareMetres) {
  return "面积=" + FormatDecimals(areaSquareMetres, 3) + "平方米";
}
std::string CoordinateLabelX(double northing) { return "X=" + FormatDecimals(northing, 3); }
std::string CoordinateLabelY(double easting) { return "Y=" + FormatDecimals(easting, 3); }

std::string DrawingCommandName(const std::string& text) {
  std::string name;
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
    PolylineShape closed = *polyline;
    closed.closed = true;
    const PolygonProperties props = PolygonAreaCentroid(PolylinePath(closed));
    host.Document().Add(LabelText(host, AreaLabel(props.area), props.centroid,
                                  TextAlignment::kMiddleCenter));
    host.Update();
  }
  host.Prompt("");
}

void RunCoordinateCommand(DrawingHost& host) {
  for (;;) {
    const auto point = host.GetPoint(kPointPrompt);
    if (!point) break;
    const double h = host.Document().variables.textSize;
    // Northing above, easting below a short gap right of the point.
    host.Document().Add(LabelText(host, CoordinateLabelX(point->y),
                                  {point->x + 0.5 * h, point->y + 0.3 * h, 0},
                                  TextAlignment::kLeft));
    host.Document().Add(LabelText(host, CoordinateLabelY(point->x),
                                  {point->x + 0.5 * h, point->y - 1.3 * h, 0},
                                  TextAlignment::kLeft));
    host.Update();
  }
  host.Prompt("");
}

}  // namespace qelvix
