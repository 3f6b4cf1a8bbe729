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
    if (line.empty()) return;
    if (line.find_first_of("\" \t") != std::string_view::npos) {
      for (const std::string& value : SplitValues(line)) numbers.push_back(Val(value));
      return;
    }
    // The usual line, values between commas without quotes or blanks, is
    // split in place, as SplitValues splits it: a comma at the end of the
    // line starts no further value.
    for (;;) {
      const std::size_t comma = line.find(',');
      numbers.push_back(Val(line.substr(0, comma)));
      if (comma == std::string_view::npos || comma + 1 == line.size()) break;
      line.remove_prefix(comma + 1);
    }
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
