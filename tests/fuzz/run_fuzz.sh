#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each over a scratch copy of its seed corpus.
#   tests/fuzz/run_fuzz.sh [RUNS]        RUNS inputs per target (default 3000)
#   FUZZ_SECONDS=600 tests/fuzz/run_fuzz.sh   run each target for a time instead
#   FUZZ_TARGETS="dxf_reader cli_lines" ...   only these targets
# tests/fuzz/<target>.dict, when present, gives the fuzzer words of the format.
# Prints a note and exits 0 when clang or its fuzzer runtime is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${1:-3000}"
build="$here/build/fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /tmp/qelvix-fuzz-probe.$$ 2>/dev/null; then
  echo "fuzz: clang's fuzzer runtime not found, fuzz targets skipped"
  exit 0
fi
rm -f /tmp/qelvix-fuzz-probe.$$

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQELVIX_BUILD_FUZZ=ON \
  -DQELVIX_BUILD_GUI=OFF -DQELVIX_BUILD_TESTS=OFF -DQELVIX_BUILD_BENCH=OFF >/dev/null
read -r -a targets <<< "${FUZZ_TARGETS:-parameter_files cli_lines xlsx_reader xls_reader dxf_reader landxml_reader}"
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

scratch="$(mktemp -d -t qelvix-fuzz-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
# Inputs that crash, run out of memory or time out are kept here.
artifacts="$build/artifacts"
mkdir -p "$artifacts"
failed=0
for target in "${targets[@]}"; do
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  cp "$here/tests/fuzz/corpus/$target/"* "$corpus/"
  limit=(-runs="$runs")
  [ -n "${FUZZ_SECONDS:-}" ] && limit=(-max_total_time="$FUZZ_SECONDS")
  dict="$here/tests/fuzz/$target.dict"
  [ -f "$dict" ] && limit+=(-dict="$dict")
  echo "fuzz: $target ${limit[*]}"
  if ! (cd "$scratch" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/tests/fuzz/${target}_fuzz" "${limit[@]}" -rss_limit_mb=2048 -timeout=60 \
        -seed=1 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$corpus" \
        > "$scratch/$target.log" 2>&1); then
    echo "fuzz: $target FAILED"; tail -n 60 "$scratch/$target.log"; failed=1
  else
    grep -E "stat::number_of_executed_units|Done" "$scratch/$target.log" | tail -n 2
  fi
done
exit $failed
