// The arc tool's drawing buttons over a headless host. The geometry is a
// quarter circle worked out by hand: P1 = survey (0, 0), start azimuth 0
// (north), |R| = 50, θ = π/2. Turning right the centre is O = (0, 50), the
// end P2 = (50, 50) and the tangent point T = (50, 0); turning left O =
// (0, -50), P2 = (50, -50), T = (50, 0).
#include "tools/arc_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"
#include "tools/arc_points.h"

namespace qelvix {
namespace {

constexpr double kPi = std::numbers::pi;

ArcDrawingInput QuarterCircle(double side) {
  ArcDrawingInput a;
  a.startX = 0;
  a.startY = 0;
  a.endX = 50;
  a.endY = 50 * side;
  a.radius = 50 * side;
  a.centralAngleRad = kPi / 2;
  a.startAzimuthRad = 0;
  a.centreX = 0;
  a.centreY = 50 * side;
  a.tangentX = 50;
  a.tangentY = 0;
  return a;
}

std::vector<const Entity*> OnLayer(const DrawingDocument& doc, const std::string& layer) {
  std::vector<const Entity*> out;
  for (const auto& e : doc.ModelSpace())
    if (e.layer == layer) out.push_back(&e);
  return out;
}

TEST(ArcDrawingTest, PointGoesOnLayerFourWithPointStyle) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ASSERT_TRUE(DrawArcPoint(&host, true, dialogs, 3401234.03125, 503210.09375));
  const auto points = OnLayer(host.document, "点");
  ASSERT_EQ(points.size(), 1u);
  const auto* p = points[0]->As<PointShape>();
  ASSERT_NE(p, nullptr);
  // Rounded to 4 decimals, exact halves to the even neighbour (both inputs
  // are exact binary fractions: 1/32 and 3/32), drawn at (Y, X).
  EXPECT_DOUBLE_EQ(p->position.x, 503210.0938);
  EXPECT_DOUBLE_EQ(p->position.y, 3401234.0312);
  EXPECT_EQ(host.document.variables.pdmode, 2);
  EXPECT_EQ(host.document.variables.pdsize, 2);
  EXPECT_EQ(host.document.ActiveLayer(), "桩号标注");
  EXPECT_TRUE(host.maximized);
  EXPECT_GT(host.document.view.height, 0);  // zoomed to the extents
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(ArcDrawingTest, UnavailableHostDrawsNothing) {
  RecordingDialogs dialogs;
  EXPECT_FALSE(DrawArcPoint(nullptr, true, dialogs, 1, 2));
  EXPECT_FALSE(DrawArcWithPoints(nullptr, true, dialogs, QuarterCircle(1)));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "不能运行AutoCAD，请检查是否安装了AutoCAD！");
}

void ExpectArcThroughP1AndP2(const ArcDrawingInput& in) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ASSERT_TRUE(DrawArcWithPoints(&host, false, dialogs, in));
  EXPECT_EQ(OnLayer(host.document, "结构物轴线").size(), 4u);
  EXPECT_EQ(OnLayer(host.document, "多段线").size(), 2u);
  const auto arcs = OnLayer(host.document, "道路中心线");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->color, 1);
  const auto* a = arcs[0]->As<ArcShape>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->radius, 50);
  EXPECT_NEAR(a->centre.x, in.centreY, 1e-4);  // coordinates go in rounded to 4 decimals
  EXPECT_NEAR(a->centre.y, in.centreX, 1e-4);
  // The arc's two ends are P1 and P2 (drawing (Y, X)), in some order, and its
  // counter-clockwise sweep is θ.
  auto end = [&](double ang) {
    return DrawingPoint{a->centre.x + 50 * std::cos(ang), a->centre.y + 50 * std::sin(ang), 0};
  };
  const DrawingPoint s = end(a->startAngleRad), e = end(a->endAngleRad);
  const bool forward = std::hypot(s.x - in.startY, s.y - in.startX) < 1e-3;
  const DrawingPoint& p1 = forward ? s : e;
  const DrawingPoint& p2 = forward ? e : s;
  EXPECT_NEAR(p1.x, in.startY, 1e-3);
  EXPECT_NEAR(p1.y, in.startX, 1e-3);
  EXPECT_NEAR(p2.x, in.endY, 1e-3);
  EXPECT_NEAR(p2.y, in.endX, 1e-3);
  double sweep = std::fmod(a->endAngleRad - a->startAngleRad + 4 * kPi, 2 * kPi);
  EXPECT_NEAR(sweep, kPi / 2, 1e-6);  // the engine's bearing shifts differences by 1e-5 m
  // Construction lines: the chord P1→P2 on layer 2 and T→O.
  const auto chords = OnLayer(host.document, "多段线");
  const auto& v = chords[0]->As<PolylineShape>()->vertices;
  EXPECT_NEAR(v[0].x, in.startY, 1e-4);
  EXPECT_NEAR(v[0].y, in.startX, 1e-4);
  EXPECT_NEAR(v[1].x, in.endY, 1e-4);
  EXPECT_NEAR(v[1].y, in.endX, 1e-4);
  const auto& w = chords[1]->As<PolylineShape>()->vertices;
  EXPECT_NEAR(w[0].x, in.tangentY, 1e-4);
  EXPECT_NEAR(w[1].x, in.centreY, 1e-4);
  EXPECT_EQ(host.document.ActiveLayer(), "桩号标注");
}

TEST(ArcDrawingTest, RightTurnArcEndsOnP1AndP2) {
  ExpectArcThroughP1AndP2(QuarterCircle(1));
  // Drawing angles π − F1 − θ = π/2 to π − F1 = π.
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawArcWithPoints(&host, false, dialogs, QuarterCircle(1));
  const auto* a = OnLayer(host.document, "道路中心线")[0]->As<ArcShape>();
  EXPECT_NEAR(a->startAngleRad, kPi / 2, 1e-12);
  EXPECT_NEAR(a->endAngleRad, kPi, 1e-12);
}

TEST(ArcDrawingTest, LeftTurnArcEndsOnP1AndP2) {
  ExpectArcThroughP1AndP2(QuarterCircle(-1));
  // Drawing angles 2π − F1 = 0 to 2π − F1 + θ = π/2.
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  DrawArcWithPoints(&host, false, dialogs, QuarterCircle(-1));
  const auto* a = OnLayer(host.document, "道路中心线")[0]->As<ArcShape>();
  EXPECT_NEAR(a->startAngleRad, 0, 1e-12);
  EXPECT_NEAR(a->endAngleRad, kPi / 2, 1e-12);
}

TEST(ArcDrawingTest, TheToolsComputationIsDrawnThroughItsEnds) {
  // P1 (0, 0), P2 (50, 50), R = 50 to the right: the quarter circle above,
  // and the same to the left with R = -50 and P2 (50, -50).
  RecordingDialogs dialogs;
  const ArcPoints right = ComputeArcPoints({"0", "0", "50", "50", "50", "0", "0", false}, dialogs);
  ASSERT_TRUE(right.valid);
  ExpectArcThroughP1AndP2(ArcDrawingInputFrom(right));
  const ArcPoints left = ComputeArcPoints({"0", "0", "50", "-50", "-50", "0", "0", false}, dialogs);
  ASSERT_TRUE(left.valid);
  ExpectArcThroughP1AndP2(ArcDrawingInputFrom(left));

  HeadlessDrawingHost host;
  EXPECT_TRUE(DrawArcPoint(&host, false, dialogs, right));
  ArcPoints none;
  EXPECT_FALSE(DrawArcWithPoints(&host, false, dialogs, none));  // no centre resulted
}

}  // namespace
}  // namespace qelvix
