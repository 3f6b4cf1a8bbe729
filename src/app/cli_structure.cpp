// qelvix-cli structure / structure-single: the windows 结构物 and 结构单 on
// the command line, computed by the same core.
//
//   --project P structure FIELD=TEXT... [--save] [--draw F.dxf]
//   [--project P] structure-single FIELD=TEXT... [--save]
//
// The fields are named by the windows' control names and typed as in the
// window; fields not given keep the window's defaults. The computed output
// fields are printed as NAME=TEXT lines; --save writes the result table as
// the window's 保存 does and prints its path; --draw adds the structure to
// the drawing F.dxf as 平面展图 does (a new drawing when F.dxf is missing).
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "app/cli_fields.h"
#include "cad/drawing_host.h"
#include "structures/single_structure.h"
#include "structures/structure_coordinates.h"
#include "structures/structure_drawing.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStructureUsage =
    "usage: qelvix-cli --project P structure FIELD=TEXT... [--save] [--draw FILE.dxf]\n"
    "  fields: PK PJ0..PJ6 A1 B1 c1 D1 E1 Text1 Text2 Text3; XZ=1|ZZ=1|XX=1; Check1=0|1\n";
constexpr const char* kSingleUsage =
    "usage: qelvix-cli structure-single FIELD=TEXT... [--save]\n"
    "  fields: X0 Y0 TX PJ A1 B1 c1 D1; XZ=1|ZZ=1\n";

// The option button chosen among `names` (the first is the default); the
// problem when more than one is chosen.
std::optional<std::string> ChosenOption(const CliFieldArgs& fields,
                                        const std::vector<std::string>& names,
                                        std::string& chosen) {
  chosen.clear();
  for (const std::string& name : names) {
    if (!fields.Chosen(name)) continue;
    if (!chosen.empty()) return "choose one of the options, not " + chosen + " and " + name;
    chosen = name;
  }
  if (chosen.empty()) chosen = names.front();
  return std::nullopt;
}

void PrintField(std::ostream& out, const std::string& name, const std::string& text) {
  out << name << '=' << text << '\n';
}

}  // namespace

int CliStructure(const CliOptions& options, CliStreams streams) {
  static const std::vector<std::string> kNames = {
      "PK", "PJ0", "PJ1", "PJ2", "PJ3", "PJ4", "PJ5", "PJ6", "A1",
      "B1", "c1",  "D1",  "E1",  "Text1", "Text2", "Text3"};
  static const std::vector<std::string> kSwitches = {"XZ", "ZZ", "XX", "Check1"};
  CliFieldArgs args;
  CliWindowOptions command;
  std::string mode;
  std::optional<std::string> problem =
      ParseCliFieldArgs(options.rest, kNames, kSwitches, {"--draw"}, args);
  if (!problem) problem = ReadCliWindowOptions(args.options, true, true, command);
  if (!problem) problem = ChosenOption(args, {"XZ", "ZZ", "XX"}, mode);
  if (problem) {
    streams.err << "qelvix-cli: structure: " << *problem << '\n' << kStructureUsage;
    return kCliExitUsage;
  }
  if (command.draw) {
    if (!CliOutputAllowed("structure", *command.draw, streams.err)) return kCliExitFailed;
  }

  CliDialogs dialogs(streams.err);
  const auto parameterFolder = ParameterFolderOf(options, "structure", streams, dialogs);
  if (!parameterFolder) return kCliExitUsage;

  // The window's fields: its defaults, then what was typed. PJ1..PJ4 follow
  // the chosen option's rule unless typed (as a stored structure's angles do).
  StructureFields fields;
  fields.mode = mode == "ZZ" ? SkewMode::kSquare : mode == "XX" ? SkewMode::kFree
                                                                : SkewMode::kParallel;
  fields.chainage = args.Text("PK");
  fields.angles[0] = args.Text("PJ0", "90");
  const auto ruled = SkewModeAngles(fields.mode, fields.angles[0]);
  for (int i = 1; i <= 4; ++i)
    fields.angles[i] = args.Text("PJ" + std::to_string(i), ruled[i - 1]);
  fields.angles[5] = args.Text("PJ5", "30");
  fields.angles[6] = args.Text("PJ6", "30");
  fields.a = args.Text("A1");
  fields.b = args.Text("B1");
  fields.c = args.Text("c1");
  fields.d = args.Text("D1");
  fields.e = args.Text("E1");

  ProjectEngine engine(*parameterFolder, ParseTransitionModes(options.modes), &dialogs);
  const StructureResult result = ComputeStructure(engine, fields);
  if (!result.message.empty()) dialogs.ShowMessage(result.message, kCaptionError);
  if (result.CentreShown()) {
    PrintField(streams.out, "X0", result.x0);
    PrintField(streams.out, "Y0", result.y0);
    PrintField(streams.out, "Z0", result.z0);
    PrintField(streams.out, "TX", result.tx);
  }
  if (result.Ok()) {
    for (int i = 0; i < 6; ++i) {
      PrintField(streams.out, "X" + std::to_string(i + 1), result.bodyX[i]);
      PrintField(streams.out, "Y" + std::to_string(i + 1), result.bodyY[i]);
    }
    for (int i = 0; i < 6; ++i) {
      PrintField(streams.out, "BX" + std::to_string(i + 1), result.wingX[i]);
      PrintField(streams.out, "BY" + std::to_string(i + 1), result.wingY[i]);
    }
  }
  const SlopeLengthResult slope = WingWallSlopeLength(
      args.Text("Text1", "1"), args.Text("Text2", "1.5"), args.Text("Text3", "120"));
  if (slope.angleRefused) dialogs.ShowMessage(kSlopeAngleMessage, kCaptionError);
  else PrintField(streams.out, "Text4", slope.length);
  if (!result.Ok() || slope.angleRefused) return kCliExitFailed;

  if (command.save) {
    const Workspace workspace{fs::path(options.workspace)};
    fs::path written;
    if (!SaveStructureTable(workspace.ResultFolder(options.project), result, options.prefix,
                            dialogs, &written))
      return kCliExitFailed;
    streams.out << written.string() << '\n';
  }
  if (command.draw) {
    HeadlessDrawingHost host;
    StructurePlanRequest request;
    request.file = *command.draw;
    request.maximize = false;
    request.ask = false;
    if (DrawStructureIntoPlan(&host, dialogs, result, options.prefix, request) !=
        StructurePlanOutcome::kSaved)
      return kCliExitFailed;
  }
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

int CliStructureSingle(const CliOptions& options, CliStreams streams) {
  static const std::vector<std::string> kNames = {"X0", "Y0", "TX", "PJ", "A1", "B1", "c1", "D1"};
  CliFieldArgs args;
  CliWindowOptions command;
  std::string mode;
  std::optional<std::string> problem =
      ParseCliFieldArgs(options.rest, kNames, {"XZ", "ZZ"}, {}, args);
  if (!problem) problem = ReadCliWindowOptions(args.options, true, false, command);
  if (!problem) problem = ChosenOption(args, {"XZ", "ZZ"}, mode);
  if (problem) {
    streams.err << "qelvix-cli: structure-single: " << *problem << '\n' << kSingleUsage;
    return kCliExitUsage;
  }
  SingleStructureFields fields;
  fields.x0 = args.Text("X0");
  fields.y0 = args.Text("Y0");
  fields.tangent = args.Text("TX");
  fields.skew = args.Text("PJ", "90");
  fields.a = args.Text("A1");
  fields.b = args.Text("B1");
  fields.c = args.Text("c1");
  fields.d = args.Text("D1");
  fields.squareEnds = mode == "ZZ";

  CliDialogs dialogs(streams.err);
  const SingleStructureResult result = ComputeSingleStructure(fields);
  if (!result.Ok()) {
    dialogs.ShowMessage(result.message, kCaptionError);
    return kCliExitFailed;
  }
  for (int i = 0; i < 4; ++i) {
    PrintField(streams.out, "X" + std::to_string(i + 1), result.x[i]);
    PrintField(streams.out, "Y" + std::to_string(i + 1), result.y[i]);
  }
  if (command.save) {
    fs::path written;
    if (!SaveSingleStructureTable(fs::path(options.workspace), result.x, result.y, dialogs,
                                  &written))
      return kCliExitFailed;
    streams.out << written.string() << '\n';
  }
  return kCliExitOk;
}

}  // namespace qelvix
