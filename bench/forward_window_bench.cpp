// 100 000 forward rows on the sample project, three ways: qelvix-cli
// stake-table in process (the command line's path: reading the lines, the
// batch, the CSV), the batch itself on a plain table (PrepareForwardBatch and
// ComputeForwardRows), and the window 坐标正算 computing its grid offscreen,
// the rows worked out on its worker thread and copied into the grid while
// its events run. The rows: every 0.035 m along the road, alternately 4.5 m
// right and 6 m left, angles left empty (repeated from row 1). Measures
// only; asserts nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "alignment/project_engine.h"
#include "app/cli.h"
#include "base/number_rules.h"
#include "cad/drawing_host.h"
#include "params/editable_grid_widget.h"
#include "platform/app_context.h"
#include "platform/launcher.h"
#include "platform/recording_dialogs.h"
#include "stakeout/forward_batch.h"
#include "stakeout/forward_window.h"
#include "workspace/session.h"
#include "qt_bench_main.h"

namespace {

using namespace qelvix;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(QELVIX_SOURCE_DIR) / "examples";
constexpr const char* kProject = "示例公路";
constexpr int kRows = 100000;

std::string Chainage(int i) { return ShortestText(0.035 * i); }
std::string Offset(int i) { return i % 2 ? "4.5" : "-6"; }

void BM_CliStakeTable(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < kRows; ++i) input += Chainage(i) + "," + Offset(i) + ",\n";
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out, err;
    benchmark::DoNotOptimize(
        RunCli({"--workspace", kExamples.string(), "--project", kProject, "stake-table"}, "",
               {in, out, err}));
  }
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_CliStakeTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ForwardBatchOnTable(benchmark::State& state) {
  ForwardTable typed(kRows + 1);
  for (int i = 0; i < kRows; ++i) {
    typed[i][kForwardChainageCol] = Chainage(i);
    typed[i][kForwardOffsetCol] = Offset(i);
  }
  for (auto _ : state) {
    state.PauseTiming();
    ForwardTable table = typed;
    state.ResumeTiming();
    ProjectEngine engine(kExamples / kProject / "参数文件", TransitionModes{}, nullptr);
    ForwardSettings settings;
    const ForwardPlan plan = PrepareForwardBatch(table, settings);
    benchmark::DoNotOptimize(
        ComputeForwardRows(table, plan, settings, engine, nullptr, nullptr));
  }
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_ForwardBatchOnTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The window on a session whose workspace is the examples folder (read only:
// the batch writes no file).
void BM_ForwardWindowBatch(benchmark::State& state) {
  Session session(kExamples);
  session.currentProject = kProject;
  RecordingDialogs dialogs;
  MemoryClipboard clipboard;
  RecordingLauncher launcher;
  HeadlessDrawingHost host;
  AppContext context{session, dialogs, clipboard, launcher, &host};
  ForwardWindow window(context);
  window.show();
  for (auto _ : state) {
    state.PauseTiming();
    EditableGrid* grid = window.Grid();
    grid->SetRows(1);
    grid->SetRows(kRows + 2);
    for (int i = 0; i < kRows; ++i) {
      grid->SetUtf8Text(i + 1, kForwardChainageCol, Chainage(i));
      grid->SetUtf8Text(i + 1, kForwardOffsetCol, Offset(i));
    }
    QApplication::processEvents();
    state.ResumeTiming();
    window.Compute();
    while (window.BatchRunning()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  window.Grid()->SetModifiedFlag(false);
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_ForwardWindowBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return qelvix::bench::RunQtBenchmarks(argc, argv); }
