// The batch table of the arc tool: left side stake, centre-line point and
// right side stake at every step of chainage along the arc through two
// points, with the tangent azimuth, as the sheet "圆弧批量计算".
#pragma once

#include <optional>
#include <string>

#include "files/workbook.h"
#include "tools/arc_points.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kArcBatchSheetName = "圆弧批量计算";
inline constexpr const char* kArcBatchTitle = "圆弧批量计算坐标表";

// The batch fields as typed.
struct ArcBatchFields {
  std::string startChainage;  // K1 "起点桩号"
  std::string endChainage;    // K2 "终点桩号"
  std::string sideOffset;     // K3 "左右边距", its absolute value is used
  std::string step;           // K4 "桩 间 距"
};

// The table for an arc computed by ComputeArcPoints. std::nullopt when the
// arc is not valid (no message: the computation showed one), when a field is
// empty ("缺少批量计算数据，请输入起点桩号、终点桩号、偏距、桩间距！",
// caption "提示"), when the step is 0 or the range needs more rows than a
// batch table takes (kMaxBatchRows) (a message, caption "提示").
std::optional<Workbook> ArcBatchTable(const ArcPoints& arc, const ArcBatchFields& fields,
                                      Dialogs& dialogs);

// The "批量计算" button of 圆弧: computes the arc (ComputeArcPoints), builds
// the table and shows it. Returns true when a table was shown.
bool RunArcBatch(const ArcPointsFields& arcFields, const ArcBatchFields& fields,
                 Dialogs& dialogs, WorkbookHost& workbooks);

}  // namespace qelvix
