// Parameter files as a stream of numbers: the values of each line are split
// by the platform's value reader and read by Val.
#include "base/parameter_values.h"

#include <string>

#include "base/value_text.h"

namespace qelvix {

std::vector<double> ParseParameterValues(std::string_view text) {
  std::vector<double> numbers;
  std::size_t start = 0;
  auto takeLine = [&](std::string_view line) {
    ForEachLineValue(line, [&](std::string_view value) { numbers.push_back(Val(value)); });
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      takeLine(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) takeLine(text.substr(start));
  return numbers;
}

}  // namespace qelvix
