// One intersection point (a curve with entry spiral, circular arc and exit
// spiral) turned into the line elements that start at ZH, HY, YH and HZ, and
// the lines of "交点转线元.txt" that keep them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qelvix {

class Dialogs;

inline constexpr const char* kIntersectionElementFileName = "交点转线元.txt";
inline constexpr const char* kIntersectionMissingText = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr const char* kIntersectionSavedText = "交点转线元数据保存完毕，请自行查看！";

// The fields as typed and the three option pairs.
struct IntersectionPointFields {
  std::string chainage;        // Text1, K of the given point
  std::string x;               // Text2
  std::string y;               // Text3
  std::string azimuth;         // Text4, azimuth entering the curve, D.MMSS
  std::string tangentLength;   // Text5, T1 (used when the point is the intersection)
  std::string entrySpiral;     // Text6, Ls1 (0 = none)
  std::string curveLength;     // Text7, L, spirals included
  std::string exitSpiral;      // Text8, Ls2 (0 = none)
  std::string entryParameter;  // Text9, A1 (incomplete spirals)
  std::string radius;          // Text10, R unsigned
  std::string exitParameter;   // Text11, A2 (incomplete spirals)
  bool givenIsIntersection = true;  // Option1 "交点坐标"; else Option2 "ZH(ZY)坐标"
  bool turnRight = true;            // Option3 "线路右转"; else Option4 "线路左转"
  bool completeSpirals = true;      // Option5 "完整曲线"; else Option6 "不完整曲线"
};

// One result column: start chainage, end chainage, X, Y, start azimuth
// (D.MMSS), start radius, end radius, as shown.
using ElementColumn = std::array<std::string, 7>;

// The 7 × 4 result table (ZH, HY, YH, HZ columns) and the four captions
// Label20..Label23.
struct IntersectionElementTable {
  std::array<ElementColumn, 4> columns;
  std::array<std::string, 4> captions;
};

enum class IntersectionConversionStatus {
  kConverted,
  kMissingData,  // message shown; the result table is to be cleared
  kNothingToDo,  // incomplete spirals without any parameter: no change, no message
};

struct IntersectionConversion {
  IntersectionConversionStatus status = IntersectionConversionStatus::kNothingToDo;
  IntersectionElementTable table;
};

// The conversion button. Chainages are written as K…+….… with the fixed
// prefix "K", X and Y rounded to 4 decimals and radii to 6 in their shortest
// form, azimuths as D.MMSS numbers. A far-end radius of an incomplete spiral
// beyond 100,000 m in magnitude is written as 0 (a straight).
IntersectionConversion ConvertIntersectionPoint(const IntersectionPointFields& fields,
                                                Dialogs& dialogs);

// Lines for "交点转线元.txt": one per result column whose start chainage is
// not empty, seven values separated by "," each read by ChainageDigits and
// written in its shortest plain form (an empty value is 0); each line ends
// in "\n".
std::string IntersectionElementFileLines(const std::array<ElementColumn, 4>& columns);

}  // namespace qelvix
