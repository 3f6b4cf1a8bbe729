#!/bin/bash
# qelvix-cli plan as a black box: the plan of a small project is read back by
# ezdxf (an independent reader); bad options, a folder as output and a project
# without line elements fail with their exit status.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

# A straight north from (1000, 2000) to K1+100, a right arc R = 200 to
# K1+300, a spiral out of it to K1+350.
WS="$TMP/ws"
mkdir -p "$WS/路/参数文件" "$WS/路/计算结果" "$WS/空/参数文件" "$WS/空/计算结果"
printf '路\r\n空\r\n' > "$WS/项目名称.txt"
printf '0,1100,1000,2000,0,0,0\r\n1100,1300,2100,2000,0,200,200\r\n1300,1350,2268.2942,2091.9395,57.174481,200,0\r\n' \
  > "$WS/路/参数文件/平曲线参数.txt"
printf '0\r\nQD,1000,2000\r\nJD1,2200,2000\r\nZD,2300,2200\r\n' > "$WS/路/参数文件/交点数据.txt"

"$CLI" --workspace "$WS" --project 路 plan --output "$TMP/plan.dxf" --half-width 7.5 \
  --labels 4 --km 5 --hundred 3 --ten --ip --table > "$TMP/plan.out" 2> "$TMP/plan.err"
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc: $(cat "$TMP/plan.err")"
/usr/bin/python3 "$SUMMARY" "$TMP/plan.dxf" > "$TMP/plan.txt" || fail "ezdxf could not read plan.dxf"
expect_line "$TMP/plan.txt" "AUDIT errors=0 fixes=0"
expect_line "$TMP/plan.txt" "BLOCK 公里标 base=(0.0000,0.0000) entities=3"
expect_line "$TMP/plan.txt" "公里标 LINE layer=逐桩点 color=256 lineweight=-1 start=(0.0000,0.0000) end=(0.0000,17.5000)"
expect_line "$TMP/plan.txt" "公里标 CIRCLE layer=逐桩点 color=256 lineweight=-1 center=(0.0000,15.0000) radius=2.5000"
grep -q "^公里标 HATCH layer=逐桩点 .* solid=1 pattern=SOLID" "$TMP/plan.txt" || fail "no solid hatch in 公里标"
grep -q "^BLOCK 路线元要素表 " "$TMP/plan.txt" || fail "no element table block"
# The arc: centre 200 m east of its start (drawing x = easting), 1 rad clockwise from 180°.
expect_line "$TMP/plan.txt" "MODEL ARC layer=道路中心线 color=1 lineweight=-1 center=(2200.0000,2100.0000) radius=200.0000 start=122.7042 end=180.0000"
expect_line "$TMP/plan.txt" "MODEL ARC layer=道路中心线 color=1 lineweight=-1 center=(2200.0000,2100.0000) radius=207.5000 start=122.7042 end=180.0000"
expect_line "$TMP/plan.txt" "MODEL ARC layer=道路中心线 color=1 lineweight=-1 center=(2200.0000,2100.0000) radius=192.5000 start=122.7042 end=180.0000"
# The straight and its edges.
expect_line "$TMP/plan.txt" "MODEL LINE layer=道路中心线 color=256 lineweight=-1 start=(2000.0000,1000.0000) end=(2000.0000,2100.0000)"
expect_line "$TMP/plan.txt" "MODEL LINE layer=道路中心线 color=256 lineweight=-1 start=(1992.5000,1000.0000) end=(1992.5000,2100.0000)"
# The spiral: three blue polylines of 51 vertices (1300, 1301 … 1350).
[ "$(grep -c '^MODEL LWPOLYLINE layer=道路中心线 color=5 ' "$TMP/plan.txt")" -eq 3 ] || fail "expected 3 spiral polylines"
n=$(grep -m1 '^MODEL LWPOLYLINE layer=道路中心线 color=5 ' "$TMP/plan.txt" | sed 's/.*points=//' | tr ';' '\n' | wc -l)
[ "$n" -eq 51 ] || fail "spiral has $n vertices, expected 51"
# The kilometre post at K1+000 (drawing (2000, 2000)), its text W + 4 + H = 16.5 m east.
expect_line "$TMP/plan.txt" "MODEL INSERT layer=逐桩点 color=256 lineweight=-1 block=公里标 at=(2000.0000,2000.0000) rotation=270.0000 scale=(1.0000,1.0000)"
expect_line "$TMP/plan.txt" "MODEL TEXT layer=逐桩点 color=256 lineweight=-1 text=K1 anchor=(2016.5000,2000.0000) halign=1 valign=1 height=5.0000 width=1.0000 rotation=0.0000 style=文本体"
grep -q "^MODEL TEXT layer=逐桩点 .* text=3 anchor=(2001.0000,1300.0000) " "$TMP/plan.txt" || fail "no digit 3 at K0+300"
grep -q "^MODEL TEXT layer=桩号标注 .* text=K1+100.000 " "$TMP/plan.txt" || fail "no label at K1+100"
grep -q "^MODEL TEXT layer=桩号标注 .* text=K1+200.000 " "$TMP/plan.txt" || fail "no label at the arc midpoint"
grep -q "^MODEL TEXT layer=交点点 .* text=JD1 " "$TMP/plan.txt" || fail "no IP name JD1"
grep -q "^MODEL LWPOLYLINE layer=道路中心线 color=256 .* points=(2000.0000,1000.0000);(2000.0000,2200.0000);(2200.0000,2300.0000)$" \
  "$TMP/plan.txt" || fail "no IP polygon"

# Standard output, and the defaults (centre line only).
"$CLI" --workspace "$WS" --project 路 plan --output - > "$TMP/stdout.dxf" 2> "$TMP/stdout.err" || fail "plan to standard output failed"
/usr/bin/python3 "$SUMMARY" "$TMP/stdout.dxf" > "$TMP/stdout.txt" || fail "ezdxf could not read standard output"
expect_line "$TMP/stdout.txt" "AUDIT errors=0 fixes=0"
grep -q "^MODEL TEXT" "$TMP/stdout.txt" && fail "texts drawn without --labels, --km, --hundred, --ip"
[ "$(grep -c '^MODEL ARC' "$TMP/stdout.txt")" -eq 1 ] || fail "without --half-width only the centre arc"

# Errors.
expect_status() {  # status, description, command...
  local want=$1 what=$2
  shift 2
  "$@" > /dev/null 2> "$TMP/err.txt"
  local got=$?
  [ $got -eq "$want" ] || fail "$what: exit status $got, expected $want ($(cat "$TMP/err.txt"))"
}
expect_status 2 "no --output" "$CLI" --workspace "$WS" --project 路 plan
expect_status 2 "negative size" "$CLI" --workspace "$WS" --project 路 plan --output "$TMP/x.dxf" --labels -4
expect_status 2 "size not a number" "$CLI" --workspace "$WS" --project 路 plan --output "$TMP/x.dxf" --km abc
expect_status 2 "unknown option" "$CLI" --workspace "$WS" --project 路 plan --output "$TMP/x.dxf" --scale 2
expect_status 2 "unknown project" "$CLI" --workspace "$WS" --project 无 plan --output "$TMP/x.dxf"
mkdir "$TMP/folder.dxf"
expect_status 1 "folder as output" "$CLI" --workspace "$WS" --project 路 plan --output "$TMP/folder.dxf"
expect_status 1 "no line elements" "$CLI" --workspace "$WS" --project 空 plan --output "$TMP/empty.dxf"
grep -q "请检查项目的平曲线参数！" "$TMP/err.txt" || fail "no message for a project without line elements"
[ -e "$TMP/empty.dxf" ] && fail "a drawing was written for a project without line elements"

[ $failures -eq 0 ] && echo "all plan checks passed"
exit $((failures > 0))
