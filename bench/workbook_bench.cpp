// Throughput of the workbook files: a batch table of the single vertical
// curve written as .xlsx and read back, the route-parameter workbook of
// 10 000 and 100 000 lines in each parameter file written, and the chaining
// write-back setting three cells on each of 8 000 rows of an existing
// workbook. Measures only; the peak memory of the export is measured by
// run_export_bench.sh.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "files/xlsx_cell_patch.h"
#include "files/xlsx_reader.h"
#include "files/xlsx_writer.h"
#include "params/route_parameter_workbook.h"
#include "platform/recording_dialogs.h"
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

std::filesystem::path File(const char* name = "qelvix_workbook_bench.xlsx") {
  return std::filesystem::temp_directory_path() / name;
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

// Parameter files as run_export_bench.sh makes them, `lines` lines in each:
// line elements of 10 m, grade points every 10 m, template rows every metre.
RouteParameters Parameters(int lines) {
  RouteParameters p;
  for (int i = 0; i < lines; ++i) {
    p.lineElements.push_back({10.0 * i, 10.0 * i + 10, 3401256.387 + i * 7.0711,
                              498730.512 + i * 7.0711, 45.123, 0, 0});
    p.gradePoints.push_back({10.0 * i, 125 + (i % 2) * 0.5, (i % 2) * 12000.0});
    p.leftCrossfalls.push_back({1.0 * i, {-2, -2, -4}});
    p.rightCrossfalls.push_back({1.0 * i, {-2, -2, -4}});
    p.leftWidths.push_back({1.0 * i, {7.5, 2.5, 0.75}});
    p.rightWidths.push_back({1.0 * i, {7.5, 2.5, 0.75}});
  }
  return p;
}

void BM_WriteRouteParameterWorkbook(benchmark::State& state) {
  int lines = static_cast<int>(state.range(0));
  RouteParameters parameters = Parameters(lines);
  for (auto _ : state) {
    Workbook workbook = RouteParameterWorkbook(parameters, "K");
    benchmark::DoNotOptimize(WriteXlsx(workbook, File()).ok);
  }
  state.SetItemsProcessed(state.iterations() * 6 * lines);  // lines of the six files
}
BENCHMARK(BM_WriteRouteParameterWorkbook)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The chaining write-back: the start X, Y and azimuth of every element.
void BM_PatchChainingRows(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  const auto original = File("qelvix_patch_bench_original.xlsx");
  const auto target = File("qelvix_patch_bench.xlsx");
  WriteXlsx(RouteParameterWorkbook(Parameters(rows), "K"), original);
  std::vector<CellEdit> edits;
  for (int r = kAlignmentFirstRow; r < kAlignmentFirstRow + rows; ++r) {
    edits.push_back({r, 4, CellValue::Number(1000.0 + r)});
    edits.push_back({r, 5, CellValue::Number(500.0 + r)});
    edits.push_back({r, 6, CellValue::Text("045°30′12.00″")});
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(original, target, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PatchXlsxCells(target, kAlignmentSheetName, edits).ok);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(edits.size()));
}
BENCHMARK(BM_PatchChainingRows)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
