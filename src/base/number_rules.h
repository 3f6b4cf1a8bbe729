// The number rules of the whole engine: the program's value of pi, the floor
// as Int, rounding with halves to the even neighbour, fixed-decimal text and
// the print form used in result tables.
#pragma once

#include <string>

namespace qelvix {

// The program's pi and its multiples (not the full double value): every
// angle conversion of the engine uses these.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kHalfPi = 1.570796326794895;
inline constexpr double kThreeHalfPi = 4.712388980384685;

// Int(x): the floor, so -2.5 -> -3.
double Int(double x);

// Rounds to n decimals (n >= 0), an exact half going to the even neighbour.
// "Exact" is judged on the decimal value the double stands for, so 2.5 -> 2
// and 0.125 -> 0.12 at 2 decimals, while 1.005 (stored as 1.00499999999…)
// is below the half and gives 1.00. Never returns a negative zero.
double RoundHalfEven(double x, int decimals);

// Text of x rounded to n decimals with exactly n decimals and at least one
// integer digit ("0.500", "-1.25", "2"). n from 0 to 10; for n > 10 the
// rounded number in its shortest form; for n < 0 "". Never "-0"
// (-0.00001 at 3 decimals is "0.000"). A value that is not finite writes as 0.
std::string FormatDecimals(double x, int decimals);

// Shortest decimal form of x ("0.1", "-650", "1234.5") at 15 significant
// digits, as the classic print form shows numbers (0.1 + 0.2 -> "0.3"), with a
// leading zero and no exponent. Not finite -> "0".
std::string ShortestText(double x);

// The print form used in the unformatted result tables: a leading blank when
// x is not negative, the shortest decimal form, one trailing blank:
// 1.5 -> " 1.5 ", -2 -> "-2 ", 0.25 -> " 0.25 ".
std::string PrintForm(double x);

// Whole-degree snapping of an azimuth in decimal degrees: a value within
// 1.38e-6 below the next whole degree becomes that degree.
double SnapWholeDegree(double degrees);

}  // namespace qelvix
