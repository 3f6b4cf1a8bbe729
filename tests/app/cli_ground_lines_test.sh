#!/bin/bash
# qelvix-cli ground-lines as a black box: the 纬地 and 道测 files appended in
# the workspace folder byte for byte, the error file, the paths on standard
# output, usage errors and the exit statuses. No project is needed.
set -u
. "$(dirname "$0")/cli_test_lib.sh"
gbk() { iconv -f UTF-8 -t GBK; }
crlf() { sed 's/$/\r/'; }

WS="$TMP/ws"  # created by the command, as at the program's start
# The notes' example around K0+100 (h = 100): left −10, −6, −2, a centre
# point, right 3 and 8; stake 200 (a chainage text) has a right point 0.15 m
# off its chainage; the file starts with its header line.
printf 'K0+100,100\nK0+200,50.5\n' | crlf | gbk > "$TMP/stakes.csv"
printf 'K,偏距D,实测h\n100,-10,99\n100,-6,100\n100,-2,100.5\n100,0,100\n100,3,100.2\n100,8,101\n200.15,4,51\n200,-1,50\n' \
  | crlf | gbk > "$TMP/points.txt"

# --- 纬地, tolerance 0.2: both stakes converted, the header line listed ---------
"$CLI" --workspace "$WS" ground-lines --stakes "$TMP/stakes.csv" --points "$TMP/points.txt" \
  --tolerance 0.2 --hintcad > "$TMP/out" 2> "$TMP/err"
rc=$?
[ $rc -eq 1 ] || fail "an unread line: exit $rc, expected 1 ($(cat "$TMP/err"))"
printf '%s\n' "$WS/纬地纵断面地面线.dmx" "$WS/纬地横断面地面线.hdm" "$WS/横断地面线错误提示.txt" > "$TMP/paths"
cmp -s "$TMP/paths" "$TMP/out" || fail "paths on standard output: $(cat "$TMP/out")"
printf '100 100\r\n200 50.5\r\n' > "$TMP/dmx"
cmp -s "$TMP/dmx" "$WS/纬地纵断面地面线.dmx" || fail "dmx: $(od -c "$WS/纬地纵断面地面线.dmx")"
printf '100\r\n3 2.00 0.50 4.00 -0.50 4.00 -1.00\r\n2 3.00 0.20 5.00 0.80\r\n200\r\n1 1.00 -0.50\r\n1 4.00 0.50\r\n' > "$TMP/hdm"
cmp -s "$TMP/hdm" "$WS/纬地横断面地面线.hdm" || fail "hdm: $(od -c "$WS/纬地横断面地面线.hdm")"
printf '横断数据文件第1行无法识别：K,偏距D,实测h\r\n' | gbk > "$TMP/errors"
cmp -s "$TMP/errors" "$WS/横断地面线错误提示.txt" || fail "error file: $(iconv -f GBK -t UTF-8 "$WS/横断地面线错误提示.txt")"

# Twice appends twice.
"$CLI" --workspace "$WS" ground-lines --stakes "$TMP/stakes.csv" --points "$TMP/points.txt" \
  --tolerance 0.2 --hintcad > /dev/null 2>&1
cat "$TMP/dmx" "$TMP/dmx" | cmp -s - "$WS/纬地纵断面地面线.dmx" || fail "dmx not appended"
cat "$TMP/hdm" "$TMP/hdm" | cmp -s - "$WS/纬地横断面地面线.hdm" || fail "hdm not appended"

# --- 道测, default tolerance: stake 200 keeps only its left point -------------
printf 'K0+100,100\nK0+200,50.5\nK0+300,40\n' | crlf > "$TMP/stakes3.csv"
tail -n +2 "$TMP/points.txt" > "$TMP/points-ok.txt"
"$CLI" --workspace "$WS" ground-lines --stakes "$TMP/stakes3.csv" --points "$TMP/points-ok.txt" \
  --daoce > "$TMP/out" 2> "$TMP/err"
rc=$?
[ $rc -eq 1 ] || fail "a stake without points: exit $rc, expected 1"
printf '%s\n' "$WS/道测横断面地面线.csv" "$WS/横断地面线错误提示.txt" | cmp -s - "$TMP/out" \
  || fail "daoce paths: $(cat "$TMP/out")"
printf '100,100,2;100.5|6;100|10;99,3;100.2|8;101\r\n200,50.5,1;50,\r\n' \
  | cmp -s - "$WS/道测横断面地面线.csv" || fail "daoce csv: $(od -c "$WS/道测横断面地面线.csv")"
printf 'K0+300.000无对应横断面点数据\r\n' | gbk | cmp -s - "$WS/横断地面线错误提示.txt" \
  || fail "daoce error file: $(iconv -f GBK -t UTF-8 "$WS/横断地面线错误提示.txt")"

# --- everything converted: exit 0, no error file written --------------------
printf '100,100\n' > "$TMP/one.csv"
rm -f "$WS/横断地面线错误提示.txt"
"$CLI" --workspace "$WS" ground-lines --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt" \
  --daoce > "$TMP/out" 2> "$TMP/err"
rc=$?
[ $rc -eq 0 ] || fail "complete run: exit $rc ($(cat "$TMP/err"))"
[ "$(cat "$TMP/out")" = "$WS/道测横断面地面线.csv" ] || fail "complete run paths: $(cat "$TMP/out")"
[ -e "$WS/横断地面线错误提示.txt" ] && fail "error file written without errors"

# --- no stakes: the program's message, exit 1, nothing appended ---------------
: > "$TMP/empty.csv"
before="$(md5sum < "$WS/道测横断面地面线.csv")"
"$CLI" --workspace "$WS" ground-lines --stakes "$TMP/empty.csv" --points "$TMP/points-ok.txt" \
  --daoce > "$TMP/out" 2> "$TMP/err"
[ $? -eq 1 ] || fail "no stakes: expected exit 1"
grep -qF "缺少中桩数据，请重新输入！" "$TMP/err" || fail "no stakes message: $(cat "$TMP/err")"
[ "$(md5sum < "$WS/道测横断面地面线.csv")" = "$before" ] || fail "no stakes changed the csv"

# --- usage errors: exit 2 ----------------------------------------------------
usage() {
  "$CLI" --workspace "$WS" ground-lines "$@" > /dev/null 2> "$TMP/err"
  local rc=$?
  [ $rc -eq 2 ] || fail "ground-lines $*: exit $rc, expected 2"
}
usage --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt"
usage --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt" --hintcad --daoce
usage --stakes "$TMP/one.csv" --hintcad
usage --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt" --tolerance -1 --daoce
usage --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt" --tolerance abc --daoce
usage --stakes "$TMP/missing.csv" --points "$TMP/points-ok.txt" --daoce
usage --stakes "$TMP" --points "$TMP/points-ok.txt" --daoce
usage --stakes "$TMP/one.csv" --points "$TMP/points-ok.txt" --daoce --output x

[ $failures -eq 0 ] || exit 1
echo "cli ground-lines: ok"
