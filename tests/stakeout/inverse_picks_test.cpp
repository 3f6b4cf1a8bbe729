// The picking tools of 坐标反算 with scripted picks on the headless drawing
// host: the rows they write, where they write them, the loop ends and the
// labels they draw. The road runs north from X 1000, Y 5000 (K0+000), so a
// point's chainage and offset follow from its coordinates by hand.
#include "stakeout/inverse_picks.h"

#include <gtest/gtest.h>

#include "alignment/project_engine.h"
#include "cad/drawing_host.h"
#include "platform/recording_dialogs.h"
#include "stakeout/inverse_batch.h"

namespace qelvix {
namespace {

using namespace inverse_col;

// A single straight running north from X 1000, Y 5000 at K0+000, with no profile and no templates;
// a drawing point (easting e, northing n) therefore lies at chainage n − 1000 and offset e − 5000,
// right being east, so (5003, 2234.5) is K1+234.5 at 3 m right.
ProjectEngine NorthRoad() {
  return ProjectEngine(ElementTable{{{0, 2000, 1000, 5000, 0, 0, 0}}}, {}, {}, TransitionModes{},
                       nullptr);
}

// The foot of a point on the centre line comes out within the 1e-5 m by
// which the bearing computation shifts both coordinate differences.
constexpr double kFootToleranceM = 2e-5;

// Keeps the model-space order of the shapes, which the tests rely on when they index the result,
// so the order in which a tool draws matters.
template <class T>
std::vector<const T*> Shapes(const DrawingDocument& doc, const std::string& layer) {
  std::vector<const T*> out;
  for (const Entity& e : doc.ModelSpace())
    if (e.layer == layer)
      if (const T* s = e.As<T>()) out.push_back(s);
  return out;
}

// Checks only the four input columns a pick writes; the streamed row number tells which row failed
// when several are checked in one test.
void ExpectRow(const GridCells& cells, int row, const char* id, const char* x, const char* y,
               const char* z) {
  EXPECT_EQ(cells.Text(row, kId), id) << "row " << row;
  EXPECT_EQ(cells.Text(row, kX), x) << "row " << row;
  EXPECT_EQ(cells.Text(row, kY), y) << "row " << row;
  EXPECT_EQ(cells.Text(row, kZ), z) << "row " << row;
}

// The size is asserted before the loop so the indexing stays in range; an ASSERT here ends only
// this helper, not the calling test. Foot lines pass kFootToleranceM instead of the 1e-6 default.
void ExpectVertices(const PolylineShape* p, std::initializer_list<std::pair<double, double>> xy,
                    double toleranceM = 1e-6) {
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->vertices.size(), xy.size());
  size_t i = 0;
  for (const auto& [x, y] : xy) {
    EXPECT_NEAR(p->vertices[i].x, x, toleranceM) << i;
    EXPECT_NEAR(p->vertices[i].y, y, toleranceM) << i;
    ++i;
  }
}

// Rows 1 and 3 already hold an identifier, so the two picks land in rows 2 and 4. The third answer
// matches the second at three decimals (5003.0004 and 5003.0001 both give "5003.000"), which ends
// the loop and leaves the fourth answer unread; the prompt for point 3 is still shown before the
// repeat is found.
TEST(InversePicksTest, SinglePointsEndOnARepeatedPoint) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ProjectEngine engine = NorthRoad();
  MemoryGridCells cells(4, kCount);
  cells.SetText(1, kId, "A");  // taken rows are skipped
  cells.SetText(3, kId, "B");
  // Drawing points (easting, northing): on the centre line at K1+000, 3 m
  // right of K1+234.5, the same again within the 3 decimals, another.
  host.pointAnswers = {DrawingPoint{5000, 2000, 0}, DrawingPoint{5003.0004, 2234.5, 0},
                       DrawingPoint{5003.0001, 2234.5, 0}, DrawingPoint{6000, 0, 0}};
  InversePickOptions options;
  options.idPrefix = "P";
  options.labels.withId = true;
  options.perpendicular = true;

  // The count returned is the rows written, not the picks made.
  EXPECT_EQ(PickSinglePoints(cells, {&host, true, dialogs}, engine, options), 2);
  EXPECT_EQ(host.prompts, (std::vector<std::string>{"请拾取点1:", "请拾取点2:", "请拾取点3:"}));
  EXPECT_EQ(host.pointAnswers.size(), 1u) << "the loop ended at the repeated point";
  EXPECT_GE(host.frontRequests, 1);
  // Z comes from the drawing point's z of 0, written at the default three decimals.
  ExpectRow(cells, 2, "P1", "2000.000", "5000.000", "0.000");
  ExpectRow(cells, 4, "P2", "2234.500", "5003.000", "0.000");
  // Rows() counts header row 0: the grid grows to rows 0 to 5 once row 4 is written, leaving row 5
  // empty.
  EXPECT_EQ(cells.Rows(), 6) << "a written last row gets an empty row after it";

  // Both picks get an identifier text on layer "点", the one on the centre line included.
  const auto ids = Shapes<TextShape>(host.document, "点");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[1]->text, "P2");
  EXPECT_EQ(ids[1]->position.x, 5003);
  EXPECT_EQ(ids[1]->position.y, 2234.5);
  EXPECT_EQ(ids[1]->widthFactor, 0.9);
  // Only the point off the centre line gets its foot line, from the foot.
  const auto feet = Shapes<PolylineShape>(host.document, "桥盖梁垫石柱");
  ASSERT_EQ(feet.size(), 1u);
  ExpectVertices(feet[0], {{5000, 2234.5}, {5003, 2234.5}}, kFootToleranceM);
  // Drawing the foot line on another layer must not leave that layer current.
  EXPECT_EQ(host.document.ActiveLayer(), "点");
}

// Starting at 22767, the numbers stop at 32767 after 10001 points (22767 + 10000), so one of the
// 10002 distinct answers stays unread. No foot lines are asked for here.
TEST(InversePicksTest, NumbersRunFromTheFirstNumberUpToTenThousandMore) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ProjectEngine engine = NorthRoad();
  MemoryGridCells cells(3, kCount);
  for (int i = 0; i < 10002; ++i) host.pointAnswers.push_back(DrawingPoint{5000.0 + i, 1500, 0});
  InversePickOptions options;
  options.firstNumber = 22767;
  EXPECT_EQ(PickSinglePoints(cells, {&host, true, dialogs}, engine, options), 10001);
  EXPECT_EQ(host.prompts.back(), "请拾取点32767:");
  EXPECT_EQ(host.pointAnswers.size(), 1u);
  EXPECT_EQ(cells.Text(1, kId), "22767");
  EXPECT_EQ(cells.Text(10001, kId), "32767");
  // One header row, 10001 written rows and the trailing empty row.
  EXPECT_EQ(cells.Rows(), 10003);
}

// Each point pick is followed by a label-position pick; the prompt for point 3 finds no answer
// left, which ends the loop like Esc.
TEST(InversePicksTest, LabelledPointsRightAndLeftOfTheirLabels) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ProjectEngine engine = NorthRoad();
  MemoryGridCells cells(16, kCount);
  // 3 m right of K1+234.5 labelled to its right; 3 m left of K1+300
  // labelled to its left; then Esc.
  host.pointAnswers = {DrawingPoint{5003, 2234.5, 0}, DrawingPoint{5010, 2240, 0},
                       DrawingPoint{4997, 2300, 0}, DrawingPoint{4990, 2305, 0}};
  InversePickOptions options;
  options.labels.withLabels = true;
  options.perpendicular = true;
  EXPECT_EQ(PickLabelledPoints(cells, {&host, true, dialogs}, engine, options), 2);
  EXPECT_EQ(host.prompts,
            (std::vector<std::string>{"请拾取坐标点1:", "请拾取标注XYKD位置:", "请拾取坐标点2:",
                                      "请拾取标注XYKD位置:", "请拾取坐标点3:"}));
  // Without a prefix the identifiers start at the default first number 1.
  ExpectRow(cells, 1, "1", "2234.500", "5003.000", "0.000");
  ExpectRow(cells, 2, "2", "2300.000", "4997.000", "0.000");

  // X and Y texts have 8 characters: w = (8 + 0.5) · 1 · 0.8 = 6.8.
  const auto leaders = Shapes<PolylineShape>(host.document, "桩号标注");
  ASSERT_EQ(leaders.size(), 2u);
  // The leader runs from the point to the label position and then 6.8 along the side the label
  // lies on: east for 5010 > 5003 (5010 + 6.8 = 5016.8), west for 4990 < 4997 (4990 − 6.8 =
  // 4983.2).
  ExpectVertices(leaders[0], {{5003, 2234.5}, {5010, 2240}, {5016.8, 2240}});
  ExpectVertices(leaders[1], {{4997, 2300}, {4990, 2305}, {4983.2, 2305}});

  const auto texts = Shapes<TextShape>(host.document, "桩号标注");
  ASSERT_EQ(texts.size(), 6u);
  // Per point the texts come as X, Y, chainage. X stands 0.3 above the leader and Y 1.3 below it;
  // on the right they start at the label position, on the left at the leader end plus 0.3 (4983.2
  // + 0.3 = 4983.5). The chainage text sits 0.3 beyond the leader end (5016.8 + 0.3 = 5017.1,
  // 4983.2 − 0.3 = 4982.9), aligned towards the leader.
  struct Expected {
    const char* text;
    double x, y;  // drawing point of the text's alignment point
    TextAlignment alignment;
    double height, width;
  } expected[] = {
      {"X=2234.500", 5010, 2240.3, TextAlignment::kLeft, 1, 0.8},
      {"Y=5003.000", 5010, 2238.7, TextAlignment::kLeft, 1, 0.8},
      {"K1+234.500,3.000", 5017.1, 2240, TextAlignment::kMiddleLeft, 1.3, 0.5},
      {"X=2300.000", 4983.5, 2305.3, TextAlignment::kLeft, 1, 0.8},
      {"Y=4997.000", 4983.5, 2303.7, TextAlignment::kLeft, 1, 0.8},
      {"K1+300.000,-3.000", 4982.9, 2305, TextAlignment::kMiddleRight, 1.3, 0.5},
  };
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(texts[i]->text, expected[i].text);
    EXPECT_NEAR(texts[i]->position.x, expected[i].x, 1e-9) << expected[i].text;
    EXPECT_NEAR(texts[i]->position.y, expected[i].y, 1e-9) << expected[i].text;
    EXPECT_EQ(texts[i]->alignment, expected[i].alignment) << expected[i].text;
    EXPECT_NEAR(texts[i]->height, expected[i].height, 1e-12) << expected[i].text;
    EXPECT_EQ(texts[i]->widthFactor, expected[i].width) << expected[i].text;
  }
  // Foot lines on layer 4, layer 3 current again.
  const auto feet = Shapes<PolylineShape>(host.document, "点");
  ASSERT_EQ(feet.size(), 2u);
  ExpectVertices(feet[0], {{5000, 2234.5}, {5003, 2234.5}}, kFootToleranceM);
  ExpectVertices(feet[1], {{5000, 2300}, {4997, 2300}}, kFootToleranceM);
  EXPECT_EQ(host.document.ActiveLayer(), "桩号标注");
}

// The same polyline is tried as a light-weight and as a 3D polyline. Row X takes drawing y and row
// Y drawing x, Z is filled only from a 3D polyline, and 130.125 at two decimals comes out as
// "130.12". The single pick near the second vertex selects the whole polyline, numbered D5 to D7
// from the prefix and first number.
TEST(InversePicksTest, PolylineVertices) {
  for (bool is3d : {false, true}) {
    SCOPED_TRACE(is3d ? "3D polyline" : "light-weight polyline");
    HeadlessDrawingHost host;
    RecordingDialogs dialogs;
    PolylineShape shape;
    shape.is3d = is3d;
    shape.vertices = {{500, 100, 3.5}, {510, 120, 4}, {520, 130.125, 4.5}};
    host.document.Add(shape);
    host.entityAnswers = {DrawingPoint{510, 120, 0}};
    MemoryGridCells cells(16, kCount);
    InversePickOptions options;
    options.idPrefix = "D";
    options.firstNumber = 5;
    options.labels.decimals = 2;
    EXPECT_EQ(PickPolylineVertices(cells, {&host, true, dialogs}, options), 3);
    EXPECT_EQ(host.prompts, std::vector<std::string>{"请选则多段线:"});
    ExpectRow(cells, 1, "D5", "100.00", "500.00", is3d ? "3.50" : "");
    ExpectRow(cells, 2, "D6", "120.00", "510.00", is3d ? "4.00" : "");
    ExpectRow(cells, 3, "D7", "130.12", "520.00", is3d ? "4.50" : "");
  }
  // Any other entity adds nothing.
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  host.document.Add(CircleShape{{0, 0, 0}, 5});
  host.entityAnswers = {DrawingPoint{5, 0, 0}};
  MemoryGridCells cells(16, kCount);
  EXPECT_EQ(PickPolylineVertices(cells, {&host, true, dialogs}, {}), 0);
  EXPECT_EQ(cells.Text(1, kId), "");
}

// The third pick selects text b again, which ends the loop and leaves the fourth answer unread.
// The picked text goes to the identifier column; with chainageAsNumber "K1+234.5" loses its K and
// plus and becomes "1234.5".
TEST(InversePicksTest, TextsEndOnARepeatedText) {
  for (bool asNumber : {false, true}) {
    HeadlessDrawingHost host;
    RecordingDialogs dialogs;
    TextShape a;
    a.text = "K1+234.5";
    TextShape b;
    b.text = "K1+250";
    b.position = {100, 0, 0};
    host.document.Add(a);
    host.document.Add(b);
    host.entityAnswers = {DrawingPoint{0.2, 0.2, 0}, DrawingPoint{100.2, 0.2, 0},
                          DrawingPoint{100.2, 0.2, 0}, DrawingPoint{0.2, 0.2, 0}};
    MemoryGridCells cells(16, kCount);
    InversePickOptions options;
    options.chainageAsNumber = asNumber;
    EXPECT_EQ(PickTexts(cells, {&host, true, dialogs}, options), 2);
    EXPECT_EQ(host.entityAnswers.size(), 1u);
    EXPECT_EQ(host.prompts.front(), "请选择文字桩号1:");
    EXPECT_EQ(cells.Text(1, kId), asNumber ? "1234.5" : "K1+234.5");
    EXPECT_EQ(cells.Text(2, kId), asNumber ? "1250" : "K1+250");
    EXPECT_EQ(cells.Text(3, kId), "");
  }
}

// Without a drawing host nothing is picked and exactly one message is shown.
TEST(InversePicksTest, NoHostNoRows) {
  RecordingDialogs dialogs;
  ProjectEngine engine = NorthRoad();
  MemoryGridCells cells(16, kCount);
  EXPECT_EQ(PickSinglePoints(cells, {nullptr, true, dialogs}, engine, {}), 0);
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

}  // namespace
}  // namespace qelvix
