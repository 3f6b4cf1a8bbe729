// Angle forms: packed D.MMSS numbers, decimal degrees, radians (with the
// program's pi) and degree text "DDD°MM′SS.SS″".
#include "base/angle_convert.h"

#include <cmath>

#include "base/number_rules.h"
#include "platform/dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// A D.MMSS minute or second count this close below a whole number is that
// whole number: the typed decimal 45.30 is stored as 45.29999999999999716,
// whose minutes would otherwise read 29 and seconds 99.99999999997.
constexpr double kDmsSnap = 1e-9;

constexpr const char* kDegreeSign = "°";
constexpr const char* kMinuteSign = "′";  // U+2032
constexpr const char* kSecondSign = "″";  // U+2033

constexpr const char* kModeMessage =
    "输出参数只能是0，1，2，3，4，5！0代表D.MS角转换°′″，1代表D.MS角转换弧度制，"
    "2代表角度转换D.MS格式，3代表角度转换°′″格式，4代表弧度转换D.MS格式，"
    "5代表°′″转换D.MS格式，6代表弧度转换°′″格式";

double SnapUp(double count) {
  double whole = std::ceil(count);
  return whole - count < kDmsSnap ? whole : count;
}

// Whole number with at least `width` digits after an optional sign, as the
// patterns "000" and "00" write it.
std::string ZeroPadded(double wholeValue, int width) {
  std::string text = FormatDecimals(wholeValue, 0);
  bool negative = !text.empty() && text.front() == '-';
  std::string digits = negative ? text.substr(1) : text;
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// Seconds with the pattern "00.00": two decimals, at least two integer digits.
std::string SecondsText(double seconds) {
  std::string text = FormatDecimals(seconds, 2);
  bool negative = !text.empty() && text.front() == '-';
  std::string body = negative ? text.substr(1) : text;
  if (body.find('.') < 2) body.insert(0, "0");
  return negative ? "-" + body : body;
}

std::string DegreeText(double degrees, double minutes, double seconds) {
  return ZeroPadded(degrees, 3) + kDegreeSign + ZeroPadded(minutes, 2) + kMinuteSign +
         SecondsText(seconds) + kSecondSign;
}

// Degrees, minutes and seconds of a decimal-degree value as modes 2 and 3
// split it: seconds rounded to 2 decimals and never carried, so a value just
// below a whole minute writes 60.00 seconds.
struct DecimalParts {
  double degrees;
  double minutes;
  double seconds;
};
DecimalParts SplitDecimalDegrees(double value) {
  double d = Int(value);
  double f = value - d;
  double m = Int(60 * f);
  double s = RoundHalfEven(60 * (60 * f - m), 2);
  return {d, m, s};
}

}  // namespace

DmsParts SplitDms(double dms) {
  DmsParts parts{};
  if (!std::isfinite(dms)) return {0, 0, 0};
  parts.degrees = Int(dms);
  double f = dms - parts.degrees;
  double minuteCount = SnapUp(100 * f);
  double minutes = Int(minuteCount);
  parts.minutes = static_cast<int>(minutes);
  double seconds = 10000 * f - 100 * minutes;
  if (seconds < 0) seconds = 0;  // the minute count was snapped up
  parts.seconds = SnapUp(seconds);
  return parts;
}

std::string DmsToDegreeText(double dms) {
  DmsParts p = SplitDms(dms);
  return DegreeText(p.degrees, p.minutes, RoundHalfEven(p.seconds, 2));
}

double DmsToDegrees(double dms) {
  DmsParts p = SplitDms(dms);
  return p.degrees + p.minutes / 60.0 + p.seconds / 3600.0;
}

double DmsToRadians(double dms) { return kPi * DmsToDegrees(dms) / 180; }

double DegreesToDms(double degrees) {
  DecimalParts p = SplitDecimalDegrees(degrees);
  return p.degrees + p.minutes / 100 + p.seconds / 10000;
}

std::string DegreesToDegreeText(double degrees) {
  DecimalParts p = SplitDecimalDegrees(degrees);
  return DegreeText(p.degrees, p.minutes, p.seconds);
}

double RadiansToDms(double radians) { return DegreesToDms(radians * 180 / kPi); }

std::string DegreeTextToDmsText(const std::string& text) {
  std::string kept;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 45 && code <= 57) kept.push_back(c);
  }
  return FormatDecimals(Val(kept) / 10000, 6);
}

std::string RadiansToDegreeText(double radians) {
  return DegreesToDegreeText(radians * 180 / kPi);
}

std::string AngleConvert(const std::string& value, int mode, Dialogs& dialogs) {
  switch (mode) {
    case 0: return DmsToDegreeText(Val(value));
    case 1: return ShortestText(DmsToRadians(Val(value)));
    case 2: return ShortestText(DegreesToDms(Val(value)));
    case 3: return DegreesToDegreeText(Val(value));
    case 4: return ShortestText(RadiansToDms(Val(value)));
    case 5: return DegreeTextToDmsText(value);
    case 6: return RadiansToDegreeText(Val(value));
    default:
      dialogs.ShowMessage(kModeMessage, kCaptionNotice);
      return {};
  }
}

std::string DeflectionText(double a1Deg, double a2Deg) {
  double a = a2Deg - a1Deg;
  double v = 0;
  const char* sign = "+";
  if (a < -180) {
    v = a + 360;
  } else if (a < 0) {
    v = -a;
    sign = "-";
  } else if (a < 180) {
    v = a;
  } else if (a > 180) {
    v = 360 - a;
    sign = "-";
  } else {
    return {};  // exactly 180, or not a number
  }
  double whole = Int(v);
  double minutes = Int(60 * (v - whole));
  double s60 = 60 * v;
  double seconds = RoundHalfEven(60 * (s60 - Int(s60)), 2);
  return sign + FormatDecimals(whole, 0) + kDegreeSign + ZeroPadded(minutes, 2) + kMinuteSign +
         SecondsText(seconds) + kSecondSign;
}

double Wrap360(double degrees) {
  if (degrees >= 360) return degrees - 360;
  if (degrees < 0) return degrees + 360;
  return degrees;
}

double Wrap2Pi(double radians) {
  if (radians >= kTwoPi) return radians - kTwoPi;
  if (radians < 0) return radians + kTwoPi;
  return radians;
}

}  // namespace qelvix
