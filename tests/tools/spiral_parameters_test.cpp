// Spiral parameter calculator. Reference values: the calculator's default
// data and its documented results, and hand calculations of A² = R·L and
// A² = L·R1·R2 / |R1 − R2|.
#include "tools/spiral_parameters.h"

#include <gtest/gtest.h>

#include <map>

namespace qelvix {
namespace {

TEST(SpiralParameters, CompleteSpiralRows) {
  EXPECT_EQ(SpiralParameterText("9000", "160"), "1200.000000");  // √1440000
  EXPECT_EQ(SpiralRadiusText("1200", "160"), "9000.00000");
  EXPECT_EQ(SpiralLengthText("1200", "9000"), "160.0000");
  EXPECT_EQ(SpiralParameterText("300", "60"), "134.164079");  // √18000 = 134.1640786
  // Zero or empty denominators are reported in the result field.
  EXPECT_EQ(SpiralRadiusText("1200", ""), "Lo不能为0");
  EXPECT_EQ(SpiralRadiusText("1200", "0"), "Lo不能为0");
  EXPECT_EQ(SpiralLengthText("1200", ""), "半径R不能为0");
  EXPECT_EQ(SpiralLengthText("1200", "0.0"), "半径R不能为0");
  // An empty input reads as 0.
  EXPECT_EQ(SpiralParameterText("", "160"), "0.000000");
}

TEST(SpiralParameters, IncompleteSpiral) {
  // A = √(80·1800·5400/3600) = √216000; Lo = 216000/1800.
  auto t = IncompleteSpiralText("1800", "5400", "80");
  EXPECT_EQ(t.parameter, "464.7580");
  EXPECT_EQ(t.completeLength, "120.0000");
  // Swapped radii: the same A, but Lo from the field labelled R1 (216000/5400).
  t = IncompleteSpiralText("5400", "1800", "80");
  EXPECT_EQ(t.parameter, "464.7580");
  EXPECT_EQ(t.completeLength, "40.0000");
  for (auto [r1, r2, ls] : {std::tuple{"1800", "1800", "80"}, std::tuple{"", "5400", "80"},
                            std::tuple{"1800", "0", "80"}, std::tuple{"1800", "5400", ""}}) {
    t = IncompleteSpiralText(r1, r2, ls);
    EXPECT_EQ(t.parameter, "半径R1≠R2≠0 ") << r1 << "," << r2 << "," << ls;
    EXPECT_EQ(t.completeLength, "曲线长Lo≠0");
  }
}

TEST(SpiralParameters, EggShapeInverse) {
  // A² = 215999.998564, L·R = 144000: 215999.998564·1800/359999.998564 and
  // 215999.998564·1800/71999.998564 (the documented default results).
  auto t = EggSpiralEndRadiusText("1800", "464.758", "80");
  EXPECT_EQ(t.tighterRadius, "1080.00000");
  EXPECT_EQ(t.flatterRadius, "5400.00007");
  t = EggSpiralEndRadiusText("1800", "481.9316", "100");
  EXPECT_EQ(t.tighterRadius, "1014.08451");
  EXPECT_EQ(t.flatterRadius, "7999.99970");
  // A² = L·R: the complete spiral.
  t = EggSpiralEndRadiusText("1800", "", "");
  EXPECT_EQ(t.tighterRadius, "需A*A≠R*Ls");
  EXPECT_EQ(t.flatterRadius, "完整缓和曲线");
  t = EggSpiralEndRadiusText("500", "100", "20");
  EXPECT_EQ(t.tighterRadius, "需A*A≠R*Ls");
  // L·R slightly off A² (10000 vs 9999.99): 10000·500/0.01 = 5e8 → "1E+45".
  t = EggSpiralEndRadiusText("500", "100", "19.99998");
  EXPECT_EQ(t.flatterRadius, "1E+45");
  EXPECT_EQ(t.tighterRadius, "250.00013");  // 10000·500/19999.99
  // The far end passes through curvature 0: negative radius.
  t = EggSpiralEndRadiusText("500", "100", "40");
  EXPECT_EQ(t.flatterRadius, "-500.00000");  // 10000·500/(10000 − 20000)
}

TEST(SpiralParameters, DefaultDataGivesTheDocumentedResults) {
  std::map<std::string, std::string> f;
  for (const auto& [field, value] : SpiralDefaultData()) f[field] = value;
  EXPECT_EQ(SpiralDefaultData().size(), 14u);
  EXPECT_EQ(SpiralParameterText(f["Text1"], f["Text2"]), "1200.000000");
  EXPECT_EQ(SpiralRadiusText(f["Text4"], f["Text5"]), "9000.00000");
  EXPECT_EQ(SpiralLengthText(f["Text7"], f["Text8"]), "160.0000");
  const auto incomplete = IncompleteSpiralText(f["Text10"], f["Text11"], f["Text12"]);
  EXPECT_EQ(incomplete.parameter, "464.7580");
  EXPECT_EQ(incomplete.completeLength, "120.0000");
  const auto second = EggSpiralEndRadiusText(f["Text15"], f["Text20"], f["Text21"]);
  EXPECT_EQ(second.tighterRadius, "1014.08451");
  EXPECT_EQ(second.flatterRadius, "7999.99970");
}

}  // namespace
}  // namespace qelvix
