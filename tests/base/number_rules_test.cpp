// Number rules: floor, half-to-even rounding on the value a double really
// holds, fixed-decimal text, shortest text, print form and degree snapping.
// Expected values are hand-worked; the exact binary values quoted in the
// comments come from Python's decimal.Decimal(float).
#include "base/number_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace qelvix {
namespace {

TEST(NumberRules, ProgramPiAndItsMultiples) {
  EXPECT_EQ(kPi, 3.14159265358979);
  EXPECT_EQ(kTwoPi, 6.28318530717958);
  EXPECT_EQ(kHalfPi, 1.570796326794895);
  EXPECT_EQ(kThreeHalfPi, 4.712388980384685);
}

TEST(NumberRules, IntIsTheFloor) {
  struct Case { double x, expected; };
  for (const Case& c : {Case{2.5, 2}, Case{-2.5, -3}, Case{3, 3}, Case{-3, -3},
                        Case{-0.0001, -1}, Case{0.9999999, 0}, Case{0, 0}}) {
    EXPECT_EQ(Int(c.x), c.expected) << c.x;
  }
}

TEST(NumberRules, RoundHalfEvenOnTheStoredValue) {
  struct Case { double x; int decimals; double expected; };
  const Case cases[] = {
      {2.5, 0, 2},       {3.5, 0, 4},          {-2.5, 0, -2},      {0.5, 0, 0},
      {1.5, 0, 2},       {-3.5, 0, -4},        {0.125, 2, 0.12},   {0.375, 2, 0.38},
      {1234.5678, 2, 1234.57},
      // Stored as 1.00499999999999989342: below the half, so it goes down.
      {1.005, 2, 1.0},
      // Stored as 2.67499999999999982236: below the half.
      {2.675, 2, 2.67},
      // One unit in the last place above 2.5 is no longer a half.
      {std::nextafter(2.5, 3.0), 0, 3},
      {std::nextafter(2.5, 2.0), 0, 2},
      {2.345, 2, 2.35},   // stored as 2.34500000000000019540: above the half
      {59.995, 2, 59.99},  // stored as 59.99499999999999744205: below the half
      {7, 3, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.x, c.decimals), c.expected) << c.x << " @" << c.decimals;
  }
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4, 0))) << "no negative zero";
}

TEST(NumberRules, FormatDecimalsWritesExactlyNDecimals) {
  struct Case { double x; int decimals; const char* expected; };
  const Case cases[] = {
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {1, 3, "1.000"},
      {0.5, 3, "0.500"},
      {-1.25, 2, "-1.25"},
      {0.125, 2, "0.12"},
      {1.005, 2, "1.00"},
      {123.4567, 4, "123.4567"},
      {2.5, 10, "2.5000000000"},
      {1e20, 2, "100000000000000000000.00"},
      // A value that rounds to zero is written without a sign.
      {-0.00001, 3, "0.000"},
      {-0.0004, 3, "0.000"},
      {-0.4, 0, "0"},
      {-0.0, 2, "0.00"},
      // Stored as -0.00050000000000000001: beyond the half, so -0.001.
      {-0.0005, 3, "-0.001"},
      // Above 10 decimals: the rounded number in its shortest form.
      {0.1 + 0.2, 12, "0.3"},
      {1.0 / 3.0, 11, "0.33333333333"},
      {2, 15, "2"},
      // Negative count: empty.
      {1.5, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDecimals(c.x, c.decimals), c.expected) << c.x << " @" << c.decimals;
  }
}

TEST(NumberRules, FormatDecimalsOfNonFiniteIsZero) {
  EXPECT_EQ(FormatDecimals(std::numeric_limits<double>::quiet_NaN(), 3), "0.000");
  EXPECT_EQ(FormatDecimals(std::numeric_limits<double>::infinity(), 0), "0");
}

TEST(NumberRules, ShortestTextHasNoExponent) {
  struct Case { double x; const char* expected; };
  const Case cases[] = {
      {0.1, "0.1"},           {-650, "-650"},       {1234.5, "1234.5"},
      {0.5, "0.5"},           {-0.25, "-0.25"},     {0, "0"},
      {-0.0, "0"},            {1e-7, "0.0000001"},  {1.5e21, "1500000000000000000000"},
      {0.1 + 0.2, "0.3"},                  // 15 significant digits, as the print form shows it
      {2.0 / 3.0, "0.666666666666667"},
      {12.3, "12.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestText(c.x), c.expected) << c.x;
}

TEST(NumberRules, PrintFormHasLeadingBlankWhenNotNegative) {
  EXPECT_EQ(PrintForm(1.5), " 1.5 ");
  EXPECT_EQ(PrintForm(-2), "-2 ");
  EXPECT_EQ(PrintForm(0.25), " 0.25 ");
  EXPECT_EQ(PrintForm(0), " 0 ");
  EXPECT_EQ(PrintForm(-0.0), " 0 ");
  EXPECT_EQ(PrintForm(-1234.5), "-1234.5 ");
}

TEST(NumberRules, SnapWholeDegreeOnBothSidesOfTheThreshold) {
  struct Case { double degrees, expected; };
  const Case cases[] = {
      {44.9999990, 45},         // 1.0e-6 below: snapped
      {44.99999864, 45},        // 1.36e-6 below: snapped
      {44.99999860, 44.99999860},  // 1.40e-6 below: kept
      {44.999, 44.999},
      {45, 45},
      {359.9999995, 360},
      {-0.0000005, 0},          // Int is -1, the fraction 0.9999995
      {12.25, 12.25},
  };
  for (const Case& c : cases) EXPECT_EQ(SnapWholeDegree(c.degrees), c.expected) << c.degrees;
}

}  // namespace
}  // namespace qelvix
