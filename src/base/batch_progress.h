// The status texts the stake-out windows show beside a batch: the chainage
// ranges of the project (`Label10`), the percentage (`Label5`), the row
// counter (`Label6`) and the elapsed time (`Label7`). Plain text work, shared
// by the forward and the inverse window and their command-line faces.
#pragma once

#include <string>
#include <string_view>

namespace qelvix {

// `Label10`: the ranges of the line-element table and of the profile.
// No profile (start and end both 0): "【平：" start "～" end "】" of the
// alignment; no alignment: "【竖：" … "】" of the profile; when the two
// overlap, the common range "【平竖：" s "～" e "】" (s the later start, e the
// earlier end); otherwise both ranges, separated by CR LF. The chainages are
// ChainageText with the prefix "K", the common range with `prefix`.
std::string StakeRangeText(double alignmentStart, double alignmentEnd, double profileStart,
                           double profileEnd, std::string_view prefix);

// `Label5`: done / total · 100 with the pattern "00.0", then "%" ("05.0%",
// "100.0%"); "00.0%" when total is 0.
std::string BatchPercentText(long done, long total);
// `Label6`: done "/" total.
std::string BatchCountText(long done, long total);
// `Label7`: "批量用时:" + the elapsed whole seconds + "秒".
std::string BatchElapsedText(double seconds);

}  // namespace qelvix
