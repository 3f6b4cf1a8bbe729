// Coordinate forward and inverse between two points: the point reached from
// A by a distance along an azimuth, and the distance and azimuth from A to B.
#pragma once

#include <string>
#include <string_view>

namespace qelvix {

// B = A + I·(cos az, sin az), az typed as D.MMSS; X2 and Y2 with 4 decimals.
struct PolarForwardTexts {
  std::string x2;
  std::string y2;
};
PolarForwardTexts PolarForwardText(std::string_view x1Text, std::string_view y1Text,
                                   std::string_view distanceText,
                                   std::string_view azimuthDmsText);

// Distance A→B with 4 decimals followed by "m", and the azimuth A→B as degree
// text (BearingDistance, so two equal points give 0.0000m).
struct TwoPointInverseTexts {
  std::string distance;
  std::string azimuth;
};
TwoPointInverseTexts TwoPointInverseText(std::string_view x1Text, std::string_view y1Text,
                                         std::string_view x2Text, std::string_view y2Text);

}  // namespace qelvix
