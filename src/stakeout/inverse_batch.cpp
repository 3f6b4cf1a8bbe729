/*
 * Turns typed X and Y coordinates into stake text. The engine projects each point onto the line,
 * and the resulting chainage, offset, design elevation, fill or cut against a typed Z, and profile
 * elevation are formatted and written back to the row. RunInverseBatch counts the input rows
 * first, then computes them in order, letting a callback stop after any row.
 */
#include "stakeout/inverse_batch.h"

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {

// X, Y and Z cells are read with the same parser as chainage text.
double InverseCellValue(std::string_view text) { return ChainageValue(text); }

InverseRowTexts ComputeInverseRow(ProjectEngine& engine, std::string_view xText,
                                  std::string_view yText, std::string_view zText,
                                  const InverseBatchOptions& options) {
  const double x = InverseCellValue(xText);
  const double y = InverseCellValue(yText);
  const InverseResult r = engine.InverseProject(x, y, options.keepStart);

  InverseRowTexts out;
  out.unverified = r.inverseFailed;
  out.chainage = options.chainageAsNumber ? FormatDecimals(r.chainage, options.decimals)
                                          : ChainageTextFixed(r.chainage, options.prefix);
  // A failed projection keeps its chainage but gets a leading "*", and the row is marked
  // unverified.
  if (r.inverseFailed) out.chainage = "*" + out.chainage;
  out.offset = FormatDecimals(r.offset, options.decimals);
  // In azimuth mode the elevation column shows the azimuth and the fill/cut stays empty.
  if (options.azimuthDms) {
    out.elevation = ShortestText(r.point.azimuthDms);
  } else {
    // For example, an elevation of 102.550 with a 0.200 layer gives 102.350; a Z of 101.900 then
    // gives a fill/cut of 0.450 at three decimals. An empty Z leaves the fill/cut empty.
    const double design = r.elevation - options.layerThicknessM;
    out.elevation = FormatDecimals(design, options.decimals);
    if (!zText.empty()) {
      out.fillCut = FormatDecimals(design - InverseCellValue(zText), options.decimals);
    }
  }
  out.profile = FormatDecimals(r.profileElevation, options.decimals);
  return out;
}

// Counting stops at the first row missing X or Y, so rows after a gap are never computed; row 0 is
// skipped.
int InverseInputRows(const GridCells& cells) {
  int n = 0;
  for (int row = 1; row < cells.Rows(); ++row) {
    if (cells.Text(row, inverse_col::kX).empty() || cells.Text(row, inverse_col::kY).empty()) break;
    ++n;
  }
  return n;
}

InverseRowTexts ComputeInverseGridRow(GridCells& cells, int row, ProjectEngine& engine,
                                      const InverseBatchOptions& options) {
  InverseRowTexts out =
      ComputeInverseRow(engine, cells.Text(row, inverse_col::kX), cells.Text(row, inverse_col::kY),
                        cells.Text(row, inverse_col::kZ), options);
  // All five outputs are written, empty ones included, so older values in these cells are
  // overwritten.
  cells.SetText(row, inverse_col::kChainage, out.chainage);
  cells.SetText(row, inverse_col::kOffset, out.offset);
  cells.SetText(row, inverse_col::kElevation, out.elevation);
  cells.SetText(row, inverse_col::kFillCut, out.fillCut);
  cells.SetText(row, inverse_col::kProfile, out.profile);
  return out;
}

// When afterRow returns false, the row just computed is counted in the result; a null afterRow
// computes every row.
int RunInverseBatch(GridCells& cells, ProjectEngine& engine, const InverseBatchOptions& options,
                    const std::function<bool(int, int, const InverseRowTexts&)>& afterRow) {
  const int rows = InverseInputRows(cells);
  for (int row = 1; row <= rows; ++row) {
    const InverseRowTexts out = ComputeInverseGridRow(cells, row, engine, options);
    if (afterRow && !afterRow(row, rows, out)) return row;
  }
  return rows;
}

// An unset or zero last chainage becomes the line's midpoint; for example, a line from 1000 to
// 3000 gives 2000.
void SeedLastChainage(std::optional<double>& lastChainage, const ElementTable& table) {
  if (!lastChainage || *lastChainage == 0) lastChainage = (table.Start() + table.End()) * 0.5;
}

}  // namespace qelvix
