// The subgrade batches on a straight with a known template, checked against
// hand-computed values:
//   line element 0–1000 from X 1000, Y 2000 heading east (azimuth 90°), so the
//   centre at chainage K is (1000, 2000 + K) and a point at offset d (right
//   positive) is (1000 − d, 2000 + K);
//   profile 100 m at 0 rising 1 % to 110 m at 1000: H = 100 + 0.01·K;
//   left panels 3.75 / 0.75 / 0.5 m at −2 / −2 / −4 %: edges H − 0.075,
//   H − 0.09, H − 0.11; right panels 3.5 / 1.0 / 0.5 m at −2 / −3 / −4 %:
//   edges H − 0.07, H − 0.10, H − 0.12.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/scratch_folder.h"
#include "alignment/project_engine.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "platform/recording_dialogs.h"
#include "stakeout/pavement_sections.h"
#include "stakeout/subgrade_batch.h"

namespace qelvix {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;

// Engine for the straight and template described in the header. Every table has rows at 0 and
// 1000, covering the whole element. With false, the right crossfall table has a single row; the
// tests then expect "template missing" stops and empty right-side captions. The engine gets no
// dialogs.
ProjectEngine StraightEngine(bool withRightCrossfalls = true) {
  TemplateTables tables;
  tables.leftWidths = ParseTemplateTable("0,3.75,0.75,0.5\n1000,3.75,0.75,0.5\n");
  tables.rightWidths = ParseTemplateTable("0,3.5,1.0,0.5\n1000,3.5,1.0,0.5\n");
  tables.leftCrossfalls = ParseTemplateTable("0,-2,-2,-4\n1000,-2,-2,-4\n");
  if (withRightCrossfalls)
    tables.rightCrossfalls = ParseTemplateTable("0,-2,-3,-4\n1000,-2,-3,-4\n");
  else
    tables.rightCrossfalls = ParseTemplateTable("0,-2,-3,-4\n");  // one row: too short
  return ProjectEngine(ParseElementTable("0,1000,1000,2000,90,0,0\n"),
                       ParseProfile("0,100,0\n1000,110,0\n"), tables, TransitionModes{}, nullptr);
}

// Reads the four fields as the batch form would and expects them accepted without any message. On
// failure the EXPECTs report it, and a default range is returned so the test can go on.
SubgradeRange Range(const std::string& start, const std::string& end, const std::string& step,
                    const std::string& thickness = "0") {
  RecordingDialogs dialogs;
  auto range = ReadSubgradeRange({start, end, step, thickness}, dialogs);
  EXPECT_TRUE(range.has_value());
  EXPECT_TRUE(dialogs.entries.empty());
  return range.value_or(SubgradeRange{});
}

std::vector<std::string> Lines(const std::string& text) { return SplitLines(text); }

TEST(SubgradeRangeTest, StakesRunToTheLastOnTheInterval) {
  // 100 to 205 by 10: eleven stakes, 200 the last; the end counts when on the interval.
  EXPECT_EQ(Range("100", "205", "10").chainages.size(), 11u);
  EXPECT_DOUBLE_EQ(Range("100", "205", "10").chainages.back(), 200);
  EXPECT_DOUBLE_EQ(Range("100", "200", "10").chainages.back(), 200);
  // Chainages typed as texts are read by their digits.
  EXPECT_DOUBLE_EQ(Range("0+100", "K0+150", "25").chainages.back(), 150);
}

TEST(SubgradeRangeTest, MissingOrBackwardInputIsRefusedWithTheMessage) {
  // Each field set gives the same message: empty start, blank end, zero or empty step, backward
  // range, start equal to end, and negative step.
  const SubgradeBatchFields refused[] = {
      {"", "200", "10", "0"},    {"100", " ", "10", "0"},  {"100", "200", "0", "0"},
      {"100", "200", "", "0"},   {"200", "100", "10", "0"}, {"100", "100", "10", "0"},
      {"100", "200", "-10", "0"},  // would never reach the end
  };
  for (const SubgradeBatchFields& fields : refused) {
    RecordingDialogs dialogs;
    EXPECT_FALSE(ReadSubgradeRange(fields, dialogs).has_value()) << fields.start << " " << fields.step;
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "缺少起终点桩号和桩间距数据，请重新输入！");
    EXPECT_EQ(dialogs.entries[0].caption, "错误提示");
  }
  RecordingDialogs dialogs;
  // A range of a billion stakes is refused too, with one message whose text this test does not
  // check.
  EXPECT_FALSE(ReadSubgradeRange({"0", "1000000", "0.001", "0"}, dialogs).has_value());
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST(SubgradeBatchTest, OneLinePerStakeWithFourColumnsPerOffset) {
  ProjectEngine engine = StraightEngine();
  // Nine offset fields with empty ones skipped give the offsets −12.5 and 12.5. false means one
  // line per stake, "K" is the chainage prefix and there is no progress callback.
  const SubgradeTable table = StakeBatchTable(
      engine, Range("100", "205", "10"), ReadSubgradeOffsets({"-12.5", "", "", "", "", "", "", "", "12.5"}),
      false, "K", nullptr);
  EXPECT_EQ(table.end, SubgradeBatchEnd::kCompleted);
  const auto lines = Lines(table.text);
  // One header line plus eleven stakes.
  ASSERT_EQ(lines.size(), 12u);
  // The header holds each offset with three decimals, followed by X, Y and Z. Every field, the
  // last included, ends with a comma.
  EXPECT_EQ(lines[0], "序号,桩号,-12.500,X,Y,Z,12.500,X,Y,Z,");
  // K 100: H 101; both offsets lie beyond the template: the outer edges
  // 101 − 0.11 and 101 − 0.12.
  EXPECT_EQ(lines[1], " 1 ,K0+100.000,,1012.5000,2100.0000, 100.8900, ,987.5000,2100.0000, 100.8800, ");
  EXPECT_EQ(lines[11].substr(0, 16), " 11 ,K0+200.000,");
}

TEST(SubgradeBatchTest, OneLinePerOffsetWhenTicked) {
  ProjectEngine engine = StraightEngine();
  // K 120.5: H 101.205; offset −2 on panel 1: −0.04; offset 4 on the right
  // panel 2: −0.07 − 0.015.
  SubgradeRange range = Range("120.5", "130", "10", "0.3");
  const SubgradeTable table =
      StakeBatchTable(engine, range, {-2, 4}, true, "K", nullptr);
  const auto lines = Lines(table.text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "桩号,偏距,X,Y,Z");
  // With one line per offset, the offset is printed as an integer padded with spaces ("-2 ", " 4
  // "). X is 1000 − d: 1002 and 996.
  EXPECT_EQ(lines[1], "K0+120.500,-2 ,1002.0000,2120.5000, 100.8650");
  EXPECT_EQ(lines[2], "K0+120.500, 4 ,996.0000,2120.5000, 100.8200");
}

TEST(SubgradeBatchTest, StopsAtTheFirstStakeOutsideTheAlignment) {
  ProjectEngine engine = StraightEngine();
  // 1010 is the first stake past the element end 1000, so the batch stops there, keeping three
  // stakes: a header plus three lines.
  const SubgradeTable table = StakeBatchTable(engine, Range("980", "1030", "10"), {0}, false, "K", nullptr);
  EXPECT_EQ(table.end, SubgradeBatchEnd::kOutsideAlignment);
  EXPECT_DOUBLE_EQ(table.stopChainage, 1010);
  EXPECT_EQ(table.stakes, 3);  // 980, 990, 1000
  EXPECT_EQ(Lines(table.text).size(), 4u);
}

TEST(ChangePointBatchTest, SevenPointsFromTheTemplate) {
  ProjectEngine engine = StraightEngine();
  int calls = 0;
  // The callback runs once per stake. Range 120–125 by 10 holds only 120, so it runs once with
  // count 1.
  const SubgradeTable table = ChangePointBatchTable(
      engine, Range("120", "125", "10", "0.3"), "K", [&](const SubgradeProgress& p) {
        ++calls;
        EXPECT_EQ(p.count, 1);
      });
  EXPECT_EQ(calls, 1);
  const auto lines = Lines(table.text);
  ASSERT_EQ(lines.size(), 2u);
  // Seven offset groups, one per template change point.
  EXPECT_EQ(lines[0], "序号,桩号,偏距,X,Y,Z,偏距,X,Y,Z,偏距,X,Y,Z,偏距,X,Y,Z,偏距,X,Y,Z,偏距,X,Y,Z,"
                      "偏距,X,Y,Z,");
  // H 101.2 − 0.3 = 100.9 at the centre.
  EXPECT_EQ(lines[1],
            " 1 ,K0+120.000,"
            "-5.000,1005.0000,2120.0000, 100.7900, "
            "-4.500,1004.5000,2120.0000, 100.8100, "
            "-3.750,1003.7500,2120.0000, 100.8250, "
            "0.000,1000.0000,2120.0000, 100.9000, "
            "3.500,996.5000,2120.0000, 100.8300, "
            "4.500,995.5000,2120.0000, 100.8000, "
            "5.000,995.0000,2120.0000, 100.7800, ");
}

TEST(ChangePointBatchTest, StopsWhereASideHasNoTemplate) {
  ProjectEngine engine = StraightEngine(false);
  // With the right side lacking a template, the batch stops before the first stake and leaves only
  // the header.
  const SubgradeTable table = ChangePointBatchTable(engine, Range("100", "200", "10"), "K", nullptr);
  EXPECT_EQ(table.end, SubgradeBatchEnd::kTemplateMissing);
  EXPECT_EQ(table.stakes, 0);
  EXPECT_EQ(Lines(table.text).size(), 1u);
}

TEST(BatchFileTest, TakesTheNextFreeNumberAndWritesGbkCrLf) {
  ScratchFolder folder;
  const SubgradeRange range = Range("100", "2000", "10");
  // The same base name and range give file numbers 1, then 2, with the range written as
  // [start--end]. The text is stored in GBK and each LF becomes CRLF.
  const auto first = WriteBatchFile(folder.Path(), kStakeBatchBaseName, range, "桩号,偏距\n");
  const auto second = WriteBatchFile(folder.Path(), kStakeBatchBaseName, range, "x\n");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->filename().string(), "路基批量1 [100--2000].csv");
  EXPECT_EQ(second->filename().string(), "路基批量2 [100--2000].csv");
  EXPECT_EQ(ReadBytes(*first), "\xD7\xAE\xBA\xC5,\xC6\xAB\xBE\xE0\r\n");  // 桩号,偏距 in GBK
  // Chainages in the name drop trailing zeros: 120.5 and 300.
  EXPECT_EQ(BatchFileName(kChangePointBatchBaseName, 3, 120.5, 300), "断面变化点批量3 [120.5--300].csv");
  // A missing result folder is reported, not created elsewhere.
  EXPECT_FALSE(WriteBatchFile(folder.Path() / "missing", kStakeBatchBaseName, range, "x\n"));
}

TEST(SchematicSectionTest, CaptionsOfBothSides) {
  const ProjectEngine engine = StraightEngine();
  // A whole chainage is shown without decimals; 120.5 is shown with three.
  const SchematicCaptions whole = SchematicSection(engine, 120, "K");
  EXPECT_EQ(whole.chainage, "K0+120");
  EXPECT_EQ(SchematicSection(engine, 120.5, "K").chainage, "K0+120.500");
  // Widths run from the left outer panel inward, then the left total (5), then the right panels
  // from the centre outward, then the right total (5).
  const std::array<std::string, 8> widths = {"0.500", "0.750", "3.750", "5.000",
                                             "3.500", "1.000", "0.500", "5.000"};
  EXPECT_EQ(whole.widths, widths);
  // Crossfalls are shown with two decimals and a percent sign.
  EXPECT_EQ(whole.crossfalls[0], "-2.00%");
  EXPECT_EQ(whole.crossfalls[1], "-3.00%");
  // Elevations run from the left outer edge to the right outer edge, around H = 101.2 at K 120. No
  // thickness is taken off here, e.g. 101.2 − 0.11 = 101.09.
  const std::array<std::string, 7> elevations = {"101.090", "101.110", "101.125", "101.200",
                                                 "101.130", "101.100", "101.080"};
  EXPECT_EQ(whole.elevations, elevations);
  // Without a right-hand template only the left side and the centre are shown.
  const SchematicCaptions half = SchematicSection(StraightEngine(false), 120, "K");
  // The left total is still shown, but the right total and the right outer elevation are empty.
  EXPECT_EQ(half.widths[3], "5.000");
  EXPECT_EQ(half.widths[7], "");
  EXPECT_EQ(half.elevations[6], "");
}

TEST(ProjectStretchTest, DefaultsOnMultiplesOfTen) {
  // The element runs from 3.5 to 996.2, and the defaults are rounded inward to multiples of ten:
  // 10 and 990.
  const ProjectEngine engine(ParseElementTable("3.5,996.2,1000,2000,90,0,0\n"),
                             ParseProfile("0,100,0\n1000,110,0\n"), TemplateTables{},
                             TransitionModes{}, nullptr);
  const SubgradeStretch stretch = ProjectStretch(engine, "K");
  EXPECT_DOUBLE_EQ(stretch.start, 3.5);
  EXPECT_DOUBLE_EQ(stretch.end, 996.2);
  EXPECT_DOUBLE_EQ(stretch.defaultStart, 10);
  EXPECT_DOUBLE_EQ(stretch.defaultEnd, 990);
  // The label shows both ends with the prefix, the integer part padded to three digits and three
  // decimals.
  EXPECT_EQ(stretch.label, "【平竖：K0+003.500～K0+996.200】");
}

// ---- pavement cross-section drawing ----------------------------------------

const Entity* TextEntity(const DrawingDocument& doc, const std::string& text) {
  // Returns the first text entity whose text matches exactly, or null.
  for (const Entity& e : doc.ModelSpace())
    if (const auto* t = e.As<TextShape>(); t && t->text == text) return &e;
  return nullptr;
}

// Collects entities of any kind on the layer, in drawing order.
std::vector<const Entity*> OnLayer(const DrawingDocument& doc, const std::string& layer) {
  std::vector<const Entity*> out;
  for (const Entity& e : doc.ModelSpace())
    if (e.layer == layer) out.push_back(&e);
  return out;
}

TEST(PavementSectionsTest, TwentyOneSectionsMakeThreeColumnsOnTwoPages) {
  const ProjectEngine engine = StraightEngine();
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  const PavementDrawing drawing = DrawPavementSections(
      cad, engine, Range("0", "200", "10"), "K", {"", "试验路", "2026.5"}, nullptr);
  EXPECT_EQ(drawing.end, SubgradeBatchEnd::kCompleted);
  EXPECT_EQ(drawing.sections, 21);
  // From the page captions, page 1 holds K0+000 to K0+190 (two columns of ten) and page 2 holds
  // only K0+200.
  EXPECT_EQ(drawing.pages, 2);
  EXPECT_TRUE(dialogs.entries.empty());
  const DrawingDocument& doc = host.document;

  // Surface of section 1 (K 0, H 100) around its centre (59.4, 15), the
  // first vertex twice; the 11th section starts column 2, the 21st column 3.
  const auto surfaces = OnLayer(doc, "横断面线");
  ASSERT_EQ(surfaces.size(), 21u);
  // Offsets are added to the centre x and elevation differences to 15, both unscaled. Offset −5
  // with drop 0.11 gives (54.4, 14.89); the right outer edge at 5 with drop 0.12 gives (64.4,
  // 14.88).
  const double expected[8][2] = {{54.4, 14.89},  {54.4, 14.89},  {54.9, 14.91}, {55.65, 14.925},
                                 {59.4, 15},     {62.9, 14.93},  {63.9, 14.9},  {64.4, 14.88}};
  const auto& vertices = surfaces[0]->As<PolylineShape>()->vertices;
  ASSERT_EQ(vertices.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(vertices[i].x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(vertices[i].y, expected[i][1], 1e-9) << i;
  }
  // Columns are 59.4 apart (118.8 = 2 × 59.4, 178.2 = 3 × 59.4). Sections in a column are 15
  // apart, so section 10 sits at 15 + 9 × 15 = 150.
  EXPECT_NEAR(surfaces[10]->As<PolylineShape>()->vertices[4].x, 118.8, 1e-9);
  EXPECT_NEAR(surfaces[10]->As<PolylineShape>()->vertices[4].y, 15, 1e-9);
  EXPECT_NEAR(surfaces[20]->As<PolylineShape>()->vertices[4].x, 178.2, 1e-9);
  EXPECT_NEAR(surfaces[9]->As<PolylineShape>()->vertices[4].y, 150, 1e-9);

  // Section data of K 100 (section 11): H 101, totals 5 and 5.
  const Entity* data = TextEntity(doc, "H=101.000 Wz=5.000 Wy=5.000");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->layer, "横断面数据");
  EXPECT_NEAR(data->As<TextShape>()->position.x, 118.8, 1e-9);
  // The data text is placed at the centre x, 4.3 below the centre line.
  EXPECT_NEAR(data->As<TextShape>()->position.y, 15 - 4.3, 1e-9);
  EXPECT_NE(TextEntity(doc, "K0+100"), nullptr);

  // Left outer mark of section 1: the elevation 99.89 over the leader to the right.
  const Entity* mark = TextEntity(doc, "99.890");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->layer, "横断面边标高");
  EXPECT_NEAR(mark->As<TextShape>()->position.x, 54.4 + 1.5, 1e-9);
  EXPECT_NEAR(mark->As<TextShape>()->position.y, 14.89 + 3.3, 1e-9);
  // Right panel-1 mark of section 1: 99.93, leader to the right, layer 21.
  const Entity* inner = TextEntity(doc, "99.930");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->layer, "横断面中标高");
  EXPECT_NEAR(inner->As<TextShape>()->position.x, 62.9 + 1.5, 1e-9);

  // Left panel-2 arrow of section 1 (−2 %: down outward): from 1.5 inside the
  // panel middle (55.275, 14.9175) at 0.4 above it, to 1.5 outside, 0.06 lower.
  const PolylineShape* arrow = nullptr;
  for (const Entity* e : OnLayer(doc, "横断面边标高")) {
    const auto* p = e->As<PolylineShape>();
    // The arrow is recognised as the first three-vertex polyline on the layer starting at x
    // 56.775.
    if (!arrow && p && p->vertices.size() == 3 && std::fabs(p->vertices[0].x - 56.775) < 1e-9)
      arrow = p;  // the first: section 1
  }
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->vertices[0].y, 15.3175, 1e-9);
  // The tip lies 3 units left, and 3 × 2 % = 0.06 lower.
  EXPECT_NEAR(arrow->vertices[1].x, 53.775, 1e-9);
  EXPECT_NEAR(arrow->vertices[1].y, 15.2575, 1e-9);
  // The third vertex lies 0.5 back from the tip and 0.3 above it.
  EXPECT_NEAR(arrow->vertices[2].x, 54.275, 1e-9);
  EXPECT_NEAR(arrow->vertices[2].y, 15.5575, 1e-9);

  // Two sheets: the frame block turned by −90° at (29.7, 168) and (148.5, 168).
  const auto frames = OnLayer(doc, "边框");
  ASSERT_EQ(frames.size(), 2u);
  const auto* insert = frames[1]->As<InsertShape>();
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->block, "图框");
  EXPECT_NEAR(insert->position.x, 148.5, 1e-9);
  EXPECT_NEAR(insert->position.y, 168, 1e-9);
  EXPECT_NEAR(insert->rotationRad, 1.5 * 3.14159265358979, 1e-9);
  for (const char* text : {"K0+000～K0+190", "K0+200～K0+200", "第 2 页", "共 2 页"})
    EXPECT_NE(TextEntity(doc, text), nullptr) << text;
  const Entity* page = TextEntity(doc, "第 2 页");
  // The page number sits 140 right of the second page's first column (118.8), at y 22.
  EXPECT_NEAR(page->As<TextShape>()->position.x, 118.8 + 140, 1e-9);
  EXPECT_NEAR(page->As<TextShape>()->position.y, 22, 1e-9);

  // The frame block holds the drawing title and the project name from the title fields.
  const Block* block = doc.FindBlock("图框");
  ASSERT_NE(block, nullptr);
  bool title = false, project = false;
  for (const Entity& e : block->entities)
    if (const auto* t = e.As<TextShape>()) {
      title = title || t->text == "路基横断面设计图";
      project = project || t->text == "试验路";
    }
  EXPECT_TRUE(title && project);
}

TEST(PavementSectionsTest, StopsWithoutSheetsWhereTheTemplateEnds) {
  const ProjectEngine engine = StraightEngine(false);
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  const PavementDrawing drawing =
      DrawPavementSections(cad, engine, Range("0", "100", "10"), "K", {}, nullptr);
  EXPECT_EQ(drawing.end, SubgradeBatchEnd::kTemplateMissing);
  EXPECT_EQ(drawing.pages, 0);
  EXPECT_EQ(host.document.FindBlock("图框"), nullptr);
}

TEST(PavementSectionsTest, SavingAsksBeforeReplacingTheDrawing) {
  ScratchFolder folder;
  const auto path = folder.Path() / "横断路面图【试验路】.dxf";
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  // Creates a layer and a polyline so the drawing has content to save.
  CadSetLayer(cad, 10);
  CadPolyline(cad, {0, 0, 1, 1});

  // The first save writes a new file without asking and reports it with an information message.
  EXPECT_TRUE(SavePavementDrawing(host, path, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "横断路面图已保存，请自己查看！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
  const std::string saved = ReadBytes(path);

  dialogs.entries.clear();
  // The answer false acts as Cancel on the overwrite prompt. The drawing changes first, so an
  // overwrite would alter the file.
  dialogs.answers = {false};
  CadPolyline(cad, {0, 0, 2, 2});
  EXPECT_FALSE(SavePavementDrawing(host, path, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].kind, "okcancel");
  EXPECT_EQ(dialogs.entries[0].text, "横断路面图已经存在，是否覆盖保存？");
  EXPECT_EQ(dialogs.entries[0].caption, "覆盖提示");
  EXPECT_EQ(ReadBytes(path), saved);  // Cancel keeps the old drawing

  dialogs.entries.clear();
  // Confirming the prompt replaces the file with the changed drawing.
  dialogs.answers = {true};
  EXPECT_TRUE(SavePavementDrawing(host, path, dialogs));
  EXPECT_NE(ReadBytes(path), saved);
}

}  // namespace
}  // namespace qelvix
