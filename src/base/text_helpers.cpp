// Text padding by characters and the key filters of the numeric fields.
#include "base/text_helpers.h"

namespace qelvix {
namespace {

// UTF-8 continuation bytes have the top bits 10, so counting every other byte counts characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// The first UTF-8 character of a text ("" for an empty text).
std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return {};
  std::size_t len = 1;
  while (len < text.size() && IsContinuationByte(text[len])) ++len;
  return text.substr(0, len);
}

}  // namespace

std::string PadText(std::string_view text, int width, std::string_view fill, std::string_view side) {
  const long long count = static_cast<long long>(CharacterCount(text));
  // A width below the character count adds nothing and never shortens the text: "桩号" at width 5
  // with fill "0" gets three zeros and becomes "000桩号".
  const long long n = width > count ? width - count : 0;
  const std::string_view one = FirstCharacter(fill);
  std::string padding;
  padding.reserve(static_cast<std::size_t>(n) * one.size());
  // An empty fill gives no padding.
  for (long long i = 0; i < n && !one.empty(); ++i) padding.append(one);
  // Only a side of exactly "后" pads after the text; any other side, the empty one included, pads
  // before it.
  if (side == "后") return std::string(text) + padding;
  return padding + std::string(text);
}

int NumericKeyFilter(int keyCode) {
  if ((keyCode >= '0' && keyCode <= '9') || keyCode == '.' || keyCode == 8 || keyCode == 13)
    return keyCode;
  return 0;
}

int ListKeyFilter(int keyCode) {
  // Plus, minus and semicolon pass here; every other key goes through the numeric rules.
  if (keyCode == '+' || keyCode == '-' || keyCode == ';') return keyCode;
  return NumericKeyFilter(keyCode);
}

}  // namespace qelvix
