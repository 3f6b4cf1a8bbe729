/*
 * Builds the route-parameter workbook from a RouteParameters value. RouteParameterWorkbook adds
 * the alignment, profile and template sheets in that order, and one function per sheet sets its
 * widths, formats, merged titles and headers. Data rows are not set as cells. Each sheet gets a
 * row generator, a lambda that holds a shared pointer to the parameters and its own copy of the
 * chainage prefix, and the workbook calls it row by row when it is written. The template sheet
 * uses one generator for all four blocks through TemplateRowCells and the kTemplateBlocks table.
 */
#include "params/route_parameter_workbook.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"

namespace qelvix {
namespace {

// The data rows of the sheets are made while the workbook is written
// (RowGenerator): they hold the parameters and the prefix, not the cells.
using SharedParameters = std::shared_ptr<const RouteParameters>;

void AlignmentSheet(Worksheet& sheet, const SharedParameters& p, std::string_view prefix) {
  sheet.SetColumnWidth(1, 1, 5);
  sheet.SetColumnWidth(2, 5, 15);
  sheet.SetColumnWidth(6, 6, 18);
  sheet.SetColumnWidth(7, 8, 12);
  sheet.SetColumnWidth(9, 9, 16);
  sheet.Format(Columns(4, 5), CellStyle::NumberFormat("0.0000"));
  sheet.Format(Columns(1, 13), CellStyle::FontSize(11));
  sheet.Format(*ParseRange("A3:I100"), CellStyle::FontColor(kRgbRed));
  sheet.Merge(*ParseRange("A1:I1"));
  sheet.Format(*ParseRange("A1:I1"), CellStyle::FontSize(19));
  sheet.FormatAll(CellStyle::Centred());
  sheet.SetText(1, 1, "平曲线参数数据");
  const char* headers[] = {"序号",      "起点桩号", "终点桩号", "起点坐标X", "起点坐标Y",
                           "起点方位角", "起点半径", "终点半径", "备注"};
  for (int c = 0; c < 9; ++c) sheet.SetText(2, c + 1, headers[c]);
  sheet.SetNumber(1, 10, 0);  // J1: chaining off

  const int count = static_cast<int>(p->lineElements.size());
  // The generator covers rows 3 to 2 + count, and 8 is the highest column its cells use. Row 3
  // gives element 0, so k is the row minus the first data row. The prefix is copied into a string
  // because the view passed in need not outlive this call.
  sheet.AddRowGenerator(
      {kAlignmentFirstRow, kAlignmentFirstRow + count - 1, 8,
       [p, prefix = std::string(prefix)](int row, RowCells& cells) {
         const std::size_t k = static_cast<std::size_t>(row - kAlignmentFirstRow);
         const LineElement& e = p->lineElements[k];
         cells.emplace_back(1, CellValue::Number(static_cast<double>(k + 1)));
         cells.emplace_back(2, CellValue::Text(ChainageTextFixed(e.startChainage, prefix)));
         cells.emplace_back(3, CellValue::Text(ChainageTextFixed(e.endChainage, prefix)));
         cells.emplace_back(4, CellValue::Number(e.startX));
         cells.emplace_back(5, CellValue::Number(e.startY));
         cells.emplace_back(6, CellValue::Text(DmsToDegreeText(e.startAzimuthDms)));
         cells.emplace_back(7, CellValue::Number(e.startRadius));
         cells.emplace_back(8, CellValue::Number(e.endRadius));
       }});
  // The border runs from the header row to the last data row. With no elements that last row is 2,
  // so only the header row is bordered.
  sheet.Format({2, 1, kAlignmentFirstRow + count - 1, 9}, CellStyle::ThinBorder());
}

void ProfileSheet(Worksheet& sheet, const SharedParameters& p, std::string_view prefix) {
  sheet.SetColumnWidth(1, 1, 5);
  sheet.SetColumnWidth(2, 5, 15);
  sheet.Format(Columns(3, 3), CellStyle::NumberFormat("0.0000"));
  sheet.Format(Columns(1, 13), CellStyle::FontSize(11));
  sheet.Format(*ParseRange("A3:D100"), CellStyle::FontColor(kRgbGreen));
  sheet.Merge(*ParseRange("A1:E1"));
  sheet.Format(*ParseRange("A1:E1"), CellStyle::FontSize(19));
  sheet.FormatAll(CellStyle::Centred());
  sheet.SetText(1, 1, "竖曲线参数数据");
  const char* headers[] = {"序号", "变坡点桩号", "变坡点高程", "变坡点半径", "备注"};
  for (int c = 0; c < 5; ++c) sheet.SetText(2, c + 1, headers[c]);

  const int count = static_cast<int>(p->gradePoints.size());
  sheet.AddRowGenerator({kProfileFirstRow, kProfileFirstRow + count - 1, 4,
                         [p, prefix = std::string(prefix)](int row, RowCells& cells) {
                           const std::size_t k = static_cast<std::size_t>(row - kProfileFirstRow);
                           const GradePoint& g = p->gradePoints[k];
                           cells.emplace_back(1, CellValue::Number(static_cast<double>(k + 1)));
                           cells.emplace_back(
                               2, CellValue::Text(ChainageTextFixed(g.chainage, prefix)));
                           cells.emplace_back(3, CellValue::Number(g.elevation));
                           cells.emplace_back(4, CellValue::Number(g.radius));
                         }});
  sheet.Format({2, 1, kProfileFirstRow + count - 1, 5}, CellStyle::ThinBorder());
}

// The four blocks of "超高加宽": first column, rows, crossfalls or widths.
struct TemplateBlock {
  int column;
  // A pointer to member, so one loop over kTemplateBlocks reaches each of the four vectors of a
  // RouteParameters.
  const std::vector<TemplateRow> RouteParameters::*rows;
  bool crossfalls;
};
constexpr TemplateBlock kTemplateBlocks[] = {
    {kLeftCrossfallColumn, &RouteParameters::leftCrossfalls, true},
    {kRightCrossfallColumn, &RouteParameters::rightCrossfalls, true},
    {kLeftWidthColumn, &RouteParameters::leftWidths, false},
    {kRightWidthColumn, &RouteParameters::rightWidths, false}};

// One row of every block that reaches it: number, chainage text, three
// values. A crossfall cell holds the fraction of the crossfall rounded to 2
// decimals of a percent ("-2.00%" is -0.02).
void TemplateRowCells(const RouteParameters& p, const std::string& prefix, int row,
                      RowCells& cells) {
  // Row k gets cells only from blocks with more than k rows. For example, with five left crossfall
  // rows and two left width rows, rows 6–8 hold crossfall cells only.
  const std::size_t k = static_cast<std::size_t>(row - kTemplateFirstRow);
  for (const TemplateBlock& b : kTemplateBlocks) {
    const std::vector<TemplateRow>& rows = p.*b.rows;
    if (k >= rows.size()) continue;
    cells.emplace_back(b.column, CellValue::Number(static_cast<double>(k + 1)));
    cells.emplace_back(b.column + 1, CellValue::Text(ChainageTextFixed(rows[k].chainage, prefix)));
    for (int v = 0; v < 3; ++v) {
      double value = rows[k].values[static_cast<std::size_t>(v)];
      // A crossfall of -2 percent is rounded half-even to -2.00 and divided by 100 to -0.02, which
      // the 0.00% format shows as -2.00%. The import multiplies it back by 100.
      cells.emplace_back(b.column + 2 + v,
                         CellValue::Number(b.crossfalls ? RoundHalfEven(value, 2) / 100 : value));
    }
  }
}

void TemplateSheet(Worksheet& sheet, const SharedParameters& p, std::string_view prefix) {
  sheet.FormatAll(CellStyle::FontSize(9));
  sheet.FormatAll(CellStyle::Centred());
  // Each block spans five columns: number, chainage and three values. Blocks start six columns
  // apart, so F, L and R are the gap columns between them.
  const double blockWidths[] = {4, 9, 6, 6, 6};
  for (const TemplateBlock& b : kTemplateBlocks)
    for (int i = 0; i < 5; ++i) sheet.SetColumnWidth(b.column + i, b.column + i, blockWidths[i]);
  sheet.SetColumnWidth(6, 6, 1);   // F
  sheet.SetColumnWidth(12, 12, 2);  // L
  sheet.SetColumnWidth(18, 18, 1);  // R

  sheet.Merge(*ParseRange("A1:K1"));
  sheet.SetText(1, 1, "横坡数据");
  sheet.Merge(*ParseRange("M1:W1"));
  sheet.SetText(1, 13, "加宽数据");
  sheet.Format(*ParseRange("A1:W1"), CellStyle::FontSize(16));
  struct Caption {
    int column;
    const char* caption;
    const char* valuePrefix;
  };
  const Caption captions[] = {{kLeftCrossfallColumn, "左线横坡", "左横"},
                              {kRightCrossfallColumn, "右线横坡", "右横"},
                              {kLeftWidthColumn, "左线加宽", "左宽"},
                              {kRightWidthColumn, "右线加宽", "右宽"}};
  for (const Caption& c : captions) {
    // Each caption is merged across its block's five columns on row 2. Row 3 holds the column
    // headers, with the values numbered 1 to 3 after the block's short name.
    sheet.Merge({2, c.column, 2, c.column + 4});
    sheet.SetText(2, c.column, c.caption);
    sheet.SetText(3, c.column, "序号");
    sheet.SetText(3, c.column + 1, "桩号");
    for (int v = 1; v <= 3; ++v)
      sheet.SetText(3, c.column + 1 + v, std::string(c.valuePrefix) + std::to_string(v));
  }
  sheet.Format(*ParseRange("A2:W2"), CellStyle::FontSize(13));

  // last starts at 3, the header row, so with every block empty the border reaches row 3 only. It
  // grows to the end of the longest block: 10 rows give 4 + 10 - 1 = 13.
  int last = 3;
  for (const TemplateBlock& b : kTemplateBlocks) {
    const int count = static_cast<int>(((*p).*b.rows).size());
    last = std::max(last, kTemplateFirstRow + count - 1);
    // The crossfall cells are percent cells.
    if (b.crossfalls && count > 0)
      sheet.Format({kTemplateFirstRow, b.column + 2, kTemplateFirstRow + count - 1, b.column + 4},
                   CellStyle::NumberFormat("0.00%"));
  }
  // One generator serves all four blocks over rows 4 to last, up to column W (kRightWidthColumn +
  // 4 = 23).
  sheet.AddRowGenerator({kTemplateFirstRow, last, kRightWidthColumn + 4,
                         [p, prefix = std::string(prefix)](int row, RowCells& cells) {
                           TemplateRowCells(*p, prefix, row, cells);
                         }});
  sheet.Format({2, 1, last, 23}, CellStyle::ThinBorder());
}

}  // namespace

Workbook RouteParameterWorkbook(RouteParameters parameters, std::string_view chainagePrefix) {
  // The parameters move into one shared const copy, which each sheet's generator keeps alive after
  // this function returns.
  auto p = std::make_shared<const RouteParameters>(std::move(parameters));
  Workbook workbook;
  AlignmentSheet(workbook.AddSheet(kAlignmentSheetName), p, chainagePrefix);
  ProfileSheet(workbook.AddSheet(kProfileSheetName), p, chainagePrefix);
  TemplateSheet(workbook.AddSheet(kTemplateSheetName), p, chainagePrefix);
  return workbook;
}

}  // namespace qelvix
