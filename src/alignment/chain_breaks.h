// Chain breaks ("断链参数.txt"): recorded with the project, applied by no
// computation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelvix {

inline constexpr const char* kChainBreakFileName = "断链参数.txt";

struct ChainBreak {
  double before = 0;  // chainage before the break, metres
  double after = 0;   // chainage after the break, metres
  // before - after: positive for a long chain, negative for a short chain.
  double Amount() const { return before - after; }
};

std::vector<ChainBreak> ParseChainBreaks(std::string_view text);
std::vector<ChainBreak> LoadChainBreaks(const std::filesystem::path& file);
// The file text: each chainage with 3 decimals, one break per line.
std::string FormatChainBreaks(const std::vector<ChainBreak>& breaks);
bool SaveChainBreaks(const std::filesystem::path& file, const std::vector<ChainBreak>& breaks);

}  // namespace qelvix
