// Chainage text: prefix, whole kilometres, "+", metres with three integer
// digits (K2+345.600), and the reading of typed chainages.
#pragma once

#include <string>
#include <string_view>

namespace qelvix {

// No decimals for a whole number of metres (K0+800), else three (K2+345.600).
// A negative chainage is written with "-" before the prefix (-K0+005.500).
std::string ChainageText(double chainage, std::string_view prefix);
// Always three decimals (K0+800.000).
std::string ChainageTextFixed(double chainage, std::string_view prefix);
// The characters minus, point, slash and digits of t, in order
// ("K2+345.6" -> "2345.6").
std::string ChainageDigits(std::string_view text);
// Chainage in metres of a typed text: Val(ChainageDigits(text)).
double ChainageValue(std::string_view text);

}  // namespace qelvix
