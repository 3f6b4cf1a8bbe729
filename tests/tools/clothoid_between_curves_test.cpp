// The clothoid between two curve points. Reference values: the documented
// example (A = 464.758002, O = +001°41′51.55″) and, for the azimuths and
// points, the clothoid from R = 5400 to R = 1800 over 80 m integrated in
// Python (Simpson's rule, 20000 steps): local chord angle 0.7073532°, so
// F1 = 359.1680240° and F2 = 0.8656767°; evaluated from F1 the element ends
// at (91492.16084, 79683.83400) and passes (91452.16196, 79683.62471) with
// azimuth 359°48′16.72″ at 40 m. An arc R = −300 from (500, 500) at 47.5°
// over 0.4 rad ends at (596.386148, 570.133670); a complete spiral to
// R = 300 over 60 m ends at (59.940028, 1.998572) (clothoid series).
#include "tools/clothoid_between_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "degree_text_reading.h"
#include "platform/recording_dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {
namespace {

using testing::DegreeTextToDegrees;
using testing::kArcSecondDeg;

// Difference of two azimuths in degrees, in -180..180.
double AzimuthDiff(double a, double b) { return std::remainder(a - b, 360.0); }

constexpr double kAngleTolDeg = 0.01 * kArcSecondDeg;

TEST(ClothoidBetweenCurves, DocumentedExample) {
  RecordingDialogs dialogs;
  const ClothoidFields f = ClothoidExampleFields();
  const auto s = SolveClothoidBetweenCurves(f, dialogs);
  ASSERT_TRUE(s.solved);
  EXPECT_EQ(s.parameterA, "464.758002");
  EXPECT_EQ(s.deflection, "+001°41′51.55″");
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.startAzimuth), 359.1680240), 0, kAngleTolDeg);
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.endAzimuth), 0.8656767), 0, kAngleTolDeg);
  EXPECT_EQ(s.length, std::nullopt);  // L stays as typed
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "不完整缓和曲线/卵形曲线/回旋曲线！");
  EXPECT_EQ(dialogs.entries[0].caption, "Qelvix");

  // Points on the element found.
  auto p = EvaluateClothoidPoint(f, *s.startAzimuth, "80", "0", "90");
  EXPECT_NEAR(Val(p.x), 91492.161, 0.001);
  EXPECT_NEAR(Val(p.y), 79683.834, 0.001);
  p = EvaluateClothoidPoint(f, *s.startAzimuth, "40", "0", "90");
  EXPECT_EQ(p.x, "91452.1620");
  EXPECT_EQ(p.y, "79683.6247");
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(p.azimuthText), 359.80464375), 0,
              2 * kAngleTolDeg);
  // 2 m to the right, square to the tangent (azimuth 89.80464°).
  p = EvaluateClothoidPoint(f, *s.startAzimuth, "40", "2", "90");
  EXPECT_NEAR(Val(p.x), 91452.16196 + 2 * std::cos(89.80464375 * M_PI / 180), 0.0002);
  EXPECT_NEAR(Val(p.y), 79683.62471 + 2 * std::sin(89.80464375 * M_PI / 180), 0.0002);
}

TEST(ClothoidBetweenCurves, MirroredExampleTurnsLeft) {
  RecordingDialogs dialogs;
  const ClothoidFields f{"91412.164", "-79684.008", "-5400", "91492.161",
                         "-79683.834", "-1800", "80"};
  const auto s = SolveClothoidBetweenCurves(f, dialogs);
  EXPECT_EQ(s.parameterA, "464.758002");
  EXPECT_EQ(s.deflection, "-001°41′51.55″");
  // The bearing's 1e-5 shift of both coordinate differences does not mirror:
  // here it turns the chord and the local chord the opposite ways, about
  // 0.026″ each, so the mirrored azimuths agree to 0.1″ only.
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.startAzimuth), 360 - 359.1680240), 0,
              0.1 * kArcSecondDeg);
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.endAzimuth), 360 - 0.8656767), 0,
              0.1 * kArcSecondDeg);
  const auto p = EvaluateClothoidPoint(f, *s.startAzimuth, "80", "0", "90");
  EXPECT_NEAR(Val(p.x), 91492.161, 0.001);
  EXPECT_NEAR(Val(p.y), -79683.834, 0.001);
}

TEST(ClothoidBetweenCurves, CompleteSpirals) {
  RecordingDialogs dialogs;
  // From the straight: A = √18000, deflection 0.1 rad.
  auto s = SolveClothoidBetweenCurves({"0", "0", "0", "59.940028", "1.998572", "300", "60"},
                                      dialogs);
  EXPECT_EQ(s.parameterA, "134.164079");
  EXPECT_EQ(s.deflection, "+005°43′46.48″");
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.startAzimuth), 0), 0, 0.05 * kArcSecondDeg);
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.endAzimuth), 5.7295780), 0,
              0.05 * kArcSecondDeg);
  // Towards the straight: the same spiral run backwards from its tight end,
  // which turns left: start azimuth 180° + 5.7295780°, end azimuth 180°.
  const ClothoidFields backwards{"59.940028", "1.998572", "-300", "0", "0", "0", "60"};
  s = SolveClothoidBetweenCurves(backwards, dialogs);
  EXPECT_EQ(s.parameterA, "134.164079");
  EXPECT_EQ(s.deflection, "-005°43′46.48″");
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.startAzimuth), 185.7295780), 0,
              0.05 * kArcSecondDeg);
  EXPECT_NEAR(AzimuthDiff(DegreeTextToDegrees(*s.endAzimuth), 180), 0, 0.05 * kArcSecondDeg);
  const auto end = EvaluateClothoidPoint(backwards, *s.startAzimuth, "60", "0", "90");
  EXPECT_NEAR(Val(end.x), 0, 0.001);
  EXPECT_NEAR(Val(end.y), 0, 0.001);
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0], " 完整缓和曲线！");
  EXPECT_EQ(dialogs.Messages()[1], "完整缓和曲线！");
}

TEST(ClothoidBetweenCurves, CircularArc) {
  RecordingDialogs dialogs;
  ClothoidFields f{"500", "500", "-300", "596.386148", "570.133670", "-300", "120"};
  auto s = SolveClothoidBetweenCurves(f, dialogs);
  ASSERT_TRUE(s.solved);
  EXPECT_EQ(s.length, "120.0000");
  EXPECT_EQ(s.parameterA, "");
  // 0.4 rad = 22°55′05.92″; the chord, lengthened 1.4e-5 m by the bearing's
  // 1e-5 shift, opens the angle by 0.01″: tolerances of 0.02″.
  EXPECT_EQ(s.deflection->substr(0, 1), "-");
  EXPECT_NEAR(DegreeTextToDegrees(s.deflection->substr(1)), 22.9183118, 0.02 * kArcSecondDeg);
  EXPECT_NEAR(DegreeTextToDegrees(*s.startAzimuth), 47.5, 0.02 * kArcSecondDeg);
  EXPECT_NEAR(DegreeTextToDegrees(*s.endAzimuth), 24.5816882, 0.02 * kArcSecondDeg);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"输入的起终点半径相等，属于圆曲线>！"});

  // A wrong length is corrected, with a notice; an empty one too.
  for (const char* length : {"100", ""}) {
    dialogs.entries.clear();
    f.length = length;
    s = SolveClothoidBetweenCurves(f, dialogs);
    EXPECT_EQ(s.length, "120.0000");
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_EQ(dialogs.entries[1].text, "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！");
  }

  // A chord longer than the diameter.
  dialogs.entries.clear();
  s = SolveClothoidBetweenCurves({"0", "0", "10", "30", "0", "10", ""}, dialogs);
  EXPECT_FALSE(s.solved);
  EXPECT_EQ(s.length, "0.0000");
  EXPECT_EQ(s.parameterA, "");
  EXPECT_EQ(s.startAzimuth, "");
  EXPECT_EQ(dialogs.entries.back().text,
            "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！");
}

TEST(ClothoidBetweenCurves, StraightFillsTheLength) {
  RecordingDialogs dialogs;
  // Chord with the bearing's 1e-5 shift: √(30.00001² + 40.00001²) = 50.000014,
  // azimuth atan2(40.00001, 30.00001) = 53.1301001° = 53°07′48.36″.
  const auto s = SolveClothoidBetweenCurves({"0", "0", "0", "30", "40", "0", ""}, dialogs);
  EXPECT_EQ(s.length, "50.0000");
  EXPECT_EQ(s.startAzimuth, "053°07′48.36″");
  EXPECT_EQ(s.endAzimuth, "053°07′48.36″");
  EXPECT_EQ(s.deflection, "0°00′00.00″");
  EXPECT_EQ(s.parameterA, "");
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{
                "直线！",
                "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！"}));
}

TEST(ClothoidBetweenCurves, RejectedInputClearsTheResults) {
  struct Case {
    ClothoidFields fields;
    const char* lastMessage;
  };
  const ClothoidFields example = ClothoidExampleFields();
  ClothoidFields noY2 = example;
  noY2.y2 = "";
  ClothoidFields noLength = example;
  noLength.length = "";
  ClothoidFields badLength = example;
  badLength.length = "8o";
  ClothoidFields opposite = example;
  opposite.r1 = "-600";
  opposite.r2 = "600";
  ClothoidFields tooShort = example;
  tooShort.length = "70";
  for (const Case& c : {
           Case{noY2, "缺少数据，已知数据“X1、Y1、R1、X2、Y2、R2”不能为空数据，必须全部输入！"},
           Case{noLength, "已知数据“曲线长L”不能为空”"},
           Case{badLength, "已知数据“曲线长L”必须全部为“数字”，不能包含“文字或字母”"},
           Case{opposite, "输入的起终点半径，要不全为正，要不全为负！"},
           Case{tooShort, "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！"},
       }) {
    RecordingDialogs dialogs;
    const auto s = SolveClothoidBetweenCurves(c.fields, dialogs);
    EXPECT_FALSE(s.solved) << c.lastMessage;
    EXPECT_EQ(s.parameterA, "");
    EXPECT_EQ(s.deflection, "");
    EXPECT_EQ(s.startAzimuth, "");
    EXPECT_EQ(s.endAzimuth, "");
    ASSERT_FALSE(dialogs.entries.empty());
    EXPECT_EQ(dialogs.entries.back().text, c.lastMessage);
  }
}

class ClothoidFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qelvix_clothoid_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string RawBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir_;
};

TEST_F(ClothoidFiles, ParameterRecordsAppendAndTheFirstIsImported) {
  RecordingDialogs dialogs;
  const auto file = dir_ / kClothoidParameterFileName;
  ClothoidFields first = ClothoidExampleFields();
  ClothoidFields second{"1", "2", "3", "4", "5", "6", "7"};
  ASSERT_TRUE(SaveClothoidParameters(file, first, "2024-05-17", "星期五", dialogs));
  ASSERT_TRUE(SaveClothoidParameters(file, second, "2024-05-18", "星期六", dialogs));
  const std::string expectedRecord =
      "  坐标X     坐标Y   半径R\r\n91412.164,79684.008,5400\r\n91492.161,79683.834,1800\r\n"
      "80\r\n2024-05-17" + std::string(30, ' ') + "星期五\r\n" + std::string(55, '~') + "\r\n";
  const std::string text = ReadTextFile(file);
  EXPECT_EQ(text.substr(0, expectedRecord.size()), expectedRecord);
  EXPECT_EQ(SplitLines(text).size(), 12u);
  // On disk: code page 936 ("坐标" is D7 F8 B1 EA).
  EXPECT_EQ(RawBytes(file).substr(0, 6), "  \xD7\xF8\xB1\xEA");

  const auto imported = ImportClothoidParameters(file, dialogs);
  ASSERT_TRUE(imported.has_value());
  EXPECT_EQ(imported->x1, "91412.164");
  EXPECT_EQ(imported->r2, "1800");
  EXPECT_EQ(imported->length, "80");
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{"数据保存完毕！", "数据保存完毕！", "揪心参数导入完毕！"}));
}

TEST_F(ClothoidFiles, ARecordWithAnEmptyLengthImportsAnEmptyLength) {
  // A straight or an arc may be saved without a length; its fourth line is
  // then empty. Used to go wrong: the import skipped the blank line and put
  // the date line into L.
  RecordingDialogs dialogs;
  const auto file = dir_ / kClothoidParameterFileName;
  const ClothoidFields straight{"0", "0", "0", "30", "40", "0", ""};
  ASSERT_TRUE(SaveClothoidParameters(file, straight, "2024-05-17", "星期五", dialogs));
  ASSERT_TRUE(SaveClothoidParameters(file, ClothoidExampleFields(), "2024-05-18", "星期六",
                                     dialogs));
  const auto imported = ImportClothoidParameters(file, dialogs);
  ASSERT_TRUE(imported.has_value());
  EXPECT_EQ(imported->x2, "30");
  EXPECT_EQ(imported->y2, "40");
  EXPECT_EQ(imported->r2, "0");
  EXPECT_EQ(imported->length, "");
}

TEST_F(ClothoidFiles, ImportOfAMissingFileExplainsTheFormat) {
  RecordingDialogs dialogs;
  EXPECT_FALSE(ImportClothoidParameters(dir_ / kClothoidParameterFileName, dialogs));
  ASSERT_EQ(dialogs.entries.size(), 2u);
  EXPECT_EQ(dialogs.entries[0].text,
            "打开的数据为空或者未找到文件，请检查同目录下数据文件：输入数据.txt！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示！");
  EXPECT_EQ(dialogs.entries[1].text,
            "文件数据内容格式如下(输入数据.txt)：\n------------------------------------\n"
            "坐标X,坐标Y,半径R\nX1,Y1,R1\nX1,Y1,R1\n弧长L");
  // An empty first line counts as no data either.
  EXPECT_EQ(ParseFirstClothoidRecord("\r\n1,2,3\r\n4,5,6\r\n7\r\n"), std::nullopt);
  // A short record leaves the missing fields empty.
  const auto shortRecord = ParseFirstClothoidRecord("head\r\n1,2,3\r\n");
  ASSERT_TRUE(shortRecord.has_value());
  EXPECT_EQ(shortRecord->r1, "3");
  EXPECT_EQ(shortRecord->x2, "");
}

TEST_F(ClothoidFiles, SavingRefusesEmptyPointsAndWritesResults) {
  RecordingDialogs dialogs;
  ClothoidFields f = ClothoidExampleFields();
  f.r1 = "";
  EXPECT_FALSE(SaveClothoidParameters(dir_ / kClothoidParameterFileName, f, "d", "w", dialogs));
  EXPECT_FALSE(std::filesystem::exists(dir_ / kClothoidParameterFileName));
  ASSERT_EQ(dialogs.entries.size(), 1u);
  EXPECT_EQ(dialogs.entries[0].text, "保存的数据全为空，请输入数据后再保存！");
  EXPECT_EQ(dialogs.entries[0].caption, "错误提示！");

  const auto file = dir_ / kClothoidResultFileName;
  const ClothoidResultFields results{"464.758002", "+001°41′51.55″", "359°10′04.89″",
                                     "000°51′56.44″"};
  ASSERT_TRUE(SaveClothoidResults(file, ClothoidExampleFields(), results, "2024-05-17", "星期五",
                                  dialogs));
  const auto lines = SplitLines(ReadTextFile(file));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "2024-05-17 星期五");
  EXPECT_EQ(lines[3], "已知条件");
  EXPECT_EQ(lines[4], "起点坐标X1：91412.164     起点坐标Y1：79684.008     起点半径R1：5400");
  EXPECT_EQ(lines[6], "缓和曲线长：80");
  EXPECT_EQ(lines[8], "计算结果 ");
  EXPECT_EQ(lines[9], "曲线参数A： 464.758002" + std::string(17, ' ') +
                          "起点方位角F1：359°10′04.89″");
  EXPECT_EQ(lines[10], "曲线总转角: +001°41′51.55″" + std::string(12, ' ') +
                           "终点方位角F2：000°51′56.44″");
  EXPECT_EQ(lines[12], "以上数据仅供参数,请自己结合设计验证！");
  EXPECT_EQ(lines[13].substr(0, 40), std::string(40, ' '));
  EXPECT_EQ(lines[15], std::string(76, '~'));
  EXPECT_EQ(dialogs.entries.back().text, "计算结果保存完毕！");
}

TEST(ClothoidBetweenCurves, HelpText) {
  const auto lines = SplitLines(ClothoidHelpText("2024-05-17", "星期五"));
  ASSERT_GE(lines.size(), 21u);
  EXPECT_EQ(lines[0], std::string(12, ' ') + "现在时刻：2024-05-17 星期五");
  EXPECT_EQ(lines[1], "说明：");
  EXPECT_EQ(lines[13], "   曲线类型：缓和曲线       偏向：右偏");
  EXPECT_EQ(lines[20], "   终点半径：50.000");
  EXPECT_EQ(ChineseWeekdayName(1), "星期一");
  EXPECT_EQ(ChineseWeekdayName(7), "星期日");
  EXPECT_EQ(ChineseWeekdayName(0), "");
}

}  // namespace
}  // namespace qelvix
