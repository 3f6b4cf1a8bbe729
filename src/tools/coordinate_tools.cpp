/*
 * Turns typed coordinate texts into output texts. The forward step adds distance·(cos az, sin az)
 * to A, with X along azimuth 0, after converting the D.MMSS azimuth to radians. The inverse takes
 * distance and azimuth from BearingDistance. Example: A = (0, 0), I = 100 and az 90.0000 give X2 ≈
 * 0 and Y2 = 100.0000.
 */
#include "tools/coordinate_tools.h"

#include <cmath>

#include "base/angle_convert.h"
#include "base/number_rules.h"
#include "base/plane_geometry.h"
#include "base/value_text.h"

namespace qelvix {

PolarForwardTexts PolarForwardText(std::string_view x1Text, std::string_view y1Text,
                                   std::string_view distanceText,
                                   std::string_view azimuthDmsText) {
  const double distance = Val(distanceText);
  const double azimuthRad = DmsToRadians(Val(azimuthDmsText));
  return {FormatDecimals(Val(x1Text) + distance * std::cos(azimuthRad), 4),
          FormatDecimals(Val(y1Text) + distance * std::sin(azimuthRad), 4)};
}

TwoPointInverseTexts TwoPointInverseText(std::string_view x1Text, std::string_view y1Text,
                                         std::string_view x2Text, std::string_view y2Text) {
  const BearingResult bearing =
      BearingDistance(Val(x1Text), Val(y1Text), Val(x2Text), Val(y2Text));
  return {FormatDecimals(bearing.distance, 4) + "m", bearing.azimuthText};
}

}  // namespace qelvix
