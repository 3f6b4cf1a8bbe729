// The inverse computation (坐标反算) of a table of surveyed points: for each
// row with X and Y, the chainage and offset of its foot on the centre line,
// the design elevation at the offset less the layer thickness (or the
// tangent azimuth), the fill or cut against the measured elevation and the
// profile elevation, written as texts into the row.
//
// The table is any GridCells: the window's grid, or a MemoryGridCells in the
// command-line tool, the tests and the benchmark.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "alignment/project_engine.h"
#include "params/grid_operations.h"

namespace qelvix {

// Grid columns of the inverse window (column 0 holds the row number).
namespace inverse_col {
inline constexpr int kId = 1;         // 编 号
inline constexpr int kX = 2;          // 坐标X (northing)
inline constexpr int kY = 3;          // 坐标Y (easting)
inline constexpr int kZ = 4;          // 高程Z, measured
inline constexpr int kChainage = 5;   // 桩 号
inline constexpr int kOffset = 6;     // 偏 距
inline constexpr int kElevation = 7;  // 边高/D.MS
inline constexpr int kFillCut = 8;    // 填+挖-
inline constexpr int kProfile = 9;    // 设计高
inline constexpr int kCount = 10;
}  // namespace inverse_col

struct InverseBatchOptions {
  int decimals = 3;                // Combo1 "小数位数", 0..4
  std::string prefix = "K";        // ChainagePrefix
  bool chainageAsNumber = false;   // Check1 "桩数字"
  bool azimuthDms = false;         // Check7 "反算D.MS"
  bool keepStart = false;          // Check8 "K拟上"
  double layerThicknessM = 0;      // Text3 "层厚"
};

// The output texts of one row (columns 5..9).
struct InverseRowTexts {
  std::string chainage;   // "K1+234.500", "1234.500"; "*" first when unverified
  std::string offset;
  std::string elevation;  // design elevation − thickness, or the azimuth D.MMSS
  std::string fillCut;    // empty without a measured elevation and in the D.MS mode
  std::string profile;
  bool unverified = false;  // InverseFailed: the chainage cell turns purple
};

// The numeric value of a coordinate or elevation cell: stray letters and
// signs other than minus and point are ignored ("X=3401234.5" -> 3401234.5).
double InverseCellValue(std::string_view text);

// Projects one point (texts as typed) and formats its results.
InverseRowTexts ComputeInverseRow(ProjectEngine& engine, std::string_view xText,
                                  std::string_view yText, std::string_view zText,
                                  const InverseBatchOptions& options);

// The number of rows from row 1 whose X and Y cells are both non-empty (the
// scan stops at the first row lacking one).
int InverseInputRows(const GridCells& cells);

// Computes grid row `row` and writes columns 5..9 (column 8 is emptied in
// the D.MS mode, so no fill or cut of an earlier run stays beside an azimuth).
InverseRowTexts ComputeInverseGridRow(GridCells& cells, int row, ProjectEngine& engine,
                                      const InverseBatchOptions& options);

// The whole table at once: rows 1 … InverseInputRows, `afterRow` called
// after each with the row, the row count and the row's result; returning
// false stops the batch there. Returns the number of rows computed.
int RunInverseBatch(GridCells& cells, ProjectEngine& engine, const InverseBatchOptions& options,
                    const std::function<bool(int row, int rows, const InverseRowTexts&)>& afterRow =
                        {});

// The start of "K拟上" when no action has left a chainage yet: the middle
// of the line-element table. An unset or 0 LastChainage is set to
// (AlignmentStart + AlignmentEnd) / 2; any other value is kept.
void SeedLastChainage(std::optional<double>& lastChainage, const ElementTable& table);

}  // namespace qelvix
