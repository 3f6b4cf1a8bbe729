// One intersection point turned into line elements. Reference values: a
// symmetric right curve at IP (1000, 1000), K1+500, incoming azimuth 0,
// deflection 30°, R = 500, spirals of 100 m, worked in Python from the
// clothoid end point (x_h = 99.9750, y_h = 3.3310 by Simpson's rule on
// 20000 steps): p = 0.833036, q = 49.983338, T = (R + p)·tan 15° + q =
// 184.181145, L = R·(30° − 2β) + 2·Ls = 361.799388; ZH = (815.818855, 1000),
// HY = (915.718901, 1003.330953), HZ = IP + T·(cos 30°, sin 30°) =
// (1159.505551, 1092.090573), YH = HZ + x_h·u(210°) + y_h·u(120°) (the exit
// spiral seen backwards from HZ) = (1071.324096, 1045.025240). Without
// spirals: T = 500·tan 15° = 133.974596, YZ = (1116.025404, 1066.987298).
#include "tools/intersection_point_element.h"

#include <gtest/gtest.h>

#include "platform/recording_dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

constexpr double kTolM = 0.001;

IntersectionPointFields SymmetricCurve() {
  IntersectionPointFields f;
  f.chainage = "1500";
  f.x = "1000";
  f.y = "1000";
  f.azimuth = "0";
  f.tangentLength = "184.181145";
  f.entrySpiral = "100";
  f.curveLength = "361.799388";
  f.exitSpiral = "100";
  f.radius = "500";
  return f;
}

void ExpectPoint(const ElementColumn& column, double x, double y) {
  EXPECT_NEAR(Val(column[2]), x, kTolM) << column[0];
  EXPECT_NEAR(Val(column[3]), y, kTolM) << column[0];
}

TEST(IntersectionPointElement, SymmetricCurveWithSpirals) {
  RecordingDialogs dialogs;
  const auto r = ConvertIntersectionPoint(SymmetricCurve(), dialogs);
  ASSERT_EQ(r.status, IntersectionConversionStatus::kConverted);
  EXPECT_TRUE(dialogs.entries.empty());
  const auto& c = r.table.columns;
  // ZH: K1+315.819 to K1+415.819, straight end radius 0 to the circle.
  EXPECT_EQ(c[0][0], "K1+315.819");
  EXPECT_EQ(c[0][1], "K1+415.819");
  ExpectPoint(c[0], 815.818855, 1000);
  EXPECT_EQ(c[0][4], "0");
  EXPECT_EQ(c[0][5], "0");
  EXPECT_EQ(c[0][6], "500");
  // HY: the circle from K1+415.819 to K1+577.618, azimuth β = 5°43′46.48″.
  EXPECT_EQ(c[1][0], "K1+415.819");
  EXPECT_EQ(c[1][1], "K1+577.618");
  ExpectPoint(c[1], 915.718901, 1003.330953);
  EXPECT_EQ(c[1][4], "5.434648");
  EXPECT_EQ(c[1][5], "500");
  EXPECT_EQ(c[1][6], "500");
  // YH: azimuth 30° − β = 24°16′13.52″.
  EXPECT_EQ(c[2][0], "K1+577.618");
  EXPECT_EQ(c[2][1], "K1+677.618");
  ExpectPoint(c[2], 1071.324096, 1045.025240);
  EXPECT_EQ(c[2][4], "24.161352");
  EXPECT_EQ(c[2][6], "0");
  // HZ on the outgoing tangent at T from the IP, azimuth 30°.
  EXPECT_EQ(c[3][0], "K1+677.618");
  EXPECT_EQ(c[3][1], "");
  ExpectPoint(c[3], 1159.505551, 1092.090573);
  EXPECT_NEAR(Val(c[3][4]), 30, 0.000002);  // D.MMSS within 0.02″
  EXPECT_EQ(c[3][5], "");
  EXPECT_EQ(r.table.captions[0], "ZH点线元要素");
  EXPECT_EQ(r.table.captions[1], "HY点线元要素");
  EXPECT_EQ(r.table.captions[2], "YH点线元要素");
  EXPECT_EQ(r.table.captions[3], "HZ点线元要素");
}

TEST(IntersectionPointElement, GivenCurveStartAndLeftTurnMirror) {
  RecordingDialogs dialogs;
  IntersectionPointFields f = SymmetricCurve();
  f.givenIsIntersection = false;  // the given point is ZH itself
  f.chainage = "1315.818855";
  f.x = "815.818855";
  f.turnRight = false;
  const auto r = ConvertIntersectionPoint(f, dialogs);
  const auto& c = r.table.columns;
  EXPECT_EQ(c[0][0], "K1+315.819");
  ExpectPoint(c[0], 815.818855, 1000);
  EXPECT_EQ(c[0][6], "-500");
  // Mirrored in the X axis through the start: Y = 1000 − (Y_right − 1000).
  ExpectPoint(c[1], 915.718901, 2000 - 1003.330953);
  ExpectPoint(c[3], 1159.505551, 2000 - 1092.090573);
  EXPECT_NEAR(Val(c[3][4]), 330, 0.000002);
}

TEST(IntersectionPointElement, CurveWithoutSpirals) {
  RecordingDialogs dialogs;
  IntersectionPointFields f = SymmetricCurve();
  f.entrySpiral = "0";
  f.exitSpiral = "0";
  f.tangentLength = "133.974596";
  f.curveLength = "261.799388";
  const auto r = ConvertIntersectionPoint(f, dialogs);
  const auto& c = r.table.columns;
  EXPECT_EQ(c[0], ElementColumn{});
  EXPECT_EQ(c[1][0], "K1+366.025");
  ExpectPoint(c[1], 866.025404, 1000);
  EXPECT_EQ(c[2][0], "K1+627.825");
  EXPECT_EQ(c[2][1], "");
  ExpectPoint(c[2], 1116.025404, 1066.987298);
  EXPECT_EQ(c[3], ElementColumn{});
  EXPECT_EQ(r.table.captions[0], "");
  EXPECT_EQ(r.table.captions[1], "ZY点线元要素");
  EXPECT_EQ(r.table.captions[2], "YZ点线元要素");
  EXPECT_EQ(r.table.captions[3], "");
}

TEST(IntersectionPointElement, IncompleteSpirals) {
  RecordingDialogs dialogs;
  IntersectionPointFields f = SymmetricCurve();
  f.completeSpirals = false;
  f.entryParameter = "300";  // 500·90000/(90000 − 50000) = 1125
  f.exitParameter = "";      // reads as 0: a complete exit spiral
  auto r = ConvertIntersectionPoint(f, dialogs);
  EXPECT_EQ(r.table.columns[0][5], "1125");
  EXPECT_EQ(r.table.columns[2][6], "0");
  // A² barely above R·Ls: beyond 100,000 m, written as a straight.
  f.entryParameter = "223.6068";  // A² = 49999.99
  r = ConvertIntersectionPoint(f, dialogs);
  EXPECT_EQ(r.table.columns[0][5], "0");
  // No parameter at all: nothing happens, no message.
  f.entryParameter = "";
  r = ConvertIntersectionPoint(f, dialogs);
  EXPECT_EQ(r.status, IntersectionConversionStatus::kNothingToDo);
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(IntersectionPointElement, MissingData) {
  RecordingDialogs dialogs;
  IntersectionPointFields f = SymmetricCurve();
  f.radius = "";
  EXPECT_EQ(ConvertIntersectionPoint(f, dialogs).status,
            IntersectionConversionStatus::kMissingData);
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "您输入的数据有空缺，检查数据的完整性！");
  EXPECT_EQ(dialogs.entries[0].caption, "提示");
}

TEST(IntersectionPointElement, FileLines) {
  std::array<ElementColumn, 4> columns{};
  columns[1] = {"K1+234.560", "K1+300.000", "3012.5", "-45.25", "123.4530", "-600", "-600"};
  columns[2] = {"K1+300.000", "", "3070.1", "10", "130.1", "", ""};
  EXPECT_EQ(IntersectionElementFileLines(columns),
            "1234.56,1300,3012.5,-45.25,123.453,-600,-600\n"
            "1300,0,3070.1,10,130.1,0,0\n");
  EXPECT_EQ(IntersectionElementFileLines({}), "");
}

}  // namespace
}  // namespace qelvix
