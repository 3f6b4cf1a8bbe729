// Spiral parameter calculator: the clothoid relations between the parameter
// A, the length and the radii, for a complete spiral (radius ∞ to R), an
// incomplete spiral between two radii (the egg shape) and the far-end radii
// of a spiral that touches a given circle. Curvature grows linearly with
// length, so A² = R·L for a complete spiral and A² = L / |1/R1 − 1/R2| for a
// piece between the radii R1 and R2.
//
// The calculator recomputes a result whenever one of its inputs changes and
// reports impossible input inside the result field; the *Text functions give
// exactly what the field shows. Inputs are the field texts: an empty or
// non-numeric text reads as 0. std::nullopt means the result cannot be formed
// (a root of a negative number, a zero denominator) and the field keeps what
// it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvix {

// Texts shown when the input cannot give a result.
inline constexpr const char* kSpiralLengthZeroText = "Lo不能为0";
inline constexpr const char* kSpiralRadiusZeroText = "半径R不能为0";
inline constexpr const char* kSpiralRadiiInvalidText = "半径R1≠R2≠0 ";
inline constexpr const char* kSpiralCompleteLengthInvalidText = "曲线长Lo≠0";
inline constexpr const char* kSpiralNeedsAaNotRLText = "需A*A≠R*Ls";
inline constexpr const char* kSpiralCompleteText = "完整缓和曲线";
// A far-end radius beyond 1,000,000 m is shown as this (practically straight).
inline constexpr const char* kSpiralStraightRadiusText = "1E+45";

// Complete spiral, row 1: A = √(R·Lo), 6 decimals.
std::optional<std::string> SpiralParameterText(std::string_view radiusText,
                                               std::string_view lengthText);
// Row 2: R = A² / Lo, 5 decimals; "Lo不能为0" when Lo is empty or 0.
std::optional<std::string> SpiralRadiusText(std::string_view parameterText,
                                            std::string_view lengthText);
// Row 3: Lo = A² / R, 4 decimals; "半径R不能为0" when R is empty or 0.
std::optional<std::string> SpiralLengthText(std::string_view parameterText,
                                            std::string_view radiusText);

// Incomplete spiral between R1 (the smaller radius) and R2 over Ls:
// A = √(Ls·R1·R2 / |R1 − R2|) and the length of the complete spiral from ∞ to
// R1, Lo = A² / R1, both with 4 decimals.
struct IncompleteSpiralTexts {
  std::string parameter;       // Text13
  std::string completeLength;  // Text14
};
IncompleteSpiralTexts IncompleteSpiralText(std::string_view smallRadiusText,
                                           std::string_view largeRadiusText,
                                           std::string_view lengthText);

// Radii at the far end of a spiral of parameter A and length L that touches
// the circle of radius R: the tighter one A²·R / (A² + L·R) and the flatter
// one A²·R / (A² − L·R) (negative when the spiral passes through curvature
// 0). Each has 5 decimals, or "1E+45" beyond 1,000,000 m in magnitude.
struct EggSpiralTexts {
  std::optional<std::string> tighterRadius;  // Text18 / Text22
  std::optional<std::string> flatterRadius;  // Text19 / Text23
};
EggSpiralTexts EggSpiralEndRadiusText(std::string_view circleRadiusText,
                                      std::string_view parameterText,
                                      std::string_view lengthText);

// The default data of the calculator: (field name, text) in the order the
// fields are filled.
std::vector<std::pair<std::string, std::string>> SpiralDefaultData();

}  // namespace qelvix
