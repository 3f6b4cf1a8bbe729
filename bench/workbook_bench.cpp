// Throughput of the workbook host: a batch table of the single vertical
// curve written as .xlsx, and the same file read back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/recording_dialogs.h"
#include "files/xlsx_reader.h"
#include "files/xlsx_writer.h"
#include "tools/vertical_curve_batch_table.h"

namespace {

using namespace qelvix;

Workbook Table(int rows) {
  VerticalCurveBatchRequest r;
  r.pviChainage = 500;
  r.pviElevation = 101;
  r.radius = 20000;
  r.gradeBefore = 0.01;
  r.gradeAfter = -0.01;
  r.startChainage = 0;
  r.step = 1000.0 / rows;
  r.endChainage = 1000 - r.step / 2;
  RecordingDialogs dialogs;
  return *VerticalCurveBatchTable(r, dialogs);
}

std::filesystem::path File() {
  return std::filesystem::temp_directory_path() / "qelvix_workbook_bench.xlsx";
}

void BM_BuildAndWriteBatchTable(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Workbook table = Table(rows);
    benchmark::DoNotOptimize(WriteXlsx(table, File()).ok);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BuildAndWriteBatchTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadBatchTable(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  WriteXlsx(Table(rows), File());
  for (auto _ : state) benchmark::DoNotOptimize(ReadXlsx(File()).workbook.has_value());
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadBatchTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
