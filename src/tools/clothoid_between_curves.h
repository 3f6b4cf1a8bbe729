// The clothoid between two curve points ("揪心" curve): from the start point
// with radius R1, the end point with radius R2 and the element length L, the
// clothoid parameter A, the total deflection and the tangent azimuths at both
// ends. The element may be a straight (both radii 0), an arc (equal radii), a
// complete spiral (one radius 0) or an egg-shaped spiral (two radii of the
// same sign; left negative, right positive).
//
// No iteration: the element is evaluated once in a local frame (start at P1,
// start azimuth 0, radii made positive) and the angle of that local chord is
// taken from the azimuth of the real chord P1→P2.
//
// Also the two files the tool appends in the workspace folder, and the import
// of the first parameter record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qelvix {

class Dialogs;

inline constexpr const char* kClothoidParameterFileName = "揪心曲线参数.txt";
inline constexpr const char* kClothoidResultFileName = "揪心曲线结果.txt";

// The input fields as typed.
struct ClothoidFields {
  std::string x1, y1, r1;  // start point and radius
  std::string x2, y2, r2;  // end point and radius
  std::string length;      // L; may stay empty for a straight or an arc
};

// What the compute step writes into the fields. std::nullopt leaves a field
// as it is; "" clears it.
struct ClothoidSolution {
  std::optional<std::string> parameterA;    // A, 6 decimals
  std::optional<std::string> deflection;    // O, "+"/"-" + degree text
  std::optional<std::string> startAzimuth;  // Q1, degree text
  std::optional<std::string> endAzimuth;    // Q2, degree text
  std::optional<std::string> length;        // L, corrected for a straight or an arc
  bool solved = false;                      // A or the azimuths were found
};

// Runs the compute step. Its notices (curve kind, corrections, rejections)
// go to dialogs with the program's default caption.
ClothoidSolution SolveClothoidBetweenCurves(const ClothoidFields& fields, Dialogs& dialogs);

// A point on the element found: distance from the start along it, offset,
// offset angle (D.MMSS, 90 = square to the right), start azimuth as the
// degree text of Q1. X and Y with 4 decimals and the tangent azimuth text.
struct ClothoidPointTexts {
  std::string x;
  std::string y;
  std::string azimuthText;
};
ClothoidPointTexts EvaluateClothoidPoint(const ClothoidFields& fields,
                                         std::string_view startAzimuthText,
                                         std::string_view distanceText,
                                         std::string_view offsetText,
                                         std::string_view angleText);

// The example data of the "数据举例" button.
ClothoidFields ClothoidExampleFields();

// Chinese weekday name of an ISO weekday (1 = Monday … 7 = Sunday).
std::string ChineseWeekdayName(int isoWeekday);

// One six-line record of "揪心曲线参数.txt" (lines end in "\n").
std::string ClothoidParameterRecord(const ClothoidFields& fields, std::string_view dateText,
                                    std::string_view weekdayName);

// The result fields as shown, for the result record.
struct ClothoidResultFields {
  std::string parameterA;
  std::string deflection;
  std::string startAzimuth;
  std::string endAzimuth;
};
// One record of "揪心曲线结果.txt" (lines end in "\n").
std::string ClothoidResultRecord(const ClothoidFields& fields, const ClothoidResultFields& results,
                                 std::string_view dateText, std::string_view weekdayName);

// The first (oldest) record of a parameter file: its header line must not be
// empty; the values follow as a stream of comma- or line-separated values,
// a blank line standing for one empty value (an empty length).
std::optional<ClothoidFields> ParseFirstClothoidRecord(std::string_view fileText);

// The buttons' file actions, with their messages. Import: the fields of the
// first record, or std::nullopt after the error message and the format
// notice. Save parameters: refuses (message) when a point or radius field is
// empty. Each returns whether it did its work.
std::optional<ClothoidFields> ImportClothoidParameters(const std::filesystem::path& file,
                                                       Dialogs& dialogs);
bool SaveClothoidParameters(const std::filesystem::path& file, const ClothoidFields& fields,
                            std::string_view dateText, std::string_view weekdayName,
                            Dialogs& dialogs);
bool SaveClothoidResults(const std::filesystem::path& file, const ClothoidFields& fields,
                         const ClothoidResultFields& results, std::string_view dateText,
                         std::string_view weekdayName, Dialogs& dialogs);

// The help notice.
std::string ClothoidHelpText(std::string_view dateText, std::string_view weekdayName);

}  // namespace qelvix
