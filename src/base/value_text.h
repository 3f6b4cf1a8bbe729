// Reading values out of text: the lines of a text, the comma-separated value
// stream every parameter file is made of, and the numeric value of a text as
// the classic Val reads it. Pure text work: no file is touched here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

// Lines of a text, split at CR LF, LF or a lone CR; no line ends kept.
// A final line end does not produce an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// A text read as a stream of values separated by commas or line ends (the way
// every parameter file is read). Blank lines are skipped; blanks around a
// value are trimmed; a value in double quotes keeps its commas and blanks
// (text after the closing quote up to the next comma is dropped; a quote
// left open ends at the line end). "1,,2" holds an empty value; a comma at
// the end of a line adds no empty value after it.
std::vector<std::string> SplitValues(std::string_view text);
// The values of one line (no line ends in it) as SplitValues takes them
// apart, each handed to `take` as a view into the line, without copies.
void ForEachLineValue(std::string_view line,
                      const std::function<void(std::string_view value)>& take);

// Numeric value of a text, read as the longest leading number:
// "12.5abc" -> 12.5, " -3" -> -3, "1e3" -> 1000, "K1" -> 0, "" -> 0.
// As the classic Val, blanks, tabs and line feeds anywhere in the text are
// skipped ("1 2.5" -> 12.5) and D is accepted for E in the exponent.
// Never throws; non-finite results (overflow, "inf", "nan") read as 0.
double Val(std::string_view text);

// True when the whole text (after trimming blanks) is a number.
bool IsNumeric(std::string_view text);

}  // namespace qelvix
