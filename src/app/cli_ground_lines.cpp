// qelvix-cli ground-lines: the conversions of the ground-line window
// ("生成纬地横断面格式", "生成道测横断面地面线") on a centre-stake file and a
// ground-point file; no project is needed.
//
//   ground-lines --stakes F1 --points F2 [--tolerance T] (--hintcad | --daoce)
//
// Appends to "纬地纵断面地面线.dmx" and "纬地横断面地面线.hdm" (--hintcad) or
// to "道测横断面地面线.csv" (--daoce) in the workspace folder, and writes
// "横断地面线错误提示.txt" there when stakes lack points or file lines cannot
// be read. Prints each path written on standard output; the program's
// messages go to standard error. Exit 1 when something was left out or
// could not be written.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/cli_common.h"
#include "drawing/ground_lines.h"
#include "workspace/workspace.h"

namespace qelvix {

namespace {

constexpr const char* kGroundLinesUsage =
    "usage: qelvix-cli [--workspace DIR] ground-lines --stakes FILE --points FILE\n"
    "                  [--tolerance T] (--hintcad | --daoce)\n"
    "  stakes: K,h[,H[,x,y]]   points: K,offset,elevation   T: metres (default 0.1)\n";

enum class GroundLineTarget { kNone, kHintCad, kDaoce };

struct GroundLineOptions {
  std::string stakes;
  std::string points;
  double toleranceM = kGroundLineDefaultToleranceM;
  GroundLineTarget target = GroundLineTarget::kNone;
};

std::optional<std::string> ParseOptions(const std::vector<std::string>& args,
                                        GroundLineOptions& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value of "--name VALUE" or "--name=VALUE"; nullopt when a is not it.
    const auto value = [&](const std::string& name) -> std::optional<std::string> {
      if (a == name) return i + 1 < args.size() ? args[++i] : std::string();
      if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
      return std::nullopt;
    };
    if (a == "--hintcad" || a == "--daoce") {
      const GroundLineTarget target =
          a == "--hintcad" ? GroundLineTarget::kHintCad : GroundLineTarget::kDaoce;
      if (out.target != GroundLineTarget::kNone && out.target != target)
        return "--hintcad and --daoce exclude each other";
      out.target = target;
    } else if (auto v = value("--stakes")) {
      if (v->empty()) return "--stakes needs a file name";
      out.stakes = *v;
    } else if (auto v = value("--points")) {
      if (v->empty()) return "--points needs a file name";
      out.points = *v;
    } else if (auto v = value("--tolerance")) {
      const std::optional<double> t = ParseCliNumber(*v);
      if (!t || *t <= 0) return "--tolerance needs a positive number of metres";
      out.toleranceM = *t;
    } else {
      return "unexpected argument \"" + a + "\"";
    }
  }
  if (out.stakes.empty() || out.points.empty()) return "--stakes FILE and --points FILE are required";
  if (out.target == GroundLineTarget::kNone) return "one of --hintcad or --daoce is required";
  return std::nullopt;
}

}  // namespace

int CliGroundLines(const CliOptions& options, CliStreams streams) {
  GroundLineOptions run;
  if (auto problem = ParseOptions(options.rest, run)) {
    streams.err << "qelvix-cli: ground-lines: " << *problem << '\n' << kGroundLinesUsage;
    return kCliExitUsage;
  }
  const std::optional<std::string> stakeText = ReadCliInputFile(run.stakes);
  const std::optional<std::string> pointText = ReadCliInputFile(run.points);
  for (const auto& [text, name] : {std::pair{&stakeText, &run.stakes}, {&pointText, &run.points}}) {
    if (!*text) {
      streams.err << "qelvix-cli: ground-lines: cannot read input file \"" << *name << "\"\n";
      return kCliExitUsage;
    }
  }
  const GroundLineStakeFile stakes = ParseGroundLineStakes(*stakeText);
  const GroundLinePointFile points = ParseGroundLinePoints(*pointText);

  // The files go directly into the workspace folder, created as at the
  // program's start when it is missing.
  Workspace workspace(options.workspace);
  workspace.EnsureCreated();

  CliDialogs dialogs(streams.err);
  const GroundLineJob job{stakes, points, run.toleranceM, workspace.Root(), dialogs, nullptr, {}};
  const GroundLineRun result = run.target == GroundLineTarget::kHintCad
                                   ? ConvertGroundLinesToHintCad(job)
                                   : ConvertGroundLinesToDaoce(job);
  for (const auto& file : result.filesWritten) streams.out << file.string() << '\n';
  if (!result.errorFile.empty()) {
    streams.out << result.errorFile.string() << '\n';
    streams.err << "qelvix-cli: ground-lines: " << result.stakesWithoutPoints.size()
                << " stakes without points, " << result.unreadLines
                << " lines not read; see \"" << result.errorFile.string() << "\"\n";
  }
  return result.Complete() ? kCliExitOk : kCliExitFailed;
}

}  // namespace qelvix
