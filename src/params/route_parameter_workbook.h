// The route-parameter workbook: the layout shared by the input workbook
// "线路参数录入" and the output workbook "线路参数" (so an output workbook
// saved under the input name reads in again). Three sheets:
//   "平曲线 "  line elements from row 3 (A number, B/C chainages, D/E start
//              X/Y, F start azimuth, G/H radii; J1 = 1 switches on chaining)
//   "竖曲线 "  grade-change points from row 3 (B chainage, C elevation, D radius)
//   "超高加宽" from row 4: left crossfalls B–E, right crossfalls H–K, left
//              widths N–Q, right widths T–W (chainage, three values);
//              crossfalls are percent-formatted fractions in the workbook.
#pragma once

#include <string_view>
#include <vector>

#include "alignment/cross_section_template.h"
#include "alignment/line_element.h"
#include "alignment/vertical_profile.h"
#include "files/workbook.h"

namespace qelvix {

inline constexpr const char* kAlignmentSheetName = "平曲线 ";  // trailing blank
inline constexpr const char* kProfileSheetName = "竖曲线 ";    // trailing blank
inline constexpr const char* kTemplateSheetName = "超高加宽";
// The workbooks of the parameter folder, as named by the program; they are
// written with the ending ".xlsx".
inline constexpr const char* kInputWorkbookFileName = "线路参数录入.xls";
inline constexpr const char* kOutputWorkbookFileName = "线路参数.xls";

// First data rows and the columns of the four blocks of "超高加宽".
inline constexpr int kAlignmentFirstRow = 3;
inline constexpr int kProfileFirstRow = 3;
inline constexpr int kTemplateFirstRow = 4;
inline constexpr int kLeftCrossfallColumn = 1;   // A: number, B chainage, C–E values
inline constexpr int kRightCrossfallColumn = 7;  // G
inline constexpr int kLeftWidthColumn = 13;      // M
inline constexpr int kRightWidthColumn = 19;     // S

// The contents of the six parameter files.
struct RouteParameters {
  std::vector<LineElement> lineElements;  // "平曲线参数.txt"
  std::vector<GradePoint> gradePoints;    // "竖曲线参数.txt"
  std::vector<TemplateRow> leftCrossfalls;   // "左横.txt", percent
  std::vector<TemplateRow> rightCrossfalls;  // "右横.txt", percent
  std::vector<TemplateRow> leftWidths;       // "左宽.txt"
  std::vector<TemplateRow> rightWidths;      // "右宽.txt"
};

// The workbook of the parameters: titles, headers, widths, formats, fonts,
// borders, and one row per element, point and table row. Chainages are
// written as chainage text with the prefix, azimuths as degree text,
// crossfalls rounded to 2 decimals as percent cells, everything else as
// numbers. J1 = 0 (chaining off). The rows of elements, points and table
// rows are made while the workbook is written (RowGenerator: the workbook
// keeps the parameters, not their cells), so that a workbook of any length
// is written in the memory of one row.
Workbook RouteParameterWorkbook(RouteParameters parameters, std::string_view chainagePrefix);

}  // namespace qelvix
