// Chainage text and the reading of typed chainages. Expected texts are
// written out by hand from the kilometre/metre split.
#include "base/chainage_text.h"

#include <gtest/gtest.h>

namespace qelvix {
namespace {

// Whole kilometres go before the plus and the metres after it, padded to three digits. Three
// decimals appear whenever the chainage has a fraction, even when it rounds to whole metres, as
// 1.0005 and 1999.9996 show. A negative chainage puts the minus before the prefix.
TEST(ChainageText, WholeMetresWithoutDecimals) {
  struct Case { double chainage; const char* prefix; const char* expected; };
  const Case cases[] = {
      {2345.6, "K", "K2+345.600"},
      {800, "K", "K0+800"},
      {-5.5, "K", "-K0+005.500"},
      {1000, "K", "K1+000"},
      {1000.25, "K", "K1+000.250"},
      {0, "K", "K0+000"},
      {999, "K", "K0+999"},
      {12345678.5, "K", "K12345+678.500"},
      {5, "ZK", "ZK0+005"},
      {-2000, "K", "-K2+000"},
      {2345.6, "", "2+345.600"},
      {1.0005, "K", "K0+001.000"},  // 1.0005 is stored below the half
      // Metres that round up to a whole kilometre carry into it.
      {1999.9996, "K", "K2+000.000"},
      {9999999.9999996, "K", "K10000+000.000"},
      {-2999.9998, "K", "-K3+000.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChainageText(c.chainage, c.prefix), c.expected) << c.chainage;
}

// The fixed form writes three decimals even for whole metres. 999.9999 rounds to 1000.000 and
// carries into the kilometre, while 999.9994 rounds down to 999.999.
TEST(ChainageText, FixedAlwaysHasThreeDecimals) {
  EXPECT_EQ(ChainageTextFixed(800, "K"), "K0+800.000");
  EXPECT_EQ(ChainageTextFixed(2345.6, "K"), "K2+345.600");
  EXPECT_EQ(ChainageTextFixed(-0.25, "K"), "-K0+000.250");
  EXPECT_EQ(ChainageTextFixed(1000, "DK"), "DK1+000.000");
  EXPECT_EQ(ChainageTextFixed(999.9999, "K"), "K1+000.000");
  EXPECT_EQ(ChainageTextFixed(999.9994, "K"), "K0+999.999");
}

// The plus is dropped along with the prefix letters, so kilometres and metres join into one
// number: "K2+345.6" becomes "2345.6".
TEST(ChainageDigits, KeepsMinusPointSlashAndDigits) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"K2+345.6", "2345.6"},  {"DK12+100.5", "12100.5"}, {"K1+200/3", "1200/3"},
      {"全长-5.0米", "-5.0"},   {"", ""},                   {"abc", ""},
      {"-K0+005.500", "-0005.500"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChainageDigits(c.text), c.expected) << c.text;
}

// The result is the kept digits read as one number in metres, so "K1+234.5" gives 1234.5. "K0+1/2"
// keeps "01/2", and reading stops at the slash, giving 1.
TEST(ChainageValue, TypedChainageInMetres) {
  EXPECT_DOUBLE_EQ(ChainageValue("K2+345.6"), 2345.6);
  EXPECT_DOUBLE_EQ(ChainageValue("K1+234.5"), 1234.5);
  EXPECT_DOUBLE_EQ(ChainageValue("-K0+005.500"), -5.5);
  EXPECT_DOUBLE_EQ(ChainageValue("1234.5"), 1234.5);
  EXPECT_DOUBLE_EQ(ChainageValue("abc"), 0);
  EXPECT_DOUBLE_EQ(ChainageValue("K0+1/2"), 1);  // the slash ends the number
}

// The 5e-4 tolerance allows for the three-decimal rounding of the written text.
TEST(ChainageValue, ReadsBackWhatChainageTextWrites) {
  for (double c : {0.0, 5.5, 800.0, 1000.25, 2345.6, 99999.999, -5.5}) {
    EXPECT_NEAR(ChainageValue(ChainageText(c, "K")), c, 5e-4) << c;
    EXPECT_NEAR(ChainageValue(ChainageTextFixed(c, "AK")), c, 5e-4) << c;
  }
}

}  // namespace
}  // namespace qelvix
