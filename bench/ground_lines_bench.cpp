// Throughput of the ground-line window's runs on a road-sized job: n stakes
// of 40 ground points each, drawn with point labels, and converted to 纬地
// and 道测 (the appended files are removed after each run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cad/drawing_host.h"
#include "drawing/ground_lines.h"
#include "platform/recording_dialogs.h"

namespace {

using namespace qelvix;
namespace fs = std::filesystem;

// Builds the stake and point files once per benchmark, outside the timed loop, and owns the
// temporary output folder.
struct Job {
  explicit Job(int n) {
    std::string stakeText;
    std::string pointText;
    for (int i = 0; i < n; ++i) {
      // Stakes are 20 m apart, with the chainage written as an integer, e.g. "60,100".
      const std::string k = std::to_string(i * 20);
      stakeText += k + ",100\n";
      // o runs from -20 to 20 without 0, giving 40 points per stake at offsets ±1.5 to ±30. For o
      // = -20 the text is "-30.000000".
      for (int o = -20; o <= 20; ++o)
        if (o != 0) pointText += k + "," + std::to_string(o * 1.5) + ",100.25\n";
    }
    stakes = ParseGroundLineStakes(stakeText);
    points = ParseGroundLinePoints(pointText);
    folder = fs::temp_directory_path() / "qelvix_ground_lines_bench";
    fs::create_directories(folder);
  }
  ~Job() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // A fresh GroundLineJob on each call. It refers to this Job's stakes, points, folder and
  // dialogs.
  GroundLineJob Make() { return GroundLineJob{stakes, points, 0.1, folder, dialogs, nullptr, {}}; }

  GroundLineStakeFile stakes;
  GroundLinePointFile points;
  fs::path folder;
  RecordingDialogs dialogs;
};

void BM_DrawGroundLines(benchmark::State& state) {
  Job job(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new host each iteration, so entities from earlier runs do not pile up in the document.
    HeadlessDrawingHost host;
    GroundLineDrawOptions options;
    options.host = &host;
    options.labelPoints = true;
    options.ownLayers = true;
    benchmark::DoNotOptimize(DrawGroundLines(job.Make(), options));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawGroundLines)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ConvertGroundLines(benchmark::State& state) {
  Job job(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertGroundLinesToHintCad(job.Make()));
    benchmark::DoNotOptimize(ConvertGroundLinesToDaoce(job.Make()));
    // Clearing the folder keeps each conversion writing to files that start empty rather than
    // growing across iterations.
    for (const auto& entry : fs::directory_iterator(job.folder)) fs::remove(entry.path());
  }
  // One item per stake.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertGroundLines)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
