// The cross-section template: widths and crossfalls of three zones per side,
// read from "左宽.txt", "右宽.txt", "左横.txt", "右横.txt", with widening and
// superelevation transitions between the rows.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment/vertical_profile.h"

namespace qelvix {

inline constexpr const char* kLeftWidthFileName = "左宽.txt";
inline constexpr const char* kRightWidthFileName = "右宽.txt";
inline constexpr const char* kLeftCrossfallFileName = "左横.txt";
inline constexpr const char* kRightCrossfallFileName = "右横.txt";

// Offset that asks only for a side's template: -100.001 left, +100.001 right.
inline constexpr double kTemplateSideSentinel = 100.001;

// How a value changes between two table rows: 1 linear, 3 cubic, 4 quartic.
// Any other digit is linear.
struct TransitionModes {
  int widening = 1;
  int superelevation = 1;
};
// Reads the main window's two-digit text ("11", "13", "3"): the first
// character is the widening digit, the last the superelevation digit; an
// empty text is "11" and a value of 0 counts as 1.
TransitionModes ParseTransitionModes(std::string_view text);
// f(t) of a transition digit.
double TransitionFactor(int digit, double t);

// Rows of chainage and three values (widths in metres or crossfalls in percent).
struct TemplateRow {
  double chainage = 0;
  std::array<double, 3> values{};
};
struct TemplateTable {
  std::vector<TemplateRow> rows;
};
TemplateTable ParseTemplateTable(std::string_view text);  // four values per row

// The four tables of a project; a crossfall table that is std::nullopt was
// missing on disk (then the template is not applied at all).
struct TemplateTables {
  TemplateTable leftWidths;
  TemplateTable rightWidths;
  std::optional<TemplateTable> leftCrossfalls;
  std::optional<TemplateTable> rightCrossfalls;
};
TemplateTables LoadTemplateTables(const std::filesystem::path& parameterFolder);

// TemplateResult 0..10: centre elevation, widths 1..3, crossfalls 1..3 (percent),
// edge elevations of zones 1..3 (cumulative), total width.
using TemplateResult = std::array<double, 11>;

struct TemplateEvaluation {
  double elevation = 0;   // the returned value (numeric)
  std::string text;       // the returned value as text (4 decimals where specified)
  // Set only when the template was applied; otherwise the caller keeps its
  // previous values, as the records of the program are kept between calls.
  std::optional<TemplateResult> templateResult;
  std::optional<double> offsetCrossfall;  // OffsetCrossfall, percent
  std::optional<int> templateStatus;      // TemplateStatus: 0, or 3 when a table is too short
};

TemplateEvaluation TemplateElevation(const TemplateTables& tables, const Profile& profile,
                                     TransitionModes modes, double chainage, double offset);

}  // namespace qelvix
