#!/bin/bash
# qelvix-cli level-intersection as a black box: the corner arcs it prints
# against a hand calculation, the DXF read back by ezdxf, the stake table by
# openpyxl, and input it must refuse.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

# α = 0 (north), β = 90° (branch east), O = (0, 0), both roads 20 m wide,
# R1 … R4 = 10, 20, 30, 40. By hand: each centre lies R + 10 from both axes
# in its own quadrant, each arc is R·π/2 long and touches the two edges
# X = ±10, Y = ±10.
FIELDS=(Text1=0 Text2=0 Text3=0 Text4=90 Text5=10 Text6=20 Text7=30 Text8=40 Text10=20 Text11=20)

"$CLI" --workspace "$TMP/ws" level-intersection "${FIELDS[@]}" Text9=5 \
  --draw "$TMP/x.dxf" --table "$TMP/t.xls" > "$TMP/out.txt" 2> "$TMP/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc with good input: $(cat "$TMP/err.txt")"
expect_line "$TMP/out.txt" "A,20.0000,-20.0000,10.0000,15.7080,20.0000,-10.0000,10.0000,-20.0000"
expect_line "$TMP/out.txt" "B,30.0000,30.0000,20.0000,31.4159,10.0000,30.0000,30.0000,10.0000"
expect_line "$TMP/out.txt" "C,-40.0000,40.0000,30.0000,47.1239,-40.0000,10.0000,-10.0000,40.0000"
expect_line "$TMP/out.txt" "D,-50.0000,-50.0000,40.0000,62.8319,-10.0000,-50.0000,-50.0000,-10.0000"
expect_line "$TMP/out.txt" "$TMP/t.xlsx"

/usr/bin/python3 "$SUMMARY" "$TMP/x.dxf" > "$TMP/x.txt" || fail "ezdxf could not read x.dxf"
expect_line "$TMP/x.txt" "AUDIT errors=0 fixes=0"
[ "$(grep -c '^MODEL ' "$TMP/x.txt")" -eq 21 ] || fail "expected 21 entities: $(grep -c '^MODEL ' "$TMP/x.txt")"
# A second run adds to the drawing, it does not replace it.
"$CLI" --workspace "$TMP/ws" level-intersection "${FIELDS[@]}" --draw "$TMP/x.dxf" > /dev/null 2>&1 \
  || fail "second --draw failed"
/usr/bin/python3 "$SUMMARY" "$TMP/x.dxf" > "$TMP/x2.txt"
[ "$(grep -c '^MODEL ' "$TMP/x2.txt")" -eq 42 ] || fail "expected 42 entities after two runs"

# Arc A staked every 5 m: 0, 5, 10, 15 and its end 15.708.
/usr/bin/python3 - "$TMP/t.xlsx" > "$TMP/t.txt" <<'PY' || fail "openpyxl could not read t.xlsx"
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["平交口逐桩坐标 "]
for r in range(3, 8):
    print(ws.cell(r, 1).value, ws.cell(r, 2).value, f"{ws.cell(r, 3).value:.4f}", f"{ws.cell(r, 4).value:.4f}")
PY
expect_line "$TMP/t.txt" "1 AK0+000.000 20.0000 -10.0000"
expect_line "$TMP/t.txt" "5 AK0+015.708 10.0000 -20.0000"

# Refused input: the exit status and the message.
refuse() {  # expected status, expected text on stderr, arguments...
  local status="$1" text="$2"
  shift 2
  "$CLI" --workspace "$TMP/ws" level-intersection "$@" > /dev/null 2> "$TMP/refused.txt"
  local rc=$?
  [ $rc -eq "$status" ] || fail "status $rc (wanted $status) for: $*"
  grep -qF -- "$text" "$TMP/refused.txt" || fail "no \"$text\" for: $* ($(cat "$TMP/refused.txt"))"
}
refuse 1 "请输入全部数据后再计算！" Text1=1
refuse 1 "副线右夹角必须大于0°且小于180°，请重新输入！" "${FIELDS[@]/Text4=90/Text4=180}"
refuse 1 "主线全宽和副线全宽必须大于0，请重新输入！" "${FIELDS[@]/Text10=20/Text10=0}"
refuse 1 "交叉点X不是有效的数字，请重新输入！" "${FIELDS[@]/Text1=0/Text1=abc}"
refuse 2 "unknown field" "${FIELDS[@]}" Foo=1
refuse 2 "--draw needs a file name" "${FIELDS[@]}" --draw
[ ! -e "$TMP/ws/平交口逐桩坐标.xlsx" ] || fail "the workspace got a table it was not asked for"

[ $failures -eq 0 ] && echo "all level-intersection checks passed"
exit $failures
