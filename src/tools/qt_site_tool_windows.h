// Registration of the site-tool windows of the small-tool panel, and the
// hooks through which three of their buttons reach the drawing and the
// workbook side of the program.
#pragma once

#include <functional>

#include "platform/app_context.h"
#include "platform/window_factory.h"
#include "tools/arc_batch_table.h"
#include "tools/arc_points.h"
#include "tools/single_vertical_curve.h"

namespace qelvix {

// Each hook is optional: a button whose hook is empty does its checks and
// computation and then nothing more.
struct SiteToolHooks {
  // 单条竖曲线, "批量计算": the checked range, to be written as a table.
  std::function<void(AppContext&, const VerticalCurveBatchRequest&)> verticalCurveBatch;
  // 圆弧, "单点绘制": draw the wanted point.
  std::function<void(AppContext&, const ArcPoints&)> arcDrawPoint;
  // 圆弧, "绘制圆弧": draw the arc and its construction lines.
  std::function<void(AppContext&, const ArcPoints&)> arcDrawArc;
  // 圆弧, "批量计算": the arc and the batch fields as typed, to be written as a table.
  std::function<void(AppContext&, const ArcPoints&, const ArcBatchFields&)> arcBatch;
};

// The hooks the program connects (see qt_site_tool_windows.cpp).
SiteToolHooks DefaultSiteToolHooks();

// Registers the nine site-tool windows under their button names with the
// given hooks. AddSiteToolWindows(factory) uses DefaultSiteToolHooks().
void AddSiteToolWindows(WindowFactory& factory, const SiteToolHooks& hooks);

}  // namespace qelvix
