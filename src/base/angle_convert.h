// Conversions between the angle forms: packed D.MMSS numbers, decimal
// degrees, radians and degree text ("012°05′09.50″").
#pragma once

#include <optional>
#include <string>

namespace qelvix {

class Dialogs;

// Degrees, minutes and seconds of a D.MMSS value, split as the value the user
// typed: minutes or seconds within 1e-9 below a whole unit count as that unit
// (a typed 45.30 is stored as 45.2999…, and still reads as 45°30′00″).
struct DmsParts {
  double degrees;  // Int(x): the floor
  int minutes;
  double seconds;
};
DmsParts SplitDms(double dms);

// Mode 0: D.MMSS -> degree text, seconds rounded to 2 decimals.
std::string DmsToDegreeText(double dms);
// Mode 1: D.MMSS -> radians (with the program's pi).
double DmsToRadians(double dms);
// D.MMSS -> decimal degrees.
double DmsToDegrees(double dms);
// Mode 2: decimal degrees -> D.MMSS number, seconds rounded to 2 decimals
// (seconds that round to 60.00 stay 60.00).
double DegreesToDms(double degrees);
// Mode 3: decimal degrees -> degree text.
std::string DegreesToDegreeText(double degrees);
// Mode 4: radians -> D.MMSS number.
double RadiansToDms(double radians);
// Mode 5: degree text -> D.MMSS as text with 6 decimals ("12.345678").
std::string DegreeTextToDmsText(const std::string& text);
// Mode 6: radians -> degree text.
std::string RadiansToDegreeText(double radians);

// AngleConvert(value, mode) as the windows call it: value is the number or
// the degree text, the result the number (shortest form) or the text. Any
// mode outside 0..6 shows the mode message (caption "提示") and returns "".
std::string AngleConvert(const std::string& value, int mode, Dialogs& dialogs);

// Signed degree text of the turn from azimuth a1 to a2 (decimal degrees):
// "+20°00′00.00″" right, "-20°00′00.00″" left, "" for exactly 180.
std::string DeflectionText(double a1Deg, double a2Deg);

// The value moved once into 0..360 (0..2π with the program's 2π).
double Wrap360(double degrees);
double Wrap2Pi(double radians);

}  // namespace qelvix
