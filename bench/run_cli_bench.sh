#!/usr/bin/env bash
# End-to-end timing of qelvix-cli on 100 000 lines against the baseline
# program bench/baseline_forward.cpp (same core calls, no checks), on the
# sample project. Measures only; prints the processor times per line and the ratios.
#
#   bench/run_cli_bench.sh [BUILD_DIR]    (default: build/release)
#
# BUILD_DIR must hold a Release build of qelvix-cli (./run.sh makes one).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
cli="$build/src/qelvix-cli"
core="$build/src/libqelvix_core.a"
lines=100000
runs=3
[ -x "$cli" ] || { echo "no qelvix-cli in $build/src: build it first (cmake --build $build --target qelvix-cli)" >&2; exit 2; }

tmp="$(mktemp -d -t qelvix-bench-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
# A copy of the sample workspace, so that nothing is written into examples/.
mkdir -p "$tmp/ws" && cp -r "$here/examples/." "$tmp/ws/"
params="$tmp/ws/示例公路/参数文件"

baseline="$tmp/baseline_forward"
g++ -O2 -DNDEBUG -std=c++20 -I"$here/src" "$here/bench/baseline_forward.cpp" "$core" -o "$baseline"

# Stakes every 3.5 cm over the whole road, alternately 6 m left and 4.5 m right.
awk -v n=$lines 'BEGIN { for (i = 0; i < n; i++) printf "%.3f,%s\n", i * 0.035, (i % 2 ? "4.5" : "-6") }' > "$tmp/forward.csv"
"$cli" --workspace "$tmp/ws" --project 示例公路 forward < "$tmp/forward.csv" > "$tmp/forward.out"
tail -n +2 "$tmp/forward.out" | awk -F, '{ print "P" NR "," $5 "," $6 }' > "$tmp/inverse.csv"

# Processor time (user + system) rather than wall time: the figures stay
# comparable on a machine that is busy with other work.
best() {  # least processor seconds of $runs runs of the command
  local t best="" TIMEFORMAT="%3U %3S"
  for _ in $(seq $runs); do
    t=$( { time "$@" > /dev/null; } 2>&1 | awk '{ print $1 + $2 }')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

cli_forward=$(best sh -c "'$cli' --workspace '$tmp/ws' --project 示例公路 forward < '$tmp/forward.csv'")
base_forward=$(best sh -c "'$baseline' '$params' < '$tmp/forward.csv'")
cli_inverse=$(best sh -c "'$cli' --workspace '$tmp/ws' --project 示例公路 inverse < '$tmp/inverse.csv'")
base_inverse=$(best sh -c "'$baseline' '$params' inverse < '$tmp/inverse.csv'")

us() { awk -v s="$1" -v n=$lines 'BEGIN { printf "%.2f", s * 1000000 / n }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf "%-28s %10s %14s\n" "batch of $lines lines" "CPU s" "µs per line"
printf "%-28s %10.3f %14s\n" "qelvix-cli forward" "$cli_forward" "$(us "$cli_forward")"
printf "%-28s %10.3f %14s\n" "baseline forward" "$base_forward" "$(us "$base_forward")"
printf "%-28s %10.3f %14s\n" "qelvix-cli inverse" "$cli_inverse" "$(us "$cli_inverse")"
printf "%-28s %10.3f %14s\n" "baseline inverse" "$base_inverse" "$(us "$base_inverse")"
echo "forward: qelvix-cli / baseline = $(ratio "$cli_forward" "$base_forward")"
echo "inverse: qelvix-cli / baseline = $(ratio "$cli_inverse" "$base_inverse")"
echo "inverse point / forward stake (qelvix-cli) = $(ratio "$cli_inverse" "$cli_forward")"
