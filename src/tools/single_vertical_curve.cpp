/*
 * Turns the vertical-curve window's field texts into results for one chainage, and into a checked
 * numeric request for a batch. Both paths read the texts with Val and divide the grades by 100, so
 * the curve routines always get fractions. The point path formats each finite result and turns any
 * non-finite one into std::nullopt, so the window keeps its previous text. The batch path only
 * validates and converts the fields; evaluating the curve is left to whoever receives the request.
 */
#include "tools/single_vertical_curve.h"

#include <cmath>

#include "base/number_rules.h"
#include "alignment/vertical_profile.h"
#include "platform/dialogs.h"
#include "base/value_text.h"

namespace qelvix {
namespace {

// A non-finite value, for example from a radius of 0, becomes std::nullopt instead of formatted
// text, which callers read as "leave the field unchanged".
std::optional<std::string> Fixed(double x, int decimals) {
  if (!std::isfinite(x)) return std::nullopt;
  return FormatDecimals(x, decimals);
}

}  // namespace

SingleVerticalCurvePoint ComputeSingleVerticalCurvePoint(const SingleVerticalCurveFields& fields,
                                                         VerticalCurveFormula formula) {
  const double chainage = Val(fields.pviChainage);
  const double elevation = Val(fields.pviElevation);
  const double radius = Val(fields.radius);
  // Grades are typed in percent, so 2.5 becomes 0.025.
  const double i1 = Val(fields.gradeBefore) / 100.0;
  const double i2 = Val(fields.gradeAfter) / 100.0;
  const double p = Val(fields.pointChainage);

  SingleVerticalCurvePoint out;
  // Only the two fractions are compared: i1 = 0.03 and i2 = −0.01 give 凸, and equal grades fall
  // through to 凹.
  out.shape = i1 > i2 ? "凸" : "凹";
  double atPoint = 0;
  double atPvi = 0;
  double t1 = 0;
  double t2 = 0;
  if (formula == VerticalCurveFormula::kParabolic) {
    const ParabolicCurveResult point = ParabolicCurveElevation(p, chainage, elevation, radius, i1, i2);
    atPoint = point.elevation;
    // Evaluating the same formula at the grade-change chainage itself gives the curve elevation
    // there; its distance from the typed elevation is E.
    atPvi = ParabolicCurveElevation(chainage, chainage, elevation, radius, i1, i2).elevation;
    // The parabola is symmetric, so one tangent length serves both sides, while the circle reports
    // its two spans separately.
    t1 = t2 = point.curveTangentLength;
  } else {
    const CircularCurveResult point = CircularCurveElevation(p, chainage, elevation, radius, i1, i2);
    atPoint = point.elevation;
    atPvi = CircularCurveElevation(chainage, chainage, elevation, radius, i1, i2).elevation;
    t1 = point.spanBefore;
    t2 = point.spanAfter;
  }
  out.elevation = Fixed(atPoint, 4);
  const double external = std::fabs(atPvi - elevation);
  // Unlike the other results, E is rounded to 3 decimals first and then written in its shortest
  // form, so it is not padded to a fixed width.
  if (std::isfinite(external)) out.externalDistance = ShortestText(RoundHalfEven(external, 3));
  out.tangentBefore = Fixed(t1, 3);
  out.tangentAfter = Fixed(t2, 3);
  return out;
}

std::optional<VerticalCurveBatchRequest> PrepareVerticalCurveBatch(
    const SingleVerticalCurveFields& fields, Dialogs& dialogs) {
  // Missing curve data aborts without a message. The range fields are checked only after this, so
  // the range notice appears only when the curve itself is complete.
  if (fields.pviChainage.empty() || fields.pviElevation.empty() || fields.radius.empty() ||
      fields.gradeBefore.empty() || fields.gradeAfter.empty())
    return std::nullopt;
  if (fields.pointChainage.empty() || fields.step.empty() || fields.endChainage.empty()) {
    dialogs.ShowMessage(kVerticalCurveBatchMissingText, kCaptionNotice);
    return std::nullopt;
  }
  VerticalCurveBatchRequest request;
  request.step = Val(fields.step);
  // Val reads non-numeric text as 0, so a step typed as letters is also refused here, because such
  // a step would never advance toward the end chainage.
  if (request.step == 0) {
    dialogs.ShowMessage(kVerticalCurveBatchZeroStepText, kCaptionNotice);
    return std::nullopt;
  }
  request.pviChainage = Val(fields.pviChainage);
  request.pviElevation = Val(fields.pviElevation);
  request.radius = Val(fields.radius);
  request.gradeBefore = Val(fields.gradeBefore) / 100.0;
  request.gradeAfter = Val(fields.gradeAfter) / 100.0;
  // The single-point chainage A6 doubles as the start of the batch.
  request.startChainage = Val(fields.pointChainage);
  request.endChainage = Val(fields.endChainage);
  return request;
}

}  // namespace qelvix
