// The forward computation of the window 正算 on a plain table of cell texts:
// stake positions typed as chainage, offset and angle become X, Y, the
// design elevation at the offset, the profile elevation and the tangent
// azimuth or crossfall. The window and `qelvix-cli stake-table` run the same
// code, so a table computes alike in both.
//
// The table holds the grid's data rows (row 1 first) with the nine columns
// of the grid; column 0 is the row number. Like the grid, a table keeps an
// empty last row: a batch never computes the last row.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

class ProjectEngine;

inline constexpr int kForwardColumnCount = 9;
enum ForwardColumn : int {
  kForwardNumberCol = 0,     // "序号"
  kForwardChainageCol = 1,   // "桩号"
  kForwardOffsetCol = 2,     // "偏距;L"
  kForwardAngleCol = 3,      // "夹角;J"
  kForwardXCol = 4,          // "坐标X"
  kForwardYCol = 5,          // "坐标Y"
  kForwardEdgeCol = 6,       // "边桩Z"
  kForwardProfileCol = 7,    // "设计高"
  kForwardAzimuthCol = 8,    // "切线角/横坡值"
};

using ForwardRow = std::array<std::string, kForwardColumnCount>;
using ForwardTable = std::vector<ForwardRow>;

// Shown when row 1 holds no chainage: nothing can be computed.
inline constexpr const char* kForwardNoChainageMessage =
    "第1行桩号为空，请输入桩号（桩号必须输入，前面不能有空行）！";

// What column 8 shows (`Combo1`).
enum class Column8Mode { kDegreeText, kDms, kCrossfallPercent, kCrossfall };
// The items of `Combo1` in their order; the first is the default.
inline constexpr std::array<const char*, 4> kColumn8Items = {"度分秒", "D.MMSS", "横坡值%",
                                                              "横坡值"};
std::optional<Column8Mode> Column8ModeOf(std::string_view item);

// The carriageway panel whose outer edge becomes the offset (`Combo2`).
enum class PanelEdge { kNone, kLeft3, kLeft2, kLeft1, kRight1, kRight2, kRight3 };
// The items of `Combo2` after the empty default, in their order.
inline constexpr std::array<const char*, 6> kPanelItems = {"左宽3", "左宽2", "左宽1",
                                                            "右宽1", "右宽2", "右宽3"};
// "" is kNone; an unknown text gives std::nullopt.
std::optional<PanelEdge> PanelEdgeOf(std::string_view item);

// The window's fields as the computation reads them.
struct ForwardSettings {
  std::string interval;      // `Text2` "桩号间距": 0 or empty = the listed rows only
  std::string end;           // `Text3` "终点桩号"
  std::string thickness;     // `Text5` "结构层厚:", subtracted from both elevations
  std::string noiseMin;      // `Text6` lower bound of the noise, metres
  std::string noiseMax;      // `Text7` upper bound
  bool noiseOnElevation = false;  // `Check1` "随机H"
  int decimals = 3;               // `Combo3`, 0..4
  Column8Mode column8 = Column8Mode::kDegreeText;
  PanelEdge panel = PanelEdge::kNone;
  bool perpendicular = false;  // `Check4` "L垂距": the second offset is a perpendicular distance
};

// A cell of the offset or angle column: one value, or two values separated
// by ";". The cell holds two values when a number follows the ";", whatever
// the signs ("3;2", "-3;-2", "3.5;-2"); the first value is then the number
// before the ";" (0 when there is none).
struct TwoValueCell {
  double first = 0;
  std::optional<double> second;
  bool TwoValues() const { return second.has_value(); }
};
TwoValueCell ReadTwoValueCell(std::string_view text);

enum class ForwardStatus {
  kOk,
  kNoRows,       // row 1 holds no chainage (kForwardNoChainageMessage)
  kTooManyRows,  // the interval needs more than kMaxBatchRows rows (kBatchTooManyRowsText)
};

// What PrepareForwardBatch found: the rows to compute and the interval.
struct ForwardPlan {
  ForwardStatus status = ForwardStatus::kOk;
  long rows = 0;            // n
  bool intervalMode = false;
  double interval = 0;      // d
  double end = 0;           // e
};

// Steps before the first row, on the table: counts the rows with a
// chainage from row 1 (appending an empty row when the count reaches the
// last row), empties columns 4–8 of every row, and in interval mode cuts the
// table to rows 1 and 2 and sizes it to n + 1 rows (the last empty). Row 1's
// empty offset becomes "0" and its empty angle "90". With status kNoRows or
// kTooManyRows the table keeps its rows (outputs emptied for kNoRows only).
ForwardPlan PrepareForwardBatch(ForwardTable& table, const ForwardSettings& settings);

// Computes rows 1 … n of a prepared table, row by row. progress(i, n) runs
// after row i is final (its cells and the chainage of row i + 1 written);
// returning false stops the batch there. uniform gives the noise, uniform on
// [0, 1); it is not called when both bounds are 0. Returns the number of
// rows computed. The engine shows its messages (no line element) through its
// own dialogs.
long ComputeForwardRows(ForwardTable& table, const ForwardPlan& plan,
                        const ForwardSettings& settings, ProjectEngine& engine,
                        const std::function<double()>& uniform,
                        const std::function<bool(long done, long total)>& progress);

// A uniform source on [0, 1) for the noise, seeded afresh from the system.
std::function<double()> SystemUniformSource();

}  // namespace qelvix
