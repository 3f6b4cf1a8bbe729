/*
 * Computes the text each result field of the spiral calculator shows, from the texts of its
 * inputs. Every function reads its inputs with Val and checks the cases that cannot give a number.
 * It then returns one of three things: a message constant in place of the result, std::nullopt to
 * leave the field alone, or the value formatted with a fixed number of decimals. The default data
 * is a list of field names and texts that the window applies by name.
 */
#include "tools/spiral_parameters.h"

#include <cmath>

#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

std::optional<std::string> Formatted(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  return FormatDecimals(value, decimals);
}

std::optional<std::string> FarEndRadiusText(double radius) {
  if (!std::isfinite(radius)) return std::nullopt;
  // fabs covers both signs, so a flatter radius of −2,000,000 is also shown as the straight text.
  if (std::fabs(radius) > 1000000.0) return std::string(kSpiralStraightRadiusText);
  return FormatDecimals(radius, 5);
}

}  // namespace

std::optional<std::string> SpiralParameterText(std::string_view radiusText,
                                               std::string_view lengthText) {
  const double product = Val(radiusText) * Val(lengthText);
  // A negative product has no real root. With the defaults R = 9000 and Lo = 160, the product is
  // 1,440,000 and A = 1200.000000.
  if (product < 0) return std::nullopt;
  return Formatted(std::sqrt(product), 6);
}

std::optional<std::string> SpiralRadiusText(std::string_view parameterText,
                                            std::string_view lengthText) {
  const double length = Val(lengthText);
  // The empty text is tested as well as the value. With A = 1200 and Lo = 160, the result is
  // 1,440,000 / 160 = 9000.00000.
  if (lengthText.empty() || length == 0) return std::string(kSpiralLengthZeroText);
  const double a = Val(parameterText);
  return Formatted(a * a / length, 5);
}

std::optional<std::string> SpiralLengthText(std::string_view parameterText,
                                            std::string_view radiusText) {
  const double radius = Val(radiusText);
  // With A = 1200 and R = 9000, the result is 1,440,000 / 9000 = 160.0000.
  if (radiusText.empty() || radius == 0) return std::string(kSpiralRadiusZeroText);
  const double a = Val(parameterText);
  return Formatted(a * a / radius, 4);
}

IncompleteSpiralTexts IncompleteSpiralText(std::string_view smallRadiusText,
                                           std::string_view largeRadiusText,
                                           std::string_view lengthText) {
  const double r1 = Val(smallRadiusText);
  const double r2 = Val(largeRadiusText);
  const double length = Val(lengthText);
  // R1 = R2 is excluded because it would make |R1 − R2| zero. With the defaults R1 = 1800, R2 =
  // 5400 and Ls = 80, A² = 80·1800·5400 / 3600 = 216000.
  const bool usable = !smallRadiusText.empty() && !largeRadiusText.empty() && r1 != 0 &&
                      r2 != 0 && r1 != r2 && !lengthText.empty() && length != 0;
  if (usable) {
    const double aSquared = length * r1 * r2 / std::fabs(r1 - r2);
    const double a = std::sqrt(aSquared);
    auto parameter = Formatted(a, 4);
    auto complete = Formatted(a * a / r1, 4);
    // A = 464.7580 and Lo = 216000 / 1800 = 120.0000 for the defaults. If either result is not
    // finite (a negative Ls makes the root NaN), the two messages are returned, as for unusable
    // input.
    if (parameter && complete) return {*parameter, *complete};
  }
  return {kSpiralRadiiInvalidText, kSpiralCompleteLengthInvalidText};
}

EggSpiralTexts EggSpiralEndRadiusText(std::string_view circleRadiusText,
                                      std::string_view parameterText,
                                      std::string_view lengthText) {
  const double r = Val(circleRadiusText);
  const double a = Val(parameterText);
  const double length = Val(lengthText);
  const double aSquared = a * a;
  // A² = L·R would make the flatter denominator zero, so the message pair replaces both results.
  if (aSquared - length * r == 0) {
    return {std::string(kSpiralNeedsAaNotRLText), std::string(kSpiralCompleteText)};
  }
  EggSpiralTexts texts;
  const double tighterDenominator = aSquared + length * r;
  // A zero tighter denominator leaves the tighter field unchanged while the flatter radius is
  // still computed. With the defaults R = 1800, A = 464.758 and L = 80, the two radii come to
  // about 1080 and 5400.
  if (tighterDenominator != 0) texts.tighterRadius = FarEndRadiusText(aSquared * r / tighterDenominator);
  texts.flatterRadius = FarEndRadiusText(aSquared * r / (aSquared - length * r));
  return texts;
}

std::vector<std::pair<std::string, std::string>> SpiralDefaultData() {
  return {
      {"Text1", "9000"},     {"Text2", "160"},      {"Text4", "1200"},  {"Text5", "160"},
      {"Text7", "1200"},     {"Text8", "9000"},     {"Text10", "1800"}, {"Text11", "5400"},
      {"Text12", "80"},      {"Text15", "1800"},    {"Text16", "464.758"},
      {"Text17", "80"},      {"Text20", "481.9316"}, {"Text21", "100"},
  };
}

}  // namespace qelvix
