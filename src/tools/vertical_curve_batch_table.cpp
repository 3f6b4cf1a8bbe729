/*
 * Builds a one-sheet workbook with one row per chainage from start to end by step. Each row holds
 * the parabolic and circular vertical-curve elevations and their difference. RunVerticalCurveBatch
 * chains three steps: checking the fields, building the table and showing it. Any step that yields
 * nothing stops the chain with false.
 */
#include "tools/vertical_curve_batch_table.h"

#include <cmath>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "alignment/vertical_profile.h"
#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/workbook_host.h"
#include "base/batch_steps.h"

namespace qelvix {
namespace {

// Row 1 holds the merged title and row 2 the headers.
constexpr int kFirstDataRow = 3;

// An elevation as the table holds it: rounded to 4 decimals; none when the
// formula gave no finite value (a radius of 0 on the curve).
std::optional<double> TableElevation(double elevation) {
  // A non-finite elevation leaves its cell blank, and the difference cell on that row stays blank
  // too.
  if (!std::isfinite(elevation)) return std::nullopt;
  // Rounding goes through the 4-decimal text, so the stored number equals what is shown; for
  // example, 123.456789 becomes 123.4568.
  return Val(FormatDecimals(elevation, 4));
}

}  // namespace

std::optional<Workbook> VerticalCurveBatchTable(const VerticalCurveBatchRequest& request,
                                                Dialogs& dialogs) {
  const std::optional<std::vector<double>> chainages =
      BatchChainages(request.startChainage, request.step, request.endChainage, dialogs);
  // BatchChainages gets the dialogs, so a refusal is reported there and this function only returns
  // nothing.
  if (!chainages) return std::nullopt;

  Workbook workbook;
  Worksheet& sheet = workbook.AddSheet(kVerticalCurveBatchSheetName);
  sheet.SetColumnWidth(1, 1, 5);
  sheet.SetColumnWidth(2, 2, 15);
  sheet.SetColumnWidth(3, 5, 12);
  sheet.Format(Columns(3, 4), CellStyle::NumberFormat("0.0000"));
  sheet.Format(Columns(1, 5), CellStyle::FontSize(11));
  sheet.Merge(*ParseRange("A1:E1"));
  sheet.Format(*ParseRange("A1:E1"), CellStyle::FontSize(16));
  sheet.SetText(1, 1, kVerticalCurveBatchTitle);
  sheet.FormatAll(CellStyle::Centred());
  const char* headers[] = {"序号", "桩号", "传统高程", "精确高程", "误差备注"};
  for (int c = 0; c < 5; ++c) sheet.SetText(2, c + 1, headers[c]);

  int row = kFirstDataRow;
  int number = 1;
  for (double p : *chainages) {
    auto parabola = TableElevation(
        ParabolicCurveElevation(p, request.pviChainage, request.pviElevation, request.radius,
                                request.gradeBefore, request.gradeAfter)
            .elevation);
    auto circle = TableElevation(
        CircularCurveElevation(p, request.pviChainage, request.pviElevation, request.radius,
                               request.gradeBefore, request.gradeAfter)
            .elevation);
    sheet.SetNumber(row, 1, number);
    sheet.SetText(row, 2, ChainageTextFixed(p, "K"));
    if (parabola) sheet.SetNumber(row, 3, *parabola);
    if (circle) sheet.SetNumber(row, 4, *circle);
    // Both are 4-decimal values; rounding only drops the binary noise.
    if (parabola && circle) sheet.SetNumber(row, 5, RoundHalfEven(*parabola - *circle, 4));
    ++row;
    ++number;
  }
  // Borders and font colour reach two empty rows past the last data row. For example, 10 chainages
  // fill rows 3 to 12, leave row at 13 and give lastBordered 14.
  int lastBordered = row - 1 + 2;
  // Borders cover rows 2 to lastBordered, columns 1 to 5, so the header row is included.
  sheet.Format({2, 1, lastBordered, 5}, CellStyle::ThinBorder());
  sheet.Format({kFirstDataRow, 1, lastBordered, 5}, CellStyle::FontColor(*PaletteColor(5)));
  return workbook;
}

bool RunVerticalCurveBatch(const SingleVerticalCurveFields& fields, Dialogs& dialogs,
                           WorkbookHost& workbooks) {
  auto request = PrepareVerticalCurveBatch(fields, dialogs);
  if (!request) return false;
  auto table = VerticalCurveBatchTable(*request, dialogs);
  if (!table) return false;
  // True only when the host returns a value for the shown workbook.
  return workbooks.Show(*table).has_value();
}

}  // namespace qelvix
