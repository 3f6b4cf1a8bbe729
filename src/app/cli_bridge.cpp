// qelvix-cli bridge / bearings: the windows 桥梁 and 支座桩基 on the command
// line, computed and drawn by the same core.
//
//   --project P bridge FIELD=TEXT... [--save] [--draw F.dxf]
//   --project P bearings FIELD=TEXT... --draw F.dxf
//
// The fields are named by the windows' control names and typed as in the
// window; fields not given keep the window's defaults (J1..J3 "90" for the
// bridge, J1, J2 "90" and both check boxes ticked for the bearings).
// bridge prints every pier's output fields as NAME=TEXT lines, a blank line
// between piers; --save writes the table of all piers as 平面展图\保存数据
// does and prints its path; --draw adds every pier to the drawing F.dxf (a
// new drawing when F.dxf is missing). bearings draws the pads and piles of
// every pier into F.dxf.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "app/cli_fields.h"
#include "base/chainage_text.h"
#include "base/number_rules.h"
#include "cad/drawing_host.h"
#include "structures/bearing_pads.h"
#include "structures/bridge_drawing.h"
#include "structures/bridge_piers.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBridgeUsage =
    "usage: qelvix-cli --project P bridge FIELD=TEXT... [--save] [--draw FILE.dxf]\n"
    "  fields: KM KQ KZ KJ KX J1 J2 J3 A1 B1 c1 J4 A2 B2 c2 J5 J6 J7 A3 B3 c3; Check1=0|1\n"
    "  (Check2=0|1, the window's lock, is accepted and changes nothing)\n";
constexpr const char* kBearingsUsage =
    "usage: qelvix-cli --project P bearings FIELD=TEXT... --draw FILE.dxf\n"
    "  fields: KM KQ KZ KJ KX J1 A1 B1 c1 D1 J2 A2 B2 D2; Check2=0|1 Check3=0|1\n"
    "  (Check1=0|1, the window's lock, is accepted and changes nothing)\n";

void PrintField(std::ostream& out, const std::string& name, const std::string& text) {
  out << name << '=' << text << '\n';
}

// Parses the command's fields and options; prints the problem and the usage.
bool ReadCommand(const CliOptions& options, CliStreams streams, const char* command,
                 const char* usage, const std::vector<std::string>& names,
                 const std::vector<std::string>& switches, bool saveAllowed, CliFieldArgs& args,
                 CliWindowOptions& window) {
  std::optional<std::string> problem =
      ParseCliFieldArgs(options.rest, names, switches, {"--draw"}, args);
  if (!problem) problem = ReadCliWindowOptions(args.options, saveAllowed, true, window);
  if (problem) {
    streams.err << "qelvix-cli: " << command << ": " << *problem << '\n' << usage;
    return false;
  }
  return true;
}

// Draws into F.dxf as the window draws into the plan drawing, without asking.
bool DrawIntoFile(const std::string& file, CliDialogs& dialogs,
                  const std::function<bool(CadConnection&)>& draw) {
  HeadlessDrawingHost host;
  StructurePlanRequest request;
  request.file = file;
  request.maximize = false;
  request.ask = false;
  return DrawIntoPlanDrawing(&host, dialogs, request, "", draw) == StructurePlanOutcome::kSaved;
}

void PrintPier(std::ostream& out, const PierResult& pier, long count, const std::string& prefix) {
  PrintField(out, "QZH", ChainageTextFixed(pier.chainage, prefix));
  PrintField(out, "QXH", ShortestText(pier.number) + "/" + std::to_string(count));
  PrintField(out, "X0", pier.x0);
  PrintField(out, "Y0", pier.y0);
  PrintField(out, "M0", pier.m0);
  PrintField(out, "Z0", pier.z0);
  if (!pier.ok) return;
  for (int i = 0; i < 8; ++i) {
    PrintField(out, "X" + std::to_string(i + 1), pier.capX[i]);
    PrintField(out, "Y" + std::to_string(i + 1), pier.capY[i]);
  }
  for (int i = 0; i < 4; ++i) {
    PrintField(out, "X" + std::to_string(10 + i), pier.columnX[i]);
    PrintField(out, "Y" + std::to_string(10 + i), pier.columnY[i]);
  }
  if (!pier.points.pileCaps) return;
  for (int i = 0; i < 8; ++i) {
    PrintField(out, "X" + std::to_string(21 + i), pier.pileCapX[i]);
    PrintField(out, "Y" + std::to_string(21 + i), pier.pileCapY[i]);
  }
}

}  // namespace

int CliBridge(const CliOptions& options, CliStreams streams) {
  static const std::vector<std::string> kNames(kBridgeFieldNames.begin(), kBridgeFieldNames.end());
  CliFieldArgs args;
  CliWindowOptions window;
  if (!ReadCommand(options, streams, "bridge", kBridgeUsage, kNames, {"Check1", "Check2"}, true,
                   args, window))
    return kCliExitUsage;
  if (window.draw) {
    if (const auto problem = CliOutputProblem(*window.draw)) {
      streams.err << "qelvix-cli: bridge: " << *problem << '\n';
      return kCliExitFailed;
    }
  }
  CliDialogs dialogs(streams.err);
  const auto parameterFolder = ParameterFolderOf(options, "bridge", streams, dialogs);
  if (!parameterFolder) return kCliExitUsage;

  BridgeFields f;
  const auto texts = BridgeFieldTexts(f);
  for (size_t i = 0; i < kNames.size(); ++i) *texts[i] = args.Text(kNames[i], *texts[i]);
  f.pileCaps = args.Chosen("Check1");
  if (const auto problem = BridgeInputProblem(f, window.save)) {
    dialogs.ShowMessage(problem->message, problem->caption);
    return kCliExitFailed;
  }

  const BridgeGeometry geometry = BridgeGeometryOf(f);
  ProjectEngine engine(*parameterFolder, ParseTransitionModes(options.modes), &dialogs);
  const BridgeRun run = ComputeBridge(engine, geometry);
  for (size_t i = 0; i < run.piers.size(); ++i) {
    if (i > 0) streams.out << '\n';
    PrintPier(streams.out, run.piers[i], run.count, options.prefix);
  }
  if (!run.Complete()) dialogs.ShowMessage(kBridgeOutOfRangeMessage, kCaptionError);

  // The table holds the piers up to the first one outside the alignment.
  if (window.save) {
    const Workspace workspace{fs::path(options.workspace)};
    fs::path written;
    if (!SaveBridgeTable(workspace.ResultFolder(options.project), f.name, run, options.prefix,
                         dialogs, &written))
      return kCliExitFailed;
    streams.out << written.string() << '\n';
  }
  if (window.draw && run.Complete() &&
      !DrawIntoFile(*window.draw, dialogs, [&](CadConnection& cad) {
        DrawBridge(cad, run, geometry.columnDiameter, options.prefix);
        return true;
      }))
    return kCliExitFailed;
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

int CliBearings(const CliOptions& options, CliStreams streams) {
  static const std::vector<std::string> kNames(kBearingFieldNames.begin(),
                                               kBearingFieldNames.end());
  CliFieldArgs args;
  CliWindowOptions window;
  if (!ReadCommand(options, streams, "bearings", kBearingsUsage, kNames,
                   {"Check1", "Check2", "Check3"}, false, args, window))
    return kCliExitUsage;
  if (!window.draw) {
    streams.err << "qelvix-cli: bearings: --draw FILE.dxf is needed\n" << kBearingsUsage;
    return kCliExitUsage;
  }
  if (const auto problem = CliOutputProblem(*window.draw)) {
    streams.err << "qelvix-cli: bearings: " << *problem << '\n';
    return kCliExitFailed;
  }
  CliDialogs dialogs(streams.err);
  const auto parameterFolder = ParameterFolderOf(options, "bearings", streams, dialogs);
  if (!parameterFolder) return kCliExitUsage;

  BearingFields f;
  const auto texts = BearingFieldTexts(f);
  for (size_t i = 0; i < kNames.size(); ++i) *texts[i] = args.Text(kNames[i], *texts[i]);
  f.pads = args.Text("Check2", "1") == "1";
  f.piles = args.Text("Check3", "1") == "1";
  if (const auto problem = BearingInputProblem(f)) {
    dialogs.ShowMessage(problem->message, problem->caption);
    return kCliExitFailed;
  }

  ProjectEngine engine(*parameterFolder, ParseTransitionModes(options.modes), &dialogs);
  const BearingRun run = ComputeBearings(engine, f);
  if (run.outsideAt) {
    dialogs.ShowMessage(kBridgeOutOfRangeMessage, kCaptionError);
    return kCliExitFailed;
  }
  if (!DrawIntoFile(*window.draw, dialogs, [&run](CadConnection& cad) {
        DrawBearings(cad, run);
        cad.document->SetVariable("PDMODE", 2);
        cad.document->SetVariable("PDSIZE", 2);
        return true;
      }))
    return kCliExitFailed;
  size_t pads = 0, piles = 0;
  for (const BearingPier& pier : run.piers) {
    pads += pier.pads.size();
    piles += pier.piles.size();
  }
  streams.out << "piers=" << run.piers.size() << "\npads=" << pads << "\npiles=" << piles << '\n';
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

}  // namespace qelvix
