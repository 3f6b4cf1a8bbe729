#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "alignment/project_engine.h"
#include "platform/dialogs.h"
#include "platform/stream_dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: qelvix-cli [options] COMMAND [command options]\n"
    "\n"
    "options:\n"
    "  --workspace DIR   workspace folder (else $QELVIX_WORKSPACE, else beside the program\n"
    "                    or in $XDG_DATA_HOME/Qelvix, ~/.local/share/Qelvix)\n"
    "  --project NAME    project (default: the first project of the project list)\n"
    "  --prefix TEXT     chainage prefix (default K)\n"
    "  --modes DD        transition digits, widening then superelevation:\n"
    "                    1 linear, 3 cubic, 4 quartic (default 11)\n"
    "  --input FILE      read the input lines from FILE (default: standard input)\n"
    "\n"
    "commands (CSV lines in, CSV with a header line out):\n"
    "  range             alignment and profile ranges\n"
    "  forward           chainage[,offset[,angle]]  -> coordinates, elevations, azimuth\n"
    "  inverse           id,x,y[,z]                 -> chainage, offset, elevations\n"
    "                    --keep-start: start each point from the chainage found last\n"
    "  profile           chainage                   -> profile elevation\n"
    "  template          chainage[,offset]          -> elevation and crossfall at the offset\n"
    "  plot, export-xlsx, import-xlsx               (see README)\n"
    "\n"
    "exit status: 0 ok, 1 some input lines were bad, 2 usage error or missing project\n";

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

// ---- argument parsing --------------------------------------------------

struct ParsedArgs {
  CliOptions options;
  std::string command;
  bool help = false;
  std::string error;
};

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  struct Global {
    const char* name;
    std::string CliOptions::*field;
  };
  static const Global kGlobals[] = {
      {"--workspace", &CliOptions::workspace}, {"--project", &CliOptions::project},
      {"--prefix", &CliOptions::prefix},       {"--modes", &CliOptions::modes},
      {"--input", &CliOptions::input},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      parsed.help = true;
      continue;
    }
    bool matched = false;
    for (const auto& g : kGlobals) {
      std::string_view name = g.name;
      if (a == name) {
        if (i + 1 >= args.size()) {
          parsed.error = std::string(name) + " needs a value";
          return parsed;
        }
        parsed.options.*g.field = args[++i];
        matched = true;
      } else if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
                 a[name.size()] == '=') {
        parsed.options.*g.field = a.substr(name.size() + 1);
        matched = true;
      }
      if (matched) break;
    }
    if (matched) continue;
    if (parsed.command.empty() && (a.empty() || a[0] != '-'))
      parsed.command = a;
    else
      parsed.options.rest.push_back(a);
  }
  return parsed;
}

// Two transition digits (or one for both), as the main window accepts them.
bool ValidModes(const std::string& modes) {
  if (modes.empty() || modes.size() > 2) return false;
  for (char c : modes)
    if (c != '1' && c != '3' && c != '4') return false;
  return true;
}

fs::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "Qelvix";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "Qelvix";
  return fs::path(".") / "Qelvix";
}

std::string ResolveCliWorkspace(const CliOptions& options, const std::string& executableFolder) {
  if (!options.workspace.empty()) return options.workspace;
  const char* env = std::getenv("QELVIX_WORKSPACE");
  if (env && *env) return env;
  return ResolveWorkspaceRoot(executableFolder, UserDataFolder(), "").string();
}

// ---- input lines -------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Fields of one CSV line, trimmed. At most capacity fields are collected (the
// last one holding the rest of the line): callers pass one more than they
// accept, so a line with too many fields is noticed.
size_t SplitFields(std::string_view line, std::string_view* fields, size_t capacity) {
  size_t n = 0;
  while (n < capacity) {
    size_t comma = line.find(',');
    fields[n++] = Trim(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return n;
}

// A plain decimal number ("12.5", "-3", "+4", "1e3"); never a locale form.
std::optional<double> ParseNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A chainage: a number of metres, or a chainage text such as K1+234.5,
// 1+234.5, -K0+005.5 or K1234.5. The metres after "+" must have three
// integer digits: the text is read by dropping its letters and "+", so
// "K1+34.5" would otherwise silently become 134.5 m.
std::optional<double> ParseChainage(std::string_view text) {
  if (auto v = ParseNumber(text)) return v;
  std::string_view s = text;
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  size_t letters = 0;
  while (letters < s.size() && IsAsciiLetter(s[letters])) ++letters;
  s.remove_prefix(letters);
  size_t km = 0;
  while (km < s.size() && IsAsciiDigit(s[km])) ++km;
  if (km == 0) return std::nullopt;
  s.remove_prefix(km);
  bool plus = !s.empty() && s.front() == '+';
  if (plus) {
    s.remove_prefix(1);
    size_t m = 0;
    while (m < s.size() && IsAsciiDigit(s[m])) ++m;
    if (m != 3) return std::nullopt;
    s.remove_prefix(m);
  }
  if (letters == 0 && !plus) return std::nullopt;
  if (!s.empty()) {
    if (s.front() != '.') return std::nullopt;
    s.remove_prefix(1);
    for (char c : s)
      if (!IsAsciiDigit(c)) return std::nullopt;
  }
  return ChainageValue(text);
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Lines from standard input are UTF-8; a line that is not (a point file in
// code page 936 piped in) is read as GBK.
void NormalizeEncoding(std::string& line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (!IsValidUtf8(line)) line = GbkToUtf8(line);
      return;
    }
  }
}

// An input file as UTF-8 text: UTF-8 with or without a byte-order mark, or
// else code page 936 (a point file saved on a Chinese Windows system). The
// whole file decides, which is far less ambiguous than a single line.
std::optional<std::string> ReadInputFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(fs::path(path), ec)) return std::nullopt;
  std::ifstream file(fs::path(path), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  std::string text = std::move(bytes).str();
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return text.substr(3);
  if (IsValidUtf8(text)) return text;
  return GbkToUtf8(text);
}

// A CSV field as written: quoted when it holds a quote or a comma.
void AppendCsvField(std::string& out, std::string_view field) {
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

// Runs handle(line) for every non-blank input line; handle returns "" when
// the line was good, else the problem, which is reported with the line number.
// Returns the number of bad lines.
template <class Handler>
long ForEachLine(std::istream& in, std::ostream& err, Handler&& handle) {
  std::string line;
  long lineNumber = 0;
  long bad = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    NormalizeEncoding(line);
    std::string problem = handle(std::string_view(line));
    if (!problem.empty()) {
      ++bad;
      err << "qelvix-cli: line " << lineNumber << ": " << problem << " (skipped): " << line
          << '\n';
    }
  }
  return bad;
}

// ---- subcommands -------------------------------------------------------

struct RunContext {
  const CliOptions& options;
  CliStreams streams;
  ProjectEngine& engine;
};

int CommandRange(RunContext& ctx) {
  AlignmentEvaluation alignment = ctx.engine.EvaluateAlignment(0, 0, 0);
  ProfileResult profile = ctx.engine.ProfileElevation(0);
  ctx.streams.out << "kind,start,end\n"
                  << "alignment," << FormatDecimals(alignment.alignmentStart, 3) << ','
                  << FormatDecimals(alignment.alignmentEnd, 3) << '\n'
                  << "profile," << FormatDecimals(profile.profileStart, 3) << ','
                  << FormatDecimals(profile.profileEnd, 3) << '\n';
  return kExitOk;
}

int CommandForward(RunContext& ctx, std::istream& in) {
  std::ostream& out = ctx.streams.out;
  out << "chainage,offset,angle,x,y,elevation,profile,azimuth,status\n";
  std::string row;
  long bad = ForEachLine(in, ctx.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[4];
    size_t n = SplitFields(line, f, 4);
    if (n > 3) return "expected chainage[,offset[,angle]]";
    std::optional<double> chainage = ParseChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    double offset = 0;
    double angle = 90;
    if (n >= 2 && !f[1].empty()) {
      auto v = ParseNumber(f[1]);
      if (!v) return "offset is not a number";
      offset = *v;
    }
    if (n >= 3 && !f[2].empty()) {
      auto v = ParseNumber(f[2]);
      if (!v) return "angle is not a D.MMSS number";
      angle = *v;
    }

    AlignmentEvaluation ev = ctx.engine.EvaluateAlignment(*chainage, offset, angle);
    ProfileResult profile = ctx.engine.ProfileElevation(*chainage);

    row.clear();
    row += ShortestText(*chainage);
    row += ',';
    row += ShortestText(offset);
    row += ',';
    row += ShortestText(angle);
    row += ',';
    if (!ev.outOfRange) {
      row += ev.alignmentText[0];
      row += ',';
      row += ev.alignmentText[1];
    } else {
      row += ',';
    }
    row += ',';
    // The design elevation belongs to a point square to the centre line (or
    // on it): for a skewed offset the point has another offset and chainage.
    if (profile.Valid() && (angle == 90 || offset == 0)) {
      TemplateEvaluation t = ctx.engine.TemplateElevation(*chainage, offset);
      row += FormatDecimals(t.elevation, 4);
    }
    row += ',';
    if (profile.Valid()) row += profile.text;
    row += ',';
    if (!ev.outOfRange) row += FormatDecimals(ev.point.azimuthDms, 6);
    row += ev.outOfRange ? ",out_of_range\n" : ",ok\n";
    out << row;
    return {};
  });
  return bad > 0 ? kExitBadInput : kExitOk;
}

int CommandInverse(RunContext& ctx, std::istream& in, bool keepStart) {
  std::ostream& out = ctx.streams.out;
  out << "id,x,y,z,chainage,offset,elevation,profile,status\n";
  std::string row;
  long bad = ForEachLine(in, ctx.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[5];
    size_t n = SplitFields(line, f, 5);
    if (n < 3 || n > 4) return "expected id,x,y[,z]";
    auto x = ParseNumber(f[1]);
    auto y = ParseNumber(f[2]);
    if (!x || !y) return "x or y is not a number";
    std::optional<double> z;
    if (n == 4 && !f[3].empty()) {
      z = ParseNumber(f[3]);
      if (!z) return "z is not a number";
    }

    InverseResult r = ctx.engine.InverseProject(*x, *y, keepStart);

    row.clear();
    AppendCsvField(row, f[0]);
    row += ',';
    row += ShortestText(*x);
    row += ',';
    row += ShortestText(*y);
    row += ',';
    if (z) row += ShortestText(*z);
    row += ',';
    row += r.chainageText;
    row += ',';
    row += r.offsetText;
    row += ',';
    if (r.profileText != kProfileOutOfRangeText) {
      row += FormatDecimals(Val(r.elevationText), 4);
      row += ',';
      row += r.profileText;
    } else {
      row += ',';
    }
    row += r.inverseFailed ? ",unverified\n" : ",ok\n";
    out << row;
    return {};
  });
  return bad > 0 ? kExitBadInput : kExitOk;
}

int CommandProfile(RunContext& ctx, std::istream& in) {
  std::ostream& out = ctx.streams.out;
  out << "chainage,elevation\n";
  long bad = ForEachLine(in, ctx.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[2];
    if (SplitFields(line, f, 2) != 1) return "expected one chainage";
    std::optional<double> chainage = ParseChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    ProfileResult p = ctx.engine.ProfileElevation(*chainage);
    out << ShortestText(*chainage) << ',' << p.text << '\n';
    return {};
  });
  return bad > 0 ? kExitBadInput : kExitOk;
}

int CommandTemplate(RunContext& ctx, std::istream& in) {
  std::ostream& out = ctx.streams.out;
  out << "chainage,offset,elevation,crossfall\n";
  long bad = ForEachLine(in, ctx.streams.err, [&](std::string_view line) -> std::string {
    std::string_view f[3];
    size_t n = SplitFields(line, f, 3);
    if (n > 2) return "expected chainage,offset";
    std::optional<double> chainage = ParseChainage(f[0]);
    if (!chainage) return "chainage is not a number or a chainage text";
    double offset = 0;
    if (n == 2 && !f[1].empty()) {
      auto v = ParseNumber(f[1]);
      if (!v) return "offset is not a number";
      offset = *v;
    }
    TemplateEvaluation t = ctx.engine.TemplateElevation(*chainage, offset);
    bool profileValid = ctx.engine.ProfileElevation(*chainage).Valid();
    out << ShortestText(*chainage) << ',' << ShortestText(offset) << ','
        << (profileValid ? FormatDecimals(t.elevation, 4) : std::string()) << ','
        << (t.offsetCrossfall ? FormatDecimals(*t.offsetCrossfall, 4) : std::string()) << '\n';
    return {};
  });
  return bad > 0 ? kExitBadInput : kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const std::string& executableFolder,
           CliStreams streams) {
  ParsedArgs parsed = ParseArgs(args);
  if (parsed.help) {
    streams.out << kUsage;
    return kExitOk;
  }
  if (!parsed.error.empty()) {
    streams.err << "qelvix-cli: " << parsed.error << '\n' << kUsage;
    return kExitUsage;
  }
  CliOptions& options = parsed.options;
  options.executableFolder = executableFolder;
  const std::string& command = parsed.command;
  if (command.empty()) {
    streams.err << kUsage;
    return kExitUsage;
  }
  static const char* const kCommands[] = {"range",  "forward", "inverse",     "profile",
                                          "template", "plot",  "export-xlsx", "import-xlsx"};
  bool known = false;
  for (const char* c : kCommands) known = known || command == c;
  if (!known) {
    streams.err << "qelvix-cli: unknown command \"" << command << "\"\n" << kUsage;
    return kExitUsage;
  }
  if (!ValidModes(options.modes)) {
    streams.err << "qelvix-cli: --modes takes one or two of the digits 1, 3, 4 (got \""
                << options.modes << "\")\n";
    return kExitUsage;
  }

  options.workspace = ResolveCliWorkspace(options, executableFolder);
  Workspace workspace(options.workspace);
  if (options.project.empty()) {
    std::vector<std::string> names = workspace.ProjectNames();
    if (!names.empty()) options.project = names.front();
  }

  if (command == "plot") return CliPlot(options, streams);
  if (command == "export-xlsx") return CliExportXlsx(options, streams);
  if (command == "import-xlsx") return CliImportXlsx(options, streams);

  bool keepStart = false;
  for (const std::string& a : options.rest) {
    if (command == "inverse" && a == "--keep-start") {
      keepStart = true;
      continue;
    }
    streams.err << "qelvix-cli: " << command << ": unexpected argument \"" << a << "\"\n"
                << kUsage;
    return kExitUsage;
  }

  if (options.project.empty()) {
    streams.err << "qelvix-cli: no project: the project list of workspace \"" << options.workspace
                << "\" is empty or missing; name one with --project NAME\n";
    return kExitUsage;
  }
  StreamDialogs dialogs(streams.err, "qelvix-cli: ");
  if (!workspace.CheckProjectFolders(options.project, dialogs)) {
    streams.err << "qelvix-cli: project \"" << options.project << "\" is not usable in workspace \""
                << options.workspace << "\"\n";
    return kExitUsage;
  }

  std::istringstream fileText;
  std::istream* in = &streams.in;
  if (command != "range" && !options.input.empty() && options.input != "-") {
    std::optional<std::string> text = ReadInputFile(options.input);
    if (!text) {
      streams.err << "qelvix-cli: cannot read input file \"" << options.input << "\"\n";
      return kExitUsage;
    }
    fileText.str(std::move(*text));
    in = &fileText;
  }

  // One engine for the whole run: the parameter files are read once.
  ProjectEngine engine(workspace.ParameterFolder(options.project),
                       ParseTransitionModes(options.modes), &dialogs);
  RunContext ctx{options, streams, engine};
  if (command == "range") return CommandRange(ctx);
  if (command == "forward") return CommandForward(ctx, *in);
  if (command == "inverse") return CommandInverse(ctx, *in, keepStart);
  if (command == "profile") return CommandProfile(ctx, *in);
  return CommandTemplate(ctx, *in);
}

}  // namespace qelvix
