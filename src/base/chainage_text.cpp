// Chainage text "K2+345.600" and the reading of typed chainages.
#include "base/chainage_text.h"

#include "base/number_rules.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// Metres within the kilometre with three integer digits ("005.500", "800").
std::string MetresText(double metres, int decimals) {
  // Pads with zeros on the left up to three digits before the point: 5.5 at 3 decimals is "5.500"
  // with the point at index 1, so two zeros give "005.500"; with 0 decimals there is no point, so
  // the whole length counts.
  std::string text = FormatDecimals(metres, decimals);
  std::size_t integerDigits = text.find('.');
  if (integerDigits == std::string::npos) integerDigits = text.size();
  if (integerDigits < 3) text.insert(0, 3 - integerDigits, '0');
  return text;
}

std::string Compose(double chainage, std::string_view prefix, bool alwaysDecimals) {
  std::string text;
  double e = chainage;
  // A negative chainage is written from its magnitude, with the minus going before the prefix.
  if (chainage < 0) {
    e = -chainage;
    text.push_back('-');
  }
  text.append(prefix);
  double km = Int(e / 1000);
  double metres = e - 1000 * km;
  // Whole is judged on the full chainage, not on the metres part: 800 gives K0+800, while 2345.6
  // gets three decimals.
  bool whole = e == Int(e);
  const int decimals = alwaysDecimals || !whole ? 3 : 0;
  std::string metresText = MetresText(metres, decimals);
  // 1999.9996 rounds to 1000.000 m within kilometre 1: that is K2+000.000.
  if (Val(metresText) >= 1000) {
    km += 1;
    metresText = MetresText(0, decimals);
  }
  text += FormatDecimals(km, 0);
  text += "+";
  text += metresText;
  return text;
}

}  // namespace

std::string ChainageText(double chainage, std::string_view prefix) {
  return Compose(chainage, prefix, false);
}

std::string ChainageTextFixed(double chainage, std::string_view prefix) {
  return Compose(chainage, prefix, true);
}

std::string ChainageDigits(std::string_view text) {
  std::string kept;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    // Codes 45 to 57 are minus, point, slash and the ten digits; every other byte is dropped.
    if (code >= 45 && code <= 57) kept.push_back(c);
  }
  return kept;
}

double ChainageValue(std::string_view text) { return Val(ChainageDigits(text)); }

}  // namespace qelvix
