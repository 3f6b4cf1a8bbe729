// The sample workspace in examples/: its files are in the program's formats,
// and its alignment is continuous. The alignment was laid out by
// examples/tools/make_sample.py (closed forms and its own fine integration of
// the clothoids), so each element's end evaluated by the engine must meet the
// next element's start as that script computed it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/angle_convert.h"
#include "alignment/chain_breaks.h"
#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/line_element.h"
#include "alignment/vertical_profile.h"
#include "workspace/workspace.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(QELVIX_SOURCE_DIR) / "examples";
const fs::path kParams = kExamples / "示例公路" / "参数文件";

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SampleWorkspaceTest, FilesAreCodePage936WithCrLf) {
  // "示例公路" in GBK: CA BE C0 FD B9 AB C2 B7.
  EXPECT_EQ(ReadBytes(kExamples / "项目名称.txt"), "\xCA\xBE\xC0\xFD\xB9\xAB\xC2\xB7\r\n");
  EXPECT_EQ(Workspace(kExamples).ProjectNames(), std::vector<std::string>{"示例公路"});
  EXPECT_TRUE(fs::is_directory(kExamples / "示例公路" / "计算结果"));

  for (const char* name : {"平曲线参数.txt", "竖曲线参数.txt", "左宽.txt", "右宽.txt", "左横.txt",
                           "右横.txt", "断链参数.txt"}) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(kParams / name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
    }
  }
}

TEST(SampleWorkspaceTest, AlignmentIsContinuous) {
  ElementTable table = LoadElementTable(kParams / "平曲线参数.txt");
  ASSERT_GE(table.rows.size(), 10u);
  EXPECT_DOUBLE_EQ(table.Start(), 0);
  EXPECT_DOUBLE_EQ(table.End(), 3500);

  int clothoids = 0, eggs = 0, left = 0, right = 0;
  for (size_t i = 0; i + 1 < table.rows.size(); ++i) {
    const LineElement& e = table.rows[i];
    const LineElement& next = table.rows[i + 1];
    SCOPED_TRACE("element " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(e.endChainage, next.startChainage);
    EXPECT_DOUBLE_EQ(e.endRadius, next.startRadius);

    LineElementPoint end = EvaluateLineElement(e.endChainage, 0, 90, e);
    EXPECT_NEAR(end.centre.x, next.startX, 0.001);  // metres
    EXPECT_NEAR(end.centre.y, next.startY, 0.001);
    double turn = end.point.azimuthDeg - DmsToDegrees(next.startAzimuthDms);
    turn -= 360 * std::round(turn / 360);
    EXPECT_LT(std::abs(turn) * 3600, 1.0);  // arc seconds

    if (e.startRadius != e.endRadius) ++clothoids;
    if (e.startRadius != e.endRadius && e.startRadius != 0 && e.endRadius != 0) ++eggs;
    if (e.startRadius < 0) ++left;
    if (e.startRadius > 0) ++right;
  }
  // Entry and exit spirals, an egg-shaped spiral, curves both ways.
  EXPECT_GE(clothoids, 4);
  EXPECT_GE(eggs, 1);
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
}

TEST(SampleWorkspaceTest, ProfileTemplateAndChainBreakHoldTheDesignValues) {
  Profile profile = LoadProfile(kParams / "竖曲线参数.txt");
  // Crest at K0+600: grades +2 % and -1.5 %, R 12000, so T = 210 and the
  // external distance T²/2R = 1.8375; sag at K1+400: -1.5 % and +1.2 %,
  // R 8000, T = 108, E = 0.729.
  EXPECT_EQ(ProfileElevation(profile, 600).text, "135.1625");
  EXPECT_EQ(ProfileElevation(profile, 1400).text, "125.7290");
  EXPECT_EQ(ProfileElevation(profile, 300).text, "131.0000");  // on the +2 % tangent
  ProfileResult range = ProfileElevation(profile, 0);
  EXPECT_DOUBLE_EQ(range.profileStart, 0);
  EXPECT_DOUBLE_EQ(range.profileEnd, 3500);

  // Half-way along the widening run (K1+570 to K1+680, 7.5 m to 8.3 m) the
  // left carriageway is 7.9 m wide with linear transitions; half-way along
  // the superelevation run (K0+320 to K0+440, -2 % to +4 %) the left fall is +1 %.
  TemplateTables tables = LoadTemplateTables(kParams);
  TemplateEvaluation w = TemplateElevation(tables, profile, {1, 1}, 1625, -1);
  ASSERT_TRUE(w.templateResult);
  EXPECT_NEAR((*w.templateResult)[1], 7.9, 1e-9);
  TemplateEvaluation s = TemplateElevation(tables, profile, {1, 1}, 380, -1);
  ASSERT_TRUE(s.offsetCrossfall);
  EXPECT_NEAR(*s.offsetCrossfall, 1.0, 1e-9);

  std::vector<ChainBreak> breaks = LoadChainBreaks(kParams / "断链参数.txt");
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_DOUBLE_EQ(breaks[0].Amount(), 20);
}

}  // namespace
}  // namespace qelvix
