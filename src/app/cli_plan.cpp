// qelvix-cli plan: the road plan of a project as a DXF drawing, drawn by the
// same code as the window 平面图's "绘制平面图".
//
//   --project P plan --output FILE.dxf|- [--half-width W] [--labels H] [--km H]
//                    [--hundred H] [--ten] [--ip] [--table]
//
// The options are the window's fields: --half-width LK, --labels ZT1 (chainage
// labels), --km ZT2 (kilometre posts), --hundred ZT3 (hundred-metre digits),
// --ten ZT4 (ten-metre ticks), --ip Check1 (intersection-point polygon),
// --table Check2 (element table block). Sizes of 0 leave the item out.
// "--output -" writes the drawing to standard output; a folder is refused
// before anything is drawn.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/cli_common.h"
#include "cad/drawing_host.h"
#include "drawing/plan_drawing.h"

namespace qelvix {

namespace {

constexpr const char* kPlanUsage =
    "usage: qelvix-cli --project P plan --output FILE.dxf|- [--half-width W] [--labels H]\n"
    "                  [--km H] [--hundred H] [--ten] [--ip] [--table]\n";

struct PlanCliOptions {
  std::string output;
  PlanOptions plan;
};

std::optional<std::string> ParsePlanOptions(const std::vector<std::string>& args,
                                            PlanCliOptions& out) {
  struct Size {
    const char* name;
    double PlanOptions::*field;
  };
  static const Size kSizes[] = {{"--half-width", &PlanOptions::halfWidthM},
                                {"--labels", &PlanOptions::labelHeight},
                                {"--km", &PlanOptions::kilometrePostSize},
                                {"--hundred", &PlanOptions::hundredHeight}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value of "--name V" or "--name=V"; nullopt when a is not that option.
    auto valueOf = [&](const std::string& name) -> std::optional<std::string> {
      if (a == name) return i + 1 < args.size() ? args[++i] : std::string();
      if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
      return std::nullopt;
    };
    if (a == "--ten") {
      out.plan.tenMetreTicks = true;
      continue;
    }
    if (a == "--ip") {
      out.plan.intersectionPoints = true;
      continue;
    }
    if (a == "--table") {
      out.plan.elementTable = true;
      continue;
    }
    if (auto v = valueOf("--output")) {
      if (v->empty()) return "--output needs a file name";
      out.output = *v;
      continue;
    }
    bool matched = false;
    for (const Size& s : kSizes) {
      auto v = valueOf(s.name);
      if (!v) continue;
      const auto number = ParseCliNumber(*v);
      if (!number || *number < 0)
        return std::string(s.name) + " needs a number of 0 or more (got \"" + *v + "\")";
      out.plan.*s.field = *number;
      matched = true;
      break;
    }
    if (!matched) return "unexpected argument \"" + a + "\"";
  }
  if (out.output.empty()) return "--output FILE.dxf is required";
  return std::nullopt;
}

}  // namespace

int CliPlan(const CliOptions& options, CliStreams streams) {
  PlanCliOptions plan;
  plan.plan.chainagePrefix = options.prefix;
  if (auto problem = ParsePlanOptions(options.rest, plan)) {
    streams.err << "qelvix-cli: plan: " << *problem << '\n' << kPlanUsage;
    return kCliExitUsage;
  }
  if (!CliOutputAllowed("plan", plan.output, streams.err)) return kCliExitFailed;
  CliDialogs dialogs(streams.err);
  const auto folder = ParameterFolderOf(options, "plan", streams, dialogs);
  if (!folder) return kCliExitUsage;
  const PlanInput input = LoadPlanInput(*folder, options.project);
  if (PlanRangeText(input.elements, options.prefix).empty()) {
    streams.err << "qelvix-cli: plan: " << kPlanCheckAlignmentMessage << '\n';
    return kCliExitFailed;
  }

  HeadlessDrawingHost host;
  CadConnection cad = CadConnect(&host, false, dialogs);
  DrawPlan(cad, input, plan.plan, dialogs);

  if (SaveCliDrawing(host, "plan", plan.output, streams) != kCliExitOk) return kCliExitFailed;
  return dialogs.messages > 0 ? kCliExitFailed : kCliExitOk;
}

}  // namespace qelvix
