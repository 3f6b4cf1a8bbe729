// The vertical profile: grade-change points read from "竖曲线参数.txt", the
// design elevation of the centre line, and the two single-curve formulas.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

inline constexpr const char* kProfileFileName = "竖曲线参数.txt";
inline constexpr const char* kProfileOutOfRangeText = "竖曲线超限！";

struct GradePoint {
  double chainage = 0;   // metres
  double elevation = 0;  // metres
  double radius = 0;     // vertical-curve radius, metres (0 at the ends)
};

struct Profile {
  std::vector<GradePoint> points;
};

Profile ParseProfile(std::string_view text);  // three values per point
Profile LoadProfile(const std::filesystem::path& file);

struct ProfileResult {
  std::string text;  // elevation with 4 decimals, or "竖曲线超限！"
  double profileStart = 0;
  double profileEnd = 0;
  int profileStatus = 0;  // ProfileStatus: 0 normal, 2 fewer than two points or outside
  bool Valid() const { return profileStatus == 0; }
  double Elevation() const;  // numeric value of text, 0 when out of range
};

ProfileResult ProfileElevation(const Profile& profile, double chainage);

struct ParabolicCurveResult {
  double elevation = 0;
  double curveTangentLength = 0;  // CurveTangentLength T
};
// Traditional parabola through the grade-change point (chainage, elevation)
// with radius R and grades i1, i2 (fractions).
ParabolicCurveResult ParabolicCurveElevation(double p, double chainage, double elevation,
                                             double radius, double i1, double i2);

struct CircularCurveResult {
  double elevation = 0;
  double spanBefore = 0;  // CircularCurveSpans 1: curve start to grade-change point
  double spanAfter = 0;   // CircularCurveSpans 2: grade-change point to curve end
};
// Exact circle of radius R tangent to both grade lines.
CircularCurveResult CircularCurveElevation(double p, double chainage, double elevation,
                                           double radius, double i1, double i2);

}  // namespace qelvix
