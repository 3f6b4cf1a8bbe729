// The drawing document's own geometry: tables, extents, picking, polygon
// area and centroid, bulged polylines. Expected values are hand calculations.
#include "cad/drawing_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qelvix {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(DrawingDocumentTest, TablesAddOrFetchByNameIgnoringAsciiCase) {
  DrawingDocument doc;
  EXPECT_EQ(doc.Layers().size(), 1u);
  EXPECT_EQ(doc.ActiveLayer(), "0");
  EXPECT_EQ(doc.ActiveTextStyle(), "Standard");
  Layer& a = doc.AddLayer("Road");
  a.color = 3;
  Layer& b = doc.AddLayer("ROAD");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.color, 3);
  doc.AddLayer("道路");
  EXPECT_EQ(doc.Layers().size(), 3u);
  EXPECT_EQ(&doc.AddTextStyle("STANDARD"), doc.FindTextStyle("Standard"));
  EXPECT_FALSE(doc.SetActiveLayer("missing"));
  EXPECT_EQ(doc.ActiveLayer(), "0");
  EXPECT_TRUE(doc.SetActiveLayer("road"));
  EXPECT_EQ(doc.ActiveLayer(), "Road");
  Block& blk = doc.AddBlock("B", {1, 2, 0});
  EXPECT_EQ(&doc.AddBlock("b", {5, 5, 0}), &blk);
  EXPECT_EQ(blk.base.x, 1);  // an existing block keeps its base point
}

TEST(DrawingDocumentTest, NewEntitiesGoOnTheActiveLayerByLayer) {
  DrawingDocument doc;
  doc.AddLayer("L1");
  doc.SetActiveLayer("L1");
  doc.AddTextStyle("S1");
  doc.SetActiveTextStyle("S1");
  TextShape t;
  t.style.clear();
  Entity& e = doc.Add(t);
  EXPECT_EQ(e.layer, "L1");
  EXPECT_EQ(e.color, kColorByLayer);
  EXPECT_EQ(e.lineweight, kLineweightByLayer);
  EXPECT_EQ(e.As<TextShape>()->style, "S1");
  Entity& p = doc.Add(PointShape{{1, 2, 0}});
  EXPECT_NE(e.id, p.id);
  EXPECT_EQ(doc.FindEntity(p.id), &p);
  // References stay valid as more entities are added.
  for (int i = 0; i < 1000; ++i) doc.Add(PointShape{{double(i), 0, 0}});
  EXPECT_EQ(doc.FindEntity(p.id), &p);
}

TEST(DrawingDocumentTest, VariablesByName) {
  DrawingDocument doc;
  EXPECT_TRUE(doc.SetVariable("PDMODE", 2));
  EXPECT_TRUE(doc.SetVariable("pdsize", 2));
  EXPECT_EQ(doc.variables.pdmode, 2);
  EXPECT_EQ(doc.variables.pdsize, 2);
  EXPECT_FALSE(doc.SetVariable("NOSUCH", 1));
  EXPECT_FALSE(doc.SetVariable("TEXTSIZE", 0));
  EXPECT_EQ(doc.variables.textSize, 2.5);
}

TEST(DrawingDocumentTest, ExtentsCoverArcsByTheirQuadrantPoints) {
  DrawingDocument doc;
  EXPECT_TRUE(doc.Extents().empty);
  // Arc of radius 10 about (0, 0) from 0 to π/2: x and y from 0 to 10.
  doc.Add(ArcShape{{0, 0, 0}, 10, 0, kPi / 2});
  DrawingBox box = doc.Extents();
  EXPECT_NEAR(box.minX, 0, 1e-9);
  EXPECT_NEAR(box.minY, 0, 1e-9);
  EXPECT_NEAR(box.maxX, 10, 1e-9);
  EXPECT_NEAR(box.maxY, 10, 1e-9);
  // From 3π/4 to π/4 counter-clockwise passes π, 3π/2 and 0.
  DrawingDocument doc2;
  doc2.Add(ArcShape{{0, 0, 0}, 10, 3 * kPi / 4, kPi / 4});
  box = doc2.Extents();
  EXPECT_NEAR(box.minX, -10, 1e-9);
  EXPECT_NEAR(box.minY, -10, 1e-9);
  EXPECT_NEAR(box.maxX, 10, 1e-9);
  EXPECT_NEAR(box.maxY, 10 * std::sqrt(0.5), 1e-9);

  doc2.ZoomExtents();
  EXPECT_NEAR(doc2.view.centre.x, 0, 1e-9);
  EXPECT_NEAR(doc2.view.width, 20, 1e-9);
  doc2.ZoomCenter({5, 6, 0}, 30);
  EXPECT_EQ(doc2.view.centre.x, 5);
  EXPECT_EQ(doc2.view.height, 30);
}

TEST(DrawingDocumentTest, InsertExtentsFollowScaleAndRotation) {
  DrawingDocument doc;
  Block& b = doc.AddBlock("frame", {0, 0, 0});
  doc.AddToBlock(b, LineShape{{0, 0, 0}, {10, 0, 0}});
  InsertShape ins;
  ins.block = "frame";
  ins.position = {100, 50, 0};
  ins.rotationRad = kPi / 2;  // the line now points up
  ins.scaleX = ins.scaleY = 2;
  doc.Add(ins);
  const DrawingBox box = doc.Extents();
  EXPECT_NEAR(box.minX, 100, 1e-9);
  EXPECT_NEAR(box.maxX, 100, 1e-9);
  EXPECT_NEAR(box.minY, 50, 1e-9);
  EXPECT_NEAR(box.maxY, 70, 1e-9);
}

// A file whose blocks insert each other in a loop used to keep the extents
// and picking busy for ever (every level multiplied the work).
TEST(DrawingDocumentTest, BlocksThatInsertThemselvesAreNotExpandedAgain) {
  DrawingDocument doc;
  Block& a = doc.AddBlock("A", {0, 0, 0});
  Block& b = doc.AddBlock("B", {0, 0, 0});
  doc.AddToBlock(a, LineShape{{0, 0, 0}, {1, 1, 0}});
  doc.AddToBlock(b, LineShape{{0, 0, 0}, {0, 2, 0}});
  for (int k = 0; k < 12; ++k) {
    InsertShape self;
    self.block = "A";
    self.position = {1000.0 + k, 0, 0};
    doc.AddToBlock(a, self);  // A inside A
    InsertShape other;
    other.block = "B";
    other.position = {5, 5, 0};
    doc.AddToBlock(a, other);  // A → B → A
    InsertShape back;
    back.block = "A";
    back.position = {-1000.0 - k, 0, 0};
    doc.AddToBlock(b, back);
  }
  InsertShape top;
  top.block = "A";
  top.position = {10, 20, 0};
  Entity& insert = doc.Add(top);
  // What is left: A's line (10..11, 20..21) and B's line at A's (5, 5),
  // i.e. x 15, y 25..27.
  const DrawingBox box = doc.Extents();
  EXPECT_NEAR(box.minX, 10, 1e-9);
  EXPECT_NEAR(box.maxX, 15, 1e-9);
  EXPECT_NEAR(box.minY, 20, 1e-9);
  EXPECT_NEAR(box.maxY, 27, 1e-9);
  EXPECT_EQ(HitTest(doc, 15.1, 26, 0.5), &insert);
  EXPECT_EQ(HitTest(doc, 500, 500, 0.5), nullptr);
}

TEST(DrawingDocumentTest, PolygonAreaAndCentroid) {
  // Rectangle 10 × 20 far from the origin (survey-sized coordinates).
  const double x0 = 503200, y0 = 3401200;
  PolygonProperties r = PolygonAreaCentroid(
      {{x0, y0, 0}, {x0 + 10, y0, 0}, {x0 + 10, y0 + 20, 0}, {x0, y0 + 20, 0}});
  EXPECT_NEAR(r.area, 200, 1e-6);
  EXPECT_NEAR(r.centroid.x, x0 + 5, 1e-6);
  EXPECT_NEAR(r.centroid.y, y0 + 10, 1e-6);
  // Clockwise right triangle with legs 6 and 3: area 9, centroid (2, 1).
  r = PolygonAreaCentroid({{0, 0, 0}, {0, 3, 0}, {6, 0, 0}});
  EXPECT_NEAR(r.area, 9, 1e-12);
  EXPECT_NEAR(r.centroid.x, 2, 1e-12);
  EXPECT_NEAR(r.centroid.y, 1, 1e-12);
}

TEST(DrawingDocumentTest, BulgedSegmentsBecomeArcs) {
  // Closed polyline of two half circles (bulge 1) of radius 5: a full circle.
  PolylineShape p;
  p.closed = true;
  p.vertices = {{0, 0, 0, 1}, {10, 0, 0, 1}};
  const auto path = PolylinePath(p);
  for (const auto& q : path) EXPECT_NEAR(std::hypot(q.x - 5, q.y), 5, 1e-9);
  const PolygonProperties props = PolygonAreaCentroid(path);
  EXPECT_NEAR(props.area, 25 * kPi, 25 * kPi * 0.01);  // chords lose well under 1 %
  EXPECT_NEAR(props.centroid.x, 5, 1e-9);
  EXPECT_NEAR(props.centroid.y, 0, 1e-9);
  // Positive bulge turns counter-clockwise: from (0,0) to (10,0) it passes below.
  PolylineShape half;
  half.vertices = {{0, 0, 0, 1}, {10, 0, 0, 0}};
  double minY = 0;
  for (const auto& q : PolylinePath(half)) minY = std::min(minY, q.y);
  EXPECT_NEAR(minY, -5, 0.05);
}

TEST(DrawingDocumentTest, SolidHatchFromAnArcAndALine) {
  // The left half of a circle of radius 2 about (0, 10): the arc from π/2 to
  // 3π/2 and the diameter. Half
  // disc: area 2π, centroid 4r/(3π) = 0.8488 left of the centre.
  Entity arc;
  arc.shape = ArcShape{{0, 10, 0}, 2, kPi / 2, 3 * kPi / 2};
  Entity line;
  line.shape = LineShape{{0, 12, 0}, {0, 8, 0}};  // runs against the loop: reversed
  const HatchShape h = SolidHatchFrom({&arc, &line});
  EXPECT_EQ(h.pattern, "SOLID");
  const PolygonProperties props = PolygonAreaCentroid(h.outerLoop);
  EXPECT_NEAR(props.area, 2 * kPi, 2 * kPi * 0.001);
  EXPECT_NEAR(props.centroid.x, -8 / (3 * kPi), 1e-3);
  EXPECT_NEAR(props.centroid.y, 10, 1e-9);
}

TEST(DrawingDocumentTest, HitTestFindsTheNearestEntityWithinTolerance) {
  DrawingDocument doc;
  Entity& line = doc.Add(LineShape{{0, 0, 0}, {100, 0, 0}});
  Entity& circle = doc.Add(CircleShape{{50, 50, 0}, 10});
  TextShape t;
  t.text = "ABC";
  t.position = {200, 200, 0};
  t.height = 5;
  Entity& text = doc.Add(t);
  EXPECT_EQ(HitTest(doc, 50, 0.4, 0.5), &line);
  EXPECT_EQ(HitTest(doc, 50, 0.6, 0.5), nullptr);
  EXPECT_EQ(HitTest(doc, 60.3, 50, 0.5), &circle);
  EXPECT_EQ(HitTest(doc, 50, 50, 0.5), nullptr);  // the centre of a circle is not on it
  EXPECT_EQ(HitTest(doc, 202, 202, 0.1), &text);  // inside the text's box
  doc.FindLayer("0")->on = false;
  EXPECT_EQ(HitTest(doc, 50, 0.4, 0.5), nullptr);  // layers that are off cannot be picked
}

TEST(DrawingDocumentTest, ObjectNamesAndCoordinates) {
  DrawingDocument doc;
  PolylineShape p3;
  p3.is3d = true;
  p3.vertices = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  Entity& e3 = doc.Add(p3);
  EXPECT_EQ(ObjectName(e3), "AcDb3dPolyline");
  EXPECT_EQ(Coordinates(e3), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  PolylineShape p2;
  p2.vertices = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  Entity& e2 = doc.Add(p2);
  EXPECT_EQ(ObjectName(e2), "AcDbPolyline");
  EXPECT_EQ(Coordinates(e2), (std::vector<double>{1, 2, 4, 5}));
  MoveEntity(e2, {0, 0, 0}, {10, 20, 30});
  EXPECT_EQ(Coordinates(e2), (std::vector<double>{11, 22, 14, 25}));
  EXPECT_EQ(ObjectName(doc.Add(HatchShape{})), "AcDbHatch");
}

TEST(DrawingDocumentTest, ModifiedByNewEntitiesOnly) {
  DrawingDocument doc;
  EXPECT_FALSE(doc.Modified());
  // Tables and variables are the drawing's setup, not its content.
  doc.AddLayer("道路");
  doc.SetActiveLayer("道路");
  doc.SetVariable("PDMODE", 3);
  EXPECT_FALSE(doc.Modified());
  doc.Add(LineShape{{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(doc.Modified());
  doc.SetModified(false);
  doc.AddToBlock(doc.AddBlock("B", {0, 0, 0}), CircleShape{{0, 0, 0}, 1});
  EXPECT_TRUE(doc.Modified());
}

// Zoom to extents used to leave out texts far from the geometry. Each row:
// one text beside a line from (0, 0) to (10, 0); the box by hand from the
// estimated width (0.8 × height per Latin letter, times the width factor)
// and the descent (height / 3) below the base line.
TEST(DrawingDocumentTest, ExtentsIncludeTextsByAlignmentHeightAndWidthFactor) {
  struct Row {
    const char* what;
    TextAlignment alignment;
    double rotationRad;
    double widthFactor;
    DrawingBox expected;
  };
  // "AB" at (1000, 500), height 6: width 2 × 0.8 × 6 = 9.6 (× width factor).
  const Row rows[] = {
      {"left: base line from the point", TextAlignment::kLeft, 0, 1, {0, -2, 1009.6, 506}},
      {"middle centre, half as wide", TextAlignment::kMiddleCenter, 0, 0.5,
       {0, -2, 1002.4, 503}},  // x 997.6..1002.4, y 497..503, descent to 495
      {"top right", TextAlignment::kTopRight, 0, 1, {0, -2, 1000, 500}},
      {"left, turned a quarter left", TextAlignment::kLeft, kPi / 2, 1, {0, -2, 1002, 509.6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DrawingDocument doc;
    doc.Add(LineShape{{0, -2, 0}, {10, -2, 0}});
    TextShape t;
    t.text = "AB";
    t.position = {1000, 500, 0};
    t.height = 6;
    t.widthFactor = row.widthFactor;
    t.rotationRad = row.rotationRad;
    t.alignment = row.alignment;
    doc.Add(t);
    const DrawingBox box = doc.Extents();
    EXPECT_NEAR(box.minX, row.expected.minX, 1e-9);
    EXPECT_NEAR(box.minY, row.expected.minY, 1e-9);
    EXPECT_NEAR(box.maxX, row.expected.maxX, 1e-9);
    EXPECT_NEAR(box.maxY, row.expected.maxY, 1e-9);
  }
  // Where the box is the text's own: its left, right and bottom sides.
  DrawingDocument doc;
  TextShape t;
  t.text = "AB";
  t.position = {1000, 500, 0};
  t.height = 6;
  t.alignment = TextAlignment::kBottomCenter;  // the point on the descent line
  doc.Add(t);
  const DrawingBox box = doc.Extents();
  EXPECT_NEAR(box.minX, 995.2, 1e-9);
  EXPECT_NEAR(box.maxX, 1004.8, 1e-9);
  EXPECT_NEAR(box.minY, 500, 1e-9);
  EXPECT_NEAR(box.maxY, 508, 1e-9);  // base line at 502, top 6 above it
  // Zoom to extents of a line and a far text: centre and size by hand.
  doc.Add(LineShape{{0, 0, 0}, {100, 0, 0}});
  doc.ZoomExtents();
  EXPECT_NEAR(doc.view.centre.x, 502.4, 1e-9);
  EXPECT_NEAR(doc.view.centre.y, 254, 1e-9);
  EXPECT_NEAR(doc.view.width, 1004.8, 1e-9);
  EXPECT_NEAR(doc.view.height, 508, 1e-9);
}

TEST(DrawingDocumentTest, EstimatedTextWidthCountsWideCharacters) {
  EXPECT_NEAR(EstimatedTextWidth("AB", 2, 1), 2 * 0.8 * 2, 1e-12);
  EXPECT_NEAR(EstimatedTextWidth("交点", 2, 0.5), 2 * 1.4 * 2 * 0.5, 1e-12);
}

}  // namespace
}  // namespace qelvix
