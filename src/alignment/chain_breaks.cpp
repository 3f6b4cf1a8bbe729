// The chain-break record "断链参数.txt": one break per line, the chainage
// before and the chainage after, separated by a comma.
#include "alignment/chain_breaks.h"

#include "base/number_rules.h"
#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {

std::vector<ChainBreak> ParseChainBreaks(std::string_view text) {
  std::vector<ChainBreak> breaks;
  for (const std::string& line : SplitLines(text)) {
    const std::vector<std::string> values = SplitValues(line);
    if (values.empty()) continue;  // a blank line holds no break
    ChainBreak b;
    b.before = Val(values[0]);
    if (values.size() > 1) b.after = Val(values[1]);
    breaks.push_back(b);
  }
  return breaks;
}

std::vector<ChainBreak> LoadChainBreaks(const std::filesystem::path& file) {
  return ParseChainBreaks(ReadTextFile(file));
}

std::string FormatChainBreaks(const std::vector<ChainBreak>& breaks) {
  std::string text;
  for (const ChainBreak& b : breaks) {
    text += FormatDecimals(b.before, 3);
    text += ',';
    text += FormatDecimals(b.after, 3);
    text += "\r\n";
  }
  return text;
}

bool SaveChainBreaks(const std::filesystem::path& file, const std::vector<ChainBreak>& breaks) {
  return WriteTextFile(file, FormatChainBreaks(breaks));
}

}  // namespace qelvix
