// The table of straights, curves and deflection angles (window 直曲表)
// computed from the intersection-point data, and its conversion into the
// line elements of "平曲线参数.txt".
//
// The points of the data are P0 (the start point, on a straight), the
// intersection points P1 … Pm and Pm+1 (the end point). At each IP the curve
// is an entry clothoid of length Ls1 from the incoming tangent, a circular
// arc of radius R and an exit clothoid of length Ls2 to the outgoing
// tangent (either spiral may be missing); R = 0 is a plain angle point.
// With the spiral shifts p and tangent extensions q (series to the sixth
// power of Ls/R; the terms left out are below 1e-6 m for Ls <= R) and the
// deflection α:
//   T1 = q1 + (R + p2 − (R + p1)·cos α) / sin α, T2 likewise exchanged,
//   L  = R·α + (Ls1 + Ls2)/2,  E = (R + (p1 + p2)/2) / cos(α/2) − R,
//   JD1 = start + D1, JDk = JDk−1 + Dk − (T1 + T2 − L)k−1,
//   ZH = JD − T1, HY = ZH + Ls1, YH = ZH + L − Ls2, HZ = ZH + L.
// HY is the end of the entry spiral evaluated from ZH, YH the end of the
// exit spiral evaluated backwards from HZ (EvaluateLineElement), so the
// line elements meet at every point within the engine's accuracy and the
// rounding of the file (chainages to 1 mm, azimuths to 0.01″).
//
// Units: metres, azimuths clockwise from north; angles in radians inside,
// D.MMSS and degree text only in the table and the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alignment/line_element.h"
#include "params/grid_text.h"
#include "params/intersection_point_data.h"

namespace qelvix {

class Dialogs;

inline constexpr const char* kAlignmentTableCopiedMessage =
    "直曲表数据复制完毕，可以在Excel表格中粘贴咯！";
inline constexpr const char* kAlignmentTableCopiedCaption = "温馨提示";
inline constexpr const char* kOverwriteLineElementsQuestion = "是否覆盖已有的【平曲线数据】？";
inline constexpr const char* kOverwriteCaption = "保存覆盖提示";
inline constexpr const char* kTooFewPointsMessage = "交点数据至少需要起点和终点两个点！";
inline constexpr const char* kLineElementsNotSavedLine = "平曲线参数未保存！";

inline constexpr int kAlignmentTableCols = 31;
extern const char* const kAlignmentTableColumnTitles[kAlignmentTableCols];
extern const int kAlignmentTableColumnTwips[kAlignmentTableCols];

// The leg from one point of the data to the next (BearingDistance).
struct TangentLeg {
  double distance = 0;      // D, metres
  double azimuthRad = 0;    // not snapped
  double azimuthDeg = 0;    // snapped to whole degrees
  double azimuthDms = 0;    // snapped, D.MMSS
  std::string azimuthText;  // snapped, degree text
};

// A main point of a curve: its chainage, coordinates and tangent azimuth.
struct CurvePoint {
  double chainage = 0;
  double x = 0;
  double y = 0;
  double azimuthDms = 0;
};

// The curve at one intersection point.
struct IntersectionCurve {
  std::string name;
  double x = 0;
  double y = 0;
  double radius = 0;       // |R|; 0 for an angle point
  double entrySpiral = 0;  // |Ls1| (0 at an angle point)
  double exitSpiral = 0;   // |Ls2| (0 at an angle point)
  bool turnsLeft = false;
  double deflectionRad = 0;    // α, 0 … π
  std::string deflectionText;  // DeflectionText: "+" right, "-" left
  double p1 = 0, p2 = 0;       // spiral shifts
  double q1 = 0, q2 = 0;       // tangent extensions
  double t1 = 0, t2 = 0;       // tangent lengths
  double length = 0;           // L, spirals included
  double circularLength = 0;   // Ly = L − Ls1 − Ls2
  double external = 0;         // E
  double correction = 0;       // J = T1 + T2 − L
  double a1 = 0, a2 = 0;       // spiral parameters
  double chainage = 0;         // JD
  double straightBefore = 0;   // from the previous HZ (or the start point) to ZH
  CurvePoint zh, hy, yh, hz;   // azimuths: incoming, HY, YH, outgoing
};

struct AlignmentTable {
  std::optional<double> startChainage;  // empty when none was typed (then 0 is used)
  std::vector<std::string> pointNames;  // P0 … Pm+1
  double startX = 0;
  double startY = 0;
  std::vector<TangentLeg> legs;            // legs[k − 1]: Pk−1 → Pk
  std::vector<IntersectionCurve> curves;   // P1 … Pm
  double lastStraight = 0;                 // from the last HZ to the end point
  double endChainage = 0;
  // The cells as the table shows them: row 0 the titles, row 1 the column
  // numbers, then the start point, the IPs and the end point; 31 columns.
  GridBlock cells;
};

// The table of the data's rows up to the first row lacking a name, X or Y.
// Numbers that do not read count as 0.
AlignmentTable ComputeAlignmentTable(const IntersectionPointData& data);

// "复制直曲表数据": the table's cells as clipboard text (TAB between cells,
// CR LF after each row).
std::string AlignmentTableText(const AlignmentTable& table);

// The line elements of the table, or the reasons per IP why they would not
// join (tangents of neighbouring curves that overlap, spirals longer than
// the curve, a deflection of 180°).
struct LineElementConversion {
  std::vector<LineElement> elements;
  std::vector<std::string> problems;
};
LineElementConversion AlignmentTableLineElements(const AlignmentTable& table);

// Lines of "平曲线参数.txt", each ended by "\n": chainages with 3 decimals,
// X and Y with 4, the azimuth (D.MMSS) and the radii rounded to 6 decimals
// in their shortest form.
std::string LineElementFileLines(const std::vector<LineElement>& elements);

enum class LineElementSaveStatus {
  kSaved,        // written; the caller confirms
  kRefused,      // a message said why; nothing written
  kKept,         // the existing file was not to be overwritten
  kWriteFailed,  // a message said so; the old file is untouched
};

// "保存为【平曲线参数】": checks that every value used reads as a number,
// computes the table and its line elements (problems are shown in one
// message, caption "错误提示", and nothing is written), asks
// kOverwriteLineElementsQuestion (Yes/No, kOverwriteCaption) when
// "平曲线参数.txt" exists in the folder, then rewrites it whole.
LineElementSaveStatus SaveAsLineElements(const IntersectionPointData& data,
                                         const std::filesystem::path& parameterFolder,
                                         Dialogs& dialogs);

}  // namespace qelvix
