// Angle forms: D.MMSS, decimal degrees, radians with the program's pi and
// degree text. Expected values are hand-worked (degrees, minutes, seconds
// written out) unless a comment gives their source.
#include "base/angle_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/number_rules.h"
#include "platform/recording_dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

constexpr double kTol = 1e-12;  // on D.MMSS numbers, degrees and radians

TEST(AngleConvert, Mode0DmsToDegreeText) {
  struct Case { double dms; const char* expected; };
  const Case cases[] = {
      {12.3456, "012°34′56.00″"},
      {123.4530, "123°45′30.00″"},
      {0.0001, "000°00′01.00″"},
      {359.5959, "359°59′59.00″"},
      {1.2345678, "001°23′45.68″"},
      {12.34565, "012°34′56.50″"},
      {0, "000°00′00.00″"},
      // Int is the floor: -12.3456 splits into -13 and the fraction 0.6544.
      {-12.3456, "-013°65′44.00″"},
  };
  for (const Case& c : cases) EXPECT_EQ(DmsToDegreeText(c.dms), c.expected) << c.dms;
}

// Typed values whose binary form lies just below the typed decimal used to
// split into 29 minutes and 100 seconds (45.30 -> 045°29′100.00″).
TEST(AngleConvert, TypedDmsSplitsAsTyped) {
  EXPECT_EQ(DmsToDegreeText(45.30), "045°30′00.00″");
  EXPECT_EQ(DmsToDegreeText(10.1), "010°10′00.00″");
  DmsParts p = SplitDms(45.30);
  EXPECT_EQ(p.degrees, 45);
  EXPECT_EQ(p.minutes, 30);
  EXPECT_EQ(p.seconds, 0);
  EXPECT_NEAR(DmsToDegrees(45.30), 45.5, kTol);
  EXPECT_NEAR(DmsToRadians(45.30), 45.5 * 3.14159265358979 / 180, kTol);
}

// Every minute and whole second, typed as text and read as the user's value,
// splits into exactly the typed minutes and seconds.
TEST(AngleConvert, EveryTypedMinuteAndSecondSplitsExactly) {
  for (int d : {0, 1, 45, 89, 179, 359}) {
    for (int m = 0; m < 60; ++m) {
      for (int s = 0; s < 60; ++s) {
        char typed[32];
        std::snprintf(typed, sizeof typed, "%d.%02d%02d", d, m, s);
        const double dms = Val(typed);
        DmsParts p = SplitDms(dms);
        ASSERT_EQ(p.degrees, d) << typed;
        ASSERT_EQ(p.minutes, m) << typed;
        ASSERT_NEAR(p.seconds, s, 1e-6) << typed;
        char text[64];
        std::snprintf(text, sizeof text, "%03d°%02d′%02d.00″", d, m, s);
        ASSERT_EQ(DmsToDegreeText(dms), text) << typed;
        ASSERT_NEAR(DmsToDegrees(dms), d + m / 60.0 + s / 3600.0, 1e-11) << typed;
      }
    }
  }
}

TEST(AngleConvert, Mode1DmsToRadiansUsesTheProgramPi) {
  // 90° is pi/2 with pi = 3.14159265358979, not the full double value.
  EXPECT_NEAR(DmsToRadians(90), 1.570796326794895, kTol);
  EXPECT_NEAR(DmsToRadians(180), 3.14159265358979, kTol);
  EXPECT_GT(std::fabs(DmsToRadians(180) - M_PI), 3e-15);
  // 12°34′56″ = 12.58222… degrees.
  EXPECT_NEAR(DmsToRadians(12.3456), (12 + 34 / 60.0 + 56 / 3600.0) * 3.14159265358979 / 180,
              kTol);
}

TEST(AngleConvert, Mode2And4ToDmsNumber) {
  struct Case { double degrees, expected; };
  const Case cases[] = {
      {12.5, 12.3},
      {30.25, 30.15},
      {0.0125, 0.0045},        // 45 seconds
      {123.758333333333, 123.4530},  // 123°45′30″ (29.9999999988 s rounds to 30.00)
      // 0.999999° = 0°59′59.9964″: the seconds round to 60.00 and stay
      // there, giving 0.59 + 0.0060.
      {0.999999, 0.5960},
  };
  for (const Case& c : cases) EXPECT_NEAR(DegreesToDms(c.degrees), c.expected, kTol) << c.degrees;
  // 1 radian = 57.2957795130823799° with the program's pi (Python decimal,
  // 50 digits) = 57°17′44.806″ -> 57.174481.
  EXPECT_NEAR(RadiansToDms(1), 57.174481, kTol);
  EXPECT_NEAR(RadiansToDms(3.14159265358979 / 4), 45, kTol);
}

TEST(AngleConvert, Mode3And6ToDegreeText) {
  EXPECT_EQ(DegreesToDegreeText(12.5), "012°30′00.00″");
  EXPECT_EQ(DegreesToDegreeText(0.0125), "000°00′45.00″");
  EXPECT_EQ(DegreesToDegreeText(359.999999), "359°59′60.00″");  // not carried
  EXPECT_EQ(RadiansToDegreeText(1), "057°17′44.81″");
  EXPECT_EQ(RadiansToDegreeText(3.14159265358979), "180°00′00.00″");
}

TEST(AngleConvert, Mode5DegreeTextToDmsText) {
  EXPECT_EQ(DegreeTextToDmsText("012°34′56.78″"), "12.345678");
  EXPECT_EQ(DegreeTextToDmsText("359°59′60.00″"), "359.596000");
  EXPECT_EQ(DegreeTextToDmsText("-005°00′30.00″"), "-5.003000");
  EXPECT_EQ(DegreeTextToDmsText("no angle"), "0.000000");
  EXPECT_EQ(DegreeTextToDmsText(""), "0.000000");
}

TEST(AngleConvert, DispatchByMode) {
  RecordingDialogs dialogs;
  EXPECT_EQ(AngleConvert("12.3456", 0, dialogs), "012°34′56.00″");
  EXPECT_NEAR(Val(AngleConvert("90", 1, dialogs)), 1.570796326794895, kTol);
  EXPECT_EQ(AngleConvert("12.5", 2, dialogs), "12.3");
  EXPECT_EQ(AngleConvert("359.999999", 3, dialogs), "359°59′60.00″");
  EXPECT_NEAR(Val(AngleConvert("1", 4, dialogs)), 57.174481, kTol);
  EXPECT_EQ(AngleConvert("012°34′56.78″", 5, dialogs), "12.345678");
  EXPECT_EQ(AngleConvert("1", 6, dialogs), "057°17′44.81″");
  EXPECT_TRUE(dialogs.entries.empty());
}

TEST(AngleConvert, OtherModesShowTheModeMessage) {
  for (int mode : {7, -1, 100}) {
    RecordingDialogs dialogs;
    EXPECT_EQ(AngleConvert("12.5", mode, dialogs), "") << mode;
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "message");
    EXPECT_EQ(dialogs.entries[0].caption, "提示");
    EXPECT_EQ(dialogs.entries[0].text,
              "输出参数只能是0，1，2，3，4，5！0代表D.MS角转换°′″，1代表D.MS角转换弧度制，"
              "2代表角度转换D.MS格式，3代表角度转换°′″格式，4代表弧度转换D.MS格式，"
              "5代表°′″转换D.MS格式，6代表弧度转换°′″格式");
  }
}

TEST(AngleConvert, DmsRadiansRoundTrip) {
  for (double dms : {0.0001, 12.3456, 45.30, 90.0, 123.4530, 271.0915, 359.5959}) {
    EXPECT_NEAR(RadiansToDms(DmsToRadians(dms)), dms, 1e-9) << dms;
  }
}

TEST(DeflectionText, SignAndSize) {
  struct Case { double a1, a2; const char* expected; };
  const Case cases[] = {
      {350, 10, "+20°00′00.00″"},
      {10, 350, "-20°00′00.00″"},
      {0, 180, ""},
      {180, 0, "-180°00′00.00″"},  // -180 belongs to the left turns
      {0, 190, "-170°00′00.00″"},
      {0, 12.5, "+12°30′00.00″"},
      {100, 100.0125, "+0°00′45.00″"},
      {200, 0, "+160°00′00.00″"},  // below -180: one turn added
  };
  for (const Case& c : cases) EXPECT_EQ(DeflectionText(c.a1, c.a2), c.expected) << c.a1 << "->" << c.a2;
}

TEST(Wrap, OneStepIntoRange) {
  EXPECT_EQ(Wrap360(360), 0);
  EXPECT_EQ(Wrap360(-10), 350);
  EXPECT_EQ(Wrap360(10), 10);
  EXPECT_EQ(Wrap360(0), 0);
  EXPECT_EQ(Wrap360(725), 365);  // one step only
  EXPECT_EQ(Wrap2Pi(6.28318530717958), 0);
  EXPECT_NEAR(Wrap2Pi(-1), 5.28318530717958, kTol);
  EXPECT_EQ(Wrap2Pi(1), 1);
}

}  // namespace
}  // namespace qelvix
