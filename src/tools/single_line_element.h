// One line element given by its seven values, evaluated at any chainage and
// offset; elements are chained by copying the computed point into the start
// of the next one. A radius field may hold "0" + the clothoid parameter A
// (034.50 for A = 34.5) at the end away from the circle; it is turned into
// the radius at that end before the evaluation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qelvix {

class Dialogs;

// The fields as typed (chainages as plain numbers of metres).
struct SingleLineElementFields {
  std::string startChainage;  // KK1
  std::string endChainage;    // KK2
  std::string startX;         // XXX
  std::string startY;         // YYY
  std::string startAzimuth;   // MMM, D.MMSS
  std::string startRadius;    // BBB, radius or "0" + A
  std::string endRadius;      // CCC, radius or "0" + A
  std::string chainage;       // PK
  std::string offset;         // PD
};

inline constexpr const char* kSingleElementMissingText =
    "缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！";

// Radius at the far end of a clothoid of parameter A and length L that
// reaches radius R (signed) at the other end: R·A² / (A² − |R|·L). The text
// is that value rounded to 6 decimals in its shortest form, "0" beyond
// 1,000,000 m in magnitude (a straight), std::nullopt when A² = |R|·L.
std::optional<std::string> SpiralFarRadiusText(double parameterA, double radius, double length);

// The two radius fields after turning a "0" + A entry into a radius: the
// start field when it begins with "0" (and is not 0), the end field does not,
// else the same test the other way round. Unchanged otherwise.
struct RadiusFieldTexts {
  std::string startRadius;
  std::string endRadius;
};
RadiusFieldTexts ResolveSpiralParameterRadius(const SingleLineElementFields& fields);

// The compute button: resolves the radius fields, checks the seven values
// (message, caption "错误提示", when one is empty or the two chainages are the
// same text; then nothing is evaluated), evaluates the element at PK with the
// offset PD square to the right and notifies "计算完毕！" (caption "提示").
struct SingleLineElementResult {
  RadiusFieldTexts radii;  // the radius fields to show
  bool computed = false;
  std::string x;            // Text2, 4 decimals
  std::string y;            // Text3
  std::string azimuthText;  // Text4, degree text
};
SingleLineElementResult ComputeSingleLineElement(const SingleLineElementFields& fields,
                                                 Dialogs& dialogs);

// "←复制到左侧": the computed point starts the next element. Sets KK1 = PK,
// XXX/YYY = the point, MMM = the azimuth text as D.MMSS, and clears KK2,
// BBB, CCC (and PK, which follows KK2).
SingleLineElementFields NextElementFields(const SingleLineElementFields& fields,
                                          std::string_view x, std::string_view y,
                                          std::string_view azimuthText);

}  // namespace qelvix
