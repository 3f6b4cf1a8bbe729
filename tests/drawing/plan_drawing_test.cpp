// The plan drawing over a headless drawing host. Expected places are worked
// out by hand from the survey convention (survey X north, Y east; drawing
// x = Y, y = X); the clothoid vertices are checked against an independent
// numerical integration of the clothoid's heading law.
#include "drawing/plan_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../support/scratch_folder.h"
#include "cad/drawing_host.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "workspace/workspace.h"

namespace qelvix {
namespace {

using testing_support::ScratchFolder;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-6;  // metres and radians

LineElement Row(double s, double e, double x, double y, double azDms, double r1, double r2) {
  return {s, e, x, y, azDms, r1, r2};
}

struct Drawn {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad;

  Drawn(const PlanInput& input, const PlanOptions& options) {
    cad = CadConnect(&host, false, dialogs);
    DrawPlan(cad, input, options, dialogs);
  }
  template <class T>
  std::vector<const Entity*> On(const std::string& layer) const {
    std::vector<const Entity*> out;
    for (const Entity& e : host.document.ModelSpace())
      if (e.layer == layer && e.As<T>()) out.push_back(&e);
    return out;
  }
  const Entity* Text(const std::string& text) const {
    for (const Entity& e : host.document.ModelSpace())
      if (const auto* t = e.As<TextShape>(); t && t->text == text) return &e;
    return nullptr;
  }
};

PlanInput Input(std::vector<LineElement> rows) {
  PlanInput input;
  input.project = "测试路";
  input.elements.rows = std::move(rows);
  return input;
}

double Length(const LineShape& l) { return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y); }

// A straight north from (1000, 2000), then a right arc R = 200 over 200 m.
TEST(PlanDrawing, ArcIsAnArcWithItsCentreRadiusAndEdges) {
  PlanOptions options;
  options.halfWidthM = 5;
  Drawn d(Input({Row(0, 100, 1000, 2000, 0, 0, 0), Row(100, 300, 1100, 2000, 0, 200, 200)}),
          options);
  const auto arcs = d.On<ArcShape>("道路中心线");
  ASSERT_EQ(arcs.size(), 3u);  // centre line and the two edges
  std::vector<double> radii;
  for (const Entity* e : arcs) {
    const ArcShape& a = *e->As<ArcShape>();
    EXPECT_EQ(e->color, 1);
    // Centre 200 m right (east) of the arc's start: survey (1100, 2200).
    EXPECT_NEAR(a.centre.x, 2200, kTol);
    EXPECT_NEAR(a.centre.y, 1100, kTol);
    // Clockwise travel of 1 rad from the west point of the circle (angle π).
    EXPECT_NEAR(a.startAngleRad, kPi - 1, kTol);
    EXPECT_NEAR(a.endAngleRad, kPi, kTol);
    radii.push_back(a.radius);
  }
  EXPECT_NEAR(radii[0], 200, kTol);
  EXPECT_NEAR(radii[1], 205, kTol);  // left edge: outside the right turn
  EXPECT_NEAR(radii[2], 195, kTol);
  // The straight and its edges at ±5 m (drawing x = easting).
  const auto lines = d.On<LineShape>("道路中心线");
  ASSERT_EQ(lines.size(), 3u);
  const double eastings[3] = {2000, 1995, 2005};
  for (int i = 0; i < 3; ++i) {
    const LineShape& l = *lines[i]->As<LineShape>();
    EXPECT_NEAR(l.start.x, eastings[i], kTol);
    EXPECT_NEAR(l.end.x, eastings[i], kTol);
    EXPECT_NEAR(l.start.y, 1000, kTol);
    EXPECT_NEAR(l.end.y, 1100, kTol);
  }
}

// A clothoid from S = 100.4 to E = 160.2 running from a straight (heading
// north) into a right curve of R = 300: heading θ(s) = s² / (2 R L).
TEST(PlanDrawing, SpiralVerticesLieOnTheClothoidEveryWholeMetre) {
  const double s0 = 100.4, e0 = 160.2, r = 300, len = e0 - s0;
  const double x0 = 1100.4, y0 = 2000;
  PlanOptions options;
  options.halfWidthM = 3.75;
  const PlanInput input = Input({Row(0, s0, 1000, 2000, 0, 0, 0), Row(s0, e0, x0, y0, 0, 0, r)});
  Drawn d(input, options);
  const auto polylines = d.On<PolylineShape>("道路中心线");
  ASSERT_EQ(polylines.size(), 3u);
  const auto& centre = polylines[0]->As<PolylineShape>()->vertices;
  EXPECT_EQ(polylines[0]->color, 5);
  std::vector<double> chainages{s0};
  for (int m = 101; m <= 160; ++m) chainages.push_back(m);
  chainages.push_back(e0);
  ASSERT_EQ(centre.size(), chainages.size());
  EXPECT_EQ(centre.front().x, y0);  // the table's own start point
  EXPECT_EQ(centre.front().y, x0);

  // Independent: midpoint integration of (cos θ, sin θ) in fine steps.
  auto clothoid = [&](double s) {
    const int steps = 20000;
    double x = x0, y = y0;
    const double ds = (s - s0) / steps;
    for (int i = 0; i < steps; ++i) {
      const double u = (i + 0.5) * ds;
      const double theta = u * u / (2 * r * len);
      x += ds * std::cos(theta);
      y += ds * std::sin(theta);
    }
    return std::pair{x, y};
  };
  for (std::size_t i = 0; i < chainages.size(); ++i) {
    const auto [x, y] = clothoid(chainages[i]);
    EXPECT_NEAR(centre[i].y, x, 1e-3) << chainages[i];
    EXPECT_NEAR(centre[i].x, y, 1e-3) << chainages[i];
    const AlignmentEvaluation own = EvaluateAlignment(input.elements, chainages[i], 0, 90);
    EXPECT_NEAR(centre[i].y, own.centre.x, 1e-3);
    EXPECT_NEAR(centre[i].x, own.centre.y, 1e-3);
  }
  // The edges lie 3.75 m either side, square to the clothoid.
  const auto& left = polylines[1]->As<PolylineShape>()->vertices;
  const auto& right = polylines[2]->As<PolylineShape>()->vertices;
  ASSERT_EQ(left.size(), centre.size());
  ASSERT_EQ(right.size(), centre.size());
  for (std::size_t i = 0; i < centre.size(); ++i) {
    EXPECT_NEAR(std::hypot(left[i].x - centre[i].x, left[i].y - centre[i].y), 3.75, 1e-3);
    EXPECT_NEAR(std::hypot(right[i].x - centre[i].x, right[i].y - centre[i].y), 3.75, 1e-3);
  }
  // Right of the end heading θ: survey offset 3.75 (−sin θ, cos θ).
  const double theta = len / (2 * r);
  EXPECT_NEAR(right.back().x - centre.back().x, 3.75 * std::cos(theta), 1e-3);
  EXPECT_NEAR(right.back().y - centre.back().y, -3.75 * std::sin(theta), 1e-3);
}

// End labels: h1 = 4 and "K0+100.000" (10 characters) give a tick of
// W + 40; it goes right when the next element turns right, else left, and a
// right label's text starts 5 m right of the centre line.
TEST(PlanDrawing, EndLabelSideTickAndText) {
  struct Case {
    double nextEndRadius;
    double tickEndX;   // drawing x of the tick's outer end (C at x = 2000)
    double textX;      // drawing x of the text's insertion point
  };
  const Case cases[] = {
      {300, 2040, 2005},   // into a right-hand curve
      {-300, 1960, 1960},  // into a left-hand curve
      {0, 1960, 1960},     // another straight
  };
  for (const Case& c : cases) {
    PlanOptions options;
    options.labelHeight = 4;
    Drawn d(Input({Row(0, 100, 1000, 2000, 0, 0, 0), Row(100, 160, 1100, 2000, 0, 0, c.nextEndRadius)}),
            options);
    const Entity* text = d.Text("K0+100.000");
    ASSERT_NE(text, nullptr);
    const TextShape& t = *text->As<TextShape>();
    EXPECT_EQ(text->layer, "桩号标注");
    EXPECT_NEAR(t.position.x, c.textX, kTol) << c.nextEndRadius;
    EXPECT_NEAR(t.position.y, 1100 + 4.0 / 3, kTol);  // h1/3 ahead along the road
    EXPECT_NEAR(t.height, 4, kTol);
    EXPECT_NEAR(t.rotationRad, 0, kTol);  // reads from west to east across the road
    int ticks = 0;
    for (const Entity* e : d.On<LineShape>("桩号标注")) {
      const LineShape& l = *e->As<LineShape>();
      if (std::fabs(l.start.y - 1100) > kTol || std::fabs(l.start.x - 2000) > kTol) continue;
      ++ticks;
      EXPECT_NEAR(l.end.x, c.tickEndX, kTol) << c.nextEndRadius;
      EXPECT_NEAR(Length(l), 40, kTol);
    }
    EXPECT_EQ(ticks, 1);
    // The circle of radius 1 at the boundary, and the start label at K0+000.
    bool circle = false;
    for (const Entity* e : d.On<CircleShape>("桩号标注")) {
      const CircleShape& ci = *e->As<CircleShape>();
      circle = circle || (std::fabs(ci.centre.x - 2000) < kTol && std::fabs(ci.centre.y - 1100) < kTol &&
                          ci.radius == 1);
    }
    EXPECT_TRUE(circle);
    EXPECT_NE(d.Text("K0+000.000"), nullptr);
  }
}

// A straight running east through K1+000: Y = 3030 + chainage, X = 1000.
// F = 990 and L = 1210.
TEST(PlanDrawing, StakeMarksFromTheFirstToTheLastTenMetres) {
  struct Case {
    double post, hundred;
    bool ten;
    int inserts, digits, ticks;
  };
  const Case cases[] = {
      // Post at 1000, digits at 1100 and 1200, ticks at 990, 1010 … 1090, 1110 … 1210.
      {5, 3, true, 1, 2, 20},
      {0, 3, true, 0, 2, 21},   // no post: 1000 keeps its tick
      {0, 0, true, 0, 0, 23},   // ticks alone over the whole alignment
      {5, 0, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    PlanOptions options;
    options.kilometrePostSize = c.post;
    options.hundredHeight = c.hundred;
    options.tenMetreTicks = c.ten;
    Drawn d(Input({Row(985, 1213, 1000, 4015, 90, 0, 0)}), options);
    int inserts = 0, digits = 0, ticks = 0;
    for (const Entity& e : d.host.document.ModelSpace()) {
      if (e.layer != "逐桩点") continue;
      if (e.As<InsertShape>()) ++inserts;
      if (const auto* t = e.As<TextShape>(); t && t->text.size() == 1) ++digits;
      if (const auto* l = e.As<LineShape>(); l && std::fabs(Length(*l) - 1) < kTol) ++ticks;
    }
    EXPECT_EQ(inserts, c.inserts) << c.post << c.hundred << c.ten;
    EXPECT_EQ(digits, c.digits) << c.post << c.hundred << c.ten;
    EXPECT_EQ(ticks, c.ticks) << c.post << c.hundred << c.ten;
  }

  PlanOptions options;
  options.kilometrePostSize = 5;
  options.hundredHeight = 3;
  Drawn d(Input({Row(985, 1213, 1000, 4015, 90, 0, 0)}), options);
  // The post at K1+000 (survey 1000, 4030), pointing right of the road (south).
  const auto inserts = d.On<InsertShape>("逐桩点");
  ASSERT_EQ(inserts.size(), 1u);
  const InsertShape& post = *inserts[0]->As<InsertShape>();
  EXPECT_EQ(post.block, "公里标");
  EXPECT_NEAR(post.position.x, 4030, kTol);
  EXPECT_NEAR(post.position.y, 1000, kTol);
  EXPECT_NEAR(post.rotationRad, kPi, 1e-9);  // block +y turned to −y
  const Entity* k1 = d.Text("K1");
  ASSERT_NE(k1, nullptr);
  const TextShape& k1Text = *k1->As<TextShape>();
  EXPECT_EQ(k1Text.alignment, TextAlignment::kBottomCenter);
  EXPECT_NEAR(k1Text.position.x, 4030, kTol);
  EXPECT_NEAR(k1Text.position.y, 1000 - 9, kTol);  // W + 4 + H right of the road
  EXPECT_NEAR(k1Text.height, 5, kTol);
  const Entity* one = d.Text("1");
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one->As<TextShape>()->position.x, 4130, kTol);
  EXPECT_NEAR(one->As<TextShape>()->position.y, 999, kTol);
  EXPECT_NE(d.Text("2"), nullptr);
  // The block: post line to W + 5 + H, circle of diameter H on it, left half filled.
  const Block* block = d.host.document.FindBlock("公里标");
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->entities.size(), 3u);
  EXPECT_NEAR(block->entities[0].As<LineShape>()->end.y, 10, kTol);
  EXPECT_NEAR(block->entities[1].As<CircleShape>()->centre.y, 7.5, kTol);
  EXPECT_NEAR(block->entities[1].As<CircleShape>()->radius, 2.5, kTol);
  const HatchShape* hatch = block->entities[2].As<HatchShape>();
  ASSERT_NE(hatch, nullptr);
  for (const DrawingPoint& p : hatch->outerLoop) EXPECT_LE(p.x, 1e-9);
}

TEST(PlanDrawing, NegativeKilometreAndRedefinedPostBlock) {
  PlanOptions options;
  options.kilometrePostSize = 5;
  Drawn d(Input({Row(-1005, -995, 1000, 0, 90, 0, 0)}), options);
  EXPECT_NE(d.Text("-K1"), nullptr);
  // Drawn again with another half width: the block holds the new post only.
  options.halfWidthM = 2;
  DrawPlan(d.cad, Input({Row(-1005, -995, 1000, 0, 90, 0, 0)}), options, d.dialogs);
  const Block* block = d.host.document.FindBlock("公里标");
  ASSERT_EQ(block->entities.size(), 3u);
  EXPECT_NEAR(block->entities[0].As<LineShape>()->end.y, 12, kTol);
}

// IP names 15 m off the point: the first away from the second, the last
// beyond the last leg, the others outside their turn.
TEST(PlanDrawing, IntersectionPointNamesOutsideTheTurns) {
  struct Case {
    double thirdY;        // the third point (100, thirdY): east = right turn
    double middleX, middleY;  // survey position of the middle name
  };
  const double h = 15 / std::sqrt(2.0);
  const Case cases[] = {{100, 100 + h, -h}, {-100, 100 + h, h}};
  for (const Case& c : cases) {
    PlanInput input = Input({});
    input.intersectionPoints = {{"QD", 0, 0}, {"JD1", 100, 0}, {"ZD", 100, c.thirdY}};
    PlanOptions options;
    options.intersectionPoints = true;
    Drawn d(input, options);
    const auto polygon = d.On<PolylineShape>("道路中心线");
    ASSERT_EQ(polygon.size(), 1u);
    EXPECT_EQ(polygon[0]->As<PolylineShape>()->vertices.size(), 3u);
    const struct {
      const char* name;
      double x, y;
    } names[] = {{"QD", -15, 0}, {"JD1", c.middleX, c.middleY}, {"ZD", 100, c.thirdY + (c.thirdY > 0 ? 15 : -15)}};
    for (const auto& n : names) {
      const Entity* e = d.Text(n.name);
      ASSERT_NE(e, nullptr) << n.name;
      EXPECT_EQ(e->layer, "交点点");
      const TextShape& t = *e->As<TextShape>();
      EXPECT_EQ(t.alignment, TextAlignment::kMiddleCenter);
      EXPECT_NEAR(t.position.x, n.y, 1e-3) << n.name << c.thirdY;
      EXPECT_NEAR(t.position.y, n.x, 1e-3) << n.name << c.thirdY;
      EXPECT_NEAR(t.height, 10, kTol);
    }
  }
  // Two points (start and end) make no polygon and no names.
  PlanInput two = Input({});
  two.intersectionPoints = {{"QD", 0, 0}, {"ZD", 100, 0}};
  PlanOptions options;
  options.intersectionPoints = true;
  Drawn d(two, options);
  EXPECT_TRUE(d.On<PolylineShape>("道路中心线").empty());
  EXPECT_EQ(d.Text("QD"), nullptr);
}

TEST(PlanDrawing, IntersectionPointFileSkipsTheStartChainage) {
  const auto points =
      ParsePlanIntersectionPoints("1000\r\nQD,10,20,0,0,0\r\n\r\nJD1,100.5,0,300,50,50\r\nZD,100,100\r\n");
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].name, "JD1");
  EXPECT_DOUBLE_EQ(points[1].x, 100.5);
  EXPECT_DOUBLE_EQ(points[0].y, 20);
}

TEST(PlanDrawing, ElementTableBlock) {
  PlanOptions options;
  options.elementTable = true;
  Drawn d(Input({Row(0, 100, 1000, 2000, 45.3, 0, 0), Row(100, 150, 1070.0961, 2071.3353, 45.3, 0, -600)}),
          options);
  const Block* block = d.host.document.FindBlock("测试路线元要素表");
  ASSERT_NE(block, nullptr);
  auto textAt = [&](double x, double y) -> std::string {
    for (const Entity& e : block->entities)
      if (const auto* t = e.As<TextShape>();
          t && std::fabs(t->position.x - x) < kTol && std::fabs(t->position.y - y) < kTol)
        return t->text;
    return "(none)";
  };
  EXPECT_EQ(textAt(155, 15), "线元要素一览表");
  const char* header[] = {"序号", "起点桩号", "终点桩号", "起点X坐标", "起点Y坐标", "起点方位角", "起点半径", "终点半径"};
  const double columns[] = {10, 40, 80, 120, 160, 205, 250, 290};
  const char* row2[] = {"2", "K0+100.000", "K0+150.000", "1070.0961", "2071.3353", "045°30′00.00″", "0", "-600"};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(textAt(columns[c], -7.5), header[c]);
    EXPECT_EQ(textAt(columns[c], -37.5), row2[c]);
  }
  int lines = 0;
  for (const Entity& e : block->entities) lines += e.As<LineShape>() ? 1 : 0;
  EXPECT_EQ(lines, 2 + 4 + 9);  // title rules, T + 2 row rules, 9 column rules
  // Inserted 500 m right of the middle chainage 75, unturned.
  const auto inserts = d.On<InsertShape>("一览表字体");
  ASSERT_EQ(inserts.size(), 1u);
  const double az = (45.5) * kPi / 180, normal = az + kPi / 2;
  EXPECT_NEAR(inserts[0]->As<InsertShape>()->position.y, 1000 + 75 * std::cos(az) + 500 * std::cos(normal), 1e-3);
  EXPECT_NEAR(inserts[0]->As<InsertShape>()->position.x, 2000 + 75 * std::sin(az) + 500 * std::sin(normal), 1e-3);
  EXPECT_NEAR(inserts[0]->As<InsertShape>()->rotationRad, 0, 1e-9);
}

// The whole action on a project: saved once with its message; a second run
// asks before overwriting, and Cancel leaves the file as it was.
TEST(PlanDrawing, SaveAsksBeforeOverwritingAndViewOpensTheDrawing) {
  ScratchFolder root;
  Workspace workspace(root.Path());
  const std::string project = "测试路";
  std::filesystem::create_directories(workspace.ParameterFolder(project));
  std::filesystem::create_directories(workspace.ResultFolder(project));
  ASSERT_TRUE(WriteTextFile(workspace.ParameterFolder(project) / "平曲线参数.txt",
                            "0,100,1000,2000,0,0,0\n100,300,1100,2000,0,200,200\n"));
  const auto planPath = workspace.PlanDrawingPath(project);
  EXPECT_EQ(planPath.filename().string(), "平面图【测试路】.dxf");

  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  EXPECT_FALSE(OpenPlanDrawing(cad, planPath, dialogs));
  ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{"平面图不存在，请点击<平面图绘制>！"});
  EXPECT_EQ(dialogs.entries.back().caption, "提示");

  PlanOptions options;
  options.labelHeight = 4;
  dialogs.entries.clear();
  const PlanDrawingResult first = RunPlanDrawing(&host, false, workspace, project, options, dialogs);
  EXPECT_TRUE(first.drawn);
  EXPECT_EQ(first.elapsedText.rfind("平面绘图用时:", 0), 0u);
  ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{"平面图已保存，请自己查看！"});
  ASSERT_TRUE(std::filesystem::exists(planPath));
  const std::string saved = testing_support::ReadBytes(planPath);

  dialogs.entries.clear();
  dialogs.answers = {false};
  RunPlanDrawing(&host, false, workspace, project, options, dialogs);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].kind, "okcancel");
  EXPECT_EQ(dialogs.entries[0].text, "平面图已经存在，是否覆盖保存？");
  EXPECT_EQ(dialogs.entries[0].caption, "覆盖提示");
  EXPECT_EQ(testing_support::ReadBytes(planPath), saved);

  HeadlessDrawingHost viewer;
  CadConnection view = CadConnect(&viewer, false, dialogs);
  ASSERT_TRUE(OpenPlanDrawing(view, planPath, dialogs));
  EXPECT_EQ(view.document, &viewer.document);
  int arcs = 0;
  for (const Entity& e : viewer.document.ModelSpace()) arcs += e.As<ArcShape>() ? 1 : 0;
  EXPECT_EQ(arcs, 1);
}

}  // namespace
}  // namespace qelvix
