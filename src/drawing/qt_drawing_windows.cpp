// Registration of the Drawing windows (横断面图, 原地面线, 分列, 平面图, 平交口).
// Each window adds one factory.Add line here, under the main window's
// button name or its own window name.
#include "drawing/level_intersection_window.h"
#include "drawing/plan_window.h"
#include "drawing/column_split_window.h"
#include "drawing/ground_line_window.h"
#include "drawing/cross_section_window.h"
#include "platform/window_factory.h"

namespace qelvix {

void AddDrawingWindows(WindowFactory& factory) {
  factory.Add(QString::fromUtf8(kGroundLineButtonName),
              [](AppContext& c) { return new GroundLineWindow(c); });
  factory.Add(QString::fromUtf8(kColumnSplitWindowName),
              [](AppContext& c) { return new ColumnSplitWindow(c); });
  factory.Add(QStringLiteral("平交口1"), [](AppContext& c) { return new LevelIntersectionWindow(c); });
  factory.Add(QStringLiteral("平面成图"), [](AppContext& c) { return new PlanWindow(c); }, true);
  // 横断面图: one window under its own name (the hub's "地面线" opens it so)
  // and under the main window's button "横断面图1", which brings that same
  // window forward instead of making a second one.
  factory.Add(QString::fromUtf8(kCrossSectionWindowName),
              [](AppContext& c) { return new CrossSectionWindow(c); }, true);
  factory.Alias(QStringLiteral("横断面图1"), QString::fromUtf8(kCrossSectionWindowName), true);
}

}  // namespace qelvix
