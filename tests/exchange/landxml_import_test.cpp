// The LandXML reader on small hand-written files: angle and length units,
// directions taken from the geometry when the attributes are missing, the
// profile's vertical-curve radii, and refusals that name element and line.
#include "exchange/landxml_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/angle_convert.h"

namespace qelvix {
namespace {

// A LandXML file with the given Units attributes, CoordGeom content and
// further Alignment content; the CoordGeom content starts on line 5.
std::string Doc(const std::string& units, const std::string& geometry, const std::string& more = "",
                const std::string& system = "Metric") {
  return "<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\">\n<Units><" + system + " " + units +
         "/></Units>\n<Alignments><Alignment name=\"A\" staStart=\"100\"><CoordGeom>\n" + geometry +
         "\n</CoordGeom>" + more + "</Alignment></Alignments>\n</LandXML>\n";
}

// One element's start azimuth for a direction written in each unit: 30°.
TEST(LandXmlImport, DirectionUnits) {
  struct Case {
    const char* unit;
    const char* dir;
  } cases[] = {
      {"directionUnit=\"radians\"", "0.523598775598299"},  // π/6
      {"directionUnit=\"grads\"", "33.3333333333333"},      // 30 · 400/360
      {"directionUnit=\"decimal degrees\"", "30"},
      {"directionUnit=\"decimal dd.mm.ss\"", "30.0000"},
      {"", "0.523598775598299"},  // the schema's default is radians
  };
  for (const Case& c : cases) {
    const LandXmlRead read = ParseLandXml(
        Doc(std::string("linearUnit=\"meter\" ") + c.unit,
            std::string("<Line dir=\"") + c.dir + "\" length=\"10\"><Start>1 2</Start></Line>"),
        "");
    ASSERT_TRUE(read.Ok()) << c.unit << ": " << read.error;
    EXPECT_NEAR(DmsToDegrees(read.alignment->elements[0].startAzimuthDms), 30.0, 0.01 / 3600)
        << c.unit;
  }
}

// Length units scale coordinates, lengths, radii and stations.
TEST(LandXmlImport, UsSurveyFeet) {
  const LandXmlRead read = ParseLandXml(
      Doc("linearUnit=\"USSurveyFoot\" directionUnit=\"decimal degrees\"",
          "<Line dir=\"90\" length=\"3937\"><Start>3937 0</Start></Line>", "", "Imperial"),
      "");
  ASSERT_TRUE(read.Ok()) << read.error;
  const LineElement& e = read.alignment->elements[0];
  // 3937 US survey feet are 1200 m exactly; staStart 100 ft = 30.480061 m.
  EXPECT_NEAR(e.startX, 1200.0, 1e-9);
  EXPECT_NEAR(e.endChainage - e.startChainage, 1200.0, 1e-9);
  EXPECT_NEAR(e.startChainage, 100 * 1200.0 / 3937.0, 1e-9);
}

// Without dirStart a curve's direction comes from its centre (square to the
// tangent) and a spiral's from its PI; rot gives the sign of the radii.
TEST(LandXmlImport, DirectionsFromGeometry) {
  // Left-hand arc R 100 starting north-east at (0, 0): the centre lies to
  // the left, at 315°, 100 m away. Spiral from (0, 0) towards its PI at (0, -10): 270°.
  const std::string geometry =
      "<Curve rot=\"ccw\" radius=\"100\" length=\"50\"><Start>0 0</Start>"
      "<Center>70.710678118655 -70.710678118655</Center></Curve>\n"
      "<Spiral spiType=\"clothoid\" rot=\"cw\" length=\"40\" radiusStart=\"inf\" radiusEnd=\"300\">"
      "<Start>0 0</Start><PI>0 -10</PI></Spiral>";
  const LandXmlRead read = ParseLandXml(Doc("linearUnit=\"meter\"", geometry), "");
  ASSERT_TRUE(read.Ok()) << read.error;
  const auto& rows = read.alignment->elements;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(DmsToDegrees(rows[0].startAzimuthDms), 45.0, 0.01 / 3600);
  EXPECT_EQ(rows[0].startRadius, -100);
  EXPECT_NEAR(DmsToDegrees(rows[1].startAzimuthDms), 270.0, 0.01 / 3600);
  EXPECT_EQ(rows[1].startRadius, 0);
  EXPECT_EQ(rows[1].endRadius, 300);
  EXPECT_EQ(rows[1].startChainage, 150);
}

// ParaCurve: R = L / |g2 - g1|; CircCurve: |radius|; the ends carry none.
TEST(LandXmlImport, ProfileRadii) {
  const std::string profile =
      "<Profile><ProfAlign name=\"P\"><PVI>0 100</PVI>"
      "<ParaCurve length=\"80\">400 108</ParaCurve>"      // grades 0.02, -0.02: R = 80/0.04
      "<CircCurve length=\"1\" radius=\"-3000\">800 100</CircCurve>"  // a sag written negative
      "<PVI>1000 104</PVI></ProfAlign></Profile>";
  const LandXmlRead read = ParseLandXml(
      Doc("linearUnit=\"meter\"", "<Line dir=\"0\" length=\"10\"><Start>1 2</Start></Line>", profile),
      "");
  ASSERT_TRUE(read.Ok()) << read.error;
  const auto& p = read.alignment->profile;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].radius, 0);
  EXPECT_NEAR(p[1].radius, 2000.0, 1e-9);
  EXPECT_EQ(p[2].radius, 3000.0);
  EXPECT_EQ(p[3].radius, 0);
  EXPECT_EQ(p[3].chainage, 1000);
  EXPECT_EQ(p[3].elevation, 104);
}

// Refusals: the message names the element and its line; no alignment.
TEST(LandXmlImport, Refusals) {
  const std::string line = "<Line dir=\"0\" length=\"10\"><Start>1 2</Start></Line>";
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {Doc("linearUnit=\"meter\"", line + "\n<Spiral spiType=\"bloss\" rot=\"cw\"/>"),
       "LandXML文件第6行的<Spiral>的线型spiType=\"bloss\"不能导入：只支持回旋线（clothoid）。"},
      {Doc("linearUnit=\"meter\"", "<Curve radius=\"100\" length=\"5\"><Start>1 2</Start></Curve>"),
       "LandXML文件第5行的<Curve>缺少属性rot，未导入。"},
      {Doc("linearUnit=\"meter\"", "<Line dir=\"0\" length=\"1,5\"><Start>1 2</Start></Line>"),
       "LandXML文件第5行的<Line>的属性length=\"1,5\"不是数字，未导入。"},
      {Doc("linearUnit=\"meter\"", "<Line dir=\"0\" length=\"5\"><Start>1</Start></Line>"),
       "LandXML文件第5行的<Start>的内容“1”不是2个数字，未导入。"},
      // An element beyond any road (and beyond what is quick to evaluate).
      {Doc("linearUnit=\"meter\"", "<Line dir=\"0\" length=\"100000.5\"><Start>1 2</Start></Line>"),
       "LandXML文件第5行的<Line>的长度超过100 km，未导入。"},
      {Doc("linearUnit=\"furlong\"", line),
       "LandXML文件第3行的<Metric>的长度单位linearUnit=\"furlong\"无法识别，未导入。"},
      {Doc("linearUnit=\"meter\"", line,
           "<Profile><ProfAlign><PVI>0 1</PVI>\n<UnsymParaCurve lengthIn=\"1\" lengthOut=\"2\">5 "
           "1</UnsymParaCurve><PVI>9 1</PVI></ProfAlign></Profile>"),
       "LandXML文件第7行的<UnsymParaCurve>不能导入：纵断面只支持PVI、ParaCurve（对称抛物线）和CircCurve。"},
      {"<LandXML><Units><Metric linearUnit=\"meter\"/></Units></LandXML>",
       "LandXML文件中没有线路（<Alignment>），未导入。"},
      {"<kml/>", "文件不是LandXML文件（根元素是<kml>）。"},
  };
  for (const Case& c : cases) {
    const LandXmlRead read = ParseLandXml(c.bytes, "");
    EXPECT_FALSE(read.alignment.has_value());
    EXPECT_EQ(read.error, c.message);
  }
}

// Several alignments: none named asks for a choice; a wrong name lists them.
TEST(LandXmlImport, ChoosingAnAlignment) {
  const std::string two =
      "<LandXML><Units><Metric linearUnit=\"meter\"/></Units><Alignments>"
      "<Alignment name=\"左线\" staStart=\"0\"><CoordGeom><Line dir=\"0\" length=\"1\"><Start>0 0</Start></Line></CoordGeom></Alignment>"
      "<Alignment name=\"右线\" staStart=\"0\"><CoordGeom><Line dir=\"1\" length=\"2\"><Start>0 0</Start></Line></CoordGeom></Alignment>"
      "</Alignments></LandXML>";
  const LandXmlRead none = ParseLandXml(two, "");
  EXPECT_TRUE(none.needsChoice);
  EXPECT_EQ(none.alignmentNames, (std::vector<std::string>{"左线", "右线"}));
  const LandXmlRead right = ParseLandXml(two, "右线");
  ASSERT_TRUE(right.Ok());
  EXPECT_EQ(right.alignment->elements[0].endChainage, 2);
  const LandXmlRead wrong = ParseLandXml(two, "中线");
  EXPECT_EQ(wrong.error, "LandXML文件中没有名为“中线”的线路。\nLandXML文件中有2条线路，请指定其中一条：\n左线\n右线");
}

}  // namespace
}  // namespace qelvix
