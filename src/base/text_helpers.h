// Text padding and the key filters of the numeric input fields.
#pragma once

#include <string>
#include <string_view>

namespace qelvix {

// Pads t to width characters (UTF-8 characters are counted, not bytes) with
// copies of the first character of fill; side "后" pads after the text,
// anything else before it.
std::string PadText(std::string_view text, int width, std::string_view fill, std::string_view side);

// Key filters of the numeric fields: the key code when it passes, else 0.
// NumericKeyFilter: digits, point, Backspace (8), Enter (13).
// ListKeyFilter: those and "+", "-", ";".
int NumericKeyFilter(int keyCode);
int ListKeyFilter(int keyCode);

}  // namespace qelvix
