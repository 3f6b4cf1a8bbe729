// Throughput of the drawing path: helpers drawing a plan-sized document,
// and writing and reading it as DXF.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "drawing/cad_helpers.h"
#include "cad/drawing_host.h"
#include "cad/dxf_file.h"
#include "platform/recording_dialogs.h"

namespace {

using namespace qelvix;

// n stations: a cross line, a chainage label and a point each, plus the
// centre line through all of them.
void DrawStations(HeadlessDrawingHost& host, int n) {
  RecordingDialogs dialogs;
  CadConnection cad = CadConnect(&host, false, dialogs);
  // Vertices are appended as y then x, and CadPolyline receives them in that order.
  std::vector<double> centre;
  for (int i = 0; i < n; ++i) {
    // x steps 20 per station while y grows with the square of i. At i = 1000, x is 3421000 and y
    // is 504000.
    const double x = 3401000 + i * 20.0, y = 503000 + 0.001 * i * i;
    centre.push_back(y);
    centre.push_back(x);
    CadSetLayer(cad, 10);
    CadCrossLine(cad, x, y, 0.3, 15, 15);
    CadSetLayer(cad, 3);
    // Label "K<i/50>+<(i%50)*20>": for i = 73 this gives "K1+460".
    CadTextMiddleLeft(cad, "K" + std::to_string(i / 50) + "+" + std::to_string(i % 50 * 20), x, y,
                      0.3, 2, 0.8);
    CadSetLayer(cad, 4);
    CadPoint(cad, MakeDrawingPoint(x, y));
  }
  CadSetLayer(cad, 1);
  CadPolyline(cad, centre);
}

void BM_DrawWithHelpers(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessDrawingHost host;
    DrawStations(host, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(host.document.ModelSpace().size());
  }
  // Three entities per station (cross line, label, point). The one polyline is not counted.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_DrawWithHelpers)->Arg(1000)->Arg(10000);

void BM_WriteDxf(benchmark::State& state) {
  HeadlessDrawingHost host;
  DrawStations(host, static_cast<int>(state.range(0)));
  const auto file = std::filesystem::temp_directory_path() / "qelvix_dxf_bench.dxf";
  // Each iteration overwrites the same temporary file with the same document.
  for (auto _ : state) benchmark::DoNotOptimize(WriteDxf(host.document, file).ok);
  // Counted per model-space entity, the polyline included.
  state.SetItemsProcessed(state.iterations() * host.document.ModelSpace().size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteDxf)->Arg(1000)->Arg(10000);

void BM_ReadDxf(benchmark::State& state) {
  HeadlessDrawingHost host;
  DrawStations(host, static_cast<int>(state.range(0)));
  const auto file = std::filesystem::temp_directory_path() / "qelvix_dxf_bench_read.dxf";
  // Written once before the loop, so only ReadDxf is timed.
  WriteDxf(host.document, file);
  for (auto _ : state) benchmark::DoNotOptimize(ReadDxf(file).document.ModelSpace().size());
  state.SetItemsProcessed(state.iterations() * host.document.ModelSpace().size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadDxf)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
