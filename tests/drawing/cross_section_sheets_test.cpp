// The cross-section sheets on a headless drawing host. The template used
// throughout: profile 100.000 at K0+000 rising 1 % to 110.000 at K1+000;
// both sides widths 3.75, 0.75, 0.5 m with crossfalls −2, −2, −4 %. At K0+100
// by hand: H0 = 101, E1 = 101 − 0.075 = 100.925, E2 = 100.925 − 0.015 =
// 100.91, E3 = 100.91 − 0.02 = 100.89, total width 5. The first section of a
// sheet has its centre at x0 = 24 + 50 = 74, y0 = 20.
#include "drawing/cross_section_sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "cad/drawing_host.h"
#include "files/text_file.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

constexpr double kTol = 1e-9;  // drawing units
constexpr double kUpwards = std::numbers::pi / 2;

TemplateTable Rows(double v1, double v2, double v3) {
  return {{{0, {v1, v2, v3}}, {1000, {v1, v2, v3}}}};
}

ProjectEngine TestEngine(bool shortRightWidths = false) {
  Profile profile{{{0, 100, 0}, {1000, 110, 0}}};
  TemplateTables tables;
  tables.leftWidths = Rows(3.75, 0.75, 0.5);
  tables.rightWidths = Rows(3.75, 0.75, 0.5);
  if (shortRightWidths) tables.rightWidths.rows.resize(1);
  tables.leftCrossfalls = Rows(-2, -2, -4);
  tables.rightCrossfalls = Rows(-2, -2, -4);
  return ProjectEngine(ElementTable{}, profile, tables, TransitionModes{}, nullptr);
}

struct P {
  double x;
  double y;
};

class CrossSectionSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override { cad = CadConnect(&host, false, dialogs); }

  // Grid1 rows: chainage text and measured elevation text.
  void Stakes(const std::vector<std::pair<std::string, std::string>>& rows) {
    stakes.SetRowCount(1);
    stakes.SetRowCount(static_cast<int>(rows.size()) + 2);
    for (size_t i = 0; i < rows.size(); ++i) {
      stakes.SetText(static_cast<int>(i) + 1, 1, rows[i].first);
      stakes.SetText(static_cast<int>(i) + 1, 2, rows[i].second);
    }
  }
  void Points(const std::vector<std::array<std::string, 3>>& rows) {
    points.SetRowCount(1);
    points.SetRowCount(static_cast<int>(rows.size()) + 2);
    for (size_t i = 0; i < rows.size(); ++i)
      for (int c = 0; c < 3; ++c) points.SetText(static_cast<int>(i) + 1, c + 1, rows[i][c]);
  }
  CrossSectionSheets Draw(bool shortRightWidths = false) {
    const ProjectEngine engine = TestEngine(shortRightWidths);
    return DrawCrossSectionSheets(cad, engine, stakes, points, options, {2026, 3});
  }

  std::vector<const Entity*> OnLayer(const std::string& layer) const {
    std::vector<const Entity*> out;
    for (const Entity& e : host.document.ModelSpace())
      if (e.layer == layer) out.push_back(&e);
    return out;
  }
  template <class T>
  std::vector<const T*> Shapes(const std::string& layer) const {
    std::vector<const T*> out;
    for (const Entity* e : OnLayer(layer))
      if (const T* s = e->As<T>()) out.push_back(s);
    return out;
  }
  const TextShape* FindText(const std::string& text) const {
    for (const Entity& e : host.document.ModelSpace())
      if (const TextShape* t = e.As<TextShape>(); t && t->text == text) return t;
    return nullptr;
  }
  static void ExpectVertices(const PolylineShape& polyline, const std::vector<P>& expected) {
    ASSERT_EQ(polyline.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(polyline.vertices[i].x, expected[i].x, kTol) << "vertex " << i;
      EXPECT_NEAR(polyline.vertices[i].y, expected[i].y, kTol) << "vertex " << i;
    }
  }
  static void ExpectAt(const TextShape* text, P p, double height, double widthFactor) {
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->alignment, TextAlignment::kMiddleCenter);
    EXPECT_NEAR(text->position.x, p.x, kTol);
    EXPECT_NEAR(text->position.y, p.y, kTol);
    EXPECT_DOUBLE_EQ(text->height, height);
    EXPECT_DOUBLE_EQ(text->widthFactor, widthFactor);
  }

  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad;
  MemoryGridCells stakes{16, 4};
  MemoryGridCells points{16, 4};
  CrossSectionSheetOptions options;
};

TEST_F(CrossSectionSheetsTest, DesignSectionFlagsArrowsAndTextsOfOneStake) {
  Stakes({{"100", ""}});
  options.groundLines = false;
  const CrossSectionSheets sheets = Draw();
  EXPECT_EQ(sheets.outcome, CrossSectionOutcome::kDrawn);
  EXPECT_EQ(sheets.sectionsDrawn, 1);
  EXPECT_TRUE(sheets.errors.empty());  // no ground lines asked for, none missing

  // The section: L3 (69, 19.89), L2 (69.5, 19.91), L1 (70.25, 19.925), C0,
  // R1..R3 mirrored; first and last vertex twice.
  const auto section = Shapes<PolylineShape>("横断面线");
  ASSERT_EQ(section.size(), 1u);
  ExpectVertices(*section[0], {{69, 19.89}, {69, 19.89}, {69.5, 19.91}, {70.25, 19.925},
                               {74, 20}, {77.75, 19.925}, {78.5, 19.91}, {79, 19.89},
                               {79, 19.89}});

  // Edge flags (layer 22): at L3 pointing right, the right arrow, at R3 pointing left.
  const auto edge = Shapes<PolylineShape>("横断面边标高");
  ASSERT_EQ(edge.size(), 4u);  // flag L3, arrow left, arrow right, flag R3
  ExpectVertices(*edge[0], {{69, 20.49}, {68.6, 20.49}, {69, 19.89}, {69.4, 20.49},
                            {69, 20.49}, {69, 22.49}, {72, 22.49}});
  // Zone 2 falls outward on both sides: arrows point away from the centre,
  // tip 0.03·2 = 0.06 below the tail. Left midpoint (69.875, 19.9175).
  ExpectVertices(*edge[1], {{71.375, 20.3175}, {68.375, 20.2575}, {68.875, 20.5575}});
  ExpectVertices(*edge[2], {{76.625, 20.3175}, {79.625, 20.2575}, {79.125, 20.5575}});
  ExpectVertices(*edge[3], {{79, 20.49}, {78.6, 20.49}, {79, 19.89}, {79.4, 20.49},
                            {79, 20.49}, {79, 22.49}, {76, 22.49}});
  const auto edgeTexts = Shapes<TextShape>("横断面边标高");
  ASSERT_EQ(edgeTexts.size(), 4u);
  EXPECT_EQ(edgeTexts[0]->text, "100.89");
  ExpectAt(edgeTexts[0], {70.5, 23.19}, 0.7, 0.7);
  EXPECT_EQ(edgeTexts[1]->text, "2.00%");
  ExpectAt(edgeTexts[1], {69.875, 21.0175}, 0.7, 0.7);
  EXPECT_EQ(edgeTexts[3]->text, "100.89");
  ExpectAt(edgeTexts[3], {77.5, 23.19}, 0.7, 0.7);

  // Centre flags (layer 21): at L1 pointing left, at R1 pointing right.
  const auto centreTexts = Shapes<TextShape>("横断面中标高");
  ASSERT_EQ(centreTexts.size(), 2u);
  EXPECT_EQ(centreTexts[0]->text, centreTexts[1]->text);
  ExpectAt(centreTexts[0], {68.75, 23.225}, 0.7, 0.7);
  ExpectAt(centreTexts[1], {79.25, 23.225}, 0.7, 0.7);

  // Without ground: centre line y0 + 2 to y0 − 2, texts at y0 − 3, − 4.3, − 5.5.
  const auto centreLine = Shapes<LineShape>("横断原地面中线");
  ASSERT_EQ(centreLine.size(), 1u);
  EXPECT_NEAR(centreLine[0]->start.y, 22, kTol);
  EXPECT_NEAR(centreLine[0]->end.y, 18, kTol);
  EXPECT_NEAR(centreLine[0]->end.x, 74, kTol);
  ExpectAt(FindText("K0+100"), {74, 17}, 0.9, 1);
  ExpectAt(FindText("H=101.00 Wz=5.00 Wy=5.00"), {74, 15.7}, 0.8, 0.7);
  ExpectAt(FindText("At=0.00 Aw=0.00"), {74, 14.5}, 0.8, 0.7);

  // PH = 0 draws no trough.
  EXPECT_TRUE(OnLayer("横断面路槽").empty());
}

TEST_F(CrossSectionSheetsTest, GroundLineTroughAndCentreLineFromTheMeasuredElevation) {
  // Fill: ground 99.5 below H0 = 101 at the centre.
  Stakes({{"100", "99.500"}});
  Points({{"99.95", "-6", "100"},
          {"100.05", "0", "99.5"},
          {"100.15", "3", "99"},  // 0.15 from the stake: another section
          {"100", "6", "100.5"}});
  options.troughDepthM = 0.3;
  options.labelGroundPoints = true;
  options.correctPointChainages = true;
  options.decimals = 3;
  Draw();

  // Ground points at (x0 + offset, y0 + elevation − H0), in grid order.
  const auto ground = Shapes<PolylineShape>("横断原地面线");
  ASSERT_EQ(ground.size(), 1u);
  ExpectVertices(*ground[0], {{68, 19}, {74, 18.5}, {80, 19.5}});
  // Labels: a 2-unit line up, offset and elevation reading upwards beside it.
  const TextShape* offsetText = FindText("-6");
  ASSERT_NE(offsetText, nullptr);
  EXPECT_EQ(offsetText->alignment, TextAlignment::kTopCenter);
  EXPECT_NEAR(offsetText->position.x, 67.6, kTol);
  EXPECT_NEAR(offsetText->position.y, 20, kTol);
  EXPECT_NEAR(offsetText->rotationRad, kUpwards, 1e-12);
  EXPECT_DOUBLE_EQ(offsetText->height, 0.3);
  const TextShape* elevationText = FindText("100.5");
  ASSERT_NE(elevationText, nullptr);
  EXPECT_NEAR(elevationText->position.x, 80.1, kTol);
  EXPECT_EQ(Shapes<LineShape>("横断原地面线").size(), 3u);
  // The matched points now carry the stake's chainage cell; the other keeps its own.
  EXPECT_EQ(points.Text(1, 1), "100");
  EXPECT_EQ(points.Text(2, 1), "100");
  EXPECT_EQ(points.Text(3, 1), "100.15");

  // Trough 0.3 under each half.
  const auto trough = Shapes<PolylineShape>("横断面路槽");
  ASSERT_EQ(trough.size(), 2u);
  ExpectVertices(*trough[0],
                 {{69, 19.89}, {69, 19.59}, {69.5, 19.61}, {70.25, 19.625}, {70.25, 19.925}});
  ExpectVertices(*trough[1],
                 {{77.75, 19.925}, {77.75, 19.625}, {78.5, 19.61}, {79, 19.59}, {79, 19.89}});

  // Ground 1.5 below design: centre line y0 + 2 down to y0 − 1.5 − 2, the
  // chainage 1 below its end.
  const auto centreLine = Shapes<LineShape>("横断原地面中线");
  ASSERT_EQ(centreLine.size(), 1u);
  EXPECT_NEAR(centreLine[0]->start.y, 22, kTol);
  EXPECT_NEAR(centreLine[0]->end.y, 16.5, kTol);
  ExpectAt(FindText("K0+100"), {74, 15.5}, 0.9, 1);
  ExpectAt(FindText("H=101.000 Wz=5.000 Wy=5.000"), {74, 14.2}, 0.8, 0.7);
  EXPECT_NE(FindText("100.925"), nullptr);  // E1 with 3 decimals
}

TEST_F(CrossSectionSheetsTest, GroundAboveDesignRunsTheCentreLineFromTheGround) {
  Stakes({{"100", "102.25"}});  // cut: 1.25 above H0
  Draw();
  const auto centreLine = Shapes<LineShape>("横断原地面中线");
  ASSERT_EQ(centreLine.size(), 1u);
  EXPECT_NEAR(centreLine[0]->start.y, 23.25, kTol);
  EXPECT_NEAR(centreLine[0]->end.y, 18, kTol);
}

TEST_F(CrossSectionSheetsTest, StakesWithoutTwoGroundPointsAreDrawnAndListed) {
  Stakes({{"120.5", ""}, {"120", ""}, {"140", ""}});
  Points({{"120.5", "-3", "100"}, {"140", "-3", "100"}, {"140", "3", "100"}});
  const CrossSectionSheets sheets = Draw();
  EXPECT_EQ(sheets.sectionsDrawn, 3);
  EXPECT_EQ(sheets.errors, (std::vector<std::string>{"K0+120.500无对应横断面点数据",
                                                      "K0+120无对应横断面点数据"}));
  EXPECT_EQ(Shapes<PolylineShape>("横断原地面线").size(), 1u);
  EXPECT_EQ(Shapes<PolylineShape>("横断面线").size(), 3u);
}

// Slots, columns and pages: x0 and y0 of every section, the frames and the
// page texts.
TEST_F(CrossSectionSheetsTest, SectionsFillColumnsFromTheBottomAndTenMakeASheet) {
  const struct {
    int drawable;    // stakes within the profile
    int outside;     // stakes after them outside the profile (K1+500)
    int frames;
    const char* lastPageText;
    const char* pagesText;
    double lastWidthFactor;
  } cases[] = {
      {10, 0, 1, "第 1 页", "共 1 页", 0.8},
      {12, 0, 2, "第 2 页", "共 2 页", 1},
      {10, 2, 1, "第 1 页", "共 1 页", 0.8},  // rows outside take no slot and no page
      {3, 0, 1, "第 1 页", "共 1 页", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawable);
    host.NewDocument();
    cad = CadConnect(&host, false, dialogs);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < c.drawable; ++i) rows.push_back({std::to_string(100 + 10 * i), ""});
    for (int i = 0; i < c.outside; ++i) rows.push_back({"1500", ""});
    Stakes(rows);
    options.groundLines = false;
    const CrossSectionSheets sheets = Draw();
    EXPECT_EQ(sheets.pages, c.frames);

    // Centre lines give the section centres (x0, y0 + 2 at the top).
    const auto centres = Shapes<LineShape>("横断原地面中线");
    ASSERT_EQ(static_cast<int>(centres.size()), c.drawable);
    for (int i = 0; i < c.drawable; ++i) {
      const int page = i / 10;
      const int column = (i % 10) / 5;
      const int slot = i % 5 + 1;
      EXPECT_NEAR(centres[i]->start.x, 24 + 200 * page + (column == 0 ? 50 : 124), kTol) << i;
      EXPECT_NEAR(centres[i]->start.y, 20 * slot + 2, kTol) << i;
    }

    const auto frames = Shapes<InsertShape>("边框");
    ASSERT_EQ(static_cast<int>(frames.size()), c.frames);
    for (int f = 0; f < c.frames; ++f) {
      EXPECT_EQ(frames[f]->block, "横断面图框");
      EXPECT_NEAR(frames[f]->position.x, 24 + 200 * f, kTol);
      EXPECT_NEAR(frames[f]->position.y, 0, kTol);
      EXPECT_NEAR(frames[f]->rotationRad, 0, 1e-12);
    }
    const auto pageTexts = Shapes<TextShape>("一览表表框");
    ASSERT_EQ(static_cast<int>(pageTexts.size()), 3 * c.frames);
    const double c0 = 24 + 200 * (c.frames - 1);
    const int lastOnPage = std::min(c.drawable, 10 * c.frames) - 1;
    const std::string range = "K0+" + std::to_string(100 + 10 * (10 * (c.frames - 1))) + "～K0+" +
                              std::to_string(100 + 10 * lastOnPage);
    ExpectAt(pageTexts[3 * c.frames - 3], {c0 + 152, 113.3}, 1.3, c.lastWidthFactor);
    EXPECT_EQ(pageTexts[3 * c.frames - 3]->text, range);
    EXPECT_EQ(pageTexts[3 * c.frames - 2]->text, c.lastPageText);
    ExpectAt(pageTexts[3 * c.frames - 2], {c0 + 146, 110.3}, 1.3, c.lastWidthFactor);
    EXPECT_EQ(pageTexts[3 * c.frames - 1]->text, c.pagesText);
    ExpectAt(pageTexts[3 * c.frames - 1], {c0 + 158, 110.3}, 1.3, c.lastWidthFactor);
  }
}

TEST_F(CrossSectionSheetsTest, TheFrameBlockIsDefinedOnceWithItsTitleStrip) {
  Stakes({{"100", ""}});
  Draw();
  Draw();  // a second run into the same drawing
  const Block* block = host.document.FindBlock("横断面图框");
  ASSERT_NE(block, nullptr);
  // 2 polylines on 边框; on 多段线 the border, 1 + 12 + 3 + 4 lines and 11
  // texts; 4 value texts on 一览表字体.
  EXPECT_EQ(block->entities.size(), 2u + 1u + 20u + 11u + 4u);
  const PolylineShape* border = block->entities[0].As<PolylineShape>();
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(block->entities[0].layer, "边框");
  EXPECT_NEAR(border->vertices[2].x, 164, kTol);
  EXPECT_NEAR(border->vertices[2].y, 114.8, kTol);
  bool title = false, date = false, second = false;
  for (const Entity& e : block->entities) {
    const TextShape* t = e.As<TextShape>();
    if (!t) continue;
    EXPECT_DOUBLE_EQ(t->height, 1.8);
    EXPECT_DOUBLE_EQ(t->widthFactor, 0.8);
    EXPECT_EQ(t->style, "宋体");
    if (t->text == "路基横断面设计图") {
      title = true;
      EXPECT_EQ(e.layer, "多段线");
      EXPECT_NEAR(t->position.x, 82.5, kTol);
      EXPECT_NEAR(t->position.y, 6.4, kTol);
    }
    if (t->text == "2026.3") date = t->position.x == 160;
    if (t->text == "二审") {
      second = true;
      EXPECT_NEAR(t->rotationRad, kUpwards, 1e-12);
      EXPECT_NEAR(t->position.y, 85.8, kTol);
    }
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(date);
  EXPECT_TRUE(second);
}

TEST_F(CrossSectionSheetsTest, ShortTemplateTableStopsWithAMessageAndNoFrame) {
  Stakes({{"100", ""}, {"120", ""}});
  const CrossSectionSheets sheets = Draw(/*shortRightWidths=*/true);
  EXPECT_EQ(sheets.outcome, CrossSectionOutcome::kTemplateTooShort);
  EXPECT_EQ(sheets.sectionsDrawn, 0);
  EXPECT_TRUE(Shapes<InsertShape>("边框").empty());
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, kSectionTemplateTooShortMessage);
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
}

TEST_F(CrossSectionSheetsTest, NoStakeWithinTheProfileDrawsNothingAndSaysSo) {
  Stakes({{"1500", ""}, {"", ""}});
  const CrossSectionSheets sheets = Draw();
  EXPECT_EQ(sheets.outcome, CrossSectionOutcome::kNothingToDraw);
  EXPECT_TRUE(host.document.ModelSpace().empty());
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNoSectionToDrawMessage});
}

TEST_F(CrossSectionSheetsTest, SavingAsksBeforeReplacingTheResultDrawing) {
  testing_support::ScratchFolder folder;
  const auto path = folder.Path() / "横断面图【p】.dxf";
  Stakes({{"100", ""}});
  Draw();
  EXPECT_TRUE(SaveCrossSectionDrawing(host, path, dialogs));
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"横断图已保存，请自己查看！"});
  dialogs.entries.clear();
  dialogs.answers = {false};
  EXPECT_FALSE(SaveCrossSectionDrawing(host, path, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].kind, "okcancel");
  EXPECT_EQ(dialogs.entries[0].text, "横断面图已经存在，是否覆盖保存？");
  EXPECT_EQ(dialogs.entries[0].caption, "覆盖提示");
  dialogs.answers = {true};
  EXPECT_TRUE(SaveCrossSectionDrawing(host, path, dialogs));
  EXPECT_EQ(dialogs.Messages().size(), 0u);
}

TEST(CrossSectionErrorsTest, TheErrorListIsWrittenAndOpened) {
  testing_support::ScratchFolder folder;
  RecordingDialogs dialogs;
  RecordingLauncher launcher;
  const auto file = folder.Path() / "横断地面线错误提示.txt";
  ReportCrossSectionErrors({}, file, launcher, dialogs);
  EXPECT_FALSE(TextFileExists(file));
  ReportCrossSectionErrors({"K0+120无对应横断面点数据"}, file, launcher, dialogs);
  EXPECT_EQ(testing_support::ReadBytes(file), Utf8ToGbk("K0+120无对应横断面点数据\r\n"));
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], file);
}

// Extraction: a drawn section with its chainage and elevation texts and its
// ground polyline is read back by four picks per section.
TEST_F(CrossSectionSheetsTest, ExtractionReadsPickedSectionsIntoBothGrids) {
  CadSetLayer(cad, 19);
  CadText(cad, "K0+260", 10, 50, 0, 1, 1);      // at drawing (50, 10)
  CadText(cad, "101.250", 12, 50, 0, 1, 1);     // at drawing (50, 12)
  CadPolyline(cad, {40, 19, 50, 18.5, 61.5, 20.25});
  stakes.SetText(1, 1, "200");  // a section already in the grid
  points.SetText(1, 1, "200");
  host.entityAnswers = {DrawingPoint{50.2, 10.3}, DrawingPoint{50.2, 12.3},
                        DrawingPoint{45, 18.75}, DrawingPoint{50.2, 10.3}};
  host.pointAnswers = {DrawingPoint{50, 20}};
  options.labelGroundPoints = true;

  EXPECT_EQ(ExtractCrossSections(cad, stakes, points, true), 1);
  EXPECT_EQ(host.prompts, (std::vector<std::string>{"请选择文字桩号2:", "请选择文字标高2:",
                                                     "请拾取中线与设计高交叉点2:",
                                                     "请选择横断面多段线2:", "请选择文字桩号3:"}));
  EXPECT_EQ(stakes.Text(2, 1), "0260");  // the digits of the text
  EXPECT_EQ(stakes.Text(2, 3), "101.250");
  // The vertex at offset 0 gives the measured elevation: 18.5 − 20 + 101.25.
  EXPECT_EQ(stakes.Text(2, 2), "99.750");
  EXPECT_GE(stakes.Rows(), 4);
  const std::array<std::array<const char*, 3>, 3> expected = {{
      {"260", "-10.000", "100.250"}, {"260", "0.000", "99.750"}, {"260", "11.500", "101.500"}}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(points.Text(i + 2, c + 1), expected[i][c]) << i << c;
  // Vertex numbers on "点" (first) and the labels on "横断面数据".
  EXPECT_NE(FindText("1"), nullptr);
  EXPECT_NE(FindText("-10"), nullptr);
  EXPECT_NE(FindText("101.5"), nullptr);
}

TEST_F(CrossSectionSheetsTest, ExtractionCancelledHalfWayLeavesNoHalfSection) {
  CadText(cad, "K0+260", 10, 50, 0, 1, 1);
  CadText(cad, "101.250", 12, 50, 0, 1, 1);
  host.entityAnswers = {DrawingPoint{50.2, 10.3}, DrawingPoint{50.2, 12.3}};
  host.pointAnswers = {std::nullopt};  // Esc at the centre point
  EXPECT_EQ(ExtractCrossSections(cad, stakes, points, false), 0);
  EXPECT_EQ(stakes.Text(1, 1), "");
  EXPECT_EQ(stakes.Text(1, 3), "");
  EXPECT_EQ(points.Text(1, 1), "");
}

}  // namespace
}  // namespace qelvix
