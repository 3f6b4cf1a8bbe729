/*
 * Builds the arc tool's batch workbook: ArcBatchTable checks the four fields, gets the chainage
 * list from BatchChainages and writes a title row and a two-row header. It then evaluates one line
 * element, built from the arc at the start chainage, once at each chainage for the left and right
 * offsets, and writes one numbered row per chainage. RunArcBatch chains ComputeArcPoints, the
 * table and the workbook host.
 */
#include "tools/arc_batch_table.h"

#include <cmath>

#include "base/chainage_text.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/workbook_host.h"
#include "base/batch_steps.h"
#include "tools/single_vertical_curve.h"

namespace qelvix {
namespace {

// Row 1 holds the title and rows 2 and 3 the merged header.
constexpr int kFirstDataRow = 4;

}  // namespace

std::optional<Workbook> ArcBatchTable(const ArcPoints& arc, const ArcBatchFields& fields,
                                      Dialogs& dialogs) {
  if (!arc.valid) return std::nullopt;
  // Empty texts are rejected before any Val conversion, so a blank field never turns into a zero
  // start, end or step.
  if (fields.startChainage.empty() || fields.endChainage.empty() || fields.sideOffset.empty() ||
      fields.step.empty()) {
    dialogs.ShowMessage(kArcBatchMissingText, kCaptionNotice);
    return std::nullopt;
  }
  double start = Val(fields.startChainage);
  double end = Val(fields.endChainage);
  double side = std::fabs(Val(fields.sideOffset));
  double step = Val(fields.step);
  // A nullopt here means BatchChainages has already shown its own message.
  const std::optional<std::vector<double>> chainages = BatchChainages(start, step, end, dialogs);
  if (!chainages) return std::nullopt;

  Workbook workbook;
  Worksheet& sheet = workbook.AddSheet(kArcBatchSheetName);
  sheet.SetColumnWidth(1, 1, 5);
  sheet.SetColumnWidth(2, 8, 15);
  sheet.SetColumnWidth(9, 9, 18);
  sheet.Format(Columns(3, 8), CellStyle::NumberFormat("0.000"));
  sheet.Format(Columns(1, 13), CellStyle::FontSize(11));
  sheet.Format(*ParseRange("A1"), CellStyle::FontSize(16));
  sheet.FormatAll(CellStyle::Centred());
  sheet.Merge(*ParseRange("A1:I1"));
  sheet.SetText(1, 1, kArcBatchTitle);
  std::string sideText = CellNumberText(side);
  sheet.Merge(*ParseRange("A2:A3"));
  sheet.SetText(2, 1, "序号");
  sheet.Merge(*ParseRange("B2:B3"));
  sheet.SetText(2, 2, "桩号");
  sheet.Merge(*ParseRange("C2:D2"));
  sheet.SetText(2, 3, "左边桩" + sideText + "米");
  sheet.Merge(*ParseRange("E2:F2"));
  sheet.SetText(2, 5, "中桩");
  sheet.Merge(*ParseRange("G2:H2"));
  sheet.SetText(2, 7, "右边桩" + sideText + "米");
  sheet.Merge(*ParseRange("I2:I3"));
  sheet.SetText(2, 9, "切线方位角");
  for (int c = 3; c <= 7; c += 2) {
    sheet.SetText(3, c, "X坐标");
    sheet.SetText(3, c + 1, "Y坐标");
  }

  // The element is built once from the start chainage and reused for every row.
  LineElement element = ArcLineElement(arc, start);
  auto coordinate = [](double x) { return RoundHalfEven(x, 3); };
  int row = kFirstDataRow;
  int number = 1;
  for (double k : *chainages) {
    // The centre X and Y and the azimuth text come from the left evaluation only; right
    // contributes just its side point.
    LineElementPoint left = EvaluateLineElement(k, -side, 90, element);
    LineElementPoint right = EvaluateLineElement(k, side, 90, element);
    sheet.SetNumber(row, 1, number);
    sheet.SetText(row, 2, ChainageTextFixed(k, "K"));
    sheet.SetNumber(row, 3, coordinate(left.point.x));
    sheet.SetNumber(row, 4, coordinate(left.point.y));
    sheet.SetNumber(row, 5, coordinate(left.centre.x));
    sheet.SetNumber(row, 6, coordinate(left.centre.y));
    sheet.SetNumber(row, 7, coordinate(right.point.x));
    sheet.SetNumber(row, 8, coordinate(right.point.y));
    sheet.SetText(row, 9, left.point.azimuthText);
    ++row;
    ++number;
  }
  // row ends one past the last data row, and the border and colour reach two rows further. For
  // example, 10 chainages fill rows 4 to 13, row ends at 14, and lastBordered is 15.
  int lastBordered = row - 1 + 2;
  sheet.Format({2, 1, lastBordered, 9}, CellStyle::ThinBorder());
  sheet.Format({kFirstDataRow, 1, lastBordered, 9}, CellStyle::FontColor(*PaletteColor(5)));
  return workbook;
}

bool RunArcBatch(const ArcPointsFields& arcFields, const ArcBatchFields& fields,
                 Dialogs& dialogs, WorkbookHost& workbooks) {
  ArcPoints arc = ComputeArcPoints(arcFields, dialogs);
  auto table = ArcBatchTable(arc, fields, dialogs);
  if (!table) return false;
  // True only when the host returns a value for the shown table.
  return workbooks.Show(*table).has_value();
}

}  // namespace qelvix
