// qelvix-cli level-intersection: the window 平交口 on the command line,
// computed and drawn by the same core. It needs no project.
//
//   level-intersection Text1=X0 Text2=Y0 Text3=α Text4=β Text5=R1 … Text8=R4
//                      Text10=L1 Text11=L2 [Text9=Δ] [--draw F.dxf] [--table F.xlsx]
//
// The fields are named and typed as in the window (α and β as D.MMSS; the
// interval Text9 defaults to 1). Printed: one CSV line per corner arc (A, B,
// C, D) with its centre, radius, length and its start and end tangent points
// (4 decimals). --draw adds the drawing of 计算绘图 to F.dxf (a new drawing
// when F.dxf is missing); --table writes the stake table there (".xls"
// written as ".xlsx") and prints the path written.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/cli_common.h"
#include "app/cli_fields.h"
#include "base/number_rules.h"
#include "cad/drawing_host.h"
#include "drawing/cad_helpers.h"
#include "drawing/level_intersection_drawing.h"
#include "drawing/level_intersection_stake_table.h"
#include "files/workbook_host.h"
#include "platform/launcher.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qelvix-cli level-intersection Text1=X0 Text2=Y0 Text3=A Text4=B Text5=R1 Text6=R2\n"
    "       Text7=R3 Text8=R4 Text10=L1 Text11=L2 [Text9=STEP] [--draw F.dxf] [--table F.xlsx]\n";

// --draw FILE and --table FILE; the problem or nullopt.
std::optional<std::string> ReadFileOptions(const std::vector<std::string>& args,
                                           std::optional<fs::path>& draw,
                                           std::optional<fs::path>& table) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto* target = a == "--draw" ? &draw : a == "--table" ? &table : nullptr;
    if (!target) return "unexpected argument \"" + a + "\"";
    if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a file name";
    *target = fs::path(args[++i]);
  }
  return std::nullopt;
}

std::string Point(const PlanPoint& p) {
  return FormatDecimals(p.x, 4) + "," + FormatDecimals(p.y, 4);
}

}  // namespace

int CliLevelIntersection(const CliOptions& options, CliStreams streams) {
  std::vector<std::string> names;
  for (int i = 1; i <= kLevelIntersectionFieldCount; ++i) names.push_back("Text" + std::to_string(i));
  CliFieldArgs args;
  std::optional<fs::path> drawFile, tableFile;
  std::optional<std::string> problem =
      ParseCliFieldArgs(options.rest, names, {}, {"--draw", "--table"}, args);
  if (!problem) problem = ReadFileOptions(args.options, drawFile, tableFile);
  if (problem) {
    streams.err << "qelvix-cli: level-intersection: " << *problem << '\n' << kUsage;
    return kCliExitUsage;
  }
  for (const auto& file : {drawFile, tableFile}) {
    if (!file) continue;
    if (!CliOutputAllowed("level-intersection", file->string(), streams.err))
      return kCliExitFailed;
  }

  LevelIntersectionTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = args.Text(names[i], i == kIntervalField ? "1" : "");
  CliDialogs dialogs(streams.err);
  const auto job = ReadLevelIntersectionFields(texts, tableFile.has_value(), dialogs);
  if (!job) return kCliExitFailed;
  const LevelIntersection geometry = ComputeLevelIntersection(job->input);

  streams.out << "arc,centre X,centre Y,radius,length,start X,start Y,end X,end Y\n";
  const char* letters[4] = {"A", "B", "C", "D"};
  for (std::size_t i = 0; i < geometry.arcs.size(); ++i) {
    const CornerArc& arc = geometry.arcs[i];
    streams.out << letters[i] << ',' << Point(arc.centre) << ',' << FormatDecimals(arc.radius, 4)
                << ',' << FormatDecimals(arc.length, 4) << ',' << Point(arc.start) << ','
                << Point(arc.end) << '\n';
  }

  if (tableFile) {
    const auto table = LevelIntersectionStakeTable(geometry, job->intervalM, dialogs);
    if (!table) return kCliExitFailed;
    RecordingLauncher noLauncher;
    FileWorkbookHost workbooks(fs::path(options.workspace), noLauncher);
    const auto written = workbooks.Save(*table, *tableFile);
    if (!written) {
      dialogs.ShowMessage(kLevelIntersectionSaveFailedText, kCaptionError);
      return kCliExitFailed;
    }
    streams.out << written->string() << '\n';
  }
  if (drawFile) {
    HeadlessDrawingHost host;
    std::error_code ec;
    if (fs::exists(*drawFile, ec)) {
      const DrawingFileResult opened = host.Open(*drawFile);
      if (!opened.ok) {
        streams.err << "qelvix-cli: level-intersection: cannot read \"" << drawFile->string()
                    << "\": " << opened.error << '\n';
        return kCliExitFailed;
      }
    }
    CadConnection cad = CadConnect(&host, false, dialogs);
    DrawLevelIntersection(cad, geometry);
    const DrawingFileResult saved = host.SaveAs(*drawFile);
    if (!saved.ok) {
      streams.err << "qelvix-cli: level-intersection: cannot write \"" << drawFile->string()
                  << "\": " << saved.error << '\n';
      return kCliExitFailed;
    }
  }
  return kCliExitOk;
}

}  // namespace qelvix
