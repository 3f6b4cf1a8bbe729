// Registration of the route parameter windows.
#include "params/alignment_table_window.h"
#include "params/chain_break_editor_window.h"
#include "params/intersection_point_window.h"
#include "params/line_element_editor_window.h"
#include "params/route_parameter_hub_window.h"
#include "params/vertical_curve_editor_window.h"
#include "params/vertical_curve_table_window.h"
#include "params/width_crossfall_editor_window.h"
#include "platform/window_factory.h"

namespace qelvix {

void AddParameterWindows(WindowFactory& factory) {
  // The hub, under the main window's button "线路参数".
  factory.Add(
      QStringLiteral("线路参数"),
      [](AppContext& context) -> QWidget* { return new RouteParameterHubWindow(context); },
      /*needsProject=*/true);

  // The parameter editors, each under its window name; the hub and the
  // editors open one another through AppContext::openWindow. The hub's
  // "地面线" opens the cross-section window "横断面图", which the drawing
  // windows register (src/drawing/qt_drawing_windows.cpp).
  auto add = [&factory](const char* name, auto create) {
    factory.Add(QString::fromUtf8(name),
                [create](AppContext& context) -> QWidget* { return create(context); },
                /*needsProject=*/true);
  };
  add("平曲线", [](AppContext& c) { return new LineElementEditorWindow(c); });
  add("竖曲线", [](AppContext& c) { return new VerticalCurveEditorWindow(c); });
  add("竖曲线成果表", [](AppContext& c) { return new VerticalCurveTableWindow(c); });
  add("路宽横坡", [](AppContext& c) { return new WidthCrossfallEditorWindow(c); });
  add("断链", [](AppContext& c) { return new ChainBreakEditorWindow(c); });
  add("交点数据", [](AppContext& c) { return new IntersectionPointWindow(c); });
  add("直曲表", [](AppContext& c) { return new AlignmentTableWindow(c); });
}

}  // namespace qelvix
