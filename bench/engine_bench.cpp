// Throughput of the alignment engine: one point on a long clothoid, points on
// the sample project's alignment, inverse projection and the template.
// Measures only; asserts nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "alignment/cross_section_template.h"
#include "alignment/horizontal_alignment.h"
#include "alignment/inverse_projection.h"
#include "alignment/line_element.h"
#include "alignment/project_engine.h"
#include "alignment/vertical_profile.h"

namespace {

using namespace qelvix;

const std::filesystem::path kSampleParams =
    std::filesystem::path(QELVIX_SOURCE_DIR) / "examples" / "示例公路" / "参数文件";

// A clothoid of 1000 m from a straight to R 2000 (A = 1414): the Simpson
// integration takes about one double step per metre of distance.
void BM_EvaluateLineElement_LongClothoid(benchmark::State& state) {
  const LineElement clothoid{0, 1000, 3400000, 500000, 30.1500, 0, 2000};
  const double distance = static_cast<double>(state.range(0));
  for (auto _ : state) {
    LineElementPoint p = EvaluateLineElement(distance, 3.5, 90, clothoid);
    benchmark::DoNotOptimize(p);
  }
  state.SetLabel("distance " + std::to_string(state.range(0)) + " m");
}
BENCHMARK(BM_EvaluateLineElement_LongClothoid)->Arg(10)->Arg(100)->Arg(1000);

// Chainages spread over the whole sample alignment (straights, arcs, spirals).
std::vector<double> SampleChainages(int count) {
  std::vector<double> c;
  for (int i = 0; i < count; ++i) c.push_back(3500.0 * (i + 0.5) / count);
  return c;
}

void BM_EvaluateAlignment_Sample(benchmark::State& state) {
  ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
  const std::vector<double> chainages = SampleChainages(997);
  size_t i = 0;
  for (auto _ : state) {
    AlignmentEvaluation ev = engine.EvaluateAlignment(chainages[i], -5.25, 90);
    benchmark::DoNotOptimize(ev);
    i = (i + 1) % chainages.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateAlignment_Sample);

// A whole forward stake: coordinates, profile and template elevation.
void BM_ForwardStake_Sample(benchmark::State& state) {
  ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
  const std::vector<double> chainages = SampleChainages(997);
  size_t i = 0;
  for (auto _ : state) {
    AlignmentEvaluation ev = engine.EvaluateAlignment(chainages[i], -5.25, 90);
    ProfileResult p = engine.ProfileElevation(chainages[i]);
    TemplateEvaluation t = engine.TemplateElevation(chainages[i], -5.25);
    benchmark::DoNotOptimize(ev);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(t);
    i = (i + 1) % chainages.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForwardStake_Sample);

// Surveyed points 6 m left and 4.5 m right of the sample alignment; the
// counter "rounds" is the mean number of iteration rounds per point.
void BM_InverseProject_Sample(benchmark::State& state) {
  ProjectEngine engine(kSampleParams, TransitionModes{}, nullptr);
  std::vector<std::pair<double, double>> points;
  for (double c : SampleChainages(499)) {
    for (double offset : {-6.0, 4.5}) {
      AlignmentEvaluation ev = engine.EvaluateAlignment(c, offset, 90);
      points.emplace_back(ev.point.x, ev.point.y);
    }
  }
  const bool keepStart = state.range(0) != 0;
  size_t i = 0;
  double rounds = 0;
  for (auto _ : state) {
    InverseResult r = engine.InverseProject(points[i].first, points[i].second, keepStart);
    rounds += r.rounds;
    benchmark::DoNotOptimize(r);
    i = (i + 1) % points.size();
  }
  state.counters["rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(keepStart ? "K拟上 (start from the last chainage)" : "start from the middle");
}
BENCHMARK(BM_InverseProject_Sample)->Arg(0)->Arg(1);

// A point beside a degenerate spiral (1e7 m from a radius of 1e-9 m): the
// search stops at its work bound instead of taking a hundred rounds of
// evaluations at the Simpson cap.
void BM_InverseProject_DegenerateSpiral(benchmark::State& state) {
  const ElementTable spiral{{{0, 1e7, 1000, 500, 45, 1e-9, 0}}};
  const AlignmentSamples samples(spiral);
  for (auto _ : state) {
    InverseResult r =
        InverseProject(spiral, samples, Profile{}, TemplateTables{}, TransitionModes{}, 5000, 5000);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InverseProject_DegenerateSpiral)->Unit(benchmark::kMillisecond);

void BM_TemplateElevation_Sample(benchmark::State& state) {
  ProjectEngine engine(kSampleParams, TransitionModes{3, 4}, nullptr);
  const std::vector<double> chainages = SampleChainages(997);
  size_t i = 0;
  for (auto _ : state) {
    double offset = (i % 2 ? 1 : -1) * (1.0 + static_cast<double>(i % 11));
    TemplateEvaluation t = engine.TemplateElevation(chainages[i], offset);
    benchmark::DoNotOptimize(t);
    i = (i + 1) % chainages.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TemplateElevation_Sample);

}  // namespace

BENCHMARK_MAIN();
