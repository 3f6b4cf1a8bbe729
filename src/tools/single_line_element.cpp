/*
 * Computes one line element from its seven typed values. A radius typed as "0" + A is first turned
 * into the radius at that end with SpiralFarRadiusText, via ResolveSpiralParameterRadius.
 * ComputeSingleLineElement then validates the fields and evaluates the element with
 * EvaluateLineElement. NextElementFields turns a computed point into the start of the next
 * element.
 */
#include "tools/single_line_element.h"

#include <cmath>

#include "base/angle_convert.h"
#include "alignment/line_element.h"
#include "base/number_rules.h"
#include "platform/dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// A radius field that holds "0" + parameter: begins with "0" and is not 0.
bool HoldsParameter(std::string_view text) {
  // "034.50" qualifies. "0" and "0.0" do not, because their value is 0.
  return !text.empty() && text.front() == '0' && Val(text) != 0;
}

}  // namespace

std::optional<std::string> SpiralFarRadiusText(double parameterA, double radius, double length) {
  const double aSquared = parameterA * parameterA;
  // Example: A = 300, R = 500, L = 60 gives 750. A negative denominator gives a radius of the
  // opposite sign.
  const double farRadius = radius * aSquared / (aSquared - std::fabs(radius) * length);
  if (!std::isfinite(farRadius)) return std::nullopt;
  // Here the cut-off for "a straight" is 1,000,000 m.
  if (std::fabs(farRadius) > 1000000.0) return std::string("0");
  return ShortestText(RoundHalfEven(farRadius, 6));
}

RadiusFieldTexts ResolveSpiralParameterRadius(const SingleLineElementFields& f) {
  RadiusFieldTexts radii{f.startRadius, f.endRadius};
  // The length is the absolute chainage difference, so the chainage order does not matter.
  const double length = std::fabs(Val(f.endChainage) - Val(f.startChainage));
  // Converts only when exactly one side holds the parameter. If both texts begin with '0' neither
  // changes, and the end side is tested only when the start side does not qualify.
  if (HoldsParameter(f.startRadius) && !(!f.endRadius.empty() && f.endRadius.front() == '0')) {
    if (auto r = SpiralFarRadiusText(Val(f.startRadius), Val(f.endRadius), length))
      radii.startRadius = *r;
  } else if (HoldsParameter(f.endRadius) &&
             !(!f.startRadius.empty() && f.startRadius.front() == '0')) {
    if (auto r = SpiralFarRadiusText(Val(f.endRadius), Val(f.startRadius), length))
      radii.endRadius = *r;
  }
  return radii;
}

SingleLineElementResult ComputeSingleLineElement(const SingleLineElementFields& f,
                                                 Dialogs& dialogs) {
  SingleLineElementResult result;
  result.radii = ResolveSpiralParameterRadius(f);
  // Validation uses the resolved radii, and two chainages that are the same text count as missing
  // data.
  if (f.startChainage.empty() || f.endChainage.empty() || f.startX.empty() || f.startY.empty() ||
      f.startAzimuth.empty() || result.radii.startRadius.empty() ||
      result.radii.endRadius.empty() || f.startChainage == f.endChainage) {
    dialogs.ShowMessage(kSingleElementMissingText, kCaptionError);
    return result;
  }
  LineElement element;
  element.startChainage = Val(f.startChainage);
  element.endChainage = Val(f.endChainage);
  element.startX = Val(f.startX);
  element.startY = Val(f.startY);
  element.startAzimuthDms = Val(f.startAzimuth);
  element.startRadius = Val(result.radii.startRadius);
  element.endRadius = Val(result.radii.endRadius);
  const LineElementPoint p = EvaluateLineElement(Val(f.chainage), Val(f.offset), 90, element);
  result.x = FormatDecimals(p.point.x, 4);
  result.y = FormatDecimals(p.point.y, 4);
  result.azimuthText = p.point.azimuthText;
  result.computed = true;
  // The notice appears only after a successful evaluation; the missing-data path returns before
  // it.
  dialogs.ShowMessage("计算完毕！", kCaptionNotice);
  return result;
}

SingleLineElementFields NextElementFields(const SingleLineElementFields& f, std::string_view x,
                                          std::string_view y, std::string_view azimuthText) {
  SingleLineElementFields next = f;
  next.startChainage = f.chainage;
  next.startX = std::string(x);
  next.startY = std::string(y);
  next.startAzimuth = DegreeTextToDmsText(std::string(azimuthText));
  // PK is cleared as well, in step with the window, where clearing KK2 empties PK.
  next.endChainage.clear();
  next.startRadius.clear();
  next.endRadius.clear();
  next.chainage.clear();
  return next;
}

}  // namespace qelvix
