#!/usr/bin/env bash
# Time and peak memory of `qelvix-cli export-xlsx` on a project whose six
# parameter files hold LINES lines each (line elements of 10 m, grade points,
# crossfall and width rows). Measures only; prints the wall time, the
# processor time and the peak resident set size (each the least of three
# runs) and the size of the workbook.
#
#   bench/run_export_bench.sh [BUILD_DIR] [LINES]   (defaults: build/release, 100000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/release}" && pwd)"
lines="${2:-100000}"
runs=3
cli="$build/src/qelvix-cli"
[ -x "$cli" ] || { echo "no qelvix-cli in $build/src: build it first (cmake --build $build --target qelvix-cli)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }

tmp="$(mktemp -d -t qelvix-export-bench-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
project="$tmp/ws/示例公路"
mkdir -p "$project" && cp -r "$here/examples/示例公路/." "$project/"
params="$project/参数文件"

# Line elements of 10 m on a straight road; grade points every 10 m; template
# rows every metre.
awk -v n=$lines 'BEGIN { for (i = 0; i < n; i++)
  printf "%.3f,%.3f,%.4f,%.4f,45.123000,0,0\r\n", i * 10, i * 10 + 10, 3401256.387 + i * 7.0711, 498730.512 + i * 7.0711 }' \
  > "$params/平曲线参数.txt"
awk -v n=$lines 'BEGIN { for (i = 0; i < n; i++)
  printf "%.3f,%.4f,%d\r\n", i * 10, 125 + (i % 2) * 0.5, (i % 2) * 12000 }' > "$params/竖曲线参数.txt"
for f in 左横 右横; do
  awk -v n=$lines 'BEGIN { for (i = 0; i < n; i++) printf "%.3f,-2,-2,-4\r\n", i }' > "$params/$f.txt"
done
for f in 左宽 右宽; do
  awk -v n=$lines 'BEGIN { for (i = 0; i < n; i++) printf "%.3f,7.500,2.500,0.750\r\n", i }' > "$params/$f.txt"
done
: > "$params/断链参数.txt"

# Processor time (user + system) besides wall time: it stays comparable on a
# machine that is busy with other work.
best() {  # least wall seconds, processor seconds and peak kB of $runs runs
  local best_s="" best_cpu="" best_kb="" s user sys cpu kb
  for _ in $(seq $runs); do
    if ! /usr/bin/time -o "$tmp/time" -f "%e %U %S %M" "$@" > /dev/null 2> "$tmp/stderr"; then
      echo "failed: $*" >&2; cat "$tmp/stderr" >&2; exit 1
    fi
    read -r s user sys kb < "$tmp/time"
    cpu=$(awk -v u="$user" -v t="$sys" 'BEGIN { print u + t }')
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
    if [ -z "$best_kb" ] || [ "$kb" -lt "$best_kb" ]; then best_kb=$kb; fi
  done
  echo "$best_s $best_cpu $best_kb"
}

workbook="$tmp/线路参数.xlsx"
read -r export_s export_cpu export_kb < <(best "$cli" --workspace "$tmp/ws" --project 示例公路 export-xlsx "$workbook")

mb() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }
printf "%-30s %8s %8s %10s\n" "$lines lines in each file" "wall s" "CPU s" "peak MB"
printf "%-30s %8.2f %8.2f %10.1f\n" "qelvix-cli export-xlsx" "$export_s" "$export_cpu" "$(mb "$export_kb")"
printf "workbook: %s bytes\n" "$(stat -c %s "$workbook")"
