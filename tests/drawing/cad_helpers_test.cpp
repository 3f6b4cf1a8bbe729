// The drawing helpers over a headless drawing host: connection, the layer
// table and text styles, the messages for bad numbers, and where every
// helper puts its entity in drawing coordinates. Expected values are worked
// out by hand from the survey convention (survey X north, Y east; drawing
// x = Y, y = X).
#include "drawing/cad_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

constexpr double kPiExact = std::numbers::pi;
constexpr double kTol = 1e-9;  // drawing units and radians

class CadHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { cad = CadConnect(&host, true, dialogs); }

  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad;
};

TEST(CadConnectTest, WithoutHostShowsTheMessageAndDrawsNothing) {
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(nullptr, true, dialogs);
  EXPECT_TRUE(cad.unavailable);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "不能运行AutoCAD，请检查是否安装了AutoCAD！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  EXPECT_EQ(CadPoint(cad, {1, 2, 0}), nullptr);
  EXPECT_EQ(CadText(cad, "a", 1, 2, 0, 1, 1), nullptr);
  EXPECT_EQ(CadPolyline(cad, {0, 0, 1, 1}), nullptr);
}

TEST_F(CadHelpersTest, ConnectShowsMaximisedAndCreatesTheLayerTableAndStyles) {
  EXPECT_FALSE(cad.unavailable);
  EXPECT_TRUE(host.shown);
  EXPECT_TRUE(host.maximized);
  EXPECT_TRUE(host.document.variables.lineweightDisplay);
  EXPECT_TRUE(dialogs.entries.empty());
  EXPECT_EQ(host.document.ActiveLayer(), "0");  // the current layer is not changed

  // The layer table, transcribed independently: name, colour, lineweight
  // (-3 = the CAD program's default, layer 4 keeps it).
  const struct {
    const char* name;
    int color;
    int lineweight;
  } expected[23] = {{"道路中心线", 7, 25},   {"多段线", 7, 25},     {"桩号标注", 3, 20},
                    {"点", 2, -3},           {"结构物", 6, 20},     {"结构物轴线", 3, 20},
                    {"桥盖梁垫石柱", 6, 20}, {"桥承台桩基", 5, 20}, {"桥轴线", 3, 20},
                    {"横断面线", 1, 35},     {"边框", 7, 50},       {"桥桩序号", 3, 20},
                    {"一览表表框", 3, 20},   {"一览表字体", 1, 20}, {"横断原地面线", 7, 20},
                    {"横断原地面中线", 4, 20}, {"逐桩点", 4, 20},   {"交点点", 1, 25},
                    {"横断面数据", 3, 25},   {"横断面路槽", 5, 25}, {"横断面中标高", 3, 25},
                    {"横断面边标高", 3, 25}, {"征地界桩", 1, 25}};
  const auto& layers = host.document.Layers();
  ASSERT_EQ(layers.size(), 24u);  // "0" and the 23
  for (int i = 0; i < 23; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(layers[i + 1].name, expected[i].name);
    EXPECT_EQ(layers[i + 1].color, expected[i].color);
    EXPECT_EQ(layers[i + 1].lineweight, expected[i].lineweight);
  }

  const TextStyle* chainage = host.document.FindTextStyle("文本体");
  const TextStyle* table = host.document.FindTextStyle("宋体");
  const TextStyle* level = host.document.FindTextStyle("标高");
  ASSERT_TRUE(chainage && table && level && host.document.FindTextStyle("Standard"));
  EXPECT_EQ(chainage->typeface, "txt");
  EXPECT_EQ(chainage->charset, 128);
  EXPECT_EQ(chainage->pitchAndFamily, 17);
  EXPECT_EQ(table->typeface, "宋体");
  EXPECT_EQ(table->charset, 1);
  EXPECT_EQ(level->typeface, "txt");
  EXPECT_FALSE(table->bold || table->italic);
}

TEST_F(CadHelpersTest, ReconnectingKeepsOneLayerPerNameAndReappliesColours) {
  host.document.FindLayer("点")->color = 5;
  host.document.FindLayer("点")->lineweight = 70;
  cad = CadConnect(&host, false, dialogs);
  EXPECT_EQ(host.document.Layers().size(), 24u);
  EXPECT_EQ(host.document.FindLayer("点")->color, 2);
  EXPECT_EQ(host.document.FindLayer("点")->lineweight, 70);  // layer 4's lineweight is never set
  EXPECT_FALSE(host.maximized);
}

TEST_F(CadHelpersTest, SetLayerAcceptsOneToTwentyThreeOnly) {
  ASSERT_TRUE(CadSetLayer(cad, 1));
  EXPECT_EQ(host.document.ActiveLayer(), "道路中心线");
  ASSERT_TRUE(CadSetLayer(cad, 23));
  EXPECT_EQ(host.document.ActiveLayer(), "征地界桩");
  for (double bad : {0.0, 24.0, 1.5, -1.0}) {
    SCOPED_TRACE(bad);
    dialogs.entries.clear();
    EXPECT_FALSE(CadSetLayer(cad, bad));
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "图层参数只能是1-23！");
    EXPECT_EQ(dialogs.entries[0].caption, "提示");
    EXPECT_EQ(host.document.ActiveLayer(), "征地界桩");
  }
}

TEST_F(CadHelpersTest, SetTextStyleAcceptsZeroToThreeOnly) {
  const char* names[] = {"Standard", "文本体", "宋体", "标高"};
  for (int n = 3; n >= 0; --n) {
    ASSERT_TRUE(CadSetTextStyle(cad, n));
    EXPECT_EQ(host.document.ActiveTextStyle(), names[n]);
  }
  ASSERT_TRUE(CadSetTextStyle(cad, 2));
  for (double bad : {4.0, -1.0, 0.5}) {
    SCOPED_TRACE(bad);
    dialogs.entries.clear();
    EXPECT_FALSE(CadSetTextStyle(cad, bad));
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text,
              "参数只能是0，1，2，3！0-默认文字样式，1-桩号文字样式，2-线元表文字样式，3-标高文字样式");
    EXPECT_EQ(dialogs.entries[0].caption, "提示");
    EXPECT_EQ(host.document.ActiveTextStyle(), "宋体");
  }
}

TEST_F(CadHelpersTest, SetTextStyleCreatesTheStylesEvenForABadNumber) {
  HeadlessDrawingHost bare;
  CadConnection plain;
  plain.app = &bare;
  plain.document = &bare.document;
  plain.dialogs = &dialogs;
  EXPECT_FALSE(CadSetTextStyle(plain, 7));
  EXPECT_NE(bare.document.FindTextStyle("文本体"), nullptr);
  EXPECT_NE(bare.document.FindTextStyle("标高"), nullptr);
  EXPECT_EQ(bare.document.ActiveTextStyle(), "Standard");
}

TEST_F(CadHelpersTest, PolylineNeedsAnEvenNumberOfValues) {
  CadSetLayer(cad, 2);
  EXPECT_EQ(CadPolyline(cad, {1, 2, 3, 4, 5}), nullptr);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "数组元素个数必须为偶数！");
  EXPECT_TRUE(host.document.ModelSpace().empty());

  Entity* e = CadPolyline(cad, {10, 20, 30, 40});
  ASSERT_NE(e, nullptr);
  const auto* p = e->As<PolylineShape>();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->vertices.size(), 2u);
  EXPECT_EQ(p->vertices[0].x, 10);
  EXPECT_EQ(p->vertices[0].y, 20);
  EXPECT_EQ(p->vertices[1].x, 30);
  EXPECT_EQ(p->vertices[1].y, 40);
  EXPECT_FALSE(p->closed);
  EXPECT_EQ(ObjectName(*e), "AcDbPolyline");
  EXPECT_EQ(e->layer, "多段线");
  EXPECT_EQ(e->color, kColorByLayer);

  // A single vertex is no polyline: the CAD program refuses it silently.
  EXPECT_EQ(CadPolyline(cad, {1, 2}), nullptr);
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(CadHelpersTest, PointLineAndCircleUseTheDrawingPointConvention) {
  Entity* c = CadCircleXY(cad, 100, 200, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->As<CircleShape>()->centre.x, 200);
  EXPECT_EQ(c->As<CircleShape>()->centre.y, 100);
  EXPECT_EQ(c->As<CircleShape>()->radius, 3);
  EXPECT_EQ(CadCircleXY(cad, 100, 200, 0), nullptr);
  EXPECT_EQ(CadCircleXY(cad, 100, 200, -1), nullptr);

  Entity* l = CadLineXY(cad, 1, 2, 3, 4);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->As<LineShape>()->start.x, 2);
  EXPECT_EQ(l->As<LineShape>()->start.y, 1);
  EXPECT_EQ(l->As<LineShape>()->end.x, 4);
  EXPECT_EQ(l->As<LineShape>()->end.y, 3);

  const DrawingPoint p = MakeDrawingPoint(100, 200);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 100);
  EXPECT_EQ(p.z, 0);
  Entity* pt = CadPoint(cad, p);
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(ObjectName(*pt), "AcDbPoint");
}

TEST_F(CadHelpersTest, LineAlongAnAzimuth) {
  // Azimuth 90° (east) from survey (100, 200): 10 m east is survey (100, 210),
  // drawing (210, 100).
  Entity* e = CadLineAz(cad, 100, 200, kPiExact / 2, 10);
  ASSERT_NE(e, nullptr);
  const auto* l = e->As<LineShape>();
  EXPECT_NEAR(l->start.x, 200, kTol);
  EXPECT_NEAR(l->start.y, 100, kTol);
  EXPECT_NEAR(l->end.x, 210, kTol);
  EXPECT_NEAR(l->end.y, 100, kTol);
  // Azimuth 30°: Δnorth = 10·cos 30° = 8.660254, Δeast = 5.
  l = CadLineAz(cad, 0, 0, kPiExact / 6, 10)->As<LineShape>();
  EXPECT_NEAR(l->end.x, 5, kTol);
  EXPECT_NEAR(l->end.y, 8.660254037844386, kTol);
}

TEST_F(CadHelpersTest, CrossLineRunsFromD1AheadToD2Behind) {
  // Azimuth 0 (north) at survey (100, 200): d1 = 5 north gives (105, 200),
  // d2 = 3 south gives (97, 200); drawing (200, 105) and (200, 97).
  Entity* e = CadCrossLine(cad, 100, 200, 0, 5, 3);
  ASSERT_NE(e, nullptr);
  const auto& v = e->As<PolylineShape>()->vertices;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].x, 200, kTol);
  EXPECT_NEAR(v[0].y, 105, kTol);
  EXPECT_NEAR(v[1].x, 200, kTol);
  EXPECT_NEAR(v[1].y, 97, kTol);
  // Azimuth 90° (east): 5 east and 3 west.
  const auto& w = CadCrossLine(cad, 100, 200, kPiExact / 2, 5, 3)->As<PolylineShape>()->vertices;
  EXPECT_NEAR(w[0].x, 205, 1e-9);
  EXPECT_NEAR(w[0].y, 100, 1e-9);
  EXPECT_NEAR(w[1].x, 197, 1e-9);
  EXPECT_NEAR(w[1].y, 100, 1e-9);
}

// Drawing angle (counter-clockwise from east) of the point at `angle` on the arc.
DrawingPoint ArcPoint(const ArcShape& a, double angle) {
  return {a.centre.x + a.radius * std::cos(angle), a.centre.y + a.radius * std::sin(angle), 0};
}

TEST_F(CadHelpersTest, ArcAnglesFollowTheTurn) {
  // Right turn (R = 50) from north (α1 = 0) to east (α2 = π/2) about survey
  // (0, 0): counter-clockwise from π/2 to π.
  Entity* right = CadArcXY(cad, 0, 0, 50, 0, kPiExact / 2);
  ASSERT_NE(right, nullptr);
  const auto* a = right->As<ArcShape>();
  EXPECT_NEAR(a->startAngleRad, kPiExact / 2, kTol);
  EXPECT_NEAR(a->endAngleRad, kPiExact, kTol);
  EXPECT_EQ(a->radius, 50);

  // Seen from the road: travelling north on the west side of the centre and
  // leaving eastwards on its north side. The start of travel (drawing angle
  // π) is (-50, 0), the end (π/2) is (0, 50).
  const DrawingPoint travelStart = ArcPoint(*a, a->endAngleRad);
  const DrawingPoint travelEnd = ArcPoint(*a, a->startAngleRad);
  EXPECT_NEAR(travelStart.x, -50, kTol);
  EXPECT_NEAR(travelStart.y, 0, kTol);
  EXPECT_NEAR(travelEnd.x, 0, kTol);
  EXPECT_NEAR(travelEnd.y, 50, kTol);

  // Left turn (R = -50) from north to west (α2 = 3π/2): 2π − 0 → 0 and
  // 2π − 3π/2 = π/2; travel starts east of the centre and ends north of it.
  const auto* b = CadArcXY(cad, 0, 0, -50, 0, 3 * kPiExact / 2)->As<ArcShape>();
  EXPECT_NEAR(b->startAngleRad, 0, kTol);
  EXPECT_NEAR(b->endAngleRad, kPiExact / 2, kTol);
  EXPECT_EQ(b->radius, 50);

  // Centre at survey (10, 20) is drawn at (20, 10).
  const auto* c = CadArcXY(cad, 10, 20, 5, 0, 1)->As<ArcShape>();
  EXPECT_EQ(c->centre.x, 20);
  EXPECT_EQ(c->centre.y, 10);

  EXPECT_EQ(CadArcXY(cad, 0, 0, 0, 0, 1), nullptr);  // no radius, no arc
}

struct AlignmentCase {
  const char* name;
  Entity* (*helper)(CadConnection&, const std::string&, double, double, double, double, double);
  TextAlignment alignment;
  // Where the target lies in the text's box, as fractions of its width and
  // height above the base line (the descent counts for "bottom").
  double u;
  double v;
};

TEST_F(CadHelpersTest, EveryTextHelperPutsItsAlignmentPointOnTheTarget) {
  const double d = -kTextDescentRatio;
  const AlignmentCase cases[] = {
      {"CadText", CadText, TextAlignment::kLeft, 0, 0},
      {"CadTextTopLeft", CadTextTopLeft, TextAlignment::kTopLeft, 0, 1},
      {"CadTextTopCenter", CadTextTopCenter, TextAlignment::kTopCenter, 0.5, 1},
      {"CadTextMiddleLeft", CadTextMiddleLeft, TextAlignment::kMiddleLeft, 0, 0.5},
      {"CadTextMiddleCenter", CadTextMiddleCenter, TextAlignment::kMiddleCenter, 0.5, 0.5},
      {"CadTextMiddleRight", CadTextMiddleRight, TextAlignment::kMiddleRight, 1, 0.5},
      {"CadTextBottomCenter", CadTextBottomCenter, TextAlignment::kBottomCenter, 0.5, d},
  };
  // The alignment values the CAD program uses for these helpers.
  const int expectedValue[] = {0, 6, 7, 9, 10, 11, 13};
  int k = 0;
  for (const auto& c : cases) {
    for (double angle : {0.0, kPiExact / 6, -kPiExact / 2}) {
      SCOPED_TRACE(std::string(c.name) + " angle " + std::to_string(angle));
      Entity* e = c.helper(cad, "K12+345", 100, 200, angle, 2.5, 0.8);
      ASSERT_NE(e, nullptr);
      const auto* t = e->As<TextShape>();
      EXPECT_EQ(static_cast<int>(t->alignment), expectedValue[k]);
      EXPECT_EQ(t->alignment, c.alignment);
      // Survey (X 100, Y 200) is drawing (200, 100), exactly.
      EXPECT_EQ(t->position.x, 200);
      EXPECT_EQ(t->position.y, 100);
      EXPECT_EQ(t->position.z, 0);
      EXPECT_EQ(t->height, 2.5);
      EXPECT_EQ(t->widthFactor, 0.8);
      // Rotation 2π − angle, counter-clockwise, within 0..2π.
      double expectedRotation = std::fmod(2 * kPiExact - angle, 2 * kPiExact);
      if (expectedRotation < 0) expectedRotation += 2 * kPiExact;
      if (std::fabs(expectedRotation - 2 * kPiExact) < 1e-12) expectedRotation = 0;
      EXPECT_NEAR(t->rotationRad, expectedRotation, 1e-12);

      // The text's box, for any width: the chosen point of it is the target.
      const double width = 12.0;
      const TextFrame f = TextFrameFor(*t, width);
      const double ux = std::cos(t->rotationRad), uy = std::sin(t->rotationRad);
      const double px = f.baseLeft.x + c.u * width * ux - c.v * 2.5 * uy;
      const double py = f.baseLeft.y + c.u * width * uy + c.v * 2.5 * ux;
      EXPECT_NEAR(px, 200, 1e-9);
      EXPECT_NEAR(py, 100, 1e-9);
    }
    ++k;
  }
}

TEST_F(CadHelpersTest, MiddleCentredTextCentreIsTheTarget) {
  // The example of the helpers: middle centre at survey (100, 200) is at
  // drawing (200, 100); the box's corners average to its centre.
  const auto* t = CadTextMiddleCenter(cad, "交点JD1", 100, 200, 0, 3, 1)->As<TextShape>();
  const TextFrame f = TextFrameFor(*t, 20);
  double cx = 0, cy = 0;
  for (const auto& c : f.corners) {
    cx += c.x / 4;
    cy += c.y / 4;
  }
  EXPECT_NEAR(cx, 200, 1e-9);
  EXPECT_NEAR(cy, 100, 1e-9);
  EXPECT_NEAR(f.corners[0].x, 190, 1e-9);  // base line starts half the width left
  EXPECT_NEAR(f.corners[0].y, 98.5, 1e-9);  // and half the height down
}

TEST_F(CadHelpersTest, TextsTakeTheCurrentLayerAndStyle) {
  CadSetLayer(cad, 18);
  CadSetTextStyle(cad, 3);
  Entity* e = CadText(cad, "402.500", 1, 2, 0, 1, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->layer, "交点点");
  EXPECT_EQ(e->As<TextShape>()->style, "标高");
  EXPECT_EQ(CadText(cad, "no height", 1, 2, 0, 0, 1), nullptr);
  // A width factor the CAD program refuses leaves the default.
  EXPECT_EQ(CadText(cad, "w", 1, 2, 0, 1, 0)->As<TextShape>()->widthFactor, 1);
}

TEST_F(CadHelpersTest, BlockTextAndInsert) {
  EXPECT_EQ(CadInsertBlock(cad, 1, 2, 0, "图框"), nullptr);  // no such block yet

  Entity* t1 = CadBlockText(cad, "线元要素一览表", 15, 155, 0, 10, "表");
  Entity* t2 = CadBlockText(cad, "序号", -7.5, 10, 0, 4, "表");
  ASSERT_TRUE(t1 && t2);
  const Block* block = host.document.FindBlock("表");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->entities.size(), 2u);
  EXPECT_EQ(block->base.x, 0);
  EXPECT_EQ(block->base.y, 0);
  EXPECT_TRUE(host.document.ModelSpace().empty());
  const auto* t = t1->As<TextShape>();
  EXPECT_EQ(t->alignment, TextAlignment::kMiddleCenter);
  EXPECT_EQ(t->position.x, 155);
  EXPECT_EQ(t->position.y, 15);
  EXPECT_EQ(t->widthFactor, 1);

  // Angle 0 turns the block by −π/2 (3π/2 counter-clockwise); angle −π/2
  // leaves it unturned.
  Entity* i1 = CadInsertBlock(cad, 168, 29.7, 0, "表");
  ASSERT_NE(i1, nullptr);
  const auto* ins = i1->As<InsertShape>();
  EXPECT_EQ(ins->block, "表");
  EXPECT_EQ(ins->position.x, 29.7);
  EXPECT_EQ(ins->position.y, 168);
  EXPECT_NEAR(ins->rotationRad, 3 * kPiExact / 2, 1e-12);
  EXPECT_EQ(ins->scaleX, 1);
  EXPECT_EQ(ins->scaleY, 1);
  EXPECT_EQ(ins->scaleZ, 1);
  EXPECT_NEAR(CadInsertBlock(cad, 0, 0, -kPiExact / 2, "表")->As<InsertShape>()->rotationRad, 0,
              1e-12);
  EXPECT_EQ(ObjectName(*i1), "AcDbBlockReference");
}

}  // namespace
}  // namespace qelvix
