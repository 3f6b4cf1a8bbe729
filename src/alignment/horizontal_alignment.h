// The horizontal alignment of a project: the table of line elements read from
// "平曲线参数.txt" and the evaluation of a chainage on it.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/line_element.h"

namespace qelvix {

inline constexpr const char* kAlignmentFileName = "平曲线参数.txt";
inline constexpr const char* kAlignmentOutOfRangeText = "平曲线超限！";
inline constexpr const char* kNoLineElementMessage =
    "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！";

// The element table, one row per line element.
struct ElementTable {
  std::vector<LineElement> rows;
  bool Empty() const { return rows.empty(); }
  double Start() const;  // AlignmentStart: start chainage of the first row, 0 when empty
  double End() const;    // AlignmentEnd: end chainage of the last row, 0 when empty
};

// Reads the values of the text seven per row; an incomplete last row is
// filled with zeros. Non-numeric fields read as 0.
ElementTable ParseElementTable(std::string_view text);
// Reads the file; a missing file gives an empty table.
ElementTable LoadElementTable(const std::filesystem::path& file);

// The first row whose start chainage <= chainage <= end chainage (so a
// boundary between two elements belongs to the earlier one); null when no
// row holds the chainage.
const LineElement* ElementAt(const ElementTable& table, double chainage);

struct AlignmentEvaluation {
  double alignmentStart = 0;
  double alignmentEnd = 0;
  bool outOfRange = false;  // AlignmentOutOfRange
  bool emptyTable = false;  // no line element: the caller shows kNoLineElementMessage
  // AlignmentText: X and Y with 4 decimals and the azimuth degree text, or
  // "平曲线超限！" three times.
  std::array<std::string, 3> alignmentText;
  // Valid only when !outOfRange.
  CentrePoint centre;
  AlignmentPoint point;
};

// EvaluateAlignment on a table already read. A chainage on the boundary of
// two elements is evaluated on the earlier one.
AlignmentEvaluation EvaluateAlignment(const ElementTable& table, double chainage, double offset,
                                      double angleDms);

}  // namespace qelvix
