// Test support: reads a degree text "ddd°mm′ss.ss″" (optionally signed) back
// into decimal degrees, so that angles can be compared with a tolerance in
// seconds instead of character by character (a value such as 59.999…″ may
// show as "60.00″" without being wrong).
#pragma once

#include <cstdlib>
#include <string>

namespace qelvix::testing {

inline double DegreeTextToDegrees(const std::string& text) {
  const std::string degreeSign = "°", minuteSign = "′", secondSign = "″";
  const auto d = text.find(degreeSign);
  const auto m = text.find(minuteSign);
  const auto s = text.find(secondSign);
  if (d == std::string::npos || m == std::string::npos || s == std::string::npos) return -1e9;
  std::string head = text.substr(0, d);
  double sign = 1;
  if (!head.empty() && (head[0] == '-' || head[0] == '+')) {
    if (head[0] == '-') sign = -1;
    head = head.substr(1);
  }
  const double degrees = std::atof(head.c_str());
  const double minutes = std::atof(text.substr(d + degreeSign.size(), m - d - degreeSign.size()).c_str());
  const double seconds = std::atof(text.substr(m + minuteSign.size(), s - m - minuteSign.size()).c_str());
  return sign * (degrees + minutes / 60.0 + seconds / 3600.0);
}

// One second of arc in degrees.
inline constexpr double kArcSecondDeg = 1.0 / 3600.0;

}  // namespace qelvix::testing
