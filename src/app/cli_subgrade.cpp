// qelvix-cli subgrade, change-points and pavement-sections: the three batches
// of the subgrade window (路基) on the command line, through the same core.
//
//   subgrade --from PQ --to PZ [--step PJJ] [--thickness PH] --offsets "d1;d2;…" [--per-offset]
//   change-points --from PQ --to PZ [--step PJJ] [--thickness PH]
//   pavement-sections --from PQ --to PZ [--step PJJ] --output FILE.dxf|-
//
// The two tables go into the project's result folder under the next free
// number, exactly as the window writes them, and their path is printed. The
// window's messages go to standard error.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/cross_section_sheets.h"
#include "stakeout/pavement_sections.h"
#include "stakeout/subgrade_batch.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

// Picks which of the three batches RunSubgradeCommand runs. ParseSubgradeArgs also uses it to
// decide which options are accepted: --per-offset and --offsets only for subgrade, --thickness
// only for the two table commands, and --output only for pavement-sections.
enum class SubgradeCommand { kStakes, kChangePoints, kPavement };

// Gives the name used as the prefix of every error message. Any value other than the two table
// commands falls to "pavement-sections".
const char* CommandName(SubgradeCommand command) {
  switch (command) {
    case SubgradeCommand::kStakes:
      return "subgrade";
    case SubgradeCommand::kChangePoints:
      return "change-points";
    default:
      return "pavement-sections";
  }
}

// Printed after the problem line whenever parsing fails, followed by the usage exit status.
constexpr const char* kSubgradeUsage =
    "usage: qelvix-cli [--project P] subgrade --from PQ --to PZ [--step PJJ] [--thickness PH]\n"
    "                  --offsets \"d1;d2;...\" [--per-offset]\n"
    "       qelvix-cli [--project P] change-points --from PQ --to PZ [--step PJJ] [--thickness PH]\n"
    "       qelvix-cli [--project P] pavement-sections --from PQ --to PZ [--step PJJ]\n"
    "                  --output FILE.dxf|-\n"
    "  PQ, PZ: chainages (1234.5 or K1+234.5); PJJ: interval (default 10);\n"
    "  PH: structure thickness subtracted from every elevation (default 0);\n"
    "  offsets: up to nine, left negative; --per-offset: one line per offset\n";

// Holds the parsed options. fields keeps start, end, step and thickness as number text, and
// ReadSubgradeRange later turns them into a range or reports the problem through dialogs.
struct SubgradeArgs {
  SubgradeBatchFields fields;
  std::vector<double> offsets;
  // Set only after at least one offset parsed, because an empty offset list is refused earlier.
  bool offsetsGiven = false;
  bool perOffset = false;
  std::string output;
};

// Reads the command's arguments; the problem, or std::nullopt.
std::optional<std::string> ParseSubgradeArgs(SubgradeCommand command,
                                             const std::vector<std::string>& args,
                                             SubgradeArgs& out) {
  // Both --from and --to must appear. Repeating either just overwrites the earlier value.
  bool haveFrom = false, haveTo = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string name = a, value;
    bool inlineValue = false;
    // An argument that starts with "--" and contains "=" is split there, so "--step=5" and "--step
    // 5" mean the same. "--from=" gives an empty value, which then fails as not a chainage.
    if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // Uses the inline value if there is one. Otherwise it consumes the next argument by advancing
    // i, so that argument is not examined again as an option. Returns false when nothing follows.
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    // For pavement-sections, --thickness falls through to "unexpected argument".
    const bool tables = command != SubgradeCommand::kPavement;
    // --per-offset takes no value, so "--per-offset=x" is reported as unexpected.
    if (name == "--per-offset" && command == SubgradeCommand::kStakes && !inlineValue) {
      out.perOffset = true;
    } else if (name == "--from" || name == "--to") {
      if (!takeValue()) return name + " needs a chainage";
      // The chainage is parsed to a number and stored back as its shortest text. The fields
      // therefore hold plain numbers whichever written form was typed.
      const std::optional<double> chainage = ParseCliChainage(value);
      if (!chainage) return name + ": \"" + value + "\" is not a chainage";
      (name == "--from" ? out.fields.start : out.fields.end) = ShortestText(*chainage);
      (name == "--from" ? haveFrom : haveTo) = true;
    } else if (name == "--step" || (name == "--thickness" && tables)) {
      if (!takeValue()) return name + " needs a number";
      const std::optional<double> number = ParseCliNumber(value);
      if (!number) return name + ": \"" + value + "\" is not a number";
      (name == "--step" ? out.fields.step : out.fields.thickness) = ShortestText(*number);
    } else if (name == "--offsets" && command == SubgradeCommand::kStakes) {
      if (!takeValue()) return "--offsets needs a list such as \"-12.5;12.5\"";
      std::vector<std::string> texts;
      size_t begin = 0;
      // Splits the list on ';'. When no semicolon remains, npos minus begin makes substr take the
      // rest of the text. Blank items are skipped, so "-12.5;;12.5;" gives two offsets.
      for (;;) {
        const size_t semicolon = value.find(';', begin);
        const std::string_view item =
            CliTrim(std::string_view(value).substr(begin, semicolon - begin));
        if (!item.empty()) {
          const std::optional<double> offset = ParseCliNumber(item);
          if (!offset) return "--offsets: \"" + std::string(item) + "\" is not a number";
          out.offsets.push_back(*offset);
        }
        if (semicolon == std::string::npos) break;
        begin = semicolon + 1;
      }
      // A list of only separators or spaces, such as "; ;", yields no offsets and is refused here.
      if (out.offsets.empty()) return "--offsets needs at least one offset";
      if (static_cast<int>(out.offsets.size()) > kMaxSubgradeOffsets)
        return "--offsets takes at most nine offsets";
      out.offsetsGiven = true;
    } else if (name == "--output" && command == SubgradeCommand::kPavement) {
      if (!takeValue() || value.empty()) return "--output needs a file name";
      out.output = value;
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  // Checked after the loop, so the options may come in any order.
  if (!haveFrom || !haveTo) return "--from and --to are required";
  if (command == SubgradeCommand::kStakes && !out.offsetsGiven) return "--offsets is required";
  if (command == SubgradeCommand::kPavement && out.output.empty())
    return "--output FILE.dxf is required";
  return std::nullopt;
}

// Where a batch stopped, on standard error; status 1.
int ReportStop(CliStreams streams, const char* command, SubgradeBatchEnd end, double chainage,
               const std::string& prefix) {
  // A completed batch returns success and prints nothing.
  if (end == SubgradeBatchEnd::kCompleted) return kCliExitOk;
  // The stop chainage is written with the project's prefix. kOutsideAlignment gets its own reason,
  // and every other non-completed end is reported as the width or crossfall tables falling short.
  streams.err << "qelvix-cli: " << command << ": stopped at " << ChainageText(chainage, prefix)
              << (end == SubgradeBatchEnd::kOutsideAlignment
                      ? ": the chainage lies outside the line-element table\n"
                      : ": the width or crossfall tables do not reach this chainage\n");
  return kCliExitFailed;
}

int WriteDrawing(HeadlessDrawingHost& host, const std::string& output, CliStreams streams) {
  return SaveCliDrawing(host, "pavement-sections", output, streams);
}

// Arguments are checked first and the output target next, both before any project data is read.
// The parameter folder and range come after that, and only then is the engine built.
int RunSubgradeCommand(SubgradeCommand command, const CliOptions& options, CliStreams streams) {
  const char* name = CommandName(command);
  SubgradeArgs args;
  if (auto problem = ParseSubgradeArgs(command, options.rest, args)) {
    streams.err << "qelvix-cli: " << name << ": " << *problem << '\n' << kSubgradeUsage;
    return kCliExitUsage;
  }
  // A refused output target ends the run before anything is drawn.
  if (command == SubgradeCommand::kPavement && !CliOutputAllowed(name, args.output, streams.err))
    return kCliExitFailed;
  CliDialogs dialogs(streams.err);
  const auto parameterFolder = ParameterFolderOf(options, name, streams, dialogs);
  if (!parameterFolder) return kCliExitUsage;
  const std::optional<SubgradeRange> range = ReadSubgradeRange(args.fields, dialogs);
  if (!range) return kCliExitFailed;

  // The engine's messages go through dialogs, that is to standard error, and each one is counted
  // toward the final exit status.
  ProjectEngine engine(*parameterFolder, ParseTransitionModes(options.modes), &dialogs);
  if (command == SubgradeCommand::kPavement) {
    // The sheets are drawn into a headless host and saved only when the batch completes. A stopped
    // drawing is reported and never written.
    HeadlessDrawingHost host;
    CadConnection cad = CadConnect(&host, false, dialogs);
    const FrameDate today = TodayFrameDate();
    // The date text is year and month joined by a dot without zero padding, so a month of 3 writes
    // as ".3".
    const PavementFrameTexts frame{
        "", options.project, std::to_string(today.year) + "." + std::to_string(today.month)};
    const PavementDrawing drawing =
        DrawPavementSections(cad, engine, *range, options.prefix, frame, nullptr);
    if (drawing.end != SubgradeBatchEnd::kCompleted)
      return ReportStop(streams, name, drawing.end, drawing.stopChainage, options.prefix);
    return WriteDrawing(host, args.output, streams);
  }

  // The offsets and --per-offset only affect the stake table. The change-point table ignores them.
  const bool stakes = command == SubgradeCommand::kStakes;
  const SubgradeTable table =
      stakes ? StakeBatchTable(engine, *range, args.offsets, args.perOffset, options.prefix, nullptr)
             : ChangePointBatchTable(engine, *range, options.prefix, nullptr);
  // The table is saved and its path printed before the end is checked. A stopped batch therefore
  // still leaves its rows on disk and then reports the stop with status 1.
  const std::filesystem::path resultFolder =
      Workspace(options.workspace).ResultFolder(options.project);
  const auto file = WriteBatchFile(resultFolder, stakes ? kStakeBatchBaseName : kChangePointBatchBaseName,
                                   *range, table.text);
  if (!file) {
    streams.err << "qelvix-cli: " << name << ": " << kBatchFileFailedMessage << resultFolder.string()
                << '\n';
    return kCliExitFailed;
  }
  streams.out << file->string() << '\n';
  if (table.end != SubgradeBatchEnd::kCompleted)
    return ReportStop(streams, name, table.end, table.stopChainage, options.prefix);
  streams.err << "qelvix-cli: " << (stakes ? kStakeBatchDoneMessage : kChangePointBatchDoneMessage)
              << '\n';
  // A completed batch still exits 1 if any dialog message was shown during the run.
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

}  // namespace

// Each public entry only fixes which batch the shared runner performs.
int CliSubgrade(const CliOptions& options, CliStreams streams) {
  return RunSubgradeCommand(SubgradeCommand::kStakes, options, streams);
}

int CliChangePoints(const CliOptions& options, CliStreams streams) {
  return RunSubgradeCommand(SubgradeCommand::kChangePoints, options, streams);
}

int CliPavementSections(const CliOptions& options, CliStreams streams) {
  return RunSubgradeCommand(SubgradeCommand::kPavement, options, streams);
}

}  // namespace qelvix
