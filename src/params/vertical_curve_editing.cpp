/*
 * Moves vertical-curve data between the parameter file text and the editor grid. Loading splits
 * the text into rows and formats each cell by its position in the row. Reading the grid goes
 * through one private helper that builds a GradePoint from each row, with a row rule chosen by the
 * caller. Saving reads the grid first and writes the file only when no cell was refused.
 */
#include "params/vertical_curve_editing.h"

#include <cmath>

#include "base/number_rules.h"

namespace qelvix {
namespace {

// Columns are read in chainage, elevation, radius order, so n[0], n[1] and n[2] map onto
// GradePoint in that order; run decides whether an incomplete row is skipped or ends the reading.
VerticalCurveGridPoints GridPoints(const GridCells& cells, GridRowRun run) {
  return ReadGridRows<GradePoint>(
      cells, {kVerticalCurveChainageCol, kVerticalCurveElevationCol, kVerticalCurveRadiusCol}, run,
      [](const std::vector<double>& n) { return GradePoint{n[0], n[1], n[2]}; });
}

}  // namespace

void FillVerticalCurveGrid(GridCells& cells, std::string_view fileText) {
  FillGridRows(cells, ParameterFileRows(fileText), kVerticalCurveChainageCol,
               kVerticalCurveRadiusCol, [](int index, const std::string& text) {
                 // index counts from the chainage column: 0 is chainage and 1 is elevation, so the
                 // radius (index 2) keeps its file text.
                 if (index == 0) return FormatFileValue(text, 3);
                 if (index == 1) return FormatFileValue(text, 4);
                 return text;
               });
}

void LoadVerticalCurveGrid(GridCells& cells, const std::filesystem::path& file) {
  FillVerticalCurveGrid(cells, ReadOrCreateParameterFile(file));
}

VerticalCurveGridPoints VerticalCurveSavePoints(const GridCells& cells) {
  return GridPoints(cells, GridRowRun::kEveryCompleteRow);
}

VerticalCurveGridPoints VerticalCurveTablePoints(const GridCells& cells) {
  return GridPoints(cells, GridRowRun::kUpToFirstIncomplete);
}

std::string FormatVerticalCurveFile(const std::vector<GradePoint>& points) {
  std::string text;
  for (const GradePoint& p : points) {
    text += FormatDecimals(p.chainage, 3);
    text += ',';
    text += FormatDecimals(p.elevation, 4);
    text += ',';
    // The sign of the radius is dropped, so a grid value of -2500.5 is written as 2500.5.
    text += ShortestText(RoundHalfEven(std::fabs(p.radius), 4));
    text += "\r\n";
  }
  return text;
}

bool SaveVerticalCurveGrid(const GridCells& cells, const std::filesystem::path& file,
                           Dialogs& dialogs) {
  const VerticalCurveGridPoints grid = VerticalCurveSavePoints(cells);
  // A refused cell returns false before any text is formatted or written.
  if (RefuseBadCell(grid.badCell, dialogs)) return false;
  return WriteParameterFiles({{file, FormatVerticalCurveFile(grid.rows)}}, dialogs);
}

}  // namespace qelvix
