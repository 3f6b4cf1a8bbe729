// qelvix-cli's batches in process against the baseline of baseline_forward.h:
// 100 000 forward stakes and 100 000 inverse points on the sample project.
// The difference is the tool's own cost per line: checking and reading the
// fields, chainage text, messages. Measures only; asserts nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "baseline_forward.h"

namespace {

using namespace qelvix;

// Both runs read the sample project from this source-tree examples folder: the tool through
// --workspace and the project name, the baseline through kSampleParams below.
const std::filesystem::path kExamples = std::filesystem::path(QELVIX_SOURCE_DIR) / "examples";
const std::filesystem::path kSampleParams = kExamples / "示例公路" / "参数文件";
constexpr int kLines = 100000;

// Built once on first use and shared by every iteration, so building the text is never timed. Rows
// run 0.035 m apart: row 0 is "0,-6", row 1 is "0.035,4.5", and the last is 3499.965.
const std::string& ForwardInput() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < kLines; ++i) {
      t += ShortestText(0.035 * i);
      t += i % 2 ? ",4.5\n" : ",-6\n";
    }
    return t;
  }();
  return text;
}

// The points come from forward-evaluating the same stakes as ForwardInput, so each one lies at a
// known chainage and offset. The engine here is separate from the ones being timed.
const std::string& InverseInput() {
  static const std::string text = [] {
    ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
    std::string t;
    for (int i = 0; i < kLines; ++i) {
      AlignmentEvaluation ev = engine.EvaluateAlignment(0.035 * i, i % 2 ? 4.5 : -6, 90);
      // Each line is "P<i>,<first coordinate>,<second coordinate>", matching the id,x,y columns
      // that BaselineInverse reads.
      t += "P" + std::to_string(i) + "," + ev.alignmentText[0] + "," + ev.alignmentText[1] + "\n";
    }
    return t;
  }();
  return text;
}

// Each run gets a fresh istringstream because reading consumes it. Output and messages go to
// string streams that are thrown away, and only the exit status is kept.
int RunTool(const char* command, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  return RunCli({"--workspace", kExamples.string(), "--project", "示例公路", command}, "", {in, out, err});
}

void BM_CliForward(benchmark::State& state) {
  const std::string& input = ForwardInput();
  for (auto _ : state) benchmark::DoNotOptimize(RunTool("forward", input));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CliForward)->Unit(benchmark::kMillisecond);

void BM_BaselineForward(benchmark::State& state) {
  const std::string& input = ForwardInput();
  for (auto _ : state) {
    // The engine is built inside the timed loop, so every iteration includes loading the parameter
    // files.
    ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
    std::istringstream in(input);
    std::ostringstream out;
    benchmark::DoNotOptimize(bench::BaselineForward(in, out, engine));
  }
  // One item per input line, so items per second are lines per second.
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BaselineForward)->Unit(benchmark::kMillisecond);

void BM_CliInverse(benchmark::State& state) {
  const std::string& input = InverseInput();
  for (auto _ : state) benchmark::DoNotOptimize(RunTool("inverse", input));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CliInverse)->Unit(benchmark::kMillisecond);

void BM_BaselineInverse(benchmark::State& state) {
  const std::string& input = InverseInput();
  for (auto _ : state) {
    ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
    std::istringstream in(input);
    std::ostringstream out;
    benchmark::DoNotOptimize(bench::BaselineInverse(in, out, engine));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BaselineInverse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
