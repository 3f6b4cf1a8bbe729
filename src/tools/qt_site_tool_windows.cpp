/*
 * Registers the site-tool windows with the window factory under their button names. It also wires
 * optional hooks so that buttons of the vertical-curve and arc windows reach table display and
 * drawing. DefaultSiteToolHooks fills the four hooks with functions that build a table and show
 * it, or that draw through the context. AddSiteToolWindows captures the hooks by value in each
 * factory lambda. At window creation it binds the creating AppContext into the window-level hook,
 * and it sets a hook only when it is non-empty.
 */
#include "tools/qt_site_tool_windows.h"

#include "files/workbook_host.h"
#include "tools/arc_batch_table.h"
#include "tools/arc_chord_rise_window.h"
#include "tools/arc_drawing.h"
#include "tools/arc_points_window.h"
#include "tools/clothoid_between_curves_window.h"
#include "tools/coordinate_tools_window.h"
#include "tools/intersection_point_element_window.h"
#include "tools/single_line_element_window.h"
#include "tools/single_vertical_curve_window.h"
#include "tools/spiral_parameters_window.h"
#include "tools/steel_weight_window.h"
#include "tools/vertical_curve_batch_table.h"
#include "workspace/session.h"

namespace qelvix {

namespace {

// Shows a finished table through the program's workbook host, when it has one.
void ShowTable(AppContext& context, const std::optional<Workbook>& table) {
  // Does nothing when the table builder returned no table or when the context has no workbook
  // host.
  if (table && context.workbooks) context.workbooks->Show(*table);
}

}  // namespace

SiteToolHooks DefaultSiteToolHooks() {
  SiteToolHooks hooks;
  // The table builder gets the dialogs, and ShowTable decides whether anything appears.
  hooks.verticalCurveBatch = [](AppContext& context, const VerticalCurveBatchRequest& request) {
    ShowTable(context, VerticalCurveBatchTable(request, context.dialogs));
  };
  hooks.arcDrawPoint = [](AppContext& context, const ArcPoints& arc) {
    // Both drawing hooks pass the session's cadMaximize setting to the drawing call.
    DrawArcPoint(context.drawing, context.session.cadMaximize, context.dialogs, arc);
  };
  hooks.arcDrawArc = [](AppContext& context, const ArcPoints& arc) {
    DrawArcWithPoints(context.drawing, context.session.cadMaximize, context.dialogs, arc);
  };
  hooks.arcBatch = [](AppContext& context, const ArcPoints& arc, const ArcBatchFields& fields) {
    ShowTable(context, ArcBatchTable(arc, fields, context.dialogs));
  };
  return hooks;
}

void AddSiteToolWindows(WindowFactory& factory) {
  // Convenience overload that uses the default hooks.
  AddSiteToolWindows(factory, DefaultSiteToolHooks());
}

void AddSiteToolWindows(WindowFactory& factory, const SiteToolHooks& hooks) {
  // The hooks are copied into the lambda, so the caller's SiteToolHooks need not outlive the
  // factory.
  factory.Add(QStringLiteral("竖曲线1"), [hooks](AppContext& context) -> QWidget* {
    auto* window = new SingleVerticalCurveWindow(context);
    if (hooks.verticalCurveBatch)
      window->SetBatchHook([&context, hook = hooks.verticalCurveBatch](
                               const VerticalCurveBatchRequest& request) { hook(context, request); });
    return window;
  });
  factory.Add(QStringLiteral("曲线参数1"),
              [](AppContext& context) -> QWidget* { return new SpiralParametersWindow(context); });
  factory.Add(QStringLiteral("揪心曲线1"), [](AppContext& context) -> QWidget* {
    return new ClothoidBetweenCurvesWindow(context);
  });
  factory.Add(QStringLiteral("计算线元1"),
              [](AppContext& context) -> QWidget* { return new SingleLineElementWindow(context); });
  factory.Add(QStringLiteral("交点转线元1"), [](AppContext& context) -> QWidget* {
    return new IntersectionPointElementWindow(context);
  });
  factory.Add(QStringLiteral("坐标正反1"),
              [](AppContext& context) -> QWidget* { return new CoordinateToolsWindow(context); });
  factory.Add(QStringLiteral("圆角弧弦高1"),
              [](AppContext& context) -> QWidget* { return new ArcChordRiseWindow(context); });
  factory.Add(QStringLiteral("圆弧坐标1"), [hooks](AppContext& context) -> QWidget* {
    auto* window = new ArcPointsWindow(context);
    // Each of the three arc hooks is attached independently, so any subset may be empty.
    if (hooks.arcDrawPoint)
      window->SetDrawPointHook(
          [&context, hook = hooks.arcDrawPoint](const ArcPoints& arc) { hook(context, arc); });
    if (hooks.arcDrawArc)
      window->SetDrawArcHook(
          [&context, hook = hooks.arcDrawArc](const ArcPoints& arc) { hook(context, arc); });
    if (hooks.arcBatch)
      window->SetBatchHook([&context, hook = hooks.arcBatch](
                               const ArcPoints& arc, const ArcBatchFields& request) {
        hook(context, arc, request);
      });
    return window;
  });
  factory.Add(QStringLiteral("五金建材1"),
              [](AppContext& context) -> QWidget* { return new SteelWeightWindow(context); });
}

}  // namespace qelvix
