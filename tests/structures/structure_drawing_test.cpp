// "平面展图": the outlines, axis and chainage label of a structure, and the
// action on the plan drawing file (open, draw, ask, save) with a headless
// drawing host.
#include "structures/structure_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing_support::ScratchFolder;

// The square culvert at chainage 100 on a straight of azimuth 0 through
// (1000, 500): a = b = 5, c = d = 2, e = 4, flares 30.
StructureResult SquareCulvert(const char* skew = "90") {
  // One plane element from chainage 0 to 200 starting at (900, 500); with azimuth 0 the road runs
  // along survey X, so chainage 100 lands at (1000, 500).
  ElementTable table;
  table.rows.push_back({0, 200, 900, 500, 0, 0, 0});
  // Profile, templates and transition modes are left empty; the expected shapes below follow from
  // the plane table alone.
  ProjectEngine engine(table, Profile{}, TemplateTables{}, TransitionModes{}, nullptr);
  StructureFields f;
  f.chainage = "100";
  // The first five angles take the given skew and the last two are the 30° wing flares, so the
  // default call is a square crossing.
  f.angles = {skew, skew, skew, skew, skew, "30", "30"};
  f.a = f.b = "5";
  f.c = f.d = "2";
  f.e = "4";
  return ComputeStructure(engine, f);
}

// Pointers in model-space order; the tests index them by position, so they depend on the order
// DrawStructure adds entities and stay valid only while the document is unchanged.
std::vector<const Entity*> OnLayer(const DrawingDocument& doc, const std::string& layer) {
  std::vector<const Entity*> out;
  for (const Entity& e : doc.ModelSpace())
    if (e.layer == layer) out.push_back(&e);
  return out;
}

// Vertices as survey points (X, Y) = (drawing y, drawing x).
std::vector<PlanePoint> Vertices(const Entity* e) {
  std::vector<PlanePoint> out;
  // Swapping back lets expected values be written in survey coordinates: a drawing vertex at x =
  // 495, y = 1002 is checked as (1002, 495).
  for (const auto& v : e->As<PolylineShape>()->vertices) out.push_back({v.y, v.x});
  return out;
}

// Requires a polyline with exactly the expected vertex count, then checks each vertex to 1e-4; a
// failed ASSERT only leaves this helper, so the calling test goes on.
void ExpectVertices(const Entity* e, std::vector<PlanePoint> expected, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_NE(e->As<PolylineShape>(), nullptr);
  const auto got = Vertices(e);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-4) << i;
  }
}

TEST(StructureDrawing, OutlinesAxisAndLabel) {
  const StructureResult r = SquareCulvert();
  ASSERT_TRUE(r.Ok());
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawStructure(cad, r, "K");
  // 2 tan 30° ≈ 1.1547, so w ≈ 3.1547 and the wing ends lie at X ≈ 996.8453 and 1003.1547, the BX
  // values the window test shows.
  const double w = 2 + 2 * std::tan(M_PI / 6);  // wing ends from the axis
  const auto outlines = OnLayer(host.document, "结构物");
  ASSERT_EQ(outlines.size(), 3u);
  // Body: X 998 to 1002 (c = d = 2 about chainage 100), Y 495 to 505 (a = b = 5 about the centre
  // line), closed by repeating the first vertex.
  ExpectVertices(outlines[0], {{1002, 495}, {998, 495}, {998, 505}, {1002, 505}, {1002, 495}},
                 "body");
  // Each wing wall runs 2 m outward from a body side and flares by w − 2 at both ends.
  ExpectVertices(outlines[1],
                 {{1002, 495}, {998, 495}, {1000 - w, 493}, {1000 + w, 493}, {1002, 495}},
                 "left wing walls");
  ExpectVertices(outlines[2],
                 {{1002, 505}, {998, 505}, {1000 - w, 507}, {1000 + w, 507}, {1002, 505}},
                 "right wing walls");

  const auto axis = OnLayer(host.document, "结构物轴线");
  ASSERT_EQ(axis.size(), 3u);
  ExpectVertices(axis[0], {{1000, 493}, {1000, 507}}, "axis");
  // Leader: 6 m at 162° from the tangent (α ≤ 90), then 0.8 × (10 − 1) m
  // square to the right under "K0+100.000".
  const PlanePoint corner{1000 + 6 * std::cos(0.9 * M_PI), 500 + 6 * std::sin(0.9 * M_PI)};
  ExpectVertices(axis[1], {{1000, 500}, corner, {corner.x, corner.y + 7.2}}, "leader");
  const auto* text = axis[2]->As<TextShape>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "K0+100.000");
  // The text position is in drawing coordinates: x is the corner's survey Y and y its survey X
  // plus 0.2, so the label sits 0.2 above the leader's second leg.
  EXPECT_NEAR(text->position.x, corner.y, 1e-9);
  EXPECT_NEAR(text->position.y, corner.x + 0.2, 1e-9);
  EXPECT_DOUBLE_EQ(text->height, 0.8);
  EXPECT_NEAR(text->rotationRad, 0, 1e-12);  // reads to the right of a road going north
  EXPECT_EQ(text->style, "文本体");
}

TEST(StructureDrawing, LeaderTurnsAheadForWideSkew) {
  // α = 120 > 90: 5 m at 18° from the tangent.
  const StructureResult r = SquareCulvert("120");
  ASSERT_TRUE(r.Ok()) << r.message;
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawStructure(cad, r, "K");
  const auto axis = OnLayer(host.document, "结构物轴线");
  ASSERT_EQ(axis.size(), 3u);
  const auto leader = Vertices(axis[1]);
  // cos 18° ≈ 0.9511 and sin 18° ≈ 0.3090 give a corner near (1004.76, 501.55), ahead of chainage
  // 100 rather than behind it.
  EXPECT_NEAR(leader[1].x, 1000 + 5 * std::cos(0.1 * M_PI), 1e-4);
  EXPECT_NEAR(leader[1].y, 500 + 5 * std::sin(0.1 * M_PI), 1e-4);
}

// One run of DrawStructureIntoPlan: answers are handed out in order, one per question, and
// fileHasStructure says whether the file on disk ends up holding the three outlines.
struct PlanCase {
  const char* what;
  bool planExists;
  std::deque<bool> answers;  // to "平面图不存在…" and "您确定把结构物…"
  StructurePlanOutcome outcome;
  bool fileHasStructure;
};

TEST(StructureDrawing, IntoThePlanDrawing) {
  const StructureResult r = SquareCulvert();
  // With no plan, true to the first message stops, while false goes on to the save question, whose
  // true creates the file with the structure alone.
  const PlanCase cases[] = {
      {"plan exists, save", true, {true}, StructurePlanOutcome::kSaved, true},
      {"plan exists, keep", true, {false}, StructurePlanOutcome::kNotSaved, false},
      {"no plan, stop", false, {true}, StructurePlanOutcome::kStopped, false},
      {"no plan, go on and save", false, {false, true}, StructurePlanOutcome::kSaved, true},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const auto plan = folder.Path() / "平面图【示例】.dxf";
    HeadlessDrawingHost host;
    if (c.planExists) {
      RecordingDialogs quiet;
      CadConnection cad = CadConnect(&host, false, quiet);
      CadSetLayer(cad, 1);
      CadLineXY(cad, 900, 500, 1100, 500);
      // The centre line saved on layer 1 is what the reread finds under 道路中心线; NewDocument empties
      // the host, so that line can only come back by opening the file.
      ASSERT_TRUE(host.SaveAs(plan).ok);
      host.NewDocument();
    }
    RecordingDialogs dialogs;
    dialogs.answers = c.answers;
    StructurePlanRequest request;
    request.file = plan;
    EXPECT_EQ(DrawStructureIntoPlan(&host, dialogs, r, "K", request), c.outcome);
    ASSERT_FALSE(dialogs.entries.empty());
    // The first message shows which branch was taken: the save question when the plan exists, the
    // missing-plan notice otherwise.
    EXPECT_EQ(dialogs.entries[0].text,
              c.planExists ? "您确定把结构物加载到平面图中并保存吗？" : "平面图不存在，请点击【平面图绘制】！");
    EXPECT_EQ(dialogs.entries[0].caption, "提示");

    HeadlessDrawingHost reread;
    const bool exists = std::filesystem::exists(plan);
    // Without a prior plan the file appears only when the structure was saved into it.
    EXPECT_EQ(exists, c.planExists || c.fileHasStructure);
    if (!exists) continue;
    ASSERT_TRUE(reread.Open(plan).ok);
    EXPECT_EQ(OnLayer(reread.document, "结构物").size(), c.fileHasStructure ? 3u : 0u);
    EXPECT_EQ(OnLayer(reread.document, "道路中心线").size(), c.planExists ? 1u : 0u);
  }
}

TEST(StructureDrawing, WithoutDrawingHost) {
  RecordingDialogs dialogs;
  StructurePlanRequest request;
  request.file = "/nonexistent/平面图.dxf";
  // With no host the call stops and records one message, the CAD-unavailable one.
  EXPECT_EQ(DrawStructureIntoPlan(nullptr, dialogs, SquareCulvert(), "K", request),
            StructurePlanOutcome::kStopped);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], kCadUnavailableMessage);
}

}  // namespace
}  // namespace qelvix
