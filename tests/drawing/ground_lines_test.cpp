// Ground lines: reading the two files, drawing stacked and overlaid
// sections (geometry checked against hand values, the DXF against ezdxf),
// and the 纬地 and 道测 files appended in the workspace folder, byte for byte.
#include "drawing/ground_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/dxf_summary.h"
#include "../support/scratch_folder.h"
#include "cad/drawing_host.h"
#include "files/text_file.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScratchFolder;

// Shared by ExpectVertices and ExpectText; values such as 99.8 − 100 − 1.5 are not exact in
// binary, so exact equality would fail where this tolerance passes.
constexpr double kTolM = 1e-9;  // coordinates are sums of file values

// The example section of the window's notes: left points at −10, −6, −2
// (elevations 99, 100, 100.5), a point on the centre line, right points at
// 3 and 8 around a stake K0+100 with h = 100.
constexpr const char* kStakes = "100,100\n";
// Offsets run left −10, −6, −2, centre 0, right 3, 8. The conversion tests below expect these as
// distances between neighbouring points outward from the centre, with elevation steps.
constexpr const char* kPoints =
    "100,-10,99\n100,-6,100\n100,-2,100.5\n100,0,100\n100,3,100.2\n100,8,101\n";

// The error file is expected in GBK with CRLF line ends, so UTF-8 literals are converted before
// the byte comparison.
std::string Gbk(const std::string& utf8) { return Utf8ToGbk(utf8); }

// Parses both texts once in the constructor. Job() then bundles them with a fresh scratch folder,
// recording dialogs, a recording launcher and a callback that keeps every progress report. Each
// test therefore sees only its own files, messages and opened paths.
struct Fixture {
  Fixture(const std::string& stakeText, const std::string& pointText, double toleranceM = 0.1)
      : stakes(ParseGroundLineStakes(stakeText)), points(ParseGroundLinePoints(pointText)) {
    tolerance = toleranceM;
  }
  // The callback captures this, so the Fixture must outlive the run. Each call builds a new job
  // from the same parsed data, which lets a test run a conversion twice to check that output is
  // appended.
  GroundLineJob Job() {
    return GroundLineJob{stakes, points, tolerance, dir.Path(), dialogs, &launcher,
                         [this](const GroundLineProgress& p) { progress.push_back(p); }};
  }
  // Reads raw bytes, so line ends and encoding are compared exactly rather than as text.
  std::string File(const char* name) const { return ReadBytes(dir.Path() / fs::path(name)); }

  ScratchFolder dir;
  GroundLineStakeFile stakes;
  GroundLinePointFile points;
  double tolerance = 0.1;
  RecordingDialogs dialogs;
  RecordingLauncher launcher;
  std::vector<GroundLineProgress> progress;
};

// ---- reading -------------------------------------------------------------

TEST(GroundLineFiles, ReadsRecordsAndListsLinesThatCannotBeRead) {
  const GroundLineStakeFile stakes = ParseGroundLineStakes(
      "K,实测h,设计H\r\nK1+234.5,100.25\r\n\r\n1300,99,101.5,500,300\r\n1400,abc\r\n"
      "1500,98,,\r\n");
  ASSERT_EQ(stakes.stakes.size(), 3u);
  EXPECT_DOUBLE_EQ(stakes.stakes[0].chainage, 1234.5);  // a chainage text
  EXPECT_DOUBLE_EQ(stakes.stakes[0].measuredElevation, 100.25);
  // A missing design elevation reads as 0, which the drawing tests treat as "no H given".
  EXPECT_DOUBLE_EQ(stakes.stakes[0].designElevation, 0);
  EXPECT_DOUBLE_EQ(stakes.stakes[1].designElevation, 101.5);
  EXPECT_DOUBLE_EQ(stakes.stakes[1].drawingX, 500);
  EXPECT_DOUBLE_EQ(stakes.stakes[1].drawingY, 300);
  EXPECT_DOUBLE_EQ(stakes.stakes[2].chainage, 1500);
  // Every non-blank line is listed; the unread ones keep their file line number.
  EXPECT_EQ(stakes.lines.size(), 5u);
  ASSERT_EQ(stakes.unreadLines.size(), 2u);
  EXPECT_EQ(stakes.unreadLines[0].lineNumber, 1);
  EXPECT_EQ(stakes.unreadLines[0].text, "K,实测h,设计H");
  EXPECT_EQ(stakes.unreadLines[1].lineNumber, 5);

  const GroundLinePointFile points =
      ParseGroundLinePoints("100,-3,99.8\n100,-2\n100,x,1\nK0+100,2,100.1,note\n");
  ASSERT_EQ(points.points.size(), 2u);
  EXPECT_DOUBLE_EQ(points.points[1].chainage, 100);
  EXPECT_DOUBLE_EQ(points.points[1].offset, 2);
  ASSERT_EQ(points.unreadLines.size(), 2u);
  EXPECT_EQ(points.unreadLines[0].lineNumber, 2);
  EXPECT_EQ(points.unreadLines[1].lineNumber, 3);
}

TEST(GroundLineFiles, FileNamesAndProgressTexts) {
  // The extension check ignores case (.csv and .TXT pass, .xls fails). An empty path from a
  // cancelled dialog is rejected.
  EXPECT_TRUE(IsGroundLineFileName("/data/中桩.csv"));
  EXPECT_TRUE(IsGroundLineFileName("/data/POINTS.TXT"));
  EXPECT_FALSE(IsGroundLineFileName("/data/points.xls"));
  EXPECT_FALSE(IsGroundLineFileName(""));  // a cancelled dialog

  struct Case {
    std::size_t done, total;
    const char* percent;
    const char* count;
  };
  // The percentage has one decimal and at least two integer digits: 1/20 gives 5 → "05.0%", 20/20
  // gives "100.0%", 1/3 gives "33.3%". The chainage 1234.5 is always formatted as "K1+234.500".
  for (const Case& c : {Case{9, 20, "45.0%", "9/20"}, Case{1, 20, "05.0%", "1/20"},
                        Case{20, 20, "100.0%", "20/20"}, Case{1, 3, "33.3%", "1/3"}}) {
    const GroundLineProgressTexts t = ProgressTexts({c.done, c.total, 1234.5});
    EXPECT_EQ(t.percent, c.percent);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(t.chainage, "K1+234.500");
  }
  EXPECT_EQ(GroundLineDoneText(kGroundLineDrawDoneText, 3), "横断原地面线批量绘图用时:3秒");
}

// ---- drawing -------------------------------------------------------------

const Entity* Find(const DrawingDocument& doc, const std::string& layer, std::size_t nth,
                   bool (*kind)(const Entity&)) {
  // Walks model space in insertion order. Because && short-circuits, nth is decremented only for
  // entities matching both layer and kind, so nth picks the nth match. Returns nullptr when there
  // are fewer.
  for (const Entity& e : doc.ModelSpace())
    if (e.layer == layer && kind(e) && nth-- == 0) return &e;
  return nullptr;
}
// Each predicate relies on As<> returning null for other shape types.
bool IsPolyline(const Entity& e) { return e.As<PolylineShape>() != nullptr; }
bool IsText(const Entity& e) { return e.As<TextShape>() != nullptr; }
bool IsLine(const Entity& e) { return e.As<LineShape>() != nullptr; }

// An ASSERT failure here returns only from this helper; the calling test continues with its
// remaining checks.
void ExpectVertices(const Entity* e, const std::vector<std::pair<double, double>>& expected) {
  ASSERT_NE(e, nullptr);
  const auto& v = e->As<PolylineShape>()->vertices;
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, expected[i].first, kTolM) << "vertex " << i;
    EXPECT_NEAR(v[i].y, expected[i].second, kTolM) << "vertex " << i;
  }
}

// Only text and anchor position are checked; alignment, height and rotation are asserted
// separately where they matter.
void ExpectText(const Entity* e, const std::string& text, double x, double y) {
  ASSERT_NE(e, nullptr);
  const TextShape* t = e->As<TextShape>();
  EXPECT_EQ(t->text, text);
  EXPECT_NEAR(t->position.x, x, kTolM);
  EXPECT_NEAR(t->position.y, y, kTolM);
}

TEST(GroundLineDrawing, StackedAndOverlaidSectionsOnTheirOwnLayers) {
  // Stake 1 stacked at (0, 10); stake 2 at its drawing point (500, 300)
  // with H = 101.5, h = 100 (m = 1.5); stake 3 stacked at (0, 30) with
  // H = 99 below h = 100 (m = −1).
  Fixture f("100,100\n200,100,101.5,500,300\n300,100,99\n",
            "100,-3,99.8\n100,4,100.4\n200,-3,99.8\n200,2,100.2\n300,-1,100\n300,1,100\n");
  HeadlessDrawingHost host;
  GroundLineDrawOptions options;
  options.host = &host;
  options.ownLayers = true;
  const GroundLineRun run = DrawGroundLines(f.Job(), options);
  EXPECT_TRUE(run.Complete());
  EXPECT_TRUE(f.dialogs.entries.empty());
  const DrawingDocument& doc = host.document;

  // Ground lines: (x0 + offset, y0 + elevation − h − m).
  ExpectVertices(Find(doc, "横断原地面线", 0, IsPolyline), {{-3, 9.8}, {4, 10.4}});
  // Stake 2 at its own point: 300 + 99.8 − 100 − 1.5 = 298.3, and x = 500 − 3 = 497.
  ExpectVertices(Find(doc, "横断原地面线", 1, IsPolyline), {{497, 298.3}, {502, 298.7}});
  // Stake 3: m = 99 − 100 = −1, so y = 30 + 100 − 100 + 1 = 31.
  ExpectVertices(Find(doc, "横断原地面线", 2, IsPolyline), {{-1, 31}, {1, 31}});

  // Centre lines: H = 0 from y0 + 2 down to y0 − 2; H ≥ h from the ground
  // centre yg − 2 = 296.5 up to y0 + 2; H < h from y0 − 2 up to yg + 2 = 33.
  ExpectVertices(Find(doc, "横断原地面中线", 0, IsPolyline), {{0, 12}, {0, 8}});
  ExpectVertices(Find(doc, "横断原地面中线", 1, IsPolyline), {{500, 296.5}, {500, 302}});
  ExpectVertices(Find(doc, "横断原地面中线", 2, IsPolyline), {{0, 28}, {0, 33}});
  // Design ticks only where H is given.
  ExpectVertices(Find(doc, "横断面线", 0, IsPolyline), {{499, 300}, {501, 300}});
  ExpectVertices(Find(doc, "横断面线", 1, IsPolyline), {{-1, 30}, {1, 30}});
  EXPECT_EQ(Find(doc, "横断面线", 2, IsPolyline), nullptr);
  // Chainage texts 1 unit below the lower end of the centre line.
  ExpectText(Find(doc, "桥轴线", 0, IsText), "K0+100.000", 0, 7);
  ExpectText(Find(doc, "桥轴线", 1, IsText), "K0+200.000", 500, 295.5);
  ExpectText(Find(doc, "桥轴线", 2, IsText), "K0+300.000", 0, 27);
  EXPECT_EQ(Find(doc, "桥轴线", 0, IsText)->As<TextShape>()->alignment,
            TextAlignment::kMiddleCenter);

  // One report per stake; the last one reports 3 of 3.
  ASSERT_EQ(f.progress.size(), 3u);
  EXPECT_EQ(f.progress[2].done, 3u);
  EXPECT_EQ(f.progress[2].total, 3u);
}

TEST(GroundLineDrawing, PointLabelsGroundOnlyAndOneLayer) {
  Fixture f("100,100\n", "100,-3,99.8\n100,4,100.4\n");
  HeadlessDrawingHost host;
  GroundLineDrawOptions options;
  options.host = &host;
  // With spacing 5 the single stacked stake sits at y0 = 5, so the point −3 / 99.8 lands at 5 +
  // 99.8 − 100 = 4.8.
  options.spacingM = 5;
  options.labelPoints = true;
  options.groundOnly = true;
  DrawGroundLines(f.Job(), options);
  const DrawingDocument& doc = host.document;
  // Without "线条颜色" everything is on layer 15; without centre marks the
  // drawing holds the ground line, two label lines and four texts.
  EXPECT_EQ(doc.ModelSpace().size(), 7u);
  for (const Entity& e : doc.ModelSpace()) EXPECT_EQ(e.layer, "横断原地面线");
  ExpectVertices(Find(doc, "横断原地面线", 0, IsPolyline), {{-3, 4.8}, {4, 5.4}});
  // The first point's label line rises 2 units from the ground point, from 4.8 to 6.8.
  const LineShape* up = Find(doc, "横断原地面线", 0, IsLine)->As<LineShape>();
  EXPECT_NEAR(up->start.x, -3, kTolM);
  EXPECT_NEAR(up->start.y, 4.8, kTolM);
  EXPECT_NEAR(up->end.x, -3, kTolM);
  EXPECT_NEAR(up->end.y, 6.8, kTolM);
  // Offset at (x − 0.4, y + 1), elevation at (x + 0.1, y + 1), reading upward.
  const Entity* offset = Find(doc, "横断原地面线", 0, IsText);
  ExpectText(offset, "-3", -3.4, 5.8);
  ExpectText(Find(doc, "横断原地面线", 1, IsText), "99.8", -2.9, 5.8);
  const TextShape* t = offset->As<TextShape>();
  EXPECT_EQ(t->alignment, TextAlignment::kTopCenter);
  EXPECT_NEAR(t->height, 0.3, kTolM);
  EXPECT_NEAR(t->widthFactor, 0.7, kTolM);
  // A rotation of π/2 makes the labels read upward; M_PI comes from <cmath>.
  EXPECT_NEAR(t->rotationRad, M_PI / 2, 1e-9);
}

TEST(GroundLineDrawing, StakesWithoutPointsGoToTheErrorFile) {
  // Stake 200 has one point (no line); 300 none; the tolerance is exclusive.
  Fixture f("100,100\n200,100\n300,100\n",
            "100,-1,100\n100.09,1,100\n200,1,100\n299.9,1,100\n300.1,2,100\nbad\n");
  HeadlessDrawingHost host;
  GroundLineDrawOptions options;
  options.host = &host;
  options.groundOnly = true;
  const GroundLineRun run = DrawGroundLines(f.Job(), options);
  EXPECT_FALSE(run.Complete());
  EXPECT_EQ(run.stakesWithoutPoints, (std::vector<double>{200, 300}));
  // Stakes without points are listed first, then unread point lines, each ending in CRLF.
  EXPECT_EQ(f.File(kGroundLineErrorFileName),
            Gbk("K0+200.000无对应横断面点数据\r\nK0+300.000无对应横断面点数据\r\n"
                "横断数据文件第6行无法识别：bad\r\n"));
  ASSERT_EQ(f.launcher.opened.size(), 1u);  // opened for the user
  EXPECT_EQ(f.launcher.opened[0], f.dir.Path() / kGroundLineErrorFileName);

  // Closing the window removes it.
  RemoveGroundLineErrorFile(f.dir.Path());
  EXPECT_FALSE(fs::exists(f.dir.Path() / kGroundLineErrorFileName));
}

TEST(GroundLineDrawing, NoStakesAndNoDrawingHost) {
  Fixture empty("", kPoints);
  HeadlessDrawingHost host;
  GroundLineDrawOptions options;
  options.host = &host;
  // With no stakes the run stops with the missing-stakes message and its caption, and model space
  // stays empty.
  EXPECT_TRUE(DrawGroundLines(empty.Job(), options).missingStakes);
  ASSERT_EQ(empty.dialogs.entries.size(), 1u);
  EXPECT_EQ(empty.dialogs.entries[0].text, "缺少中桩数据，请重新输入！");
  EXPECT_EQ(empty.dialogs.entries[0].caption, "错误提示");
  EXPECT_TRUE(host.document.ModelSpace().empty());

  Fixture f(kStakes, kPoints);
  options.host = nullptr;
  // With a stake file present but no drawing host, the only message is the CAD one.
  EXPECT_TRUE(DrawGroundLines(f.Job(), options).cadUnavailable);
  EXPECT_EQ(f.dialogs.Messages(),
            std::vector<std::string>{"不能运行AutoCAD，请检查是否安装了AutoCAD！"});
}

TEST(GroundLineDrawing, DxfIsCleanForAnIndependentReader) {
  Fixture f("100,100\n200,100,101.5,500,300\n", "100,-3,99.8\n100,4,100.4\n200,-3,99.8\n200,2,100.2\n");
  HeadlessDrawingHost host;
  GroundLineDrawOptions options;
  options.host = &host;
  options.labelPoints = true;
  options.ownLayers = true;
  DrawGroundLines(f.Job(), options);
  const fs::path dxf = f.dir.Path() / "ground.dxf";
  // The saved DXF is summarised by an external reader, and each summary line is matched by its
  // start and end.
  ASSERT_TRUE(host.SaveAs(dxf).ok);
  const std::vector<std::string> lines = testing_support::DxfSummaryLines(dxf);
  const auto has = [&](const std::string& start, const std::string& end) {
    return testing_support::HasDxfLine(lines, start, end);
  };
  EXPECT_TRUE(has("AUDIT errors=0 fixes=0", ""));
  EXPECT_TRUE(has("MODEL LWPOLYLINE layer=横断原地面线 ",
                  "points=(497.0000,298.3000);(502.0000,298.7000)"));
  // halign=1 valign=2 is DXF centre/middle, matching kMiddleCenter. The anchor is the lower
  // centre-line end 296.5 minus 1.
  EXPECT_TRUE(has("MODEL TEXT layer=桥轴线 ",
                  "text=K0+200.000 anchor=(500.0000,295.5000) halign=1 valign=2 height=1.0000 "
                  "width=1.0000 rotation=0.0000 style=Standard"));
  // The elevation beside the point's upward line, reading upward.
  EXPECT_TRUE(has("MODEL TEXT layer=横断面数据 ",
                  "text=99.8 anchor=(497.1000,299.3000) halign=1 valign=3 height=0.3000 "
                  "width=0.7000 rotation=90.0000 style=Standard"));
}

// ---- conversions ---------------------------------------------------------

TEST(GroundLineConversion, HintCadFilesByteForByteAndAppendedAgain) {
  Fixture f(kStakes, kPoints);
  const GroundLineRun run = ConvertGroundLinesToHintCad(f.Job());
  EXPECT_TRUE(run.Complete());
  // One record per stake: chainage and measured elevation, space separated, CRLF ended.
  const std::string dmx = "100 100\r\n";
  // Left outward: 2 / +0.5, 4 / −0.5, 4 / −1; right: 3 / +0.2, 5 / +0.8.
  const std::string hdm =
      "100\r\n3 2.00 0.50 4.00 -0.50 4.00 -1.00\r\n2 3.00 0.20 5.00 0.80\r\n";
  EXPECT_EQ(f.File(kGroundLineDmxFileName), dmx);
  EXPECT_EQ(f.File(kGroundLineHdmFileName), hdm);
  EXPECT_EQ(run.filesWritten.size(), 2u);
  EXPECT_TRUE(run.errorFile.empty());
  // Finally the ".hdm" file is opened.
  ASSERT_EQ(f.launcher.opened.size(), 1u);
  EXPECT_EQ(f.launcher.opened[0], f.dir.Path() / kGroundLineHdmFileName);

  // A second run on the same folder appends, so each file holds its first content twice.
  ConvertGroundLinesToHintCad(f.Job());
  EXPECT_EQ(f.File(kGroundLineDmxFileName), dmx + dmx);
  EXPECT_EQ(f.File(kGroundLineHdmFileName), hdm + hdm);
}

TEST(GroundLineConversion, DaoceFileByteForByteAndAppendedAgain) {
  // Stake 200 has left points only; stake 300 has only a centre point.
  Fixture f("100,100\n200,98.5\n300,97\n",
            std::string(kPoints) + "200,-5,98\n200,-1.5,98.25\n300,0,97\n");
  const GroundLineRun run = ConvertGroundLinesToDaoce(f.Job());
  // Each record is stake, h, left points, right points. A point is distance;elevation, points are
  // joined by "|" and ordered nearest first. Stake 200 has no right points, so its record ends in
  // a comma. Stake 300, with only a centre point, has no record.
  const std::string csv =
      "100,100,2;100.5|6;100|10;99,3;100.2|8;101\r\n200,98.5,1.5;98.25|5;98,\r\n";
  EXPECT_EQ(f.File(kGroundLineDaoceFileName), csv);
  EXPECT_EQ(run.stakesWithoutPoints, std::vector<double>{300});
  EXPECT_EQ(f.File(kGroundLineErrorFileName), Gbk("K0+300.000无对应横断面点数据\r\n"));
  // The error file, then the CSV file in the spreadsheet program.
  ASSERT_EQ(f.launcher.opened.size(), 2u);
  EXPECT_EQ(f.launcher.opened[1], f.dir.Path() / kGroundLineDaoceFileName);

  ConvertGroundLinesToDaoce(f.Job());
  EXPECT_EQ(f.File(kGroundLineDaoceFileName), csv + csv);
}

TEST(GroundLineConversion, ToleranceHoldsOnBothSides) {
  // Points 0.15 m off the stake's chainage on both sides.
  const std::string points = "100.15,-2,100.5\n99.85,3,100.2\n";
  struct Case {
    double toleranceM;
    const char* hdm;
    const char* daoce;
  };
  // Both points are 0.15 from chainage 100. A tolerance of 0.2 takes both, while 0.1 and 0.15 give
  // empty contents in both formats. Each case uses a fresh Fixture and folder.
  for (const Case& c :
       {Case{0.2, "100\r\n1 2.00 0.50\r\n1 3.00 0.20\r\n", "100,100,2;100.5,3;100.2\r\n"},
        Case{0.1, "", ""}, Case{0.15, "", ""}}) {  // the tolerance is exclusive
    Fixture f(kStakes, points, c.toleranceM);
    ConvertGroundLinesToHintCad(f.Job());
    ConvertGroundLinesToDaoce(f.Job());
    EXPECT_EQ(f.File(kGroundLineHdmFileName), c.hdm) << "t = " << c.toleranceM;
    EXPECT_EQ(f.File(kGroundLineDaoceFileName), c.daoce) << "t = " << c.toleranceM;
  }
}

TEST(GroundLineConversion, AppendsStartOnALineOfTheirOwnAndUnreadLinesAreListed) {
  Fixture f(kStakes, std::string(kPoints) + "100,-7\n");
  // A file last saved without a final line end.
  f.dir.WriteBytes(kGroundLineDmxFileName, "50 99.5");
  const GroundLineRun run = ConvertGroundLinesToHintCad(f.Job());
  EXPECT_EQ(f.File(kGroundLineDmxFileName), "50 99.5\r\n100 100\r\n");
  EXPECT_EQ(run.unreadLines, 1u);
  EXPECT_FALSE(run.Complete());
  EXPECT_EQ(f.File(kGroundLineErrorFileName), Gbk("横断数据文件第7行无法识别：100,-7\r\n"));
}

TEST(GroundLineConversion, NoStakesShowsTheMessageAndWritesNothing) {
  Fixture f("", kPoints);
  const GroundLineRun run = ConvertGroundLinesToHintCad(f.Job());
  EXPECT_TRUE(run.missingStakes);
  EXPECT_EQ(f.dialogs.Messages(), std::vector<std::string>{"缺少中桩数据，请重新输入！"});
  EXPECT_TRUE(run.filesWritten.empty());
  // The missing-stakes check happens before any output file is created.
  EXPECT_FALSE(fs::exists(f.dir.Path() / kGroundLineHdmFileName));
}

TEST(GroundLineConversion, UnwritableFileIsReportedNotClaimed) {
  Fixture f(kStakes, kPoints);
  // A folder at the CSV's path makes the write fail; the run records the error, claims no written
  // files and shows one error-captioned message.
  fs::create_directory(f.dir.Path() / kGroundLineDaoceFileName);  // a folder in its place
  const GroundLineRun run = ConvertGroundLinesToDaoce(f.Job());
  EXPECT_FALSE(run.writeError.empty());
  EXPECT_TRUE(run.filesWritten.empty());
  EXPECT_FALSE(run.Complete());
  ASSERT_EQ(f.dialogs.entries.size(), 1u);
  EXPECT_EQ(f.dialogs.entries[0].caption, "错误提示");
}

}  // namespace
}  // namespace qelvix
