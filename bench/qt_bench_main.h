// The main() of the benchmarks that measure window code: a QApplication
// (offscreen unless QT_QPA_PLATFORM says otherwise) around Google
// Benchmark's run.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

namespace qelvix::bench {

// Runs the registered benchmarks; 1 for arguments Google Benchmark does not know.
inline int RunQtBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qelvix::bench
