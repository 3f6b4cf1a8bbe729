/*
 * Splits a list line into a fixed number of comma-separated fields, and appends lines to a list
 * file.
 */
#include "structures/list_records.h"

#include "files/text_file.h"

namespace qelvix {

// e.g. "a,,b" with count 4 gives a, "", b, ""; fields past `count` are dropped.
std::vector<std::string> SplitRecordFields(const std::string& line, std::size_t count) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    parts.push_back(line.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  parts.resize(count);
  return parts;
}

bool AppendListLine(const std::filesystem::path& file, const std::string& line) {
  std::string text;
  const std::string old = ReadTextFile(file);
  // The whole file is read only to check its last character; an empty or missing file gets no
  // leading line end.
  if (!old.empty() && old.back() != '\n' && old.back() != '\r') text = "\n";
  text += line + "\n";
  return AppendTextFile(file, text);
}

}  // namespace qelvix
