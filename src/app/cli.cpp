/*
 * Turns the argument list into one subcommand run. ParseArgs separates the global options (as
 * "--name value" or "--name=value") from the command word and the remaining arguments. RunCommand
 * then checks the command name and the transition digits, resolves the workspace and the default
 * project, and hands the file, drawing and window commands their options unchecked. The line
 * commands instead get a checked project, an input stream and a single ProjectEngine bundled in
 * CliRun. RunCli wraps RunCommand and turns output that could not be written into a failure
 * status.
 */
#include "app/cli.h"

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "alignment/project_engine.h"
#include "app/cli_common.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

// Printed to standard output for -h/--help; most usage errors append it to the error stream after
// their message, but the --modes and missing-project errors do not.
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
    "line commands (CSV lines in, CSV with a header line out):\n"
    "  range             alignment and profile ranges\n"
    "  forward           chainage[,offset[,angle]]  -> coordinates, elevations, azimuth\n"
    "  inverse           id,x,y[,z]                 -> chainage, offset, elevations\n"
    "                    --keep-start: start each point from the chainage found last\n"
    "  profile           chainage                   -> profile elevation\n"
    "  template          chainage[,offset]          -> elevation and crossfall at the offset\n"
    "  stake-table       chainage,offset,angle      -> the 正算 grid after 计算 (no header)\n"
    "\n"
    "stake-out files and drawings (see README):\n"
    "  subgrade, change-points, pavement-sections --from PQ --to PZ ...\n"
    "  plan --output F.dxf [--half-width W] [--labels H] [--km H] [--hundred H] [--ten]\n"
    "       [--ip] [--table]\n"
    "  cross-sections --output F.dxf\n"
    "  ground-lines --stakes F --points F (--hintcad|--daoce)     (no project)\n"
    "  plot --output F.dxf                                        (no project)\n"
    "\n"
    "window fields as NAME=TEXT (see README):\n"
    "  structure, structure-single FIELD=TEXT... [--save] [--draw F.dxf]\n"
    "  bridge FIELD=TEXT... [--save] [--draw F.dxf]; bearings FIELD=TEXT... --draw F.dxf\n"
    "  level-intersection Text1=X0 ... Text11=L2 [--draw F.dxf] [--table F.xlsx]\n"
    "\n"
    "parameter files (see README):\n"
    "  export-xlsx, import-xlsx, export-hintcad, ip-table, ip-to-elements [--force]\n"
    "  import-landxml FILE [--alignment NAME] [--force]; export-landxml FILE\n"
    "\n"
    "exit status: 0 ok, 1 some input lines were bad, the core reported an error or the output\n"
    "             could not be written, 2 usage error or missing project\n";

// ---- argument parsing --------------------------------------------------

struct ParsedArgs {
  CliOptions options;
  std::string command;
  // RunCommand checks this before error, so a -h that comes before a malformed option still prints
  // the usage and exits 0; ParseArgs stops at the first error, so a later -h is not seen.
  bool help = false;
  // Non-empty only when parsing stopped early; RunCommand prints it followed by the usage and
  // returns the usage status.
  std::string error;
};

// Walks the arguments once, so global options may stand before or after the command. The first
// argument that is empty or does not start with '-' becomes the command; every later word and
// every unknown dash option goes to rest in order. For example {"--project=A", "forward", "x"}
// gives project A, command forward and rest {"x"}.
ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  struct Global {
    const char* name;
    // A pointer to member lets the one table drive the assignment for every option in both
    // spellings.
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
        // An option given as the last argument is an error, not an empty value.
        if (i + 1 >= args.size()) {
          parsed.error = std::string(name) + " needs a value";
          return parsed;
        }
        // The next argument is taken whatever it looks like, so "--prefix -K" sets the prefix to
        // "-K".
        parsed.options.*g.field = args[++i];
        matched = true;
      } else if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
                 a[name.size()] == '=') {
        parsed.options.*g.field = a.substr(name.size() + 1);
        matched = true;
      }
      if (matched) {
        // An empty project name would silently mean the first project.
        if (g.field == &CliOptions::project && parsed.options.project.empty()) {
          parsed.error = "--project needs a project name";
          return parsed;
        }
        break;
      }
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
  // For example "13" and "4" pass, while "", "2" and "113" fail.
  if (modes.empty() || modes.size() > 2) return false;
  for (char c : modes)
    if (c != '1' && c != '3' && c != '4') return false;
  return true;
}

// XDG_DATA_HOME is used only when set, non-empty and absolute; otherwise HOME/.local/share/Qelvix;
// with neither, a relative ./Qelvix.
fs::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "Qelvix";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "Qelvix";
  return fs::path(".") / "Qelvix";
}

// Precedence: --workspace, then a non-empty QELVIX_WORKSPACE, then ResolveWorkspaceRoot, which is
// given the program's folder and the user data folder.
std::string ResolveCliWorkspace(const CliOptions& options, const std::string& executableFolder) {
  if (!options.workspace.empty()) return options.workspace;
  const char* env = std::getenv("QELVIX_WORKSPACE");
  if (env && *env) return env;
  return ResolveWorkspaceRoot(executableFolder, UserDataFolder(), "").string();
}

int RunCommand(const std::vector<std::string>& args, const std::string& executableFolder,
               CliStreams streams) {
  ParsedArgs parsed = ParseArgs(args);
  if (parsed.help) {
    streams.out << kUsage;
    return kCliExitOk;
  }
  if (!parsed.error.empty()) {
    streams.err << "qelvix-cli: " << parsed.error << '\n' << kUsage;
    return kCliExitUsage;
  }
  CliOptions& options = parsed.options;
  options.executableFolder = executableFolder;
  const std::string& command = parsed.command;
  if (command.empty()) {
    streams.err << kUsage;
    return kCliExitUsage;
  }
  static const char* const kCommands[] = {"range",  "forward", "inverse",     "profile",
                                          "subgrade", "change-points", "pavement-sections",
                                          "template", "plot", "plan",  "export-xlsx", "import-xlsx",
                                          "structure", "structure-single",
                                          "bridge", "bearings",
                                          "ground-lines", "stake-table",
                                          "cross-sections",
                                          "level-intersection",
                                          "export-hintcad", "ip-table", "ip-to-elements",
                                          "import-landxml", "export-landxml"};
  bool known = false;
  // The whole list is scanned; known only records whether any entry matched.
  for (const char* c : kCommands) known = known || command == c;
  if (!known) {
    streams.err << "qelvix-cli: unknown command \"" << command << "\"\n" << kUsage;
    return kCliExitUsage;
  }
  // The digits are checked for every command, including those that need no project.
  if (!ValidModes(options.modes)) {
    streams.err << "qelvix-cli: --modes takes one or two of the digits 1, 3, 4 (got \""
                << options.modes << "\")\n";
    return kCliExitUsage;
  }

  // The resolved root is written back into options because the subcommands, such as
  // ParameterFolderOf, take options.workspace as already resolved.
  options.workspace = ResolveCliWorkspace(options, executableFolder);
  Workspace workspace(options.workspace);
  if (options.project.empty()) {
    std::vector<std::string> names = workspace.ProjectNames();
    // The project can stay empty when the list is empty or missing; commands that need one report
    // it themselves.
    if (!names.empty()) options.project = names.front();
  }

  // These commands parse options.rest themselves and do their own project checks, so none of the
  // checks below apply to them.
  if (command == "plot") return CliPlot(options, streams);
  if (command == "plan") return CliPlan(options, streams);
  if (command == "cross-sections") return CliCrossSections(options, streams);
  if (command == "stake-table") return CliStakeTable(options, streams);
  if (command == "ground-lines") return CliGroundLines(options, streams);
  if (command == "ip-table") return CliIpTable(options, streams);
  if (command == "ip-to-elements") return CliIpToElements(options, streams);
  if (command == "export-hintcad") return CliExportHintCad(options, streams);
  if (command == "export-xlsx") return CliExportXlsx(options, streams);
  if (command == "import-xlsx") return CliImportXlsx(options, streams);
  if (command == "subgrade") return CliSubgrade(options, streams);
  if (command == "change-points") return CliChangePoints(options, streams);
  if (command == "pavement-sections") return CliPavementSections(options, streams);
  if (command == "structure") return CliStructure(options, streams);
  if (command == "structure-single") return CliStructureSingle(options, streams);
  if (command == "bridge") return CliBridge(options, streams);
  if (command == "bearings") return CliBearings(options, streams);
  if (command == "level-intersection") return CliLevelIntersection(options, streams);
  if (command == "import-landxml") return CliImportLandXml(options, streams);
  if (command == "export-landxml") return CliExportLandXml(options, streams);

  // Only the line commands reach this point; inverse alone accepts --keep-start, and any other
  // leftover word is a usage error. For example, "forward 12" fails because "12" lands in rest.
  bool keepStart = false;
  for (const std::string& a : options.rest) {
    if (command == "inverse" && a == "--keep-start") {
      keepStart = true;
      continue;
    }
    streams.err << "qelvix-cli: " << command << ": unexpected argument \"" << a << "\"\n"
                << kUsage;
    return kCliExitUsage;
  }

  if (options.project.empty()) {
    streams.err << "qelvix-cli: no project: the project list of workspace \"" << options.workspace
                << "\" is empty or missing; name one with --project NAME\n";
    return kCliExitUsage;
  }
  CliDialogs dialogs(streams.err);
  if (!workspace.CheckProjectFolders(options.project, dialogs)) {
    streams.err << "qelvix-cli: project \"" << options.project << "\" is not usable in workspace \""
                << options.workspace << "\"\n";
    return kCliExitUsage;
  }

  // Holds the --input file's text when one is given; it lives in this frame so that in stays valid
  // for the whole run.
  std::istringstream fileText;
  std::istream* in = &streams.in;
  // range reads no lines, so it never opens --input, not even an unreadable one.
  if (command != "range") in = OpenCliInput(options, streams.in, streams.err, fileText);
  // Null only when the --input file could not be read; OpenCliInput has already printed why.
  if (!in) return kCliExitUsage;

  // One engine for the whole run: the parameter files are read once.
  ProjectEngine engine(workspace.ParameterFolder(options.project),
                       ParseTransitionModes(options.modes), &dialogs);
  CliRun run{options, streams, *in, engine, dialogs};
  if (command == "range") return CliRange(run);
  if (command == "forward") return CliForward(run);
  if (command == "inverse") return CliInverse(run, keepStart);
  if (command == "profile") return CliProfile(run);
  // template is the only command left after the checks above.
  return CliTemplate(run);
}


}  // namespace

int RunCli(const std::vector<std::string>& args, const std::string& executableFolder,
           CliStreams streams) {
  const int status = RunCommand(args, executableFolder, streams);
  // Output that never reached its file (a full disk, a closed pipe) is a
  // failure, whatever the command thought of its rows.
  streams.out.flush();
  if (!streams.out) {
    streams.err << "qelvix-cli: writing the output failed\n";
    // A usage or failure status is kept as it is; only an ok status is downgraded to failed.
    return status == kCliExitOk ? kCliExitFailed : status;
  }
  return status;
}

}  // namespace qelvix
