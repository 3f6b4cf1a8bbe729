// One vertical curve at a grade-change point, evaluated at a single chainage
// by the traditional parabola or the exact circle, with the shape (crest
// "凸" or sag "凹"), the external distance E and the two tangent lengths; and
// the check of the range fields before a batch over chainages.
#pragma once

#include <optional>
#include <string>

#include "base/batch_steps.h"

namespace qelvix {

class Dialogs;

enum class VerticalCurveFormula {
  kParabolic,  // "传统公式"
  kCircular,   // "精确公式"
};

// The field texts of the window (grades in percent). Empty or non-numeric
// texts read as 0.
struct SingleVerticalCurveFields {
  std::string pviChainage;     // A1
  std::string pviElevation;    // A2
  std::string radius;          // A3
  std::string gradeBefore;     // A4, percent
  std::string gradeAfter;      // A5, percent
  std::string pointChainage;   // A6; start chainage of a batch
  std::string step;            // A7
  std::string endChainage;     // A13
};

// Results as shown: elevation with 4 decimals, "凸" when the grade before is
// steeper upwards than the grade after, else "凹", E rounded to 3 decimals
// in its shortest form, T1 and T2 with 3 decimals. The radius is used as
// typed. A value that is not finite (radius 0 on the curve) is std::nullopt:
// the field keeps what it shows.
struct SingleVerticalCurvePoint {
  std::optional<std::string> elevation;         // A8
  std::string shape;                            // A9
  std::optional<std::string> externalDistance;  // A10
  std::optional<std::string> tangentBefore;     // A11
  std::optional<std::string> tangentAfter;      // A12
};
SingleVerticalCurvePoint ComputeSingleVerticalCurvePoint(const SingleVerticalCurveFields& fields,
                                                         VerticalCurveFormula formula);

// A checked batch over chainages: start, start + step, … while not beyond the
// end (in the direction of the step). Grades as fractions.
struct VerticalCurveBatchRequest {
  double pviChainage = 0;
  double pviElevation = 0;
  double radius = 0;
  double gradeBefore = 0;  // i1, fraction
  double gradeAfter = 0;   // i2, fraction
  double startChainage = 0;
  double step = 0;
  double endChainage = 0;
};

inline constexpr const char* kVerticalCurveBatchMissingText =
    "缺少批量计算数据，请输入起点桩号、桩间距、终点桩号！";
inline constexpr const char* kVerticalCurveBatchZeroStepText = kBatchZeroStepText;

// std::nullopt when the batch must not run: silently when a curve field
// (A1…A5) is empty; with a message (caption "提示") when a range field is
// empty or the step is 0 (it would never reach the end chainage).
std::optional<VerticalCurveBatchRequest> PrepareVerticalCurveBatch(
    const SingleVerticalCurveFields& fields, Dialogs& dialogs);

}  // namespace qelvix
