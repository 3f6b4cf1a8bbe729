#include "tools/qt_site_tool_windows.h"

#include "tools/arc_chord_rise_window.h"
#include "tools/arc_points_window.h"
#include "tools/clothoid_between_curves_window.h"
#include "tools/coordinate_tools_window.h"
#include "tools/intersection_point_element_window.h"
#include "tools/single_line_element_window.h"
#include "tools/single_vertical_curve_window.h"
#include "tools/spiral_parameters_window.h"
#include "tools/steel_weight_window.h"

namespace qelvix {

SiteToolHooks DefaultSiteToolHooks() {
  SiteToolHooks hooks;
  // Connected where the drawing helpers and the workbook tables live:
  //   hooks.verticalCurveBatch = …;  // single vertical curve table
  //   hooks.arcDrawPoint = …;        // point on the arc into the drawing
  //   hooks.arcDrawArc = …;          // arc and construction lines into the drawing
  //   hooks.arcBatch = …;            // arc coordinate table
  return hooks;
}

void AddSiteToolWindows(WindowFactory& factory) {
  AddSiteToolWindows(factory, DefaultSiteToolHooks());
}

void AddSiteToolWindows(WindowFactory& factory, const SiteToolHooks& hooks) {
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
    if (hooks.arcDrawPoint)
      window->SetDrawPointHook(
          [&context, hook = hooks.arcDrawPoint](const ArcPoints& arc) { hook(context, arc); });
    if (hooks.arcDrawArc)
      window->SetDrawArcHook(
          [&context, hook = hooks.arcDrawArc](const ArcPoints& arc) { hook(context, arc); });
    if (hooks.arcBatch)
      window->SetBatchHook([&context, hook = hooks.arcBatch](
                               const ArcPoints& arc, const ArcBatchRequest& request) {
        hook(context, arc, request);
      });
    return window;
  });
  factory.Add(QStringLiteral("五金建材1"),
              [](AppContext& context) -> QWidget* { return new SteelWeightWindow(context); });
}

}  // namespace qelvix
