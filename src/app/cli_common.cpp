/*
 * Shared helpers for the subcommands. They parse numbers and chainages from CSV fields and decode
 * input as UTF-8 (dropping a byte order mark) or, failing that, as GBK: whole files through
 * InputAsUtf8, and stream lines one at a time through NormalizeEncoding. They also choose between
 * --input and standard input, check and write output targets, quote CSV fields, run the line loop
 * that counts and reports bad lines, and find a project's parameter folder. Messages go to the
 * error stream with the "qelvix-cli:" prefix, and callers map the results to exit statuses.
 */
#include "app/cli_common.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "base/chainage_text.h"
#include "cad/drawing_host.h"
#include "files/temporary_sibling.h"
#include "files/text_file.h"
#include "files/utf8.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The limit counts characters (UTF-8 sequences), not bytes, when a bad line is echoed.
constexpr std::size_t kQuotedCharacters = 200;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Lines from standard input are UTF-8; a line that is not (a point file in
// code page 936 piped in) is read as GBK.
void NormalizeEncoding(std::string& line) {
  // Pure-ASCII lines skip the validity check; at the first byte of 0x80 or above the whole line is
  // judged and converted at once.
  for (char c : line) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (!IsValidUtf8(line)) line = GbkToUtf8(line);
      return;
    }
  }
}

}  // namespace

std::string_view CliTrim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Splits on every comma with no quote handling and trims each field. When capacity is reached, the
// rest of the line is dropped without notice. For example "1, 2 ,3" with capacity 2 gives {"1",
// "2"}; "1,2," gives three fields, the last one empty; an empty line gives one empty field.
std::size_t SplitFields(std::string_view line, std::string_view* fields, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity) {
    const std::size_t comma = line.find(',');
    fields[n++] = CliTrim(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return n;
}

// One leading '+' is allowed ("++1" is rejected) and '-' goes through from_chars. Exponents such
// as "1e3" are accepted, while trailing text ("12m") fails. "inf" and "nan" parse but are rejected
// by the finiteness check.
std::optional<double> ParseCliNumber(std::string_view text) {
  text = CliTrim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Plain numbers are tried first. The station form is an optional '-', ASCII letters, kilometre
// digits, an optional '+' with exactly three metre digits, then an optional ".digits". The value
// itself comes from ChainageValue on the original text. The shape check works on untrimmed text,
// so a leading space fails here.
std::optional<double> ParseCliChainage(std::string_view text) {
  if (auto v = ParseCliNumber(text)) return v;
  std::string_view s = text;
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  std::size_t letters = 0;
  while (letters < s.size() && IsAsciiLetter(s[letters])) ++letters;
  s.remove_prefix(letters);
  std::size_t km = 0;
  while (km < s.size() && IsAsciiDigit(s[km])) ++km;
  if (km == 0) return std::nullopt;
  s.remove_prefix(km);
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) {
    s.remove_prefix(1);
    std::size_t m = 0;
    while (m < s.size() && IsAsciiDigit(s[m])) ++m;
    // For example "1+23" fails with two metre digits, while "K1+234.5" passes the shape check.
    if (m != 3) return std::nullopt;
    s.remove_prefix(m);
  }
  // Needs letters or a '+': "K12" and "12+345" pass, and "12" alone was already handled as a plain
  // number.
  if (letters == 0 && !plus) return std::nullopt;
  if (!s.empty()) {
    if (s.front() != '.') return std::nullopt;
    s.remove_prefix(1);
    for (char c : s)
      if (!IsAsciiDigit(c)) return std::nullopt;
  }
  return ChainageValue(text);
}

std::string InputAsUtf8(std::string bytes) {
  // Once a byte order mark is found, the rest is taken as UTF-8 without being validated.
  if (std::string_view(bytes).substr(0, 3) == kByteOrderMark) return bytes.substr(3);
  if (IsValidUtf8(bytes)) return bytes;
  return GbkToUtf8(bytes);
}

std::optional<std::string> ReadCliInputFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A folder given as --input counts as unreadable.
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // Only a hard read error fails; an empty file yields empty text.
  if (file.bad()) return std::nullopt;
  return InputAsUtf8(std::move(bytes).str());
}

std::istream* OpenCliInput(const CliOptions& options, std::istream& standardInput,
                           std::ostream& err, std::istringstream& holder) {
  // Both an empty --input and "-" mean standard input.
  if (options.input.empty() || options.input == "-") return &standardInput;
  std::optional<std::string> text = ReadCliInputFile(options.input);
  if (!text) {
    err << "qelvix-cli: cannot read input file \"" << options.input << "\"\n";
    return nullptr;
  }
  // The caller owns holder and must keep it alive while reading through the returned pointer.
  holder.str(std::move(*text));
  return &holder;
}

std::optional<std::string> CliOutputProblem(const std::string& path) {
  const OutputTarget target = ResolveOutputTarget(path);
  if (target.kind == OutputTargetKind::kRefused)
    return "cannot write \"" + path + "\": " + target.problem;
  return std::nullopt;
}

bool CliOutputAllowed(std::string_view command, const std::string& path, std::ostream& err) {
  // "-" means standard output and is never checked as a path.
  if (path == "-") return true;
  const std::optional<std::string> problem = CliOutputProblem(path);
  if (!problem) return true;
  err << "qelvix-cli: " << command << ": " << *problem << '\n';
  return false;
}

int SaveCliDrawing(HeadlessDrawingHost& host, std::string_view command, const std::string& path,
                   CliStreams streams) {
  DrawingFileResult saved;
  if (path == "-") {
    // For "-", the drawing is saved to a scratch file and its bytes are copied to standard output.
    const auto bytes =
        WriteThroughScratchFile("drawing.dxf", [&](const std::filesystem::path& file) {
          saved = host.SaveAs(file);
          return saved.ok;
        });
    if (bytes)
      streams.out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    else if (saved.ok)
      saved = {false, "cannot write the drawing"};
  } else {
    saved = host.SaveAs(path);
  }
  if (saved.ok) return kCliExitOk;
  streams.err << "qelvix-cli: " << command << ": " << saved.error << '\n';
  return kCliExitFailed;
}

std::string QuoteForMessage(std::string_view line) {
  std::size_t i = 0;
  std::size_t characters = 0;
  while (i < line.size() && characters < kQuotedCharacters) {
    const std::size_t n = Utf8SequenceLength(line.substr(i));
    // A byte that begins no valid sequence (length 0) counts as one character, so the loop always
    // advances.
    i += n == 0 ? 1 : n;
    ++characters;
  }
  // Lines within the limit come back unchanged; longer ones are cut, repaired and marked with an
  // ellipsis.
  if (i >= line.size()) return std::string(line);
  return RepairUtf8(line.substr(0, i)) + "…";
}

void AppendCsvField(std::string& out, std::string_view field) {
  // Quotes only when a quote or comma is present, and doubles inner quotes: a"b,c becomes
  // "a""b,c".
  if (field.find_first_of("\",") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

long ForEachInputLine(std::istream& in, std::ostream& err,
                      const std::function<std::string(std::string_view)>& handle) {
  std::string line;
  long lineNumber = 0;
  long bad = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The byte order mark is stripped only from the first line.
    if (lineNumber == 1 && std::string_view(line).substr(0, 3) == kByteOrderMark)
      line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped but still counted, so the reported numbers match the input's own
    // line numbers.
    if (CliTrim(line).empty()) continue;
    NormalizeEncoding(line);
    // The handler returns an empty string for a good line, or a message that is printed with the
    // line and counted as bad.
    const std::string problem = handle(std::string_view(line));
    if (!problem.empty()) {
      ++bad;
      err << "qelvix-cli: line " << lineNumber << ": " << problem
          << " (skipped): " << QuoteForMessage(line) << '\n';
    }
  }
  return bad;
}

std::optional<std::filesystem::path> ParameterFolderOf(const CliOptions& options,
                                                       const char* command, CliStreams streams,
                                                       Dialogs& dialogs) {
  // RunCli has resolved the workspace (option, environment or default).
  const std::string& root = options.workspace;
  // An empty project prints a message and yields nullopt; the callers then return the usage
  // status.
  if (options.project.empty()) {
    streams.err << "qelvix-cli: " << command << ": no project; name one with --project NAME\n";
    return std::nullopt;
  }
  Workspace workspace{std::filesystem::path(root)};
  if (!workspace.CheckProjectFolders(options.project, dialogs)) {
    streams.err << "qelvix-cli: project \"" << options.project << "\" is not usable in workspace \""
                << root << "\"\n";
    return std::nullopt;
  }
  return workspace.ParameterFolder(options.project);
}

}  // namespace qelvix
