#!/usr/bin/env bash
# qelvix-cli ip-table and ip-to-elements on a project with one symmetric
# curve: P0 (3000000, 500000) at K1+000, the IP (3001000, 500000) with R 800
# and spirals of 120 m, the end point 1000 m on at 30°. Reference values from
# tests/params/intersection_point_reference.py: T = 274.549, L = 538.879,
# ZH K1+725.451, HY K1+845.451 at (3000845.3835, 500002.9988), end K2+989.781.
# The line elements written are checked through the forward command.
set -uo pipefail

cli="${QELVIX_CLI:?QELVIX_CLI is not set}"
tmp="$(mktemp -d -t qelvix-cli-ip-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
project="$tmp/ws/测试路"
mkdir -p "$project/参数文件" "$project/计算结果"
printf '测试路\r\n' | iconv -f UTF-8 -t GBK > "$tmp/ws/项目名称.txt"
points="$project/参数文件/交点数据.txt"
elements="$project/参数文件/平曲线参数.txt"
write_points() {  # the file as the editor writes it, GBK with CR LF
  printf '1000.000\r\n起点,3000000.0000,500000.0000,0,0,0\r\nJD1,3001000.0000,500000.0000,%s,120,120\r\n终点,3001866.0254,500500.0000,0,0,0\r\n' "$1" |
    iconv -f UTF-8 -t GBK > "$points"
}
run() { "$cli" --workspace "$tmp/ws" --project 测试路 "$@"; }

failures=0
check() {  # check NAME STATUS
  if [ "$2" -ne 0 ]; then failures=$((failures + 1)); echo "FAIL: $1"; fi
}

# --- ip-table: the table as the clipboard gets it ------------------------------
write_points 800
run ip-table > "$tmp/table.txt" 2> "$tmp/table.err"; status=$?
[ $status -eq 0 ]; check "ip-table status $status: $(cat "$tmp/table.err")" $?
# Five rows (titles, column numbers, three points), each ended by CR LF, 31 cells.
[ "$(grep -c $'\r$' "$tmp/table.txt")" -eq 5 ] && [ "$(wc -l < "$tmp/table.txt")" -eq 5 ]
check "five CR LF rows" $?
tr -d '\r' < "$tmp/table.txt" | awk -F'\t' 'NF != 31 { bad = 1 } END { exit bad }'
check "31 cells per row" $?
tr -d '\r' < "$tmp/table.txt" > "$tmp/table.lf"
[ "$(sed -n 1p "$tmp/table.lf" | cut -f1-5)" = $'序号\t交点编号\t交点X\t交点Y\t交点桩号' ]; check "titles" $?
# The IP row: T1, T2, L, E, ZH, HY (chainage and point), straight before, leg.
[ "$(sed -n 4p "$tmp/table.lf" | cut -f2,5,12-19,28,29)" = \
  $'JD1\tK2+000.000\t274.549\t274.549\t538.879\t28.997\tK1+725.451\t3000725.4510\t500000.0000\tK1+845.451\t725.451\t1000.000' ]
check "IP row" $?
[ "$(sed -n 4p "$tmp/table.lf" | cut -f20,21)" = $'3000845.3835\t500002.9988' ]; check "HY point" $?
[ "$(sed -n 5p "$tmp/table.lf" | cut -f2,5,28)" = $'终点\tK2+989.781\t725.451' ]; check "end row" $?

# --- ip-to-elements: the line elements, checked through forward ---------------
run ip-to-elements 2> "$tmp/elements.err"; status=$?
[ $status -eq 0 ] && [ "$(wc -l < "$elements")" -eq 5 ]; check "ip-to-elements writes five elements" $?
# HY, the main point in the middle of the curve and the end point.
printf '1845.451\n2989.781\n' | run forward > "$tmp/forward.csv"
tail -n +2 "$tmp/forward.csv" | awk -F, 'function abs(v) { return v < 0 ? -v : v }
  NR == 1 && (abs($5 - 3000845.3835) > 0.001 || abs($6 - 500002.9988) > 0.001) { bad = 1 }
  NR == 2 && (abs($5 - 3001866.0254) > 0.001 || abs($6 - 500500.0000) > 0.001) { bad = 1 }
  END { exit bad || NR != 2 }'
check "forward meets HY and the end point" $?

# --- an existing file is kept unless --force -------------------------------------
printf 'old\r\n' > "$elements"
run ip-to-elements 2> "$tmp/kept.err"; status=$?
[ $status -eq 1 ] && [ "$(cat "$elements")" = $'old\r' ] && grep -q -- "--force" "$tmp/kept.err"
check "existing file kept without --force" $?
run ip-to-elements --force; status=$?
[ $status -eq 0 ] && [ "$(wc -l < "$elements")" -eq 5 ]; check "--force replaces it" $?

# --- tangents that overlap: reported naming the IP, nothing written ----------------
write_points 4000
printf 'old\r\n' > "$elements"
run ip-to-elements --force 2> "$tmp/overlap.err"; status=$?
[ $status -eq 1 ] && [ "$(cat "$elements")" = $'old\r' ] &&
  grep -q "起点与交点JD1的切线重叠：T1=" "$tmp/overlap.err"
check "overlap refused: $(cat "$tmp/overlap.err")" $?

# --- a value that does not read: named by row and column ---------------------------
write_points 8O0
run ip-to-elements --force 2> "$tmp/unreadable.err"; status=$?
[ $status -eq 1 ] && [ "$(cat "$elements")" = $'old\r' ] &&
  grep -q "第2行第4列【交点半径R】" "$tmp/unreadable.err"
check "unreadable radius refused" $?

# --- usage and missing input --------------------------------------------------------
run ip-table extra 2> /dev/null; [ $? -eq 2 ]; check "ip-table with an argument" $?
run ip-to-elements --forse 2> /dev/null; [ $? -eq 2 ]; check "ip-to-elements with a typo" $?
rm "$points"
run ip-table 2> "$tmp/missing.err"; [ $? -eq 2 ] && grep -q "交点数据.txt" "$tmp/missing.err"
check "missing 交点数据.txt" $?

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all ip checks passed"
