// Steel weight calculator. Reference values: the density 7850 kg/m³ applied
// to the cross-section areas (π/4·d², π·t·(D − t)), the values and the
// section table of the calculator's documentation.
#include "tools/steel_weight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qelvix {
namespace {

constexpr double kDensityKgPerMm2M = 7850e-6;  // kg per (mm² · m)

TEST(SteelWeight, CoefficientsAreTheDensityTimesTheSectionArea) {
  // Tolerance 1e-6 kg/m: the program's coefficients are rounded to 9-10 digits.
  for (double d : {6.0, 12.0, 20.0, 32.0}) {
    EXPECT_NEAR(RoundBarWeightPerMetre(d), kDensityKgPerMm2M * M_PI / 4 * d * d, 1e-6) << d;
  }
  EXPECT_NEAR(RoundTubeWeightPerMetre(60, 3.5), kDensityKgPerMm2M * M_PI * 3.5 * 56.5, 1e-6);
}

TEST(SteelWeight, FieldTextsOfTheDocumentedExamples) {
  EXPECT_EQ(RoundBarWeightText("20"), "2.466");
  EXPECT_EQ(RoundTubeWeightText("60", "3.5"), "4.877");
  EXPECT_EQ(TotalWeightText("2", "10", "6", "27.929"), "3351.480kg（3.351t）");
  // Nothing is shown while an input is empty.
  EXPECT_EQ(RoundBarWeightText(""), std::nullopt);
  EXPECT_EQ(RoundTubeWeightText("60", ""), std::nullopt);
  EXPECT_EQ(RoundTubeWeightText("", "3.5"), std::nullopt);
  EXPECT_EQ(TotalWeightText("2", "10", "", "27.929"), std::nullopt);
  EXPECT_EQ(TotalWeightText("2", "10", "6", ""), std::nullopt);
}

TEST(SteelWeight, SectionListMatchesTheTable) {
  const auto names = IBeamSectionNames();
  const auto weights = IBeamWeightTexts();
  ASSERT_EQ(names.size(), 34u);
  ASSERT_EQ(weights.size(), 34u);
  struct Row {
    int index;
    const char* name;
    const char* weight;
  };
  for (const Row& row : {Row{0, "工10", "11.261"}, Row{1, "工12.6", "13.987"},
                         Row{5, "工20a", "27.929"}, Row{16, "工36a", "60.037"},
                         Row{26, "工50b", "101.504"}, Row{30, "工56c", "123.900"},
                         Row{33, "工63c", "141.189"}}) {
    EXPECT_EQ(names[row.index], row.name);
    EXPECT_EQ(IBeamWeightText(row.index), row.weight);
  }
  EXPECT_EQ(IBeamWeightText(-1), "");
  EXPECT_EQ(IBeamWeightText(34), "");
}

}  // namespace
}  // namespace qelvix
