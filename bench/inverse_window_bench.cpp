// 100 000 inverse points on the sample project, three ways: qelvix-cli
// inverse in process (the command line's path), the window's batch code on
// a plain table (RunInverseBatch on MemoryGridCells), and the window 坐标反算
// itself computing its grid offscreen in slices between its events. The
// figures per row show what the grid and the slices cost on top of the
// projection. Measures only; asserts nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "cad/drawing_host.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "stakeout/inverse_batch.h"
#include "stakeout/inverse_window.h"
#include "workspace/session.h"
#include "qt_bench_main.h"

namespace {

using namespace qelvix;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(QELVIX_SOURCE_DIR) / "examples";
constexpr const char* kProject = "示例公路";
constexpr int kPoints = 100000;

// The points: 0.035 m apart along the road, alternately 4.5 m right and 6 m left.
const std::vector<std::pair<std::string, std::string>>& Points() {
  static const auto points = [] {
    ProjectEngine engine(kExamples / kProject / "参数文件", TransitionModes{}, nullptr);
    std::vector<std::pair<std::string, std::string>> p;
    p.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const AlignmentEvaluation ev = engine.EvaluateAlignment(0.035 * i, i % 2 ? 4.5 : -6, 90);
      p.emplace_back(ev.alignmentText[0], ev.alignmentText[1]);
    }
    return p;
  }();
  return points;
}

void BM_CliInverse(benchmark::State& state) {
  std::string input;
  for (size_t i = 0; i < Points().size(); ++i)
    input += "P" + std::to_string(i) + "," + Points()[i].first + "," + Points()[i].second + "\n";
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out, err;
    benchmark::DoNotOptimize(RunCli(
        {"--workspace", kExamples.string(), "--project", kProject, "inverse"}, "", {in, out, err}));
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CliInverse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InverseBatchOnTable(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    MemoryGridCells cells(kPoints + 2, inverse_col::kCount);
    for (int r = 1; r <= kPoints; ++r) {
      cells.SetText(r, inverse_col::kX, Points()[r - 1].first);
      cells.SetText(r, inverse_col::kY, Points()[r - 1].second);
    }
    state.ResumeTiming();
    ProjectEngine engine(kExamples / kProject / "参数文件", TransitionModes{}, nullptr);
    benchmark::DoNotOptimize(RunInverseBatch(cells, engine, {}));
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_InverseBatchOnTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window on a session whose workspace is the examples folder (read only:
// the batch writes no file).
void BM_InverseWindowBatch(benchmark::State& state) {
  Session session(kExamples);
  session.currentProject = kProject;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  HeadlessDrawingHost host;
  AppContext context{session, dialogs, clipboard, launcher, &host, nullptr, {}};
  InverseWindow window(context);
  window.show();
  for (auto _ : state) {
    state.PauseTiming();
    window.Grid()->SetRows(1);
    window.Grid()->SetRows(kPoints + 2);
    for (int r = 1; r <= kPoints; ++r) {
      window.Grid()->SetUtf8Text(r, inverse_col::kX, Points()[r - 1].first);
      window.Grid()->SetUtf8Text(r, inverse_col::kY, Points()[r - 1].second);
    }
    QApplication::processEvents();
    state.ResumeTiming();
    window.Compute();
    while (window.BatchRunning()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  window.Grid()->SetModifiedFlag(false);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_InverseWindowBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// "导入" of a CASS file of the 100 000 points into the window's grid.
void BM_InverseWindowImport(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / "qelvix_inverse_bench.dat";
  {
    std::string text;
    for (size_t i = 0; i < Points().size(); ++i)
      text += std::to_string(i) + ",," + Points()[i].second + "," + Points()[i].first + ",100.5\r\n";
    std::ofstream(file, std::ios::binary) << text;
  }
  Session session(kExamples);
  session.currentProject = kProject;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  AppContext context{session, dialogs, clipboard, launcher, nullptr, nullptr, {}};
  InverseWindow window(context);
  for (auto _ : state) window.ImportFile(file);
  fs::remove(file);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_InverseWindowImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return qelvix::bench::RunQtBenchmarks(argc, argv); }
