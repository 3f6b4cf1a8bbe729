// The batch table of the single vertical curve, read back by openpyxl.
#include "tools/vertical_curve_batch_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/workbook_dump.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "files/workbook_host.h"
#include "files/xlsx_writer.h"
#include "base/batch_steps.h"

namespace qelvix {
namespace {

using testing_support::DumpWithOpenpyxl;
using testing_support::ScratchFolder;

double Round4(double x) { return std::round(x * 1e4) / 1e4; }

// The crest of the profile example: grade-change point K0+100 at 101 m,
// R = 2000, grades +1 % and -1 %.
VerticalCurveBatchRequest Crest(double start, double step, double end) {
  VerticalCurveBatchRequest r;
  r.pviChainage = 100;
  r.pviElevation = 101;
  r.radius = 2000;
  r.gradeBefore = 0.01;
  r.gradeAfter = -0.01;
  r.startChainage = start;
  r.step = step;
  r.endChainage = end;
  return r;
}

// Independent values. Parabola: T = R·|i2 − i1|/2 = 20, on the curve
// 101 − 0.01·x − (20 − x)²/4000 with x the distance from K0+100.
// Circle: symmetric, its centre lies R/cos θ below the grade-change point
// (θ = atan 0.01), so the elevation is 101 − R·√(1 + 0.01²) + √(R² − x²)
// on the arc, which starts 20·cos θ before K0+100.
double ParabolaElevation(double p) {
  double x = std::fabs(p - 100);
  double tangent = 101 - 0.01 * x;
  return x > 20 ? tangent : tangent - (20 - x) * (20 - x) / 4000;
}
double CircleElevation(double p) {
  double x = std::fabs(p - 100);
  if (x >= 20 / std::sqrt(1.0001)) return 101 - 0.01 * x;
  return 101 - 2000 * std::sqrt(1.0001) + std::sqrt(2000.0 * 2000.0 - x * x);
}

TEST(VerticalCurveBatchTable, RowsAndLayoutAsOpenpyxlReadsThem) {
  RecordingDialogs dialogs;
  auto table = VerticalCurveBatchTable(Crest(70, 10, 130), dialogs);
  ASSERT_TRUE(table);
  EXPECT_TRUE(dialogs.entries.empty());
  ScratchFolder dir;
  auto file = dir.Path() / "t.xlsx";
  ASSERT_TRUE(WriteXlsx(*table, file).ok);
  auto dump = DumpWithOpenpyxl(file);
  ASSERT_TRUE(dump.ok) << dump.raw;
  const auto* s = dump.Sheet("单条竖曲线批量计算");
  ASSERT_NE(s, nullptr) << dump.raw;

  EXPECT_TRUE(s->HasMerge("A1:E1"));
  EXPECT_EQ(s->Cell("A1").value, "单条竖曲线高程计算成果表");
  EXPECT_EQ(s->Cell("A1").fontSize, 16);
  const char* headers[] = {"序号", "桩号", "传统高程", "精确高程", "误差备注"};
  const char* columns[] = {"A", "B", "C", "D", "E"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(s->Cell(std::string(columns[c]) + "2").value, headers[c]);
  EXPECT_NEAR(s->Width("A"), 5.71, 0.02);
  EXPECT_NEAR(s->Width("B"), 15.71, 0.02);
  EXPECT_NEAR(s->Width("E"), 12.71, 0.02);

  // Seven chainages 70 … 130 in rows 3 … 9.
  for (int i = 0; i < 7; ++i) {
    double p = 70 + 10 * i;
    std::string row = std::to_string(3 + i);
    EXPECT_EQ(s->Cell("A" + row).Number(), i + 1);
    EXPECT_DOUBLE_EQ(s->Cell("C" + row).Number(), Round4(ParabolaElevation(p))) << p;
    EXPECT_DOUBLE_EQ(s->Cell("D" + row).Number(), Round4(CircleElevation(p))) << p;
    EXPECT_NEAR(s->Cell("E" + row).Number(),
                Round4(ParabolaElevation(p)) - Round4(CircleElevation(p)), 1e-9)
        << p;
    EXPECT_EQ(s->Cell("C" + row).numberFormat, "0.0000");
    EXPECT_EQ(s->Cell("D" + row).numberFormat, "0.0000");
    EXPECT_EQ(s->Cell("B" + row).fontSize, 11);
  }
  EXPECT_EQ(s->Cell("B3").value, "K0+070.000");
  EXPECT_EQ(s->Cell("B9").value, "K0+130.000");
  // The profile example's values: 100.9000 at the grade-change point,
  // 100.8750 10 m either side.
  EXPECT_DOUBLE_EQ(s->Cell("C6").Number(), 100.9);
  EXPECT_DOUBLE_EQ(s->Cell("C5").Number(), 100.875);
  EXPECT_DOUBLE_EQ(s->Cell("C7").Number(), 100.875);
  EXPECT_EQ(s->Cell("A10").kind, "-");

  // Borders and blue font down to two rows below the last chainage.
  for (const char* a : {"A2", "E2", "C9", "A11", "E11"}) EXPECT_TRUE(s->Cell(a).Thin()) << a;
  EXPECT_EQ(s->Cell("A12").border, "-/-/-/-");
  EXPECT_NE(s->Cell("A2").fontColor, "0000FF");
  for (const char* a : {"A3", "D9", "E11"}) EXPECT_EQ(s->Cell(a).fontColor, "0000FF") << a;
  for (const char* a : {"A1", "B2", "C5", "E11"}) EXPECT_TRUE(s->Cell(a).Centred()) << a;
}

TEST(VerticalCurveBatchTable, NegativeStepRunsDownToTheEnd) {
  RecordingDialogs dialogs;
  auto table = VerticalCurveBatchTable(Crest(130, -10, 70), dialogs);
  ASSERT_TRUE(table);
  const Worksheet& s = table->Sheets()[0];
  EXPECT_EQ(s.Value("B3"), CellValue::Text("K0+130.000"));
  EXPECT_EQ(s.Value("B9"), CellValue::Text("K0+070.000"));
  EXPECT_TRUE(s.Value("B10").IsEmpty());
}

TEST(VerticalCurveBatchTable, RefusesStepsThatNeverEnd) {
  RecordingDialogs dialogs;
  // A step of 0 would never reach the end chainage.
  EXPECT_FALSE(VerticalCurveBatchTable(Crest(70, 0, 130), dialogs));
  // A step so small that the table would take more than kMaxBatchRows rows.
  EXPECT_FALSE(VerticalCurveBatchTable(Crest(0, 1e-6, 100000), dialogs));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, kVerticalCurveBatchZeroStepText);
  EXPECT_EQ(dialogs.entries[1].text, kBatchTooManyRowsText);
  EXPECT_EQ(dialogs.entries[1].caption, "提示");
}

TEST(VerticalCurveBatchTable, TheButtonShowsTheTableInTheWorkspace) {
  ScratchFolder dir;
  RecordingLauncher launcher;
  FileWorkbookHost host(dir.Path(), launcher);
  RecordingDialogs dialogs;
  SingleVerticalCurveFields fields{"100", "101", "2000", "1", "-1", "90", "5", "110"};
  EXPECT_TRUE(RunVerticalCurveBatch(fields, dialogs, host));
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], dir.Path() / "单条竖曲线批量计算.xlsx");
  auto read = host.Open(launcher.opened[0]);
  ASSERT_TRUE(read.workbook);
  EXPECT_EQ(read.workbook->Sheets()[0].Value("B7"), CellValue::Text("K0+110.000"));

  fields.step = "";  // a range field missing
  EXPECT_FALSE(RunVerticalCurveBatch(fields, dialogs, host));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "缺少批量计算数据，请输入起点桩号、桩间距、终点桩号！");
  EXPECT_EQ(launcher.opened.size(), 1u);
}

TEST(BatchSteps, EndsAtTheEndWithinRounding) {
  struct Case {
    double start, step, end;
    std::size_t count;
    double last;
  } cases[] = {
      {0, 0.1, 1, 11, 1.0},      // 10 · 0.1 lands on the end
      {0, 0.7, 2.1, 4, 2.1},     // 3 · 0.7 = 2.0999999999999996 counts as the end
      {0, 3, 10, 4, 9},          // the end itself is not a step
      {10, -2.5, 0, 5, 0},       // downwards
      {5, 1, 4, 0, 0},           // a step away from the end: nothing
      {5, 1, 5, 1, 5},           // start = end: one row
  };
  for (const auto& c : cases) {
    BatchSteps s = StepsToEnd(c.start, c.step, c.end, 1000);
    ASSERT_EQ(s.values.size(), c.count) << c.start << " " << c.step << " " << c.end;
    if (c.count > 0) {
      EXPECT_NEAR(s.values.back(), c.last, 1e-12);
    }
  }
  EXPECT_TRUE(StepsToEnd(0, 0, 10, 1000).values.empty());
  EXPECT_TRUE(StepsToEnd(0, 1, 2000, 1000).tooMany);
  EXPECT_FALSE(StepsToEnd(0, 1, 999, 1000).tooMany);
}

}  // namespace
}  // namespace qelvix
