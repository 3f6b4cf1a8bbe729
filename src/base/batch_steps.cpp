#include "base/batch_steps.h"

#include <cmath>

#include "platform/dialogs.h"

namespace qelvix {

BatchSteps StepsToEnd(double start, double step, double end, std::size_t maxCount) {
  constexpr double kEndTolerance = 1e-7;  // metres
  BatchSteps steps;
  if (step == 0 || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end))
    return steps;
  double direction = step > 0 ? 1.0 : -1.0;
  // Count first, so that a tiny step is refused before any memory is used.
  double span = (end - start) * direction + kEndTolerance;
  if (span < 0) return steps;
  // One more than the quotient suggests, in case it rounded down; the
  // loop stops at the first value beyond the end.
  double bound = std::floor(span / std::fabs(step)) + 2;
  if (bound > static_cast<double>(maxCount) + 2) {
    steps.tooMany = true;
    return steps;
  }
  auto n = static_cast<std::size_t>(bound);
  steps.values.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    double value = start + static_cast<double>(i) * step;
    if ((value - end) * direction > kEndTolerance) break;
    steps.values.push_back(value);
  }
  if (steps.values.size() > maxCount) {
    steps.values.clear();
    steps.tooMany = true;
  }
  return steps;
}

std::optional<std::vector<double>> BatchChainages(double start, double step, double end,
                                                  Dialogs& dialogs) {
  if (step == 0 || !std::isfinite(step)) {
    dialogs.ShowMessage(kBatchZeroStepText, kCaptionNotice);
    return std::nullopt;
  }
  BatchSteps steps = StepsToEnd(start, step, end, static_cast<std::size_t>(kMaxBatchRows));
  if (steps.tooMany) {
    dialogs.ShowMessage(kBatchTooManyRowsText, kCaptionNotice);
    return std::nullopt;
  }
  return std::move(steps.values);
}

}  // namespace qelvix
