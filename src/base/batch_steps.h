// The chainages of a batch table: start, start + step, start + 2·step, …
// while not beyond the end in the direction of the step.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace qelvix {

// The most rows a batch table takes. A sheet holds 1048576 rows, but a table
// that long takes minutes to write and gigabytes of memory; no stake-out
// batch needs more than this.
inline constexpr int kMaxBatchRows = 100000;

class Dialogs;

// Shown when the step of a batch is 0: the batch would never reach its end.
inline constexpr const char* kBatchZeroStepText = "批量桩间距不能为0，请输入非0的桩间距！";

// Shown when a batch would need more rows than that.
inline constexpr const char* kBatchTooManyRowsText =
    "批量计算行数超过表格最大行数，请加大桩间距！";

struct BatchSteps {
  std::vector<double> values;
  bool tooMany = false;  // more than maxCount values: values is empty then
};

// Value i is start + i·step (not a running sum, so the error does not grow
// along the batch). The end itself counts when a value lies within 1e-7 m of
// it. A step of 0 (or not finite) gives no values; a step pointing away
// from the end gives only the start when it is not beyond the end.
BatchSteps StepsToEnd(double start, double step, double end, std::size_t maxCount);

// The chainages of a batch table, or std::nullopt after a message (caption
// "提示") when the step is 0 or not a number, or when the range needs more
// than kMaxBatchRows rows.
std::optional<std::vector<double>> BatchChainages(double start, double step, double end,
                                                  Dialogs& dialogs);

}  // namespace qelvix
