/*
 * Turns comma-separated survey point text into named points with X, Y and Z, keeping every line
 * that cannot be read together with its line number. The layout only decides which fields hold X
 * and Z; ReadSurveyPoints reads a file and hands the text to ParseSurveyPoints, and
 * RejectedPointLinesText turns the rejected lines into a message.
 */
#include "exchange/survey_points.h"

#include <algorithm>

#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {
namespace {

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A field without its blanks and without the double quotes a spreadsheet
// may put around it.
std::string_view FieldText(std::string_view s) {
  s = Trimmed(s);
  // Only a matching pair of quotes is removed; a lone `"` stays as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = Trimmed(s.substr(1, s.size() - 2));
  return s;
}

// N commas always give N+1 fields, so an empty line gives one empty field and a trailing comma
// gives an empty last field.
std::vector<std::string_view> SplitAtCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(FieldText(line.substr(start, comma == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

SurveyPointLayout SurveyPointLayoutOf(std::string_view selectorText) {
  return selectorText == kCassLayoutName ? SurveyPointLayout::kCass : SurveyPointLayout::kIdXyz;
}

bool IsSurveyPointFileName(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  // The extension must be all lowercase or all uppercase: ".DAT" is accepted, ".Dat" is not.
  for (const char* allowed : {".dat", ".txt", ".csv"}) {
    std::string upper = allowed;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (ext == allowed || ext == upper) return true;
  }
  return false;
}

SurveyPointList ParseSurveyPoints(std::string_view text, SurveyPointLayout layout) {
  // Field positions (from 0) of X, Y and Z.
  const size_t ix = layout == SurveyPointLayout::kCass ? 3 : 1;
  const size_t iy = 2;
  const size_t iz = layout == SurveyPointLayout::kCass ? 4 : 3;

  SurveyPointList list;
  // A UTF-8 byte order mark before the first line is skipped.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // Blank lines are counted too, so the numbers given for rejected lines match the lines of the
    // file; "\r\n" ends one line, but "\n\r" ends two.
    ++lineNumber;
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    if (Trimmed(line).empty()) continue;

    const std::vector<std::string_view> f = SplitAtCommas(line);
    const auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string_view(); };
    const std::string_view x = field(ix);
    const std::string_view y = field(iy);
    const std::string_view z = field(iz);
    // An empty Z field is accepted and stored as 0; X and Y must both pass IsNumeric.
    if (!IsNumeric(x) || !IsNumeric(y) || (!z.empty() && !IsNumeric(z))) {
      list.rejected.push_back({lineNumber, std::string(Trimmed(line))});
      continue;
    }
    list.points.push_back({std::string(field(0)), Val(x), Val(y), z.empty() ? 0.0 : Val(z)});
  }
  return list;
}

SurveyPointList ReadSurveyPoints(const std::filesystem::path& file, SurveyPointLayout layout) {
  return ParseSurveyPoints(ReadTextFile(file), layout);
}

std::string RejectedPointLinesText(const std::vector<RejectedPointLine>& rejected,
                                   size_t maxLines) {
  if (rejected.empty()) return {};
  std::string text = "以下" + std::to_string(rejected.size()) +
                     "行数据无法识别（XY坐标缺少或不是数值，或高程不是数值），未导入：";
  // At most maxLines lines are listed, and the remaining count is added after them.
  for (size_t i = 0; i < rejected.size() && i < maxLines; ++i) {
    text += "\n第" + std::to_string(rejected[i].lineNumber) + "行：" + rejected[i].text;
  }
  if (rejected.size() > maxLines) {
    text += "\n……另有" + std::to_string(rejected.size() - maxLines) + "行";
  }
  return text;
}

}  // namespace qelvix
