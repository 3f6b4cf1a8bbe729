// The stake table of a level intersection: the four corner arcs staked at a
// fixed interval, each with one more row at its exact end, as the sheet
// "平交口逐桩坐标 " saved in the workspace as "平交口逐桩坐标.xlsx".
#pragma once

#include <filesystem>
#include <optional>

#include "drawing/level_intersection.h"
#include "files/workbook.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kStakeTableSheetName = "平交口逐桩坐标 ";  // trailing blank
inline constexpr const char* kStakeTableTitle = "平交口逐桩坐标表";
// The file name the table is saved under (written as ".xlsx").
inline constexpr const char* kStakeTableFileName = "平交口逐桩坐标.xls";
inline constexpr const char* kStakeTableNotFoundText =
    "无法找到在Qelvix目录下的<平交口逐桩坐标>表格，请计算后再打开！";
// Shown when the interval is not positive (a message of this program).
inline constexpr const char* kStakeIntervalText = "逐桩间距必须大于0，请重新输入！";

// The table: rows from 3, arc after arc (A, B, C, D) with two empty rows
// between them; per arc the stakes s = 0, Δ, 2Δ, … not beyond its length,
// numbered from 1, then one row at its length. Chainage text with the arc's
// prefix ("AK0+005.000"), X and Y with 4 decimals. std::nullopt when the
// geometry is not valid (no message), and with a message (caption
// "错误提示") when Δ is not positive or the rows exceed kMaxBatchRows.
std::optional<Workbook> LevelIntersectionStakeTable(const LevelIntersection& geometry,
                                                    double intervalM, Dialogs& dialogs);

// Builds the table and saves it in the workspace folder, replacing an older
// one. Returns the path written.
std::optional<std::filesystem::path> SaveLevelIntersectionStakeTable(
    const LevelIntersection& geometry, double intervalM,
    const std::filesystem::path& workspaceRoot, WorkbookHost& workbooks, Dialogs& dialogs);

// "查看数据": opens the saved table, or shows the not-found message
// (caption "错误提示"). Returns true when it was opened.
bool ShowLevelIntersectionStakeTable(const std::filesystem::path& workspaceRoot,
                                     WorkbookHost& workbooks, Dialogs& dialogs);

}  // namespace qelvix
