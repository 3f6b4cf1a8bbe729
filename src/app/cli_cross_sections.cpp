// qelvix-cli cross-sections: the project's cross-section sheets as a DXF
// drawing, drawn by the same code as the window's "→CAD路基横断面设计图"
// from "参数文件/横断面中桩.csv" and "参数文件/横断面点.csv".
//
//   --project P cross-sections --output FILE.dxf [--tolerance M] [--trough M]
//                              [--decimals 2|3] [--no-ground] [--labels]
//
// The options are the window's fields: 允许桩号偏差 (default 0.1), 路槽厚度值
// (default 0), 标高小数位 (default 2), "断面带原地面线" (on unless --no-ground)
// and "绘图带横偏高程" (--labels). The error list (stakes drawn without a
// ground line) and the program's messages go to standard error. Exit 1 when
// something was left out, the batch stopped or the drawing was not written.
#include <optional>
#include <ostream>
#include <string>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "cad/drawing_host.h"
#include "drawing/cross_section_data.h"
#include "drawing/cross_section_sheets.h"

namespace qelvix {

namespace {

constexpr const char* kCrossSectionUsage =
    "usage: qelvix-cli --project P cross-sections --output FILE.dxf [--tolerance M] [--trough M]\n"
    "                  [--decimals 2|3] [--no-ground] [--labels]\n";

struct CrossSectionArgs {
  std::string output;
  CrossSectionSheetOptions sheet;
};

std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CrossSectionArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      const std::string prefix = std::string(name) + "=";
      if (a == name) return i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
      if (a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
      return std::nullopt;
    };
    auto is = [&](const char* name) {
      const std::string n = name;
      return a == n || a.compare(0, n.size() + 1, n + "=") == 0;
    };
    if (a == "--no-ground") {
      out.sheet.groundLines = false;
    } else if (a == "--labels") {
      out.sheet.labelGroundPoints = true;
    } else if (is("--output")) {
      auto v = value("--output");
      if (!v || v->empty()) return "--output needs a file name";
      out.output = *v;
    } else if (is("--tolerance") || is("--trough")) {
      const bool tolerance = is("--tolerance");
      auto v = value(tolerance ? "--tolerance" : "--trough");
      auto number = v ? ParseCliNumber(*v) : std::nullopt;
      if (!number || *number < 0)
        return std::string(tolerance ? "--tolerance" : "--trough") + " needs a number >= 0";
      (tolerance ? out.sheet.chainageToleranceM : out.sheet.troughDepthM) = *number;
    } else if (is("--decimals")) {
      auto v = value("--decimals");
      if (!v || (*v != "2" && *v != "3")) return "--decimals takes 2 or 3";
      out.sheet.decimals = *v == "2" ? 2 : 3;
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  if (out.output.empty()) return "--output FILE.dxf is required";
  return std::nullopt;
}

}  // namespace

int CliCrossSections(const CliOptions& options, CliStreams streams) {
  CrossSectionArgs args;
  if (auto problem = ParseArgs(options.rest, args)) {
    streams.err << "qelvix-cli: cross-sections: " << *problem << '\n' << kCrossSectionUsage;
    return kCliExitUsage;
  }
  if (!CliOutputAllowed("cross-sections", args.output, streams.err)) return kCliExitFailed;
  CliDialogs dialogs(streams.err);
  const auto folder = ParameterFolderOf(options, "cross-sections", streams, dialogs);
  if (!folder) return kCliExitUsage;
  args.sheet.chainagePrefix = options.prefix;

  MemoryGridCells stakes(kCrossSectionInitialRows, kCrossSectionGridCols);
  MemoryGridCells points(kCrossSectionInitialRows, kCrossSectionGridCols);
  if (!LoadCrossSectionGrid(stakes, CrossSectionGrid::kCentreStakes, *folder)) {
    streams.err << "qelvix-cli: cross-sections: no centre stakes: \""
                << (*folder / kCentreStakeFileName).string() << "\" is missing\n";
    return kCliExitFailed;
  }
  LoadCrossSectionGrid(points, CrossSectionGrid::kGroundPoints, *folder);

  const ProjectEngine engine(*folder, ParseTransitionModes(options.modes), &dialogs);
  HeadlessDrawingHost host;
  CadConnection cad = CadConnect(&host, false, dialogs);
  const CrossSectionSheets sheets =
      DrawCrossSectionSheets(cad, engine, stakes, points, args.sheet, TodayFrameDate());
  for (const std::string& line : sheets.errors) streams.err << line << '\n';
  if (sheets.outcome != CrossSectionOutcome::kDrawn) return kCliExitFailed;

  const DrawingFileResult saved = host.SaveAs(args.output);
  if (!saved.ok) {
    streams.err << "qelvix-cli: cross-sections: " << saved.error << '\n';
    return kCliExitFailed;
  }
  streams.out << args.output << '\n';
  return sheets.errors.empty() && dialogs.messages == 0 ? kCliExitOk : kCliExitFailed;
}

}  // namespace qelvix
