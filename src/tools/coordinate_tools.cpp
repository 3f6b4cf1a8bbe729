#include "tools/coordinate_tools.h"

#include <cmath>

#include "alignment/angle_convert.h"
#include "alignment/number_rules.h"
#include "alignment/plane_geometry.h"
#include "platform/text_file.h"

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
