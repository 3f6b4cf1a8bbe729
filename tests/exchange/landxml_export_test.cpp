// The LandXML writer: points of an arc against its closed form, a clothoid
// through an inflection split at zero curvature, station equations, and the
// written file read back by the LandXML reader.
#include "exchange/landxml_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exchange/landxml_import.h"

namespace qelvix {
namespace {

std::string Between(const std::string& text, const std::string& open, const std::string& close,
                    std::size_t from = 0) {
  const std::size_t a = text.find(open, from);
  if (a == std::string::npos) return {};
  const std::size_t b = text.find(close, a + open.size());
  return text.substr(a + open.size(), b - a - open.size());
}

// A right-hand arc R 500 from (1000, 2000) heading north, a quarter circle
// (L = 500·π/2): centre 500 m east, end 500 m north and east, PI at
// (1500, 2000), end direction 90°.
TEST(LandXmlExport, QuarterArc) {
  ElementTable table;
  const double length = 500 * 3.14159265358979 / 2;
  table.rows.push_back({0, length, 1000, 2000, 0, 500, 500});
  const std::string xml = LandXmlText(table, {}, {}, "弧");
  EXPECT_NE(xml.find("<Curve rot=\"cw\" crvType=\"arc\" radius=\"500.000000\""), std::string::npos);
  EXPECT_EQ(Between(xml, "<Center>", "</Center>"), "1000.000000 2500.000000");
  EXPECT_EQ(Between(xml, "<PI>", "</PI>"), "1500.000000 2000.000000");
  EXPECT_EQ(Between(xml, "dirEnd=\"", "\""), "90.0000000000");
  const std::string end = Between(xml, "<End>", "</End>");
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(end.c_str(), "%lf %lf", &x, &y), 2);
  EXPECT_NEAR(x, 1500, 1e-6);
  EXPECT_NEAR(y, 2500, 1e-6);
  EXPECT_EQ(xml.find("<Profile"), std::string::npos);
}

// Radii -400 → 600 over 100 m: curvature -1/400 … 1/600 passes 0 at
// 100·(1/400)/(1/400 + 1/600) = 60 m. Two spirals meet there, INF at the
// joint, and read back they join without a gap.
TEST(LandXmlExport, InflectionSplit) {
  ElementTable table;
  table.rows.push_back({10, 110, 0, 0, 45, -400, 600});
  const std::string xml = LandXmlText(table, {}, {}, "S");
  EXPECT_NE(xml.find("rot=\"ccw\" length=\"60.000000\" radiusStart=\"400.000000\" radiusEnd=\"INF\""),
            std::string::npos);
  EXPECT_NE(xml.find("rot=\"cw\" length=\"40.000000\" radiusStart=\"INF\" radiusEnd=\"600.000000\""),
            std::string::npos);
  EXPECT_NE(xml.find("staStart=\"70.000000\""), std::string::npos);
  const LandXmlRead read = ParseLandXml(xml, "");
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.alignment->spiralCount, 2);
  EXPECT_TRUE(read.alignment->gaps.empty());
}

// Internal stations of the breaks 1100/1050 (long) and 2000/2100 (short):
// 1100, then 2000 - (1050 - 1100) = 2050. The profile: grades 0.01 and
// -0.02, so the inner point's curve length R·|g2 - g1| = 4000·0.03 = 120;
// the name escaped.
TEST(LandXmlExport, StationEquationsAndProfile) {
  ElementTable table;
  table.rows.push_back({0, 3000, 0, 0, 0, 0, 0});
  Profile profile;
  profile.points = {{0, 100, 0}, {1000, 110, 4000}, {3000, 70, 0}};
  const std::string xml =
      LandXmlText(table, profile, {{1100, 1050}, {2000, 2100}}, "A&B");
  EXPECT_NE(xml.find("<StaEquation staBack=\"1100.000000\" staAhead=\"1050.000000\" staInternal=\"1100.000000\"/>"),
            std::string::npos);
  EXPECT_NE(xml.find("<StaEquation staBack=\"2000.000000\" staAhead=\"2100.000000\" staInternal=\"2050.000000\"/>"),
            std::string::npos);
  EXPECT_NE(xml.find("<ParaCurve length=\"120.000000\">1000.000000 110.000000</ParaCurve>"),
            std::string::npos);
  EXPECT_NE(xml.find("<Alignment name=\"A&amp;B\""), std::string::npos);
  const LandXmlRead read = ParseLandXml(xml, "");
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.alignment->name, "A&B");
  EXPECT_NEAR(read.alignment->profile[1].radius, 4000, 1e-6);
  ASSERT_EQ(read.alignment->chainBreaks.size(), 2u);
  EXPECT_EQ(read.alignment->chainBreaks[1].after, 2100);
}

}  // namespace
}  // namespace qelvix
