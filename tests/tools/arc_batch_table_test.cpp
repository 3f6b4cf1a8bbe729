// The batch table of the arc tool, read back by openpyxl.
#include "tools/arc_batch_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/workbook_dump.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/workbook_host.h"
#include "files/xlsx_writer.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::ScratchFolder;

constexpr double kPi = 3.14159265358979323846;

// A quarter circle of radius 10 turning right, starting at (0, 0) with the
// tangent azimuth 30°. Its centre lies 10 m to the right of the start
// tangent, O = 10·(cos 120°, sin 120°); the end point is O + 10·(cos 30°, sin 30°).
ArcPointsFields QuarterCircle() {
  ArcPointsFields f;
  f.x1 = "0";
  f.y1 = "0";
  f.x2 = "3.6602540378443864";
  f.y2 = "13.660254037844386";
  f.radius = "10";
  f.length = "0";
  f.offset = "0";
  return f;
}

// Decimal degrees of a degree text "ddd°mm′ss.ss″".
double DegreesOfText(const std::string& text) {
  auto d = text.find("°"), m = text.find("′"), s = text.find("″");
  if (d == std::string::npos || m == std::string::npos || s == std::string::npos) return -1;
  double degrees = std::stod(text.substr(0, d));
  double minutes = std::stod(text.substr(d + 2, m - d - 2));
  double seconds = std::stod(text.substr(m + 3, s - m - 3));
  return degrees + minutes / 60 + seconds / 3600;
}

// The point at arc length k and offset d (right positive) of that arc: the
// radius vector from O turns from azimuth 300° by k/R.
std::pair<double, double> ExpectedPoint(double k, double d) {
  double ox = 10 * std::cos(120 * kPi / 180), oy = 10 * std::sin(120 * kPi / 180);
  double a = (300 * kPi / 180) + k / 10;
  return {ox + (10 - d) * std::cos(a), oy + (10 - d) * std::sin(a)};
}

TEST(ArcBatchTable, RowsAndLayoutAsOpenpyxlReadsThem) {
  RecordingDialogs dialogs;
  ArcPoints arc = ComputeArcPoints(QuarterCircle(), dialogs);
  ASSERT_TRUE(arc.valid);
  auto table = ArcBatchTable(arc, {"0", "15", "-5", "5"}, dialogs);
  ASSERT_TRUE(table);
  EXPECT_TRUE(dialogs.entries.empty());
  ScratchFolder dir;
  auto file = dir.Path() / "arc.xlsx";
  ASSERT_TRUE(WriteXlsx(*table, file).ok);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("圆弧批量计算");
  ASSERT_NE(s, nullptr) << dump.raw;

  for (const char* m : {"A1:I1", "A2:A3", "B2:B3", "C2:D2", "E2:F2", "G2:H2", "I2:I3"})
    EXPECT_TRUE(s->HasMerge(m)) << m;
  EXPECT_EQ(s->Cell("A1").value, "圆弧批量计算坐标表");
  EXPECT_EQ(s->Cell("A1").fontSize, 16);
  EXPECT_EQ(s->Cell("A2").value, "序号");
  EXPECT_EQ(s->Cell("B2").value, "桩号");
  EXPECT_EQ(s->Cell("C2").value, "左边桩5米");  // |K3|
  EXPECT_EQ(s->Cell("E2").value, "中桩");
  EXPECT_EQ(s->Cell("G2").value, "右边桩5米");
  EXPECT_EQ(s->Cell("I2").value, "切线方位角");
  for (const char* a : {"C3", "E3", "G3"}) EXPECT_EQ(s->Cell(a).value, "X坐标") << a;
  for (const char* a : {"D3", "F3", "H3"}) EXPECT_EQ(s->Cell(a).value, "Y坐标") << a;
  EXPECT_NEAR(s->Width("A"), 5.71, 0.02);
  EXPECT_NEAR(s->Width("H"), 15.71, 0.02);
  EXPECT_NEAR(s->Width("I"), 18.71, 0.02);

  // k = 0, 5, 10, 15 in rows 4 … 7.
  const char* pairs[3][2] = {{"C", "D"}, {"E", "F"}, {"G", "H"}};
  const double offsets[3] = {-5, 0, 5};
  for (int i = 0; i < 4; ++i) {
    double k = 5.0 * i;
    std::string row = std::to_string(4 + i);
    EXPECT_EQ(s->Cell("A" + row).Number(), i + 1);
    for (int p = 0; p < 3; ++p) {
      auto [x, y] = ExpectedPoint(k, offsets[p]);
      const auto& cx = s->Cell(pairs[p][0] + row);
      const auto& cy = s->Cell(pairs[p][1] + row);
      // Rounded to 3 decimals (tolerance 0.5 mm plus the 1e-5 m shift of
      // the bearing computation).
      EXPECT_NEAR(cx.Number(), x, 0.00052) << row << pairs[p][0];
      EXPECT_NEAR(cy.Number(), y, 0.00052) << row << pairs[p][1];
      EXPECT_NEAR(cx.Number() * 1000, std::round(cx.Number() * 1000), 1e-6);
      EXPECT_EQ(cx.numberFormat, "0.000");
      EXPECT_EQ(cy.numberFormat, "0.000");
    }
  }
  EXPECT_EQ(s->Cell("B4").value, "K0+000.000");
  EXPECT_EQ(s->Cell("B7").value, "K0+015.000");
  // Tangent azimuth 30° at the start and 30° + 15/10 rad = 115°56′37.21″ at
  // k = 15; within 1″, the effect of the 1e-5 m shift of the bearing
  // computation over the 14 m chord.
  EXPECT_NEAR(DegreesOfText(s->Cell("I4").value), 30, 1.0 / 3600);
  EXPECT_NEAR(DegreesOfText(s->Cell("I7").value), 30 + 1.5 * 180 / kPi, 1.0 / 3600);
  EXPECT_EQ(s->Cell("I7").value.substr(0, 10), "115°56′");
  EXPECT_EQ(s->Cell("A8").kind, "-");

  for (const char* a : {"A2", "C3", "E7", "A9", "I9"}) EXPECT_TRUE(s->Cell(a).Thin()) << a;
  EXPECT_EQ(s->Cell("A10").border, "-/-/-/-");
  for (const char* a : {"A4", "I7", "I9"}) EXPECT_EQ(s->Cell(a).fontColor, "0000FF") << a;
  EXPECT_NE(s->Cell("C3").fontColor, "0000FF");
  EXPECT_EQ(s->Cell("C5").fontSize, 11);
  EXPECT_TRUE(s->Cell("E6").Centred());
}

TEST(ArcBatchTable, MissingFieldsAndBadSteps) {
  RecordingDialogs dialogs;
  ArcPoints arc = ComputeArcPoints(QuarterCircle(), dialogs);
  ASSERT_TRUE(arc.valid);
  EXPECT_FALSE(ArcBatchTable(arc, {"0", "", "5", "5"}, dialogs));
  EXPECT_FALSE(ArcBatchTable(arc, {"0", "15", "5", "0"}, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "缺少批量计算数据，请输入起点桩号、终点桩号、偏距、桩间距！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
  // No arc (a message was shown by the computation): no table, no message.
  EXPECT_FALSE(ArcBatchTable(ArcPoints{}, {"0", "15", "5", "5"}, dialogs));
  EXPECT_EQ(dialogs.entries.size(), 2u);
  // Downwards.
  auto down = ArcBatchTable(arc, {"15", "0", "5", "-5"}, dialogs);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->Sheets()[0].Value("B4"), CellValue::Text("K0+015.000"));
  EXPECT_EQ(down->Sheets()[0].Value("B7"), CellValue::Text("K0+000.000"));
}

TEST(ArcBatchTable, TheButtonShowsTheTable) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  RecordingDialogs dialogs;
  EXPECT_TRUE(RunArcBatch(QuarterCircle(), {"0", "15", "5", "5"}, dialogs, host));
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], dir.Path() / "圆弧批量计算.xlsx");
  ArcPointsFields bad = QuarterCircle();
  bad.radius = "";
  EXPECT_FALSE(RunArcBatch(bad, {"0", "15", "5", "5"}, dialogs, host));
  EXPECT_EQ(launcher.opened.size(), 1u);
}

}  // namespace
}  // namespace qelvix
