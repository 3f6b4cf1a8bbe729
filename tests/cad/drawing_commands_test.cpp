// The native commands MJ (area of a closed polyline at its centroid) and XY
// (coordinates beside a point), driven through a headless host whose picks
// are scripted. Areas and centroids are hand calculations.
#include "cad/drawing_commands.h"

#include <gtest/gtest.h>

#include "cad/drawing_host.h"

namespace qelvix {
namespace {

PolylineShape Rectangle(double x0, double y0, double w, double h, bool closedFlag) {
  PolylineShape p;
  p.closed = closedFlag;
  p.vertices = {{x0, y0, 0, 0}, {x0 + w, y0, 0, 0}, {x0 + w, y0 + h, 0, 0}, {x0, y0 + h, 0, 0}};
  if (!closedFlag) p.vertices.push_back({x0, y0, 0, 0});
  return p;
}

std::vector<const TextShape*> Texts(const DrawingDocument& doc) {
  std::vector<const TextShape*> out;
  for (const auto& e : doc.ModelSpace())
    if (const auto* t = e.As<TextShape>()) out.push_back(t);
  return out;
}

TEST(DrawingCommandsTest, CommandNames) {
  EXPECT_EQ(DrawingCommandName("MJ "), "MJ");
  EXPECT_EQ(DrawingCommandName(" xy"), "XY");
  EXPECT_EQ(DrawingCommandName("LINE "), "");
  HeadlessDrawingHost host;
  EXPECT_FALSE(host.SendCommand("(load \"x.lsp\") "));
  EXPECT_EQ(host.commands.size(), 1u);
}

TEST(DrawingCommandsTest, AreaIsWrittenAtTheCentroidOfEachPickedPolyline) {
  HeadlessDrawingHost host;
  host.document.AddLayer("桩号标注");
  host.document.SetActiveLayer("桩号标注");
  // 10 × 20 rectangle with the closed flag: area 200, centroid (505, 1010).
  host.document.Add(Rectangle(500, 1000, 10, 20, true));
  // Triangle closed by repeating its first vertex: legs 6 and 3, area 9, centroid (2, 1).
  PolylineShape tri;
  tri.vertices = {{0, 0, 0, 0}, {6, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}};
  host.document.Add(tri);
  // An open polyline is refused with a prompt; picking goes on.
  PolylineShape open;
  open.vertices = {{100, 100, 0, 0}, {110, 100, 0, 0}};
  host.document.Add(open);

  host.entityAnswers = {DrawingPoint{510, 1005, 0}, DrawingPoint{105, 100, 0},
                        DrawingPoint{3, 0, 0}, std::nullopt};
  host.document.variables.textSize = 2;
  EXPECT_TRUE(host.SendCommand("MJ "));

  const auto texts = Texts(host.document);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "面积=200.000平方米");
  EXPECT_NEAR(texts[0]->position.x, 505, 1e-9);
  EXPECT_NEAR(texts[0]->position.y, 1010, 1e-9);
  EXPECT_EQ(texts[0]->alignment, TextAlignment::kMiddleCenter);
  EXPECT_NEAR(texts[0]->height, 0.5, 1e-12);  // 10 × 20 box: 10 / 20, not TEXTSIZE
  EXPECT_EQ(texts[1]->text, "面积=9.000平方米");
  EXPECT_NEAR(texts[1]->position.x, 2, 1e-12);
  EXPECT_NEAR(texts[1]->position.y, 1, 1e-12);
  EXPECT_NEAR(texts[1]->height, 0.15, 1e-12);  // 6 × 3 box: 3 / 20
  EXPECT_EQ(host.document.ModelSpace().back().layer, "桩号标注");
  bool refused = false;
  for (const auto& p : host.prompts) refused = refused || p.find("不是闭合多段线") != std::string::npos;
  EXPECT_TRUE(refused);
}

// The area text used to have one fixed height: a speck on a large parcel,
// a blot over a small one. Now 1/20 of the smaller side of the bounding box,
// never below 0.1 (drawing units, metres).
TEST(DrawingCommandsTest, AreaTextHeightFollowsThePolygon) {
  struct Row {
    double width, height;  // of an axis-parallel rectangle, m
    double textHeight;     // m, by hand
  };
  const Row rows[] = {
      {20, 10, 0.5},     // 10 / 20
      {200, 100, 5},     // ten times the polygon, ten times the text
      {40, 400, 2},      // the smaller side is the width: 40 / 20
      {1, 1, 0.1},       // 1 / 20 = 0.05 is below the floor
      {500, 0.5, 0.1},   // a sliver: 0.5 / 20 = 0.025, floor
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    HeadlessDrawingHost host;
    host.document.Add(Rectangle(1000, 2000, row.width, row.height, true));
    host.entityAnswers = {DrawingPoint{1000 + row.width, 2000 + row.height / 2, 0}, std::nullopt};
    host.SendCommand("MJ ");
    const auto texts = Texts(host.document);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->height, row.textHeight, 1e-12);
  }
}

TEST(DrawingCommandsTest, CancelledPickAddsNothing) {
  HeadlessDrawingHost host;
  host.document.Add(Rectangle(0, 0, 1, 1, true));
  host.entityAnswers = {DrawingPoint{50, 50, 0}};  // nothing there: the pick fails
  host.SendCommand("MJ ");
  EXPECT_EQ(Texts(host.document).size(), 0u);
  host.SendCommand("XY ");  // no answers: cancelled at once
  EXPECT_EQ(Texts(host.document).size(), 0u);
}

TEST(DrawingCommandsTest, CoordinatesAreWrittenBesideEachPickedPoint) {
  HeadlessDrawingHost host;
  host.document.variables.textSize = 1;
  // Drawing (503210.123, 3401234.567) is survey X 3401234.567 (north), Y 503210.123 (east).
  host.pointAnswers = {DrawingPoint{503210.123, 3401234.567, 0}, DrawingPoint{-1.5, 2.25, 0},
                       std::nullopt};
  EXPECT_TRUE(host.SendCommand("XY "));
  const auto texts = Texts(host.document);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->text, "X=3401234.567");
  EXPECT_EQ(texts[1]->text, "Y=503210.123");
  EXPECT_EQ(texts[2]->text, "X=2.250");
  EXPECT_EQ(texts[3]->text, "Y=-1.500");
  // Right of the point, the northing above and the easting below it.
  EXPECT_NEAR(texts[0]->position.x, 503210.623, 1e-6);
  EXPECT_NEAR(texts[0]->position.y, 3401234.867, 1e-6);
  EXPECT_NEAR(texts[1]->position.y, 3401233.267, 1e-6);
}

}  // namespace
}  // namespace qelvix
