/*
 * Turns the figures of a batch into its status texts. Each function works only on its own
 * arguments. StakeRangeText picks its layout from which range is all zero and whether the two
 * ranges overlap, and writes every end with ChainageText.
 */
#include "base/batch_progress.h"

#include <algorithm>
#include <cmath>

#include "base/chainage_text.h"
#include "base/number_rules.h"

namespace qelvix {

std::string StakeRangeText(double alignmentStart, double alignmentEnd, double profileStart,
                           double profileEnd, std::string_view prefix) {
  auto range = [](const char* head, double start, double end, std::string_view p) {
    return std::string(head) + ChainageText(start, p) + "～" + ChainageText(end, p) + "】";
  };
  // When all four values are 0, this first branch wins and gives "【平：K0+000～K0+000】".
  if (profileStart == 0 && profileEnd == 0) return range("【平：", alignmentStart, alignmentEnd, "K");
  if (alignmentStart == 0 && alignmentEnd == 0) return range("【竖：", profileStart, profileEnd, "K");
  // An alignment of 0–5000 and a profile of 1000–6000 give 1000 and 5000, so one common range;
  // when the ranges do not overlap, start comes out greater than end.
  const double start = std::max(alignmentStart, profileStart);
  const double end = std::min(alignmentEnd, profileEnd);
  if (start <= end) return range("【平竖：", start, end, prefix);
  return range("【平：", alignmentStart, alignmentEnd, "K") + "\r\n" +
         range("【竖：", profileStart, profileEnd, "K");
}

std::string BatchPercentText(long done, long total) {
  // A total of 0 or below gives 0 instead of dividing by it.
  const double percent = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 0;
  std::string text = FormatDecimals(percent, 1);
  // The pattern "00.0": at least two integer digits.
  if (percent >= 0 && RoundHalfEven(percent, 1) < 10) text.insert(0, "0");
  return text + "%";
}

std::string BatchCountText(long done, long total) {
  return std::to_string(done) + "/" + std::to_string(total);
}

std::string BatchElapsedText(double seconds) {
  // Negative times are clamped to 0 and the fraction is dropped, so 12.9 s shows as 12秒.
  return "批量用时:" + FormatDecimals(std::floor(std::max(seconds, 0.0)), 0) + "秒";
}

}  // namespace qelvix
