/*
 * Builds the stake-coordinate workbook for the four corner arcs of a computed level intersection,
 * saves it into the workspace folder, and opens a saved copy for viewing.
 * LevelIntersectionStakeTable first counts every arc's stakes and refuses the job before any sheet
 * exists if the rows would pass kMaxBatchRows; only then does it lay out the sheet and place each
 * stake through a line element made from its arc. SaveLevelIntersectionStakeTable chains that
 * builder to WorkbookHost::Save, and ShowLevelIntersectionStakeTable looks for the ".xlsx" name
 * before the name the table was saved under.
 */
#include "drawing/level_intersection_stake_table.h"

#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "base/angle_convert.h"
#include "base/chainage_text.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"
#include "files/workbook_host.h"
#include "base/batch_steps.h"

namespace qelvix {
namespace {

// Row 1 holds the merged title and row 2 the column headers, so the stakes start on row 3.
constexpr int kFirstDataRow = 3;

LineElement ArcElement(const CornerArc& arc) {
  LineElement element;
  element.startChainage = 0;
  element.endChainage = arc.length;
  element.startX = arc.start.x;
  element.startY = arc.start.y;
  element.startAzimuthDms = RadiansToDms(arc.startAzimuthRad);
  element.startRadius = arc.radius;
  element.endRadius = arc.radius;
  return element;
}

}  // namespace

std::optional<Workbook> LevelIntersectionStakeTable(const LevelIntersection& geometry,
                                                    double intervalM, Dialogs& dialogs) {
  // Geometry that is not valid returns nothing without a message, unlike a bad interval below.
  if (!geometry.valid) return std::nullopt;
  // NaN already fails the `> 0` test; the isfinite test also turns away an infinite interval.
  if (!(intervalM > 0) || !std::isfinite(intervalM)) {
    dialogs.ShowMessage(kStakeIntervalText, kCaptionError);
    return std::nullopt;
  }
  // The stakes of every arc, counted before anything is built.
  std::array<std::vector<double>, 4> stakes;
  // The starting count covers the rows above the data; each arc then adds its stakes plus two
  // rows. Example: four arcs of length 12 with Δ = 5 give stakes 0, 5, 10 and the end row 12, so 5
  // + 4 × (4 + 2) = 29 rows.
  std::size_t rowsNeeded = kFirstDataRow + 2;
  for (std::size_t i = 0; i < geometry.arcs.size(); ++i) {
    BatchSteps steps = StepsToEnd(0, intervalM, geometry.arcs[i].length,
                                  static_cast<std::size_t>(kMaxBatchRows));
    // A step count over the cap sets the total just above kMaxBatchRows, so the single check below
    // reports it.
    if (steps.tooMany) {
      rowsNeeded = static_cast<std::size_t>(kMaxBatchRows) + 1;
      break;
    }
    stakes[i] = std::move(steps.values);
    // The end row is appended for every arc, whatever its length.
    stakes[i].push_back(geometry.arcs[i].length);  // the extra end row
    rowsNeeded += stakes[i].size() + 2;
  }
  // The limit is checked before any sheet is made, so a refused table leaves no workbook behind.
  if (rowsNeeded > static_cast<std::size_t>(kMaxBatchRows)) {
    dialogs.ShowMessage(kBatchTooManyRowsText, kCaptionError);
    return std::nullopt;
  }

  Workbook workbook;
  Worksheet& sheet = workbook.AddSheet(kStakeTableSheetName);
  sheet.SetColumnWidth(1, 1, 5);
  sheet.SetColumnWidth(2, 5, 15);
  sheet.Format(Columns(3, 4), CellStyle::NumberFormat("0.0000"));
  sheet.Format(Columns(1, 13), CellStyle::FontSize(11));
  // This range is fixed whatever the row count; the two Format calls after the data cover the rows
  // actually written.
  sheet.Format(*ParseRange("A3:I100"), CellStyle::FontColor(ColorFromBgrNumber(255)));
  sheet.Merge(*ParseRange("A1:E1"));
  sheet.Format(*ParseRange("A1:E1"), CellStyle::FontSize(19));
  sheet.FormatAll(CellStyle::Centred());
  sheet.SetText(1, 1, kStakeTableTitle);
  const char* headers[] = {"序号", "桩号", "X坐标", "Y坐标", "备注"};
  // Only the first four columns are filled in the data rows; 备注 stays empty.
  for (int c = 0; c < 5; ++c) sheet.SetText(2, c + 1, headers[c]);

  int row = kFirstDataRow;
  int lastRow = kFirstDataRow;
  for (std::size_t i = 0; i < geometry.arcs.size(); ++i) {
    const CornerArc& arc = geometry.arcs[i];
    LineElement element = ArcElement(arc);
    // Numbering starts again at 1 for each arc.
    int number = 1;
    for (double s : stakes[i]) {
      // Offset 0 puts the point on the arc itself, so p.point is the stake's position.
      LineElementPoint p = EvaluateLineElement(s, 0, 90, element);
      sheet.SetNumber(row, 1, number);
      sheet.SetText(row, 2, ChainageTextFixed(s, arc.stakePrefix));
      sheet.SetNumber(row, 3, RoundHalfEven(p.point.x, 4));
      sheet.SetNumber(row, 4, RoundHalfEven(p.point.y, 4));
      lastRow = row;
      ++row;
      ++number;
    }
    // lastRow, not row, marks the end of the data, since row has already moved past the two blank
    // rows.
    row += 2;  // two empty rows before the next arc
  }
  // The border runs from the header row to two rows past the last stake.
  sheet.Format({2, 1, lastRow + 2, 5}, CellStyle::ThinBorder());
  sheet.Format({kFirstDataRow, 1, lastRow + 2, 5}, CellStyle::FontColor(*PaletteColor(5)));
  return workbook;
}

std::optional<std::filesystem::path> SaveLevelIntersectionStakeTable(
    const LevelIntersection& geometry, double intervalM,
    const std::filesystem::path& workspaceRoot, WorkbookHost& workbooks, Dialogs& dialogs) {
  auto table = LevelIntersectionStakeTable(geometry, intervalM, dialogs);
  if (!table) return std::nullopt;
  // Returns whatever Save reports, std::nullopt when the table could not be built.
  return workbooks.Save(*table, workspaceRoot / kStakeTableFileName);
}

bool ShowLevelIntersectionStakeTable(const std::filesystem::path& workspaceRoot,
                                     WorkbookHost& workbooks, Dialogs& dialogs) {
  std::error_code ec;
  std::filesystem::path legacy = workspaceRoot / kStakeTableFileName;
  // The table is written as ".xlsx", so that name is tried first and the ".xls" name second; the
  // error_code form of is_regular_file turns a filesystem error into "not found" instead of an
  // exception.
  std::filesystem::path written = XlsxPathFor(legacy);
  for (const auto& candidate : {written, legacy})
    if (std::filesystem::is_regular_file(candidate, ec)) return workbooks.ShowFile(candidate);
  dialogs.ShowMessage(kStakeTableNotFoundText, kCaptionError);
  return false;
}

}  // namespace qelvix
