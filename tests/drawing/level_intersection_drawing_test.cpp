// "计算绘图" of the level intersection: the fields read, the drawing (saved as
// DXF and read back by ezdxf through tests/cad/dxf_summary.py) and the action
// with its messages and the stake table.
#include "drawing/level_intersection_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../support/dxf_summary.h"
#include "../support/workbook_dump.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/level_intersection_stake_table.h"
#include "files/workbook_host.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

using testing_support::HasDxfLine;
using testing_support::ScratchFolder;

LevelIntersectionTexts Texts(std::initializer_list<const char*> values) {
  LevelIntersectionTexts t;
  std::size_t i = 0;
  for (const char* v : values) t[i++] = v;
  return t;
}

// α = 0 (north), β = 90° (the branch runs east), O = (0, 0), both roads
// 20 m wide, R1 … R4 = 10, 20, 30, 40, interval 5.
LevelIntersectionTexts RightAngle() {
  return Texts({"0", "0", "0", "90", "10", "20", "30", "40", "5", "20", "20"});
}

TEST(LevelIntersectionDrawing, RightAngleAsEzdxfReadsIt) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ScratchFolder dir;
  LevelIntersectionResult r = RunLevelIntersection(RightAngle(), false, &host, true, nullptr,
                                                   dir.Path() / "t.xls", dialogs);
  EXPECT_TRUE(r.drawn);
  EXPECT_FALSE(r.tableFile);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "计算绘图完毕，请自行查看！");
  EXPECT_EQ(dialogs.entries[0].caption, "Qelvix提示");
  ASSERT_TRUE(host.SaveAs(dir.Path() / "plan.dxf").ok);
  const auto lines = testing_support::DxfSummaryLines(dir.Path() / "plan.dxf");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "AUDIT errors=0 fixes=0");

  std::map<std::string, int> perLayer;
  for (const auto& l : lines)
    if (l.rfind("MODEL ", 0) == 0) ++perLayer[l.substr(l.find("layer=") + 6, l.find(" color") - l.find("layer=") - 6)];
  EXPECT_EQ(perLayer, (std::map<std::string, int>{
                          {"桥承台桩基", 1}, {"桥轴线", 4}, {"横断面线", 12}, {"边框", 4}}));

  // Drawing points are (Y, X). Hand calculation: each centre lies R + 10 from
  // both axes in its own quadrant; a right-turning arc runs counter-clockwise
  // in the drawing from π − (end azimuth) to π − (start azimuth).
  //   A (front left):  centre X 20, Y −20, azimuths 180° → 270°: 270° … 0°
  //   B (front right): centre X 30, Y 30,  azimuths 270° → 360°: 180° … 270°
  //   C (rear right):  centre X −40, Y 40, azimuths 0° → 90°:    90° … 180°
  //   D (rear left):   centre X −50, Y −50, azimuths 90° → 180°: 0° … 90°
  const char* arcs[] = {
      "center=(-20.0000,20.0000) radius=10.0000 start=270.0000 end=0.0000",
      "center=(30.0000,30.0000) radius=20.0000 start=180.0000 end=270.0000",
      "center=(40.0000,-40.0000) radius=30.0000 start=90.0000 end=180.0000",
      "center=(-50.0000,-50.0000) radius=40.0000 start=0.0000 end=90.0000"};
  for (const char* arc : arcs) EXPECT_TRUE(HasDxfLine(lines, "MODEL ARC layer=横断面线", arc)) << arc;
  // The corner points are the crossings of the edges X = ±10, Y = ±10.
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LWPOLYLINE layer=桥承台桩基",
                          "points=(-10.0000,10.0000);(10.0000,10.0000);(10.0000,-10.0000);"
                          "(-10.0000,-10.0000);(-10.0000,10.0000)"));
  // Axes 200 m each way; the arrowhead at F = (X 200, Y 0): 30·cos 20° =
  // 28.1908, 30·sin 20° = 10.2606.
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LWPOLYLINE layer=桥轴线",
                          "points=(0.0000,200.0000);(0.0000,-200.0000)"));
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LWPOLYLINE layer=桥轴线",
                          "points=(-200.0000,0.0000);(200.0000,0.0000)"));
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LINE layer=桥轴线",
                          "start=(0.0000,200.0000) end=(-10.2606,171.8092)"));
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LINE layer=桥轴线",
                          "start=(0.0000,200.0000) end=(10.2606,171.8092)"));
  // Corner A's edges: F − W1·n (X 200, Y −10) to TA1 (X 20, Y −10), and
  // TA2 (X 10, Y −20) to G − W2·m (X 10, Y −200).
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LWPOLYLINE layer=横断面线",
                          "points=(-10.0000,200.0000);(-10.0000,20.0000)"));
  EXPECT_TRUE(HasDxfLine(lines, "MODEL LWPOLYLINE layer=横断面线",
                          "points=(-20.0000,10.0000);(-200.0000,10.0000)"));
  // The letters, middle-centred on the centres, height 30.
  bool letterA = false;
  for (const auto& l : lines)
    letterA |= l.find("TEXT layer=边框") != std::string::npos &&
               l.find("text=A anchor=(-20.0000,20.0000) halign=1 valign=2 height=30.0000") !=
                   std::string::npos;
  EXPECT_TRUE(letterA);
}

TEST(LevelIntersectionDrawing, TableIsWrittenWhereAsked) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost workbooks(dir.Path(), launcher);
  LevelIntersectionResult r = RunLevelIntersection(RightAngle(), true, &host, false, &workbooks,
                                                   dir.Path() / kStakeTableFileName, dialogs);
  ASSERT_TRUE(r.tableFile);
  EXPECT_EQ(*r.tableFile, dir.Path() / "平交口逐桩坐标.xlsx");
  EXPECT_FALSE(host.maximized);
  auto dump = testing_support::DumpWithOpenpyxl(*r.tableFile);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("平交口逐桩坐标 ");
  ASSERT_NE(s, nullptr);
  // Arc A: R1 = 10 over 90°, 15.708 m: stakes 0, 5, 10, 15 and the end.
  // It starts at TA1 (X 20, Y −10) heading south about the centre (X 20,
  // Y −20); turning right, the radius vector's azimuth is 90° + s/R1.
  EXPECT_EQ(s->Cell("B4").value, "AK0+005.000");
  EXPECT_NEAR(s->Cell("C4").Number(), 20 + 10 * std::cos(3.14159265358979 / 2 + 0.5), 6e-5);
  EXPECT_NEAR(s->Cell("D4").Number(), -20 + 10 * std::sin(3.14159265358979 / 2 + 0.5), 6e-5);
  EXPECT_EQ(s->Cell("B7").value, "AK0+015.708");
  EXPECT_NEAR(s->Cell("C7").Number(), 10, 6e-5);  // TA2
  EXPECT_NEAR(s->Cell("D7").Number(), -20, 6e-5);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "计算绘图完毕，请自行查看！");
}

TEST(LevelIntersectionDrawing, BadInputIsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* what;
    int field;
    const char* text;
    bool withTable;
    const char* message;
  };
  const Case cases[] = {
      {"empty radius", kRadius3Field, "", false, "请输入全部数据后再计算！"},
      {"empty interval without table", kIntervalField, "", false, "请输入全部数据后再计算！"},
      {"text for a number", kCrossingXField, "12a", false, "交叉点X不是有效的数字，请重新输入！"},
      {"two points", kMainWidthField, "1.2.3", false, "主线全宽L1不是有效的数字，请重新输入！"},
      {"zero main width", kMainWidthField, "0", false, "主线全宽和副线全宽必须大于0，请重新输入！"},
      {"negative branch width", kBranchWidthField, "-3", false,
       "主线全宽和副线全宽必须大于0，请重新输入！"},
      {"negative radius", kRadius2Field, "-20", false, "路口半径不能为负数，请重新输入！"},
      {"β 0", kBranchAngleField, "0", false, "副线右夹角必须大于0°且小于180°，请重新输入！"},
      {"β 180", kBranchAngleField, "180", false, "副线右夹角必须大于0°且小于180°，请重新输入！"},
      {"β 200", kBranchAngleField, "200", false, "副线右夹角必须大于0°且小于180°，请重新输入！"},
      {"β 360", kBranchAngleField, "360", false, "副线右夹角必须大于0°且小于180°，请重新输入！"},
      {"zero interval", kIntervalField, "0", true, "逐桩间距必须大于0，请重新输入！"},
      {"interval too small for the sheet", kIntervalField, "0.00001", true,
       "批量计算行数超过表格最大行数，请加大桩间距！"},
  };
  for (const Case& c : cases) {
    LevelIntersectionTexts texts = RightAngle();
    texts[static_cast<std::size_t>(c.field)] = c.text;
    HeadlessDrawingHost host;
    RecordingDialogs dialogs;
    ScratchFolder dir;
    RecordingLauncher launcher;
    FileWorkbookHost workbooks(dir.Path(), launcher);
    LevelIntersectionResult r = RunLevelIntersection(texts, c.withTable, &host, true, &workbooks,
                                                     dir.Path() / kStakeTableFileName, dialogs);
    EXPECT_FALSE(r.drawn) << c.what;
    EXPECT_FALSE(host.shown) << c.what;
    EXPECT_TRUE(host.document.ModelSpace().empty()) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.what;
    ASSERT_EQ(dialogs.entries.size(), 1u) << c.what;
    EXPECT_EQ(dialogs.entries[0].text, c.message) << c.what;
  }
  // A zero radius is a sharp corner: drawn without its arc.
  LevelIntersectionTexts sharp = RightAngle();
  sharp[kRadius1Field] = "0";
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  EXPECT_TRUE(RunLevelIntersection(sharp, false, &host, true, nullptr, {}, dialogs).drawn);
  EXPECT_EQ(host.document.ModelSpace().size(), 20u);
}

TEST(LevelIntersectionDrawing, WithoutDrawingHostOnlyTheConnectionMessage) {
  RecordingDialogs dialogs;
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost workbooks(dir.Path(), launcher);
  LevelIntersectionResult r = RunLevelIntersection(RightAngle(), true, nullptr, true, &workbooks,
                                                   dir.Path() / kStakeTableFileName, dialogs);
  EXPECT_FALSE(r.drawn);
  EXPECT_FALSE(r.tableFile);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "不能运行AutoCAD，请检查是否安装了AutoCAD！");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(LevelIntersectionDrawing, UnwritableTableIsReported) {
  HeadlessDrawingHost host;
  RecordingDialogs dialogs;
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost workbooks(dir.Path(), launcher);
  LevelIntersectionResult r =
      RunLevelIntersection(RightAngle(), true, &host, true, &workbooks,
                           dir.Path() / "missing folder" / kStakeTableFileName, dialogs);
  EXPECT_TRUE(r.drawn);
  EXPECT_FALSE(r.tableFile);
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "平交口逐桩坐标表格保存失败，请检查Qelvix目录是否可写！");
  EXPECT_EQ(dialogs.entries[1].text, "计算绘图完毕，请自行查看！");
}

}  // namespace
}  // namespace qelvix
