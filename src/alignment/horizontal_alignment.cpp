// The element table of "平曲线参数.txt" and the evaluation of a chainage on it.
#include "alignment/horizontal_alignment.h"

#include <cmath>

#include "base/number_rules.h"
#include "base/parameter_values.h"
#include "files/text_file.h"

namespace qelvix {

double ElementTable::Start() const { return rows.empty() ? 0 : rows.front().startChainage; }

double ElementTable::End() const { return rows.empty() ? 0 : rows.back().endChainage; }

ElementTable ParseElementTable(std::string_view text) {
  const std::vector<double> values = ParseParameterValues(text);
  ElementTable table;
  table.rows.reserve((values.size() + 6) / 7);
  for (std::size_t i = 0; i < values.size(); i += 7) {
    auto at = [&](std::size_t k) { return i + k < values.size() ? values[i + k] : 0.0; };
    table.rows.push_back({at(0), at(1), at(2), at(3), at(4), at(5), at(6)});
  }
  return table;
}

ElementTable LoadElementTable(const std::filesystem::path& file) {
  return ParseElementTable(ReadTextFile(file));
}

const LineElement* ElementAt(const ElementTable& table, double chainage) {
  for (const LineElement& row : table.rows)
    if (row.startChainage <= chainage && chainage <= row.endChainage) return &row;
  return nullptr;
}

AlignmentEvaluation EvaluateAlignment(const ElementTable& table, double chainage, double offset,
                                      double angleDms) {
  AlignmentEvaluation result;
  auto markOutOfRange = [&] {
    result.outOfRange = true;
    result.alignmentText = {kAlignmentOutOfRangeText, kAlignmentOutOfRangeText,
                            kAlignmentOutOfRangeText};
  };
  if (table.Empty()) {
    result.emptyTable = true;
    markOutOfRange();
    return result;
  }
  result.alignmentStart = table.Start();
  result.alignmentEnd = table.End();
  // A chainage that is not a number lies in no element either.
  if (chainage > result.alignmentEnd || chainage < result.alignmentStart ||
      !std::isfinite(chainage)) {
    markOutOfRange();
    return result;
  }

  // A chainage in a gap of the table falls on an element of zeros (no
  // defined result, but no failure).
  static constexpr LineElement kZeroElement{};
  const LineElement* element = ElementAt(table, chainage);
  if (!element) element = &kZeroElement;
  const LineElementPoint point = EvaluateLineElement(chainage, offset, angleDms, *element);
  result.centre = point.centre;
  result.point = point.point;
  result.alignmentText = {FormatDecimals(point.point.x, 4), FormatDecimals(point.point.y, 4),
                          point.point.azimuthText};
  return result;
}

}  // namespace qelvix
