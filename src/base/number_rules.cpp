// Number rules: floor, half-to-even rounding on the exact decimal value of a
// double, fixed-decimal and shortest text. All text is produced with
// std::to_chars / std::from_chars, so the "." never depends on the locale.
#include <algorithm>
#include "base/number_rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace qelvix {
namespace {

// Enough room for any double in fixed notation: the smallest subnormal has
// 324 decimals, the largest finite value 309 integer digits.
constexpr std::size_t kBufferSize = 400;

// True when the text (a fixed-notation number) has no non-zero digit.
bool IsAllZero(std::string_view text) {
  for (char c : text)
    if (c >= '1' && c <= '9') return false;
  return true;
}

// Removes the sign of a text that stands for zero ("-0.000" -> "0.000").
std::string DropNegativeZero(std::string text) {
  if (!text.empty() && text.front() == '-' && IsAllZero(text)) text.erase(0, 1);
  return text;
}

// Fixed text of x with exactly `decimals` decimals. The conversion works on
// the exact binary value of x and sends an exact decimal half to the even
// neighbour (printf semantics in the "C" locale).
std::string FixedText(double x, int decimals) {
  std::string buffer(kBufferSize + static_cast<std::size_t>(decimals), '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                              std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

}  // namespace

double Int(double x) { return std::floor(x); }

double RoundHalfEven(double x, int decimals) {
  if (!std::isfinite(x) || decimals < 0) return x;
  // Beyond 340 decimals every double is already exact.
  if (decimals > 340) return x;
  // The decimal text is correctly rounded from the exact value of x, so the
  // half-to-even rule applies to the value the double really holds: 0.125
  // is exact and goes to 0.12, while 1.005 is stored as 1.00499999999999989…
  // and goes to 1.
  std::string text = FixedText(x, decimals);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return x;
  if (value == 0) return 0.0;  // never a negative zero
  return value;
}

std::string FormatDecimals(double x, int decimals) {
  if (decimals < 0) return {};
  if (!std::isfinite(x)) x = 0;
  if (decimals > 10) return ShortestText(RoundHalfEven(x, decimals));
  return DropNegativeZero(FixedText(x, decimals));
}

std::string ShortestText(double x) {
  if (!std::isfinite(x) || x == 0) return "0";
  // The classic print form: 15 significant digits, trailing zeros dropped,
  // so 0.1 + 0.2 prints as 0.3 and a rounded radius prints as typed.
  // Fixed notation (never an exponent) for the magnitudes the program has.
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x))));
  int decimals = std::clamp(14 - exponent, 0, 300);
  std::array<char, kBufferSize> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                              std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  std::string text(buffer.data(), result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return DropNegativeZero(text);
}

std::string PrintForm(double x) {
  std::string text = ShortestText(x);
  if (text.front() != '-') text.insert(text.begin(), ' ');
  text.push_back(' ');
  return text;
}

double SnapWholeDegree(double degrees) {
  double whole = Int(degrees);
  if (degrees - whole + 1.38e-6 >= 1) return whole + 1;
  return degrees;
}

}  // namespace qelvix
