// One vertical curve at a single chainage. Reference values: the crest
// (0, 100) (100, 101, R 2000) (200, 100) with i1 = 1 %, i2 = −1 %: T = 20,
// parabola 101 − (20 − x)²/4000 − 0.01·x; the exact circle tangent to both
// grades has its centre on x = 100 at 101 − R/cos(atan 0.01), evaluated in
// Python: 100.9000025 at 100 and 100.8750023 at 90, spans 19.99900.
#include "tools/single_vertical_curve.h"

#include <gtest/gtest.h>

#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

SingleVerticalCurveFields Crest(const std::string& point) {
  return {"100", "101", "2000", "1", "-1", point, "", ""};
}

TEST(SingleVerticalCurve, ParabolaOnCurveAndTangent) {
  struct Case {
    const char* point;
    const char* elevation;
  };
  for (const Case& c : {Case{"100", "100.9000"}, Case{"90", "100.8750"}, Case{"110", "100.8750"},
                        Case{"75", "100.7500"}, Case{"80", "100.8000"}}) {
    const auto r = ComputeSingleVerticalCurvePoint(Crest(c.point), VerticalCurveFormula::kParabolic);
    EXPECT_EQ(r.elevation, c.elevation) << c.point;
    EXPECT_EQ(r.shape, "凸");
    EXPECT_EQ(r.externalDistance, "0.1");  // T²/(2R) = 400/4000, plain form
    EXPECT_EQ(r.tangentBefore, "20.000");
    EXPECT_EQ(r.tangentAfter, "20.000");
  }
}

TEST(SingleVerticalCurve, ExactCircle) {
  auto r = ComputeSingleVerticalCurvePoint(Crest("100"), VerticalCurveFormula::kCircular);
  EXPECT_EQ(r.elevation, "100.9000");
  EXPECT_EQ(r.externalDistance, "0.1");  // 0.0999975
  EXPECT_EQ(r.tangentBefore, "19.999");
  EXPECT_EQ(r.tangentAfter, "19.999");
  r = ComputeSingleVerticalCurvePoint(Crest("90"), VerticalCurveFormula::kCircular);
  EXPECT_EQ(r.elevation, "100.8750");
  r = ComputeSingleVerticalCurvePoint(Crest("70"), VerticalCurveFormula::kCircular);
  EXPECT_EQ(r.elevation, "100.7000");  // on the incoming grade
}

TEST(SingleVerticalCurve, ShapeFollowsTheGrades) {
  SingleVerticalCurveFields f{"500", "50", "3000", "2", "-2", "500", "", ""};
  EXPECT_EQ(ComputeSingleVerticalCurvePoint(f, VerticalCurveFormula::kParabolic).shape, "凸");
  f.gradeBefore = "-2";
  f.gradeAfter = "2";
  const auto sag = ComputeSingleVerticalCurvePoint(f, VerticalCurveFormula::kParabolic);
  EXPECT_EQ(sag.shape, "凹");
  // Sag: T = 3000·0.04/2 = 60, E = 3600/6000 = 0.6 above the grade-change point.
  EXPECT_EQ(sag.elevation, "50.6000");
  EXPECT_EQ(sag.externalDistance, "0.6");
  EXPECT_EQ(sag.tangentBefore, "60.000");
  EXPECT_EQ(ComputeSingleVerticalCurvePoint(f, VerticalCurveFormula::kCircular).shape, "凹");
}

TEST(SingleVerticalCurve, ZeroRadiusIsTheBareGradeChange) {
  // R = 0: no curve, the grade lines meet at the grade-change point.
  SingleVerticalCurveFields f{"100", "101", "0", "1", "-1", "100", "", ""};
  for (auto formula : {VerticalCurveFormula::kParabolic, VerticalCurveFormula::kCircular}) {
    auto r = ComputeSingleVerticalCurvePoint(f, formula);
    EXPECT_EQ(r.elevation, "101.0000");
    EXPECT_EQ(r.externalDistance, "0");
    EXPECT_EQ(r.tangentBefore, "0.000");
    f.pointChainage = "90";
    EXPECT_EQ(ComputeSingleVerticalCurvePoint(f, formula).elevation, "100.9000");
    f.pointChainage = "100";
  }
}

TEST(SingleVerticalCurve, BatchChecks) {
  RecordingDialogs dialogs;
  SingleVerticalCurveFields f = Crest("0");
  f.step = "10";
  f.endChainage = "200";
  const auto request = PrepareVerticalCurveBatch(f, dialogs);
  ASSERT_TRUE(request.has_value());
  EXPECT_DOUBLE_EQ(request->gradeBefore, 0.01);
  EXPECT_DOUBLE_EQ(request->gradeAfter, -0.01);
  EXPECT_DOUBLE_EQ(request->step, 10);
  EXPECT_DOUBLE_EQ(request->endChainage, 200);
  EXPECT_TRUE(dialogs.entries.empty());

  f.endChainage = "";
  EXPECT_FALSE(PrepareVerticalCurveBatch(f, dialogs));
  f.endChainage = "200";
  f.step = "0";  // would never reach the end
  EXPECT_FALSE(PrepareVerticalCurveBatch(f, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text, "缺少批量计算数据，请输入起点桩号、桩间距、终点桩号！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
  EXPECT_EQ(dialogs.entries[1].text, kVerticalCurveBatchZeroStepText);

  f.radius = "";  // a curve field missing: silently nothing
  EXPECT_FALSE(PrepareVerticalCurveBatch(f, dialogs));
  EXPECT_EQ(dialogs.entries.size(), 2u);
}

}  // namespace
}  // namespace qelvix
