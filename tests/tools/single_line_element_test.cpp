// One line element evaluated at a chainage, the "0" + A radius entry and the
// chaining of elements. Reference values: hand calculations on a straight and
// a quarter circle, and the clothoid series x = L − L⁵/(40A⁴) + L⁹/(3456A⁸),
// y = L³/(6A²) − L⁷/(336A⁶) for A² = 300·60 (x = 59.940028, y = 1.998572,
// heading 0.1 rad = 5°43′46.48″).
#include "tools/single_line_element.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

SingleLineElementFields Element(const char* k1, const char* k2, const char* x, const char* y,
                                const char* az, const char* r1, const char* r2, const char* pk,
                                const char* pd = "0") {
  return {k1, k2, x, y, az, r1, r2, pk, pd};
}

TEST(SingleLineElement, SpiralParameterEntryBecomesARadius) {
  // 0120 with 600 over 20 m: 600·14400/(14400 − 12000) = 3600.
  auto radii = ResolveSpiralParameterRadius(Element("0", "20", "0", "0", "0", "0120", "600", "0"));
  EXPECT_EQ(radii.startRadius, "3600");
  EXPECT_EQ(radii.endRadius, "600");
  // At the end field, with a left-hand circle at the start.
  radii = ResolveSpiralParameterRadius(Element("100", "120", "0", "0", "0", "-600", "0120", "0"));
  EXPECT_EQ(radii.startRadius, "-600");
  EXPECT_EQ(radii.endRadius, "-3600");
  // "0" is a straight, not a parameter; a radius is left alone.
  radii = ResolveSpiralParameterRadius(Element("0", "20", "0", "0", "0", "0", "600", "0"));
  EXPECT_EQ(radii.startRadius, "0");
  radii = ResolveSpiralParameterRadius(Element("0", "20", "0", "0", "0", "800", "600", "0"));
  EXPECT_EQ(radii.startRadius, "800");
  // Beyond 1,000,000 m: a straight. 600·A²/(A² − 12000) with A² = 12000.006
  // gives about 1.2e9.
  EXPECT_EQ(SpiralFarRadiusText(std::sqrt(12000.006), 600, 20), "0");
  // A² = |R|·L exactly: no radius; the field stays.
  EXPECT_EQ(SpiralFarRadiusText(std::sqrt(14400.0), 720, 20), std::nullopt);
  // Rounded to 6 decimals: 500·10000/(10000 − 3000) = 714.2857142…
  EXPECT_EQ(SpiralFarRadiusText(100, 500, 6), "714.285714");
}

TEST(SingleLineElement, StraightArcAndClothoid) {
  RecordingDialogs dialogs;
  // Straight from (1000, 2000) at 45°: P = 100, 5 m to the right.
  auto r = ComputeSingleLineElement(
      Element("0", "200", "1000", "2000", "45", "0", "0", "100", "5"), dialogs);
  ASSERT_TRUE(r.computed);
  EXPECT_EQ(r.x, "1067.1751");
  EXPECT_EQ(r.y, "2074.2462");
  EXPECT_EQ(r.azimuthText, "045°00′00.00″");
  // Right-hand arc R = 500 from azimuth 0, a quarter circle on.
  r = ComputeSingleLineElement(
      Element("0", "1000", "0", "0", "0", "500", "500", "785.398163397"), dialogs);
  EXPECT_EQ(r.x, "500.0000");
  EXPECT_EQ(r.y, "500.0000");
  EXPECT_EQ(r.azimuthText, "090°00′00.00″");
  // Clothoid from a straight to R = 300 over 60 m, chainages 1000 to 1060.
  r = ComputeSingleLineElement(
      Element("1000", "1060", "0", "0", "0", "0", "300", "1060"), dialogs);
  EXPECT_EQ(r.x, "59.9400");
  EXPECT_EQ(r.y, "1.9986");
  EXPECT_EQ(r.azimuthText, "005°43′46.48″");
  // A parameter typed at the other end: A² = 36000 starts the spiral at
  // 300·36000/(36000 − 18000) = 600 m.
  r = ComputeSingleLineElement(
      Element("1000", "1060", "0", "0", "0", "0189.736659610", "300", "1000"), dialogs);
  EXPECT_EQ(r.radii.startRadius, "600");
  EXPECT_EQ(r.x, "0.0000");
  // Every successful computation is confirmed.
  const auto messages = dialogs.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "计算完毕！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
}

TEST(SingleLineElement, IncompleteDataIsRefused) {
  RecordingDialogs dialogs;
  for (const auto& f : {Element("0", "", "0", "0", "0", "0", "0", "10"),
                        Element("0", "100", "0", "0", "", "0", "0", "10"),
                        Element("100", "100", "0", "0", "0", "0", "300", "100")}) {
    EXPECT_FALSE(ComputeSingleLineElement(f, dialogs).computed);
  }
  ASSERT_EQ(dialogs.entries.size(), 3u);
  for (const auto& e : dialogs.entries) {
    EXPECT_EQ(e.text, "缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！");
    EXPECT_EQ(e.caption, "错误提示");
  }
}

TEST(SingleLineElement, CopyToTheNextElement) {
  RecordingDialogs dialogs;
  const auto first = Element("1000", "1060", "0", "0", "0", "0", "300", "1060");
  const auto r = ComputeSingleLineElement(first, dialogs);
  const auto next = NextElementFields(first, r.x, r.y, r.azimuthText);
  EXPECT_EQ(next.startChainage, "1060");
  EXPECT_EQ(next.startX, "59.9400");
  EXPECT_EQ(next.startY, "1.9986");
  EXPECT_EQ(next.startAzimuth, "5.434648");  // 005°43′46.48″ as D.MMSS
  EXPECT_EQ(next.endChainage, "");
  EXPECT_EQ(next.startRadius, "");
  EXPECT_EQ(next.endRadius, "");
  EXPECT_EQ(next.chainage, "");
  // The chained arc continues the clothoid: 50 m of R = 300 from its end
  // turn a further 50/300 rad = 9°32′57.468″ beyond the copied azimuth
  // 5°43′46.48″ (already rounded to 0.01″): 15°16′43.948″.
  auto arc = next;
  arc.endChainage = "1110";
  arc.startRadius = "300";
  arc.endRadius = "300";
  arc.chainage = "1110";
  const auto end = ComputeSingleLineElement(arc, dialogs);
  EXPECT_EQ(end.azimuthText, "015°16′43.95″");
}

}  // namespace
}  // namespace qelvix
