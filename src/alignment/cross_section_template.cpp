// The cross-section template: three zones per side with widths and
// crossfalls that change between table rows by the transition of the
// main window's TransitionModes digits.
#include "alignment/cross_section_template.h"

#include <cmath>

#include "base/number_rules.h"
#include "base/parameter_values.h"
#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {
namespace {

// Numeric value of one character of the modes text; 0 (a point, a letter,
// part of a multi-byte character) counts as 1.
int ModeDigit(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  return 1;
}

struct Interpolated {
  std::array<double, 3> values{};
};

// The three values at the chainage over the first pair of consecutive rows
// that encloses it; zeros when no pair does.
Interpolated InterpolateRows(const TemplateTable& table, double chainage, int digit) {
  Interpolated out;
  const auto& rows = table.rows;
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    const TemplateRow& a = rows[j];
    const TemplateRow& b = rows[j + 1];
    if (a.chainage <= chainage && chainage <= b.chainage) {
      const double span = b.chainage - a.chainage;
      const double t = span != 0 ? (chainage - a.chainage) / span : 0.0;
      const double f = TransitionFactor(digit, t);
      for (std::size_t k = 0; k < 3; ++k)
        out.values[k] = a.values[k] + (b.values[k] - a.values[k]) * f;
      break;
    }
  }
  return out;
}

bool Outside(const TemplateTable& table, double chainage) {
  return chainage < table.rows.front().chainage || chainage > table.rows.back().chainage;
}

// A returned number that is not formatted to 4 decimals.
TemplateEvaluation NumberResult(double value) {
  TemplateEvaluation r;
  r.elevation = value;
  r.text = ShortestText(value);
  return r;
}

}  // namespace

TransitionModes ParseTransitionModes(std::string_view text) {
  if (text.empty()) text = "11";
  return {ModeDigit(text.front()), ModeDigit(text.back())};
}

double TransitionFactor(int digit, double t) {
  switch (digit) {
    case 3:
      return 3 * t * t - 2 * t * t * t;
    case 4:
      return 4 * t * t * t - 3 * t * t * t * t;
    default:
      return t;
  }
}

TemplateTable ParseTemplateTable(std::string_view text) {
  const std::vector<double> values = ParseParameterValues(text);
  TemplateTable table;
  table.rows.reserve((values.size() + 3) / 4);
  for (std::size_t i = 0; i < values.size(); i += 4) {
    auto at = [&](std::size_t k) { return i + k < values.size() ? values[i + k] : 0.0; };
    table.rows.push_back({at(0), {at(1), at(2), at(3)}});
  }
  return table;
}

TemplateTables LoadTemplateTables(const std::filesystem::path& parameterFolder) {
  TemplateTables tables;
  tables.leftWidths = ParseTemplateTable(ReadTextFile(parameterFolder / kLeftWidthFileName));
  tables.rightWidths = ParseTemplateTable(ReadTextFile(parameterFolder / kRightWidthFileName));
  const auto leftFalls = parameterFolder / kLeftCrossfallFileName;
  const auto rightFalls = parameterFolder / kRightCrossfallFileName;
  if (TextFileExists(leftFalls)) tables.leftCrossfalls = ParseTemplateTable(ReadTextFile(leftFalls));
  if (TextFileExists(rightFalls))
    tables.rightCrossfalls = ParseTemplateTable(ReadTextFile(rightFalls));
  return tables;
}

TemplateEvaluation TemplateElevation(const TemplateTables& tables, const Profile& profile,
                                     TransitionModes modes, double chainage, double offset) {
  // Without both crossfall tables the template is not applied at all.
  if (!tables.leftCrossfalls || !tables.rightCrossfalls)
    return NumberResult(ProfileElevation(profile, chainage).Elevation());

  const bool left = offset < 0;
  const TemplateTable& widths = left ? tables.leftWidths : tables.rightWidths;
  const TemplateTable& falls = left ? *tables.leftCrossfalls : *tables.rightCrossfalls;

  auto centreOnly = [&](int status) {
    TemplateEvaluation r = NumberResult(ProfileElevation(profile, chainage).Elevation());
    r.templateStatus = status;
    return r;
  };
  if (widths.rows.size() < 2) return centreOnly(3);
  if (Outside(widths, chainage)) return centreOnly(0);
  if (falls.rows.size() < 2) return centreOnly(3);
  if (Outside(falls, chainage)) return centreOnly(0);

  const auto w = InterpolateRows(widths, chainage, modes.widening).values;
  const auto s = InterpolateRows(falls, chainage, modes.superelevation).values;
  // The numeric value of the profile text: 0 when out of range.
  const double h = ProfileElevation(profile, chainage).Elevation();

  TemplateResult tr{};
  tr[0] = h;
  tr[1] = w[0];
  tr[2] = w[1];
  tr[3] = w[2];
  tr[4] = s[0];
  tr[5] = s[1];
  tr[6] = s[2];
  tr[7] = h + 0.01 * w[0] * s[0];
  tr[8] = tr[7] + 0.01 * w[1] * s[1];
  tr[9] = tr[8] + 0.01 * w[2] * s[2];
  tr[10] = w[0] + w[1] + w[2];

  TemplateEvaluation r;
  r.templateStatus = 0;
  r.templateResult = tr;
  const double q = std::abs(offset);
  if (q == kTemplateSideSentinel) {
    r.elevation = h;
    r.text = ShortestText(h);
    return r;
  }
  double e = 0;
  if (q < w[0]) {
    e = h + 0.01 * q * s[0];
    r.offsetCrossfall = s[0];
  } else if (q < w[0] + w[1]) {
    e = h + 0.01 * w[0] * s[0] + 0.01 * (q - w[0]) * s[1];
    r.offsetCrossfall = s[1];
  } else if (q <= w[0] + w[1] + w[2]) {
    e = h + 0.01 * w[0] * s[0] + 0.01 * w[1] * s[1] + 0.01 * (q - w[0] - w[1]) * s[2];
    r.offsetCrossfall = s[2];
  } else {
    // Beyond the template: the outer edge.
    e = tr[9];
    r.offsetCrossfall = s[2];
  }
  r.text = FormatDecimals(e, 4);
  r.elevation = Val(r.text);
  return r;
}

}  // namespace qelvix
