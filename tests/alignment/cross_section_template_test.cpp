// The cross-section template: zone elevations, transitions by the two
// TransitionModes digits, the side sentinel, and the tables that are
// missing or too short.
#include "alignment/cross_section_template.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qelvix {
namespace {

// A level profile at 100 from 0 to 1000.
Profile Level100() { return Profile{{{0, 100, 0}, {1000, 100, 0}}}; }

TemplateTable Rows(std::initializer_list<TemplateRow> rows) { return TemplateTable{rows}; }

// Right: widths 3.75, 0.75, 0.5 and crossfalls -2, -2, -4 everywhere;
// left: widths 3, 1, 1 and crossfalls -1.5, 2, 0.
TemplateTables Standard() {
  TemplateTables t;
  t.rightWidths = Rows({{0, {3.75, 0.75, 0.5}}, {1000, {3.75, 0.75, 0.5}}});
  t.rightCrossfalls = Rows({{0, {-2, -2, -4}}, {1000, {-2, -2, -4}}});
  t.leftWidths = Rows({{0, {3, 1, 1}}, {1000, {3, 1, 1}}});
  t.leftCrossfalls = Rows({{0, {-1.5, 2, 0}}, {1000, {-1.5, 2, 0}}});
  return t;
}

TEST(TemplateElevationTest, ZonesOfTheRightSide) {
  struct Case {
    double offset;
    const char* text;
    double crossfall;
  } cases[] = {
      {2, "99.9600", -2},     // 100 - 0.02·2
      {4, "99.9200", -2},     // 100 - 0.075 - 0.005
      {4.75, "99.9000", -4},  // 100 - 0.075 - 0.015 - 0.01
      {10, "99.8900", -4},    // beyond the template: the outer edge
      {0, "100.0000", -2},    // offset 0 uses the right side
      // Left: 100 - 0.015·2; 100 - 0.045 + 0.02·0.5; flat third zone.
      {-2, "99.9700", -1.5},
      {-3.5, "99.9650", 2},
      {-4.5, "99.9750", 0},
  };
  for (const Case& c : cases) {
    const TemplateEvaluation r =
        TemplateElevation(Standard(), Level100(), TransitionModes{}, 500, c.offset);
    EXPECT_EQ(r.text, c.text) << c.offset;
    EXPECT_DOUBLE_EQ(r.elevation, std::stod(c.text)) << c.offset;
    ASSERT_TRUE(r.offsetCrossfall.has_value()) << c.offset;
    EXPECT_DOUBLE_EQ(*r.offsetCrossfall, c.crossfall) << c.offset;
    EXPECT_EQ(r.templateStatus, 0);
  }
  const TemplateEvaluation r = TemplateElevation(Standard(), Level100(), {}, 500, 10);
  ASSERT_TRUE(r.templateResult.has_value());
  const TemplateResult& tr = *r.templateResult;
  const double expected[11] = {100, 3.75, 0.75, 0.5, -2, -2, -4, 99.925, 99.91, 99.89, 5};
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(tr[i], expected[i], 1e-12) << i;
}

// The sentinel asks for the side's template only: TemplateResult is filled
// and the centre elevation returned, OffsetCrossfall untouched.
TEST(TemplateElevationTest, SideSentinel) {
  for (double q : {-kTemplateSideSentinel, kTemplateSideSentinel}) {
    const TemplateEvaluation r = TemplateElevation(Standard(), Level100(), {}, 500, q);
    EXPECT_EQ(r.elevation, 100);
    EXPECT_FALSE(r.offsetCrossfall.has_value());
    ASSERT_TRUE(r.templateResult.has_value());
    EXPECT_EQ((*r.templateResult)[10], 5);
    EXPECT_EQ((*r.templateResult)[1], q < 0 ? 3 : 3.75);
  }
}

// Crossfall -2 at 100 and +4 at 200. Linear: +1 at 150. Cubic: +1 at 150
// and -2 + 6·(3·0.0625 - 2·0.015625) = -1.0625 at 125. Quartic at 125:
// -2 + 6·(4·0.015625 - 3·0.00390625) = -1.6953125.
TEST(TemplateElevationTest, SuperelevationTransitions) {
  TemplateTables t = Standard();
  t.rightCrossfalls = Rows({{100, {-2, -2, -2}}, {200, {4, 4, 4}}});
  struct Case {
    const char* modes;
    double chainage;
    double crossfall;
  } cases[] = {
      {"11", 150, 1}, {"13", 150, 1}, {"13", 125, -1.0625}, {"14", 125, -1.6953125},
      {"11", 125, -0.5}, {"12", 125, -0.5}, {"31", 125, -0.5},  // 2 is linear; 3 is for widths
      {"13", 100, -2}, {"13", 200, 4},
  };
  for (const Case& c : cases) {
    const TemplateEvaluation r =
        TemplateElevation(t, Level100(), ParseTransitionModes(c.modes), c.chainage, 1);
    ASSERT_TRUE(r.templateResult.has_value()) << c.modes << " " << c.chainage;
    EXPECT_NEAR((*r.templateResult)[4], c.crossfall, 1e-12) << c.modes << " " << c.chainage;
    EXPECT_NEAR(*r.offsetCrossfall, c.crossfall, 1e-12);
  }
}

// Widths 3 at 100 and 4 at 200: the widening digit governs them.
// Cubic at 125: 3 + 3·0.0625 - 2·0.015625 = 3.15625; quartic: 3.05078125.
TEST(TemplateElevationTest, WideningTransitions) {
  TemplateTables t = Standard();
  t.rightWidths = Rows({{100, {3, 1, 1}}, {200, {4, 1, 1}}});
  struct Case {
    const char* modes;
    double width;
  } cases[] = {{"11", 3.25}, {"31", 3.15625}, {"41", 3.05078125}, {"13", 3.25}};
  for (const Case& c : cases) {
    const TemplateEvaluation r =
        TemplateElevation(t, Level100(), ParseTransitionModes(c.modes), 125, kTemplateSideSentinel);
    EXPECT_NEAR((*r.templateResult)[1], c.width, 1e-12) << c.modes;
    EXPECT_NEAR((*r.templateResult)[10], c.width + 2, 1e-12) << c.modes;
  }
}

// Two rows at the same chainage make a sudden change there; the first pair
// that holds the chainage decides, so the change takes effect just after it.
TEST(TemplateElevationTest, SuddenChange) {
  TemplateTables t = Standard();
  t.rightCrossfalls = Rows({{0, {-2, -2, -2}}, {150, {-2, -2, -2}}, {150, {4, 4, 4}}, {300, {4, 4, 4}}});
  EXPECT_EQ(*TemplateElevation(t, Level100(), {}, 150, 1).offsetCrossfall, -2);
  EXPECT_EQ(*TemplateElevation(t, Level100(), {}, 150.001, 1).offsetCrossfall, 4);
}

// Where the template does not apply, the centre elevation is returned.
TEST(TemplateElevationTest, TemplateNotApplied) {
  // A crossfall file missing: TemplateResult and the status stay as they were.
  TemplateTables noRight = Standard();
  noRight.rightCrossfalls.reset();
  for (double q : {-2.0, 2.0}) {
    const TemplateEvaluation r = TemplateElevation(noRight, Level100(), {}, 500, q);
    EXPECT_EQ(r.elevation, 100);
    EXPECT_FALSE(r.templateResult.has_value());
    EXPECT_FALSE(r.templateStatus.has_value());
    EXPECT_FALSE(r.offsetCrossfall.has_value());
  }
  // Before the first width row: status 0, no template.
  TemplateTables late = Standard();
  late.rightWidths = Rows({{200, {3, 1, 1}}, {1000, {3, 1, 1}}});
  TemplateEvaluation r = TemplateElevation(late, Level100(), {}, 100, 2);
  EXPECT_EQ(r.elevation, 100);
  EXPECT_EQ(r.templateStatus, 0);
  EXPECT_FALSE(r.templateResult.has_value());
  // A table of one row: status 3.
  TemplateTables shortFalls = Standard();
  shortFalls.rightCrossfalls = Rows({{0, {-2, -2, -2}}});
  r = TemplateElevation(shortFalls, Level100(), {}, 500, 2);
  EXPECT_EQ(r.templateStatus, 3);
  EXPECT_EQ(r.elevation, 100);
  TemplateTables shortWidths = Standard();
  shortWidths.leftWidths = Rows({});
  EXPECT_EQ(TemplateElevation(shortWidths, Level100(), {}, 500, -2).templateStatus, 3);
  // Outside the profile the centre elevation reads as 0.
  r = TemplateElevation(Standard(), Profile{}, {}, 500, 2);
  EXPECT_EQ(r.text, "-0.0400");
}

TEST(TransitionModesTest, ParseTheTwoDigitText) {
  struct Case {
    const char* text;
    int widening, superelevation;
  } cases[] = {{"", 1, 1}, {"11", 1, 1}, {"13", 1, 3}, {"41", 4, 1}, {"3", 3, 3},
               {"0", 1, 1}, {".", 1, 1}, {"1.4", 1, 4}, {"34", 3, 4}, {"宽", 1, 1}};
  for (const Case& c : cases) {
    const TransitionModes m = ParseTransitionModes(c.text);
    EXPECT_EQ(m.widening, c.widening) << c.text;
    EXPECT_EQ(m.superelevation, c.superelevation) << c.text;
  }
  EXPECT_DOUBLE_EQ(TransitionFactor(3, 0.25), 3 * 0.0625 - 2 * 0.015625);
  EXPECT_DOUBLE_EQ(TransitionFactor(4, 0.25), 4 * 0.015625 - 3 * 0.00390625);
  EXPECT_DOUBLE_EQ(TransitionFactor(7, 0.25), 0.25);
  for (int digit : {1, 3, 4}) {
    EXPECT_DOUBLE_EQ(TransitionFactor(digit, 0), 0);
    EXPECT_DOUBLE_EQ(TransitionFactor(digit, 1), 1);
  }
}

TEST(TemplateTableTest, ParseFourValuesPerRow) {
  const TemplateTable t = ParseTemplateTable("100.000,3.750,0.750,0.500\r\n200.000,-2,-2,-4.5\r\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].chainage, 100);
  EXPECT_EQ(t.rows[0].values[2], 0.5);
  EXPECT_EQ(t.rows[1].values[2], -4.5);
}

}  // namespace
}  // namespace qelvix
