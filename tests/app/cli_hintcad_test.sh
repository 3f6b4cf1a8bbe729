#!/bin/bash
# qelvix-cli export-hintcad as a black box: the four 纬地 files of a project
# in both forms, the paths on standard output, the report on standard error,
# and the exit statuses.
set -u
. "$(dirname "$0")/cli_test_lib.sh"
gbk() { iconv -f UTF-8 -t GBK; }
crlf() { sed 's/$/\r/'; }
# A file of the export as UTF-8 without CR.
text() { iconv -f GBK -t UTF-8 "$1" | tr -d '\r'; }

WS="$TMP/ws"
P="$WS/测试道路/参数文件"
OUT="$P/转纬地文件"
mkdir -p "$P" "$WS/测试道路/计算结果"
printf '测试道路\r\n' | gbk > "$WS/项目名称.txt"
printf '1000.000\nJD0,3000000.0000,500000.0000,0,0,0\n交点1,3000100.1234,500200.5678,800,120,100\n' | crlf | gbk > "$P/交点数据.txt"
printf '0.000,100.0000,0\n500.000,105.2500,3000\n1000.000,101.0000,0\n' | crlf > "$P/竖曲线参数.txt"
printf '100.000,50.000\n120.000,51.500\n' | crlf > "$P/横断面中桩.csv"
# Stake 100: left -6, -2 and right 3; stake 120: a left point only.
printf '100.000,-6.000,49.500\n100.000,-2.000,50.200\n100.000,3.000,50.100\n120.000,-5.000,51.000\n' | crlf > "$P/横断面点.csv"

# --- standard form ----------------------------------------------------------
"$CLI" --workspace "$WS" --project 测试道路 export-hintcad > "$TMP/std.out" 2> "$TMP/std.err"
rc=$?
[ $rc -eq 1 ] || fail "a stake left out: exit $rc, expected 1 ($(cat "$TMP/std.err"))"
printf '%s\n' "$OUT/测试道路.jdw" "$OUT/测试道路.ZDM" "$OUT/测试道路.dmx" "$OUT/测试道路.hdm" > "$TMP/paths"
cmp -s "$TMP/paths" "$TMP/std.out" || fail "paths on standard output: $(cat "$TMP/std.out")"
grep -qF "K0+120.000无对应横断面点数据" "$TMP/std.err" || fail "report missing: $(cat "$TMP/std.err")"
grep -qF "Qelvix转纬地平+竖+地面线+横断面数据完毕，请自行查看！" "$TMP/std.err" || fail "final notice missing"
[ "$(text "$OUT/测试道路.jdw" | sed -n 3p)" = "$(printf '       交点1\t3000100.1234\t 500200.5678\t  800.0000\t  120.0000\t  100.0000\t         0')" ] \
  || fail "jdw line 3: $(text "$OUT/测试道路.jdw" | sed -n 3p | cat -A)"
[ "$(text "$OUT/测试道路.ZDM" | sed -n 2p)" = "         3" ] || fail "ZDM point count"
# Left outward: (2, 50.2-50), (4, 49.5-50.2); right (3, 50.1-50).
[ "$(text "$OUT/测试道路.hdm")" = "$(printf '   100.000\n         2\t    2.0000\t    0.2000\t    4.0000\t   -0.7000\n         1\t    3.0000\t    0.1000\n')" ] \
  || fail "hdm: $(text "$OUT/测试道路.hdm" | cat -A)"
head -c 12 "$OUT/测试道路.jdw" | od -c | grep -q '\\r  \\n' || fail "jdw lines do not end in CR LF"

# --- space-joined form --------------------------------------------------------
"$CLI" --workspace "$WS" --project 测试道路 export-hintcad --plain > /dev/null 2> "$TMP/plain.err"
[ $? -eq 1 ] || fail "--plain: expected exit 1"
[ "$(text "$OUT/测试道路.jdw" | sed -n 3p)" = "交点1 3000100.1234 500200.5678 800 120 100 0" ] \
  || fail "plain jdw line 3: $(text "$OUT/测试道路.jdw" | sed -n 3p)"
[ "$(text "$OUT/测试道路.hdm")" = "$(printf '100\n2 2 0.2 4 -0.7\n1 3 0.1')" ] \
  || fail "plain hdm: $(text "$OUT/测试道路.hdm")"
[ "$(text "$OUT/测试道路.dmx")" = "$(printf '100 50\n120 51.5')" ] || fail "plain dmx"

# --- every stake with its section: exit 0 -------------------------------------
printf '100.000,50.000\n' | crlf > "$P/横断面中桩.csv"
"$CLI" --workspace "$WS" --project 测试道路 export-hintcad > /dev/null 2> "$TMP/ok.err"
rc=$?
[ $rc -eq 0 ] || fail "complete export: exit $rc ($(cat "$TMP/ok.err"))"

# --- no centre stakes: no ground files, exit 1 -----------------------------------
rm "$OUT"/*.dmx "$OUT"/*.hdm "$P/横断面中桩.csv"
"$CLI" --workspace "$WS" --project 测试道路 export-hintcad > "$TMP/none.out" 2> "$TMP/none.err"
[ $? -eq 1 ] || fail "no centre stakes: expected exit 1"
grep -qF "缺少中桩数据，请重新输入！" "$TMP/none.err" || fail "missing centre stake message"
[ "$(wc -l < "$TMP/none.out")" -eq 2 ] || fail "no centre stakes: expected two paths, got $(cat "$TMP/none.out")"
[ ! -e "$OUT/测试道路.dmx" ] || fail "a .dmx was written without centre stakes"

# --- usage errors ----------------------------------------------------------------
"$CLI" --workspace "$WS" --project 测试道路 export-hintcad --bogus > /dev/null 2>&1
[ $? -eq 2 ] || fail "unknown option: expected exit 2"
"$CLI" --workspace "$WS" --project 没有 export-hintcad > /dev/null 2>&1
[ $? -eq 2 ] || fail "unknown project: expected exit 2"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "cli_hintcad: all checks passed"
