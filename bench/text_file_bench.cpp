// Throughput of the text-file layer: GBK decoding and encoding, splitting a
// parameter file into values, and reading numbers.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/value_text.h"
#include "files/text_file.h"

namespace {

// A parameter-file-like text: Chinese names, numbers, commas, CR LF.
std::string SampleText(std::size_t lines) {
  std::string text;
  // Each line holds five comma-separated values ending in CR LF; for i = 0 it reads
  // "第0段,平曲线,1000.500000,-12.375,0", because std::to_string prints six decimals.
  for (std::size_t i = 0; i < lines; ++i)
    text += "第" + std::to_string(i) + "段,平曲线," + std::to_string(1000.5 + i) + ",-12.375,0\r\n";
  return text;
}

void BM_GbkToUtf8(benchmark::State& state) {
  // The text is encoded to GBK once, before the timed loop, so only the decoding is measured.
  const std::string gbk = qelvix::Utf8ToGbk(SampleText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(qelvix::GbkToUtf8(gbk));
  // The throughput is counted in input GBK bytes, not in output UTF-8 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_GbkToUtf8)->Arg(1000)->Arg(100000);

void BM_GbkToUtf8ArbitraryBytes(benchmark::State& state) {
  // The fixed seed gives every run the same 1 MiB of bytes, which need not form valid GBK
  // sequences.
  std::mt19937 random(1);
  std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  for (auto _ : state) benchmark::DoNotOptimize(qelvix::GbkToUtf8(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_GbkToUtf8ArbitraryBytes)->Arg(1 << 20);

void BM_Utf8ToGbk(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qelvix::Utf8ToGbk(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToGbk)->Arg(100000);

void BM_SplitValues(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qelvix::SplitValues(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitValues)->Arg(100000);

void BM_Val(benchmark::State& state) {
  const char* texts[] = {"12345.678", "-0.5", "K1+200", "1e3", " 42 "};
  // Each timed iteration parses all five texts.
  for (auto _ : state)
    for (const char* t : texts) benchmark::DoNotOptimize(qelvix::Val(t));
  // The 5 here is the length of texts; change the two together.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 5));
}
BENCHMARK(BM_Val);

}  // namespace

BENCHMARK_MAIN();
