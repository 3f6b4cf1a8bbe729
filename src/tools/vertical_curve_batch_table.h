// The batch table of the single vertical curve: the elevations of a range of
// chainages by the traditional parabola and by the exact circle, and their
// difference, as the sheet "单条竖曲线批量计算".
#pragma once

#include <optional>

#include "files/workbook.h"
#include "tools/single_vertical_curve.h"

namespace qelvix {

class Dialogs;
class WorkbookHost;

inline constexpr const char* kVerticalCurveBatchSheetName = "单条竖曲线批量计算";
inline constexpr const char* kVerticalCurveBatchTitle = "单条竖曲线高程计算成果表";

// The table: title A1:E1, headers in row 2, one row per chainage from row 3
// (number, chainage text with "K", parabola and circle elevations with 4
// decimals, parabola − circle), borders and blue font down to two rows below
// the last chainage. std::nullopt, with a message (caption "提示"), when the
// step is 0 or the range needs more rows than a batch table takes (kMaxBatchRows).
std::optional<Workbook> VerticalCurveBatchTable(const VerticalCurveBatchRequest& request,
                                                Dialogs& dialogs);

// The "批量计算" button of 单条竖曲线: checks the fields
// (PrepareVerticalCurveBatch), builds the table and shows it. Returns true
// when a table was shown.
bool RunVerticalCurveBatch(const SingleVerticalCurveFields& fields, Dialogs& dialogs,
                           WorkbookHost& workbooks);

}  // namespace qelvix
