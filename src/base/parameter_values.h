// The numbers of a parameter file, read the way every parameter file is read:
// a stream of values separated by commas or line ends, each taken by its
// numeric value (a non-numeric field reads as 0).
#pragma once

#include <string_view>
#include <vector>

namespace qelvix {

// All values of the text in order. The text is taken line by line, so even a
// very large file needs memory only for the numbers themselves. Lines end at
// CR LF, LF or a lone CR; a text without any line end is one line.
std::vector<double> ParseParameterValues(std::string_view text);

}  // namespace qelvix
