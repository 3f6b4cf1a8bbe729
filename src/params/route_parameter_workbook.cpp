#include "params/route_parameter_workbook.h"

#include <algorithm>
#include <string>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"

namespace qelvix {
namespace {

void AlignmentSheet(Worksheet& sheet, const std::vector<LineElement>& elements,
                    std::string_view prefix) {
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

  int row = kAlignmentFirstRow;
  for (std::size_t k = 0; k < elements.size(); ++k, ++row) {
    const LineElement& e = elements[k];
    sheet.SetNumber(row, 1, static_cast<double>(k + 1));
    sheet.SetText(row, 2, ChainageTextFixed(e.startChainage, prefix));
    sheet.SetText(row, 3, ChainageTextFixed(e.endChainage, prefix));
    sheet.SetNumber(row, 4, e.startX);
    sheet.SetNumber(row, 5, e.startY);
    sheet.SetText(row, 6, DmsToDegreeText(e.startAzimuthDms));
    sheet.SetNumber(row, 7, e.startRadius);
    sheet.SetNumber(row, 8, e.endRadius);
  }
  sheet.Format({2, 1, row - 1, 9}, CellStyle::ThinBorder());
}

void ProfileSheet(Worksheet& sheet, const std::vector<GradePoint>& points,
                  std::string_view prefix) {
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

  int row = kProfileFirstRow;
  for (std::size_t k = 0; k < points.size(); ++k, ++row) {
    sheet.SetNumber(row, 1, static_cast<double>(k + 1));
    sheet.SetText(row, 2, ChainageTextFixed(points[k].chainage, prefix));
    sheet.SetNumber(row, 3, points[k].elevation);
    sheet.SetNumber(row, 4, points[k].radius);
  }
  sheet.Format({2, 1, row - 1, 5}, CellStyle::ThinBorder());
}

// One block of "超高加宽": number, chainage text, three values.
int TemplateBlock(Worksheet& sheet, int firstColumn, const std::vector<TemplateRow>& rows,
                  bool crossfalls, std::string_view prefix) {
  int row = kTemplateFirstRow;
  for (std::size_t k = 0; k < rows.size(); ++k, ++row) {
    sheet.SetNumber(row, firstColumn, static_cast<double>(k + 1));
    sheet.SetText(row, firstColumn + 1, ChainageTextFixed(rows[k].chainage, prefix));
    for (int v = 0; v < 3; ++v) {
      double value = rows[k].values[static_cast<std::size_t>(v)];
      int column = firstColumn + 2 + v;
      if (crossfalls) {
        // A percent cell holds the fraction of the crossfall rounded to 2
        // decimals of a percent ("-2.00%" is -0.02).
        sheet.SetNumber(row, column, RoundHalfEven(value, 2) / 100);
        sheet.SetCellStyle(row, column, CellStyle::NumberFormat("0.00%"));
      } else {
        sheet.SetNumber(row, column, value);
      }
    }
  }
  return row - 1;
}

void TemplateSheet(Worksheet& sheet, const RouteParameters& p, std::string_view prefix) {
  sheet.FormatAll(CellStyle::FontSize(9));
  sheet.FormatAll(CellStyle::Centred());
  const double blockWidths[] = {4, 9, 6, 6, 6};
  for (int first : {kLeftCrossfallColumn, kRightCrossfallColumn, kLeftWidthColumn,
                    kRightWidthColumn})
    for (int i = 0; i < 5; ++i) sheet.SetColumnWidth(first + i, first + i, blockWidths[i]);
  sheet.SetColumnWidth(6, 6, 1);   // F
  sheet.SetColumnWidth(12, 12, 2);  // L
  sheet.SetColumnWidth(18, 18, 1);  // R

  sheet.Merge(*ParseRange("A1:K1"));
  sheet.SetText(1, 1, "横坡数据");
  sheet.Merge(*ParseRange("M1:W1"));
  sheet.SetText(1, 13, "加宽数据");
  sheet.Format(*ParseRange("A1:W1"), CellStyle::FontSize(16));
  struct Block {
    int column;
    const char* caption;
    const char* valuePrefix;
  };
  const Block blocks[] = {{kLeftCrossfallColumn, "左线横坡", "左横"},
                          {kRightCrossfallColumn, "右线横坡", "右横"},
                          {kLeftWidthColumn, "左线加宽", "左宽"},
                          {kRightWidthColumn, "右线加宽", "右宽"}};
  for (const Block& b : blocks) {
    sheet.Merge({2, b.column, 2, b.column + 4});
    sheet.SetText(2, b.column, b.caption);
    sheet.SetText(3, b.column, "序号");
    sheet.SetText(3, b.column + 1, "桩号");
    for (int v = 1; v <= 3; ++v)
      sheet.SetText(3, b.column + 1 + v, std::string(b.valuePrefix) + std::to_string(v));
  }
  sheet.Format(*ParseRange("A2:W2"), CellStyle::FontSize(13));

  int last = 3;
  last = std::max(last, TemplateBlock(sheet, kLeftCrossfallColumn, p.leftCrossfalls, true, prefix));
  last = std::max(last, TemplateBlock(sheet, kRightCrossfallColumn, p.rightCrossfalls, true, prefix));
  last = std::max(last, TemplateBlock(sheet, kLeftWidthColumn, p.leftWidths, false, prefix));
  last = std::max(last, TemplateBlock(sheet, kRightWidthColumn, p.rightWidths, false, prefix));
  sheet.Format({2, 1, last, 23}, CellStyle::ThinBorder());
}

}  // namespace

Workbook RouteParameterWorkbook(const RouteParameters& parameters,
                                std::string_view chainagePrefix) {
  Workbook workbook;
  AlignmentSheet(workbook.AddSheet(kAlignmentSheetName), parameters.lineElements, chainagePrefix);
  ProfileSheet(workbook.AddSheet(kProfileSheetName), parameters.gradePoints, chainagePrefix);
  TemplateSheet(workbook.AddSheet(kTemplateSheetName), parameters, chainagePrefix);
  return workbook;
}

}  // namespace qelvix
