// qelvix-cli's input side on arbitrary bytes: the line loop (byte-order
// mark, CR LF, GBK lines), field splitting, numbers and chainage texts, and
// the quoting of bad lines in messages.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qelvix;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  std::ostringstream err;
  (void)ForEachInputLine(in, err, [](std::string_view line) -> std::string {
    std::string_view fields[5];
    const std::size_t n = SplitFields(line, fields, 5);
    for (std::size_t i = 0; i < n; ++i) {
      (void)ParseCliChainage(fields[i]);
      (void)ParseCliNumber(fields[i]);
    }
    return n % 2 == 0 ? "odd" : "";
  });
  (void)InputAsUtf8(bytes);
  (void)QuoteForMessage(bytes);
  return 0;
}
