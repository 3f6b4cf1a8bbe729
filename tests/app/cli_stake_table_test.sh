#!/bin/bash
# qelvix-cli stake-table as a black box on a project small enough to check by
# hand: one straight heading north from X 1000, Y 2000 (so a stake at
# chainage k, offset l square to the road lies at X 1000 + k, Y 2000 + l), a
# profile rising 1 % from 100 m at K0, and panels 3.75 / 0.75 / 0.5 m with
# crossfalls −2 / −2 / −4 % on both sides.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

P="$TMP/ws/直线路/参数文件"
mkdir -p "$P" "$TMP/ws/直线路/计算结果"
printf '0.000,1000.000,1000.0000,2000.0000,0.000000,0,0\r\n' > "$P/平曲线参数.txt"
printf '0.000,100.0000,0\r\n1000.000,110.0000,0\r\n' > "$P/竖曲线参数.txt"
for side in 左 右; do
  printf '0.000,3.750,0.750,0.500\r\n1000.000,3.750,0.750,0.500\r\n' > "$P/${side}宽.txt"
  printf '0.000,-2,-2,-4\r\n1000.000,-2,-2,-4\r\n' > "$P/${side}横.txt"
done
run() {  # input text, then options; output in $TMP/out, errors in $TMP/err, status in $rc
  local input="$1"
  shift
  printf "$input" | "$CLI" --workspace "$TMP/ws" --project 直线路 stake-table "$@" \
    > "$TMP/out" 2> "$TMP/err"
  rc=$?
}
expect_output() {  # expected stdout (exact), description
  [ "$(cat "$TMP/out")" = "$1" ] || fail "$2: got
$(cat "$TMP/out")"
}
N="000°00′00.00″"

# Inherited offsets and angles; a second point 2 m on along the tangent.
# 5 m left: 3.75 and 0.75 m at −2 %, 0.5 m at −4 % → 0.11 m below the centre.
run '100,-5,\n120,,\n140,3;2,\n'
[ $rc -eq 0 ] || fail "listed rows: status $rc: $(cat "$TMP/err")"
expect_output "1,100,-5,90,1100.000,1995.000,100.890,101.000,$N
2,120,-5,90,1120.000,1995.000,101.090,101.200,$N
3,140,3;2,90;-90,1142.000,2003.000,,101.400,$N" "listed rows"

# Interval 20 up to 210: seven stakes, the end the last one.
run '100\n' --interval 20 --end 210 --column8 D.MMSS
[ $rc -eq 0 ] || fail "interval: status $rc"
[ "$(wc -l < "$TMP/out")" -eq 7 ] || fail "interval: expected 7 rows"
[ "$(tail -1 "$TMP/out")" = "7,210,0,90,1210.000,2000.000,102.100,102.100,0" ] ||
  fail "interval: last row $(tail -1 "$TMP/out")"

# "L垂距": 2 m perpendicular at 30° is a 4 m leg at azimuth 120°.
run '100,3;2,90;30\n' --perpendicular --decimals 3
expect_output "1,100,3;2,90;30,1098.000,2006.464,,101.000,$N" "perpendicular"

# Panels, thickness, decimals and the crossfall column.
run '100,,\n' --panel 右宽3 --thickness 0.2 --decimals 4 --column8 横坡值%
expect_output "1,100,5.0000,90,1100.0000,2005.0000,100.6900,100.8000,-4.0000%" "panel 右宽3"
run '100,-3;-2,\n' --decimals 0
expect_output "1,100,-3;-2,90;-90,1098,1997,,101,$N" "-3;-2 holds two values"

# Failures: nothing or not all computed, bad lines, bad options, no project.
run ',5,90\n100,,\n'
[ $rc -eq 1 ] || fail "empty first chainage: status $rc"
grep -q "第1行桩号为空" "$TMP/err" || fail "empty first chainage: no message"
[ -s "$TMP/out" ] && fail "empty first chainage: output written"
run '100,,\n,,\n200,,\n'
[ $rc -eq 1 ] || fail "gap: status $rc"
[ "$(sed -n 3p "$TMP/out")" = "3,200,,,,,,," ] || fail "gap: row 3 $(sed -n 3p "$TMP/out")"
grep -q "rows from 2 on were not computed" "$TMP/err" || fail "gap: no warning"
run '100,1,90,5\nabc,,\n'
[ $rc -eq 1 ] || fail "bad lines: status $rc"
[ "$(grep -c 'line' "$TMP/err")" -ge 2 ] || fail "bad lines: not both reported: $(cat "$TMP/err")"
[ -s "$TMP/out" ] && fail "bad lines: output written"
for bad in "--decimals 5" "--column8 度" "--panel 中" "--interval x" "--wrong"; do
  run '100\n' $bad
  [ $rc -eq 2 ] || fail "option $bad: status $rc"
done
printf '100\n' | "$CLI" --workspace "$TMP/ws" --project 没有 stake-table > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing project: status not 2"
# A full disk is a failure.
if [ -w /dev/full ]; then
  printf '100\n' | "$CLI" --workspace "$TMP/ws" --project 直线路 stake-table > /dev/full 2> /dev/null
  [ $? -eq 1 ] || fail "output to /dev/full: status not 1"
fi

[ $failures -eq 0 ] && echo "all stake-table checks passed"
exit $((failures > 0))
