/*
 * Solves the element between two points with known radii, then evaluates points on it and reads
 * and writes the tool's text records. SolveClothoidBetweenCurves sorts the input by its radii:
 * equal nonzero radii make an arc, two zeros make a straight, and anything else is a spiral. It
 * reports the kind and any correction through the dialogs and returns optional texts for the
 * window's fields. EvaluateClothoidPoint rebuilds the element from those fields and the solved
 * start azimuth. The parameter record writer and ParseFirstClothoidRecord share one line layout,
 * so a saved record can be imported again.
 */
#include "tools/clothoid_between_curves.h"

#include <cmath>
#include <vector>

#include "base/angle_convert.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "workspace/about.h"

namespace qelvix {
namespace {

// The compute step's notices carry no caption of their own: the program's.
constexpr const char* kDefaultCaption = kProgramName;
// The file actions report errors under this caption (with its full-width "！").
constexpr const char* kFileErrorCaption = "错误提示！";

constexpr const char* kMissingPointsText =
    "缺少数据，已知数据“X1、Y1、R1、X2、Y2、R2”不能为空数据，必须全部输入！";
constexpr const char* kArcText = "输入的起终点半径相等，属于圆曲线>！";
constexpr const char* kArcLengthCorrectedText = "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！";
constexpr const char* kChordOverDiameterText =
    "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！";
constexpr const char* kStraightText = "直线！";
constexpr const char* kStraightLengthCorrectedText =
    "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！";
constexpr const char* kLengthEmptyText = "已知数据“曲线长L”不能为空”";
constexpr const char* kLengthNotNumberText =
    "已知数据“曲线长L”必须全部为“数字”，不能包含“文字或字母”";
constexpr const char* kOppositeRadiiText = "输入的起终点半径，要不全为正，要不全为负！";
constexpr const char* kCompleteFromStartText = " 完整缓和曲线！";
constexpr const char* kCompleteToEndText = "完整缓和曲线！";
constexpr const char* kEggText = "不完整缓和曲线/卵形曲线/回旋曲线！";
constexpr const char* kChordOverLengthText =
    "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！";
constexpr const char* kStraightDeflectionText = "0°00′00.00″";

double RadToDeg(double radians) { return radians * 180.0 / kPi; }

ClothoidSolution Cleared() {
  // Empty texts clear the four result fields. The length stays std::nullopt, so the typed L is
  // kept, and solved stays false.
  ClothoidSolution s;
  s.parameterA = s.deflection = s.startAzimuth = s.endAzimuth = std::string();
  return s;
}

// Lines each ended by a line end (a file record).
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Lines of a message: separated, no line end after the last.
std::string JoinMessage(const std::vector<std::string>& lines) {
  std::string text = Join(lines);
  // Only the final line end is dropped; an empty list gives an empty text.
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

ClothoidSolution SolveClothoidBetweenCurves(const ClothoidFields& f, Dialogs& dialogs) {
  auto notify = [&](const char* text) { dialogs.ShowMessage(text, kDefaultCaption); };
  // Only the six point and radius fields are required here. The length is checked later and only
  // for a spiral, because a straight or an arc takes its length from the geometry.
  if (f.x1.empty() || f.y1.empty() || f.r1.empty() || f.x2.empty() || f.y2.empty() ||
      f.r2.empty()) {
    notify(kMissingPointsText);
    return Cleared();
  }
  const double x1 = Val(f.x1), y1 = Val(f.y1), r1 = Val(f.r1);
  const double x2 = Val(f.x2), y2 = Val(f.y2), r2 = Val(f.r2);
  const double length = Val(f.length);
  // The chord P1→P2 gives the distance that is checked against L or the diameter, and the azimuth
  // from which every tangent azimuth is turned.
  const BearingResult chord = BearingDistance(x1, y1, x2, y2);
  const double d = chord.distance;
  const double chordAzimuthDeg = chord.azimuthDeg;

  // Radii that are equal and not zero make an arc; r1 == r2 == 0 falls through to the straight
  // case. Example: |r| = 100 and d = 100 give a half angle of 30°, a deflection of 60° and an arc
  // of 100·π/3 ≈ 104.7198.
  if (r1 == r2 && r1 != 0) {  // circular arc
    notify(kArcText);
    const double halfAngle = ArcSin(std::fabs(d / (2 * r1)));
    const double deflectionDeg = RadToDeg(2 * halfAngle);
    const int s = SignOf(r1);
    // The tangent at P1 makes half the deflection with the chord. F1 therefore turns back from the
    // chord azimuth by deflection/2, on the side given by the sign of r1, and F2 turns forward by
    // the full deflection.
    const double f1 = Wrap360(chordAzimuthDeg - s * deflectionDeg / 2);
    const double f2 = Wrap360(f1 + s * deflectionDeg);
    const double arc = 2 * halfAngle * std::fabs(r1);
    if (d <= 2 * std::fabs(r1)) {
      // The typed L is only compared, with a tolerance of 0.001; the field is then overwritten
      // with the arc length.
      if (std::fabs(arc - length) > 0.001) notify(kArcLengthCorrectedText);
      ClothoidSolution out;
      out.length = FormatDecimals(arc, 4);
      out.startAzimuth = DegreesToDegreeText(f1);
      out.endAzimuth = DegreesToDegreeText(f2);
      out.parameterA = std::string();
      out.deflection = std::string(s == 1 ? "+" : "-") + DegreesToDegreeText(deflectionDeg);
      out.solved = true;
      return out;
    }
    // A chord longer than the diameter gives no arc: the results are cleared and L is set to zero
    // with 4 decimals.
    notify(kChordOverDiameterText);
    ClothoidSolution out = Cleared();
    out.length = FormatDecimals(0, 4);
    return out;
  }

  // With both radii zero the element is the chord itself. The length is d, both tangent azimuths
  // equal the chord azimuth and the deflection is zero.
  if (r1 == 0 && r2 == 0) {  // straight
    notify(kStraightText);
    if (std::fabs(d - length) > 0.001) notify(kStraightLengthCorrectedText);
    ClothoidSolution out;
    out.length = FormatDecimals(d, 4);
    out.startAzimuth = out.endAzimuth = DegreesToDegreeText(chordAzimuthDeg);
    out.parameterA = std::string();
    out.deflection = std::string(kStraightDeflectionText);
    out.solved = true;
    return out;
  }

  // Spiral.
  if (f.length.empty()) {
    notify(kLengthEmptyText);
    return Cleared();
  }
  // A spiral needs L, because A and the deflection are both derived from it. An empty length is
  // rejected first, then a non-numeric one, and each rejection clears the fields.
  if (!IsNumeric(f.length)) {
    notify(kLengthNotNumberText);
    return Cleared();
  }
  // Only radii of opposite sign are rejected. A zero radius passes with either sign, since the
  // turning side then comes from the other radius alone.
  if ((r1 < 0 && r2 > 0) || (r1 > 0 && r2 < 0)) {
    notify(kOppositeRadiiText);
    return Cleared();
  }
  // Every case uses A² = L / |1/R1 − 1/R2|, with a zero radius taken as zero curvature, and a
  // deflection of L times the mean curvature. r1 − r2 cannot be zero here, because equal radii
  // were taken above. Example: R1 = 5400, R2 = 1800 and L = 80 give A² = 5400·1800·80/3600 =
  // 216000, so A ≈ 464.758, and a deflection of 80/10800 + 80/3600 ≈ 0.0296 rad ≈ 1.6977°.
  double a = 0;
  double deflectionRad = 0;
  if (r1 == 0) {
    a = std::sqrt(std::fabs(r2 * length));
    deflectionRad = length / (2 * std::fabs(r2));
    notify(kCompleteFromStartText);
  } else if (r2 == 0) {
    a = std::sqrt(std::fabs(r1 * length));
    deflectionRad = length / (2 * std::fabs(r1));
    notify(kCompleteToEndText);
  } else {
    a = std::sqrt(std::fabs(r1 * r2 * length / (r1 - r2)));
    deflectionRad = length / (2 * std::fabs(r1)) + length / (2 * std::fabs(r2));
    notify(kEggText);
  }
  // By the time this check rejects, the kind notice has already been shown. With the example
  // points, d ≈ 79.997 and L = 80, so the check passes.
  if (d > length) {
    notify(kChordOverLengthText);
    return Cleared();
  }
  const double deflectionDeg = RadToDeg(deflectionRad);
  LineElement local;
  local.startChainage = 0;
  local.endChainage = length;
  local.startX = x1;
  local.startY = y1;
  local.startAzimuthDms = 0;
  local.startRadius = std::fabs(r1);
  local.endRadius = std::fabs(r2);
  // Distance L with offset 0 and angle 90 gives the point on the centre line at the element's end.
  const LineElementPoint end = EvaluateLineElement(length, 0, 90, local);
  const double localChordDeg = BearingDistance(x1, y1, end.point.x, end.point.y).azimuthDeg;
  // Here both radii are non-negative or both non-positive. The local chord angle is measured for a
  // right turn and mirrored when a radius is negative.
  const int s = (r1 >= 0 && r2 >= 0) ? 1 : -1;
  // F1 is the real chord azimuth turned back by the local chord angle, and F2 adds the deflection
  // on the same side. For a spiral, L is left as typed.
  const double f1 = Wrap360(chordAzimuthDeg - s * localChordDeg);
  const double f2 = Wrap360(f1 + s * deflectionDeg);

  ClothoidSolution out;
  out.parameterA = FormatDecimals(a, 6);
  out.startAzimuth = DegreesToDegreeText(f1);
  out.endAzimuth = DegreesToDegreeText(f2);
  out.deflection = std::string(s == 1 ? "+" : "-") + DegreesToDegreeText(deflectionDeg);
  out.solved = true;
  return out;
}

ClothoidPointTexts EvaluateClothoidPoint(const ClothoidFields& f,
                                         std::string_view startAzimuthText,
                                         std::string_view distanceText,
                                         std::string_view offsetText,
                                         std::string_view angleText) {
  LineElement element;
  element.startChainage = 0;
  // The element is rebuilt from the typed fields with signed radii. Its start azimuth is the given
  // Q1 degree text, converted to D.MMSS before Val. Chainage starts at 0, so the distance is
  // measured from the start point.
  element.endChainage = Val(f.length);
  element.startX = Val(f.x1);
  element.startY = Val(f.y1);
  element.startAzimuthDms = Val(DegreeTextToDmsText(std::string(startAzimuthText)));
  element.startRadius = Val(f.r1);
  element.endRadius = Val(f.r2);
  const LineElementPoint p =
      EvaluateLineElement(Val(distanceText), Val(offsetText), Val(angleText), element);
  return {FormatDecimals(p.point.x, 4), FormatDecimals(p.point.y, 4), p.point.azimuthText};
}

ClothoidFields ClothoidExampleFields() {
  return {"91412.164", "79684.008", "5400", "91492.161", "79683.834", "1800", "80"};
}

std::string ChineseWeekdayName(int isoWeekday) {
  static const char* const kNames[] = {"星期一", "星期二", "星期三", "星期四",
                                       "星期五", "星期六", "星期日"};
  // Values outside 1…7 give an empty name instead of indexing outside the table.
  if (isoWeekday < 1 || isoWeekday > 7) return {};
  return kNames[isoWeekday - 1];
}

std::string ClothoidParameterRecord(const ClothoidFields& f, std::string_view dateText,
                                    std::string_view weekdayName) {
  // The lines match what ParseFirstClothoidRecord reads: a non-blank header, the two
  // comma-separated point lines, and the length line, which is blank when L is empty and is read
  // back as one empty value. The date line and the rule after it lie past the seventh value.
  return Join({
      "  坐标X     坐标Y   半径R",
      f.x1 + "," + f.y1 + "," + f.r1,
      f.x2 + "," + f.y2 + "," + f.r2,
      f.length,
      std::string(dateText) + std::string(30, ' ') + std::string(weekdayName),
      std::string(55, '~'),
  });
}

std::string ClothoidResultRecord(const ClothoidFields& f, const ClothoidResultFields& r,
                                 std::string_view dateText, std::string_view weekdayName) {
  const std::string five(5, ' ');
  return Join({
      "",
      std::string(dateText) + " " + std::string(weekdayName),
      "",
      "已知条件",
      "起点坐标X1：" + f.x1 + five + "起点坐标Y1：" + f.y1 + five + "起点半径R1：" + f.r1,
      "终点坐标X2：" + f.x2 + five + "终点坐标Y2：" + f.y2 + five + "终点半径R2：" + f.r2,
      "缓和曲线长：" + f.length,
      "",
      "计算结果 ",
      "曲线参数A： " + r.parameterA + std::string(17, ' ') + "起点方位角F1：" + r.startAzimuth,
      "曲线总转角: " + r.deflection + std::string(12, ' ') + "终点方位角F2：" + r.endAzimuth,
      "",
      "以上数据仅供参数,请自己结合设计验证！",
      std::string(40, ' ') + "—— " + kMainWindowCaption + " 现场小工具",
      "",
      std::string(76, '~'),
  });
}

std::optional<ClothoidFields> ParseFirstClothoidRecord(std::string_view fileText) {
  const std::vector<std::string> lines = SplitLines(fileText);
  if (lines.empty()) return std::nullopt;
  const std::string& header = lines.front();
  // A blank or whitespace-only first line counts as no record.
  if (header.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  // The values after the header line, read as a stream in which a blank line
  // stands for one empty value: a record saved with an empty length has an
  // empty fourth line, and the date line after it is not the length.
  std::vector<std::string> values;
  // Reading stops once seven values are held, so the date line and later records are skipped. A
  // line that splits into several values can take the count past seven; only the first seven are
  // used.
  for (std::size_t i = 1; i < lines.size() && values.size() < 7; ++i) {
    if (lines[i].find_first_not_of(" \t") == std::string::npos) {
      values.emplace_back();
      continue;
    }
    for (std::string& value : SplitValues(lines[i])) values.push_back(std::move(value));
  }
  // Fewer than seven values, as in a file cut short, are padded with empty strings.
  values.resize(std::max<std::size_t>(values.size(), 7));
  return ClothoidFields{values[0], values[1], values[2], values[3],
                        values[4], values[5], values[6]};
}

std::optional<ClothoidFields> ImportClothoidParameters(const std::filesystem::path& file,
                                                       Dialogs& dialogs) {
  std::optional<ClothoidFields> fields;
  // A missing file and an unreadable record lead to the same two messages.
  if (TextFileExists(file)) fields = ParseFirstClothoidRecord(ReadTextFile(file));
  if (!fields) {
    dialogs.ShowMessage("打开的数据为空或者未找到文件，请检查同目录下数据文件：输入数据.txt！",
                        kFileErrorCaption);
    dialogs.ShowMessage(JoinMessage({"文件数据内容格式如下(输入数据.txt)：",
                              "------------------------------------", "坐标X,坐标Y,半径R",
                              "X1,Y1,R1", "X1,Y1,R1", "弧长L"}),
                        kCaptionNotice);
    return std::nullopt;
  }
  dialogs.ShowMessage("揪心参数导入完毕！", kCaptionNotice);
  return fields;
}

bool SaveClothoidParameters(const std::filesystem::path& file, const ClothoidFields& f,
                            std::string_view dateText, std::string_view weekdayName,
                            Dialogs& dialogs) {
  // An empty L is allowed and is saved as a blank line, which the parser reads back as an empty
  // length.
  if (f.x1.empty() || f.y1.empty() || f.r1.empty() || f.x2.empty() || f.y2.empty() ||
      f.r2.empty()) {
    dialogs.ShowMessage("保存的数据全为空，请输入数据后再保存！", kFileErrorCaption);
    return false;
  }
  // Records are appended, so the oldest record is first and import reads the first one saved.
  if (!AppendTextFile(file, ClothoidParameterRecord(f, dateText, weekdayName))) {
    dialogs.ShowMessage("数据保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return false;
  }
  dialogs.ShowMessage("数据保存完毕！", kCaptionNotice);
  return true;
}

bool SaveClothoidResults(const std::filesystem::path& file, const ClothoidFields& f,
                         const ClothoidResultFields& results, std::string_view dateText,
                         std::string_view weekdayName, Dialogs& dialogs) {
  if (!AppendTextFile(file, ClothoidResultRecord(f, results, dateText, weekdayName))) {
    dialogs.ShowMessage("计算结果保存失败，请检查文件能否写入：" + file.string(), kCaptionError);
    return false;
  }
  dialogs.ShowMessage("计算结果保存完毕！", kCaptionNotice);
  return true;
}

std::string ClothoidHelpText(std::string_view dateText, std::string_view weekdayName) {
  return JoinMessage({
      std::string(12, ' ') + "现在时刻：" + std::string(dateText) + " " + std::string(weekdayName),
      "说明：",
      "1、本程序已知数据,",
      "   回旋曲线起点A坐标（X1、Y1），起点半径（R1）",
      "   回旋曲线终点B坐标（X2、Y2），起点半径（R1） ",
      "   回旋曲线长度L:<直线和圆的曲线长可以不输入>",
      "2、本程序求解数据",
      "   回旋曲线参数A",
      "   回旋曲线总转角O",
      "   起点切线方位角F1",
      "   终点切线方位角F2",
      "3、本程序仅能计算符合实际工程中出现的回旋曲线",
      "4、比如这种理论上存在的回旋曲线不能计算",
      "   曲线类型：缓和曲线       偏向：右偏",
      "   起点坐标：XN:337.217 YE:280.748",
      "   终点坐标：XN:527.187 YE:283.143",
      "   起点方位：300°56′00.9″",
      "   终点方位：154°11′08.4″",
      "   曲线参数：A 136.424  S -368.510",
      "   起点半径：5000.000",
      "   终点半径：50.000",
      "",
      std::string(24, ' ') + kMainWindowCaption + " 现场小工具",
  });
}

}  // namespace qelvix
