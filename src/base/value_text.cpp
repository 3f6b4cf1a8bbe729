#include "base/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>

namespace qelvix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The number at the start of s (after the characters Val ignores have been
// removed): optional sign, digits with an optional point, an optional
// exponent (E or D, as typed in older survey files). Returns the length of
// the number, 0 when there is none (no digit before the exponent).
std::size_t NumberPrefixLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

// Numeric value of a text that NumberPrefixLength accepted whole.
double ParseNumber(std::string_view s) {
  std::string text(s);
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  bool negative = false;
  std::size_t start = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    start = 1;
  }
  double value = 0;
  auto result = std::from_chars(text.data() + start, text.data() + text.size(), value,
                                std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  if (value == 0) return 0;
  return negative ? -value : value;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

void ForEachLineValue(std::string_view line,
                      const std::function<void(std::string_view value)>& take) {
  std::string_view rest = line;
  if (TrimBlanks(rest).empty()) return;  // blank line
  while (true) {
    // One value: blanks before it are skipped.
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    std::string_view value;
    if (!rest.empty() && rest.front() == '"') {
      // Quoted: everything up to the closing quote (or the line end),
      // commas and blanks included; anything after it up to the next
      // comma is dropped.
      rest.remove_prefix(1);
      std::size_t close = rest.find('"');
      value = rest.substr(0, close);
      rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
      std::size_t comma = rest.find(',');
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
    } else {
      std::size_t comma = rest.find(',');
      value = TrimBlanks(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
    }
    take(value);
    if (rest.empty()) break;
    rest.remove_prefix(1);  // the comma
    // A comma at the end of a line ends the value before it; the line end
    // that follows starts no further empty value.
    if (TrimBlanks(rest).empty()) break;
  }
}

std::vector<std::string> SplitValues(std::string_view text) {
  std::vector<std::string> values;
  for (const std::string& line : SplitLines(text))
    ForEachLineValue(line, [&](std::string_view value) { values.emplace_back(value); });
  return values;
}

double Val(std::string_view text) {
  // Blanks, tabs and line feeds are ignored anywhere in the text.
  std::string compact;
  compact.reserve(std::min<std::size_t>(text.size(), 64));
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    compact.push_back(c);
  }
  std::size_t len = NumberPrefixLength(compact);
  if (len == 0) return 0;
  return ParseNumber(std::string_view(compact).substr(0, len));
}

bool IsNumeric(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && (IsBlank(t.front()) || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  while (!t.empty() && (IsBlank(t.back()) || t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  if (t.empty()) return false;
  return NumberPrefixLength(t) == t.size();
}

}  // namespace qelvix
