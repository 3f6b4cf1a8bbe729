// What the subcommands of qelvix-cli share: exit statuses, reading input
// lines and fields, chainage and number fields, CSV output and the messages
// of the core counted so that a run the core complained about fails.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli.h"
#include "platform/stream_dialogs.h"

namespace qelvix {

class ProjectEngine;
class HeadlessDrawingHost;

inline constexpr int kCliExitOk = 0;
inline constexpr int kCliExitFailed = 1;  // bad input lines, a failed step, a core error
inline constexpr int kCliExitUsage = 2;   // usage error, missing project or input

// Blanks and tabs trimmed from both ends.
std::string_view CliTrim(std::string_view s);

// Fields of one CSV line, trimmed. At most capacity fields are collected (the
// last one holding the rest of the line): callers pass one more than they
// accept, so a line with too many fields is noticed.
std::size_t SplitFields(std::string_view line, std::string_view* fields, std::size_t capacity);

// A plain decimal number ("12.5", "-3", "+4", "1e3"), blanks around it
// allowed; never a locale form, never inf or nan.
std::optional<double> ParseCliNumber(std::string_view text);

// A chainage: a number of metres, or a chainage text such as K1+234.5,
// 1+234.5, -K0+005.5 or K1234.5. The metres after "+" must have three
// integer digits: "K1+34.5" is refused rather than read as 134.5 m.
std::optional<double> ParseCliChainage(std::string_view text);

// Input bytes as UTF-8: a byte-order mark is dropped; bytes that are not
// UTF-8 are read as code page 936 (a point file saved on a Chinese Windows
// system).
std::string InputAsUtf8(std::string bytes);

// The whole input file as UTF-8 (see InputAsUtf8); nullopt when it cannot be
// read or is a folder.
std::optional<std::string> ReadCliInputFile(const std::filesystem::path& path);

// The stream the input lines come from: standard input, or the whole of
// options.input read into holder. nullptr after a message on err when the
// file cannot be read.
std::istream* OpenCliInput(const CliOptions& options, std::istream& standardInput,
                           std::ostream& err, std::istringstream& holder);

// Why an output file cannot be written at path (a folder, a device that is
// never replaced, …), or nullopt: the target checks every writer makes,
// asked before anything is computed.
std::optional<std::string> CliOutputProblem(const std::string& path);

// An output file may be written at path ("-" is standard output): false
// after "qelvix-cli: <command>: cannot write …" on err when the path is a
// folder or another kind of file that is never replaced.
bool CliOutputAllowed(std::string_view command, const std::string& path, std::ostream& err);

// Saves the host's drawing as DXF to path, or to standard output for "-"
// (through a scratch file). Returns the exit status, with the reason on
// standard error when the drawing could not be written.
int SaveCliDrawing(HeadlessDrawingHost& host, std::string_view command, const std::string& path,
                   CliStreams streams);

// A line as quoted in a message: at most 200 characters (never a partial
// UTF-8 sequence), "…" marking a cut.
std::string QuoteForMessage(std::string_view line);

// Appends a CSV field, quoted when it holds a quote or a comma.
void AppendCsvField(std::string& out, std::string_view field);

// Runs handle(line) for every non-blank input line (UTF-8, or GBK read as
// such; a byte-order mark before the first line is dropped). handle returns
// "" when the line was good, else the problem, which is reported with the
// line number and the line. Returns the number of bad lines.
long ForEachInputLine(std::istream& in, std::ostream& err,
                      const std::function<std::string(std::string_view)>& handle);

// The parameter folder of the chosen project (options.project in the
// resolved options.workspace), or std::nullopt after a message on standard
// error when no project is named or its folders are missing.
std::optional<std::filesystem::path> ParameterFolderOf(const CliOptions& options,
                                                       const char* command, CliStreams streams,
                                                       Dialogs& dialogs);

// The core's messages on standard error, counted: a run whose rows made the
// core complain (no line elements, say) ends with status 1.
class CliDialogs : public StreamDialogs {
 public:
  explicit CliDialogs(std::ostream& err) : StreamDialogs(err, "qelvix-cli: ") {}
  void ShowMessage(const std::string& text, const std::string& caption) override {
    ++messages;
    StreamDialogs::ShowMessage(text, caption);
  }
  int messages = 0;
};

// What a line command works with: the options, the streams, the input lines
// (standard input or --input) and one engine for the whole run.
struct CliRun {
  const CliOptions& options;
  CliStreams streams;
  std::istream& in;
  ProjectEngine& engine;
  CliDialogs& dialogs;

  // Status of a line command: 1 when lines were bad or the core reported an
  // error, else 0.
  int Status(long badLines) const {
    return badLines > 0 || dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
  }
};

// Line commands (cli_stakeout.cpp, cli_profile.cpp).
int CliRange(CliRun& run);
int CliForward(CliRun& run);
int CliInverse(CliRun& run, bool keepStart);
int CliProfile(CliRun& run);
int CliTemplate(CliRun& run);

}  // namespace qelvix
