#!/bin/bash
# qelvix-cli bridge / bearings as a black box: piers on a straight against
# hand values, the negative span, the refusals and their exit statuses, and
# the piers, pads and piles drawn into the sample project's plan drawing,
# read back by ezdxf (an independent reader) after each save.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

expect_status() {  # expected, actual, what
  [ "$2" -eq "$1" ] || fail "$3: exit status $2, expected $1"
}

count() {  # file, pattern
  grep -c -- "$2" "$1"
}

# A project whose centre line is one straight of azimuth 0 through (900, 500)
# at chainage 0: chainage S lies at (900 + S, 500).
WS="$TMP/ws"
mkdir -p "$WS/直线/参数文件" "$WS/直线/计算结果"
printf '直线\r\n' | iconv -f utf-8 -t gbk > "$WS/项目名称.txt"
printf '0,200,900,500,0,0,0\r\n' > "$WS/直线/参数文件/平曲线参数.txt"
BRIDGE=(KM=测试桥 KQ=100 KZ=130 KJ=20 KX=1 A1=2 B1=5 c1=1.6 J4=90 A2=1.5 B2=4 c2=1.2)

# --- piers on the straight: hand values ---------------------------------------
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]}" --save > "$TMP/b.out" 2> "$TMP/b.err"
expect_status 0 $? "bridge: $(cat "$TMP/b.err")"
# Piers at 100 and 120 (130 is not a pier); 盖梁1# = C + (c1/2, −(a1 + b1)).
for line in QZH=K0+100.000 QXH=1/2 X0=1000.0000 Y0=500.0000 X1=1000.8000 Y1=493.0000 \
    X8=999.2000 Y8=507.0000 X10=1000.0000 Y10=494.5000 Y13=505.5000 \
    QZH=K0+120.000 QXH=2/2 X1=1020.8000; do
  expect_line "$TMP/b.out" "$line"
done
grep -q '^X21=' "$TMP/b.out" && fail "pile caps printed without Check1"
[ "$(count "$TMP/b.out" '^QZH=')" -eq 2 ] || fail "expected two piers"
TABLE="$WS/直线/计算结果/【测试桥】坐标.csv"
expect_line "$TMP/b.out" "$TABLE"
iconv -f gbk -t utf-8 "$TABLE" > "$TMP/table.txt" || fail "table is not GBK"
expect_line "$TMP/table.txt" $'【测试桥】坐标,\r'
expect_line "$TMP/table.txt" $' 2 ,K0+120.000,设计中桩,1020.0000,500.0000,竖曲线超限！,000°00′00.00″,\r'
expect_line "$TMP/table.txt" $',,墩柱2-3#,1020.0000,505.5000,\r'
[ "$(wc -l < "$TMP/table.txt")" -eq 28 ] || fail "table: 2 + 2 × 13 lines expected"

# With pile caps: 承台1# = C + (c3/2, −(a3 + b3)).
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]}" Check1=1 J5=90 J6=90 J7=90 A3=1 B3=7 c3=3 \
  > "$TMP/caps.out" 2>&1
expect_status 0 $? "bridge with pile caps"
expect_line "$TMP/caps.out" "X21=1001.5000"
expect_line "$TMP/caps.out" "Y21=492.0000"

# A negative span walks from KQ down to KZ.
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]/KQ=100/KQ=140}" KJ=-20 KZ=100 \
  > "$TMP/neg.out" 2>&1
expect_status 2 $? "KJ and KZ given twice"
NEG=(KM=倒序桥 KQ=140 KZ=100 KJ=-20 KX=1 A1=2 B1=5 c1=1.6 J4=90 A2=1.5 B2=4 c2=1.2)
"$CLI" --workspace "$WS" --project 直线 bridge "${NEG[@]}" > "$TMP/neg.out" 2>&1
expect_status 0 $? "negative span"
[ "$(grep '^QZH=' "$TMP/neg.out" | tr '\n' ' ')" = "QZH=K0+140.000 QZH=K0+120.000 QZH=K0+100.000 " ] \
  || fail "negative span: $(grep '^QZH=' "$TMP/neg.out" | tr '\n' ' ')"
expect_line "$TMP/neg.out" "QXH=3/3"

# --- refusals -----------------------------------------------------------------
check_refused() {  # what, message, fields...
  local what="$1" message="$2"
  shift 2
  "$CLI" --workspace "$WS" --project 直线 bridge "$@" > "$TMP/r.out" 2> "$TMP/r.err"
  expect_status 1 $? "$what"
  grep -qF "$message" "$TMP/r.err" || fail "$what: no message \"$message\""
  grep -q '^X1=' "$TMP/r.out" && fail "$what: points printed"
}
check_refused "span 0" "桥梁跨径不能为0，请检查并重新输入！" "${BRIDGE[@]/KJ=20/KJ=0}"
check_refused "β1 = 0" "斜做β不能为0或180，请检查并重新输入！" "${BRIDGE[@]}" J2=0
check_refused "γ1 = 180" "斜做γ不能为0或180，请检查并重新输入！" "${BRIDGE[@]}" J3=180
check_refused "γ3 = 180" "承台斜交γ不能为0或180，请检查并重新输入！" "${BRIDGE[@]}" Check1=1 \
  J5=90 J6=90 J7=180 A3=1 B3=7 c3=3
check_refused "gaps" "您输入的数据有空缺，检查数据的完整性！" "${BRIDGE[@]/c2=1.2/c2=}"
check_refused "pile caps missing" "缺少数据，请检查承台数据的完整性！" "${BRIDGE[@]}" Check1=1
# Beyond the alignment: the piers before it are printed, then the run stops.
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]/KZ=130/KZ=260}" > "$TMP/far.out" 2> "$TMP/far.err"
expect_status 1 $? "beyond the alignment"
grep -qF "桥梁桩号不在平曲线范围内，计算停止在此桩号！" "$TMP/far.err" || fail "beyond: no message"
expect_line "$TMP/far.out" "QZH=K0+200.000"
expect_line "$TMP/far.out" "X0=平曲线超限！"
[ "$(count "$TMP/far.out" '^X1=')" -eq 6 ] || fail "beyond: six piers before the stop"
# The name becomes the table's file name: no way out of the result folder.
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]/KM=测试桥/KM=../../x}" --save \
  > /dev/null 2> "$TMP/name.err"
expect_status 1 $? "name with a path"
ls "$WS" | grep -q 'x】' && fail "a table was written outside the result folder"
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]}" km=1 > /dev/null 2>&1
expect_status 2 $? "unknown field km"
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]}" Check1=yes > /dev/null 2>&1
expect_status 2 $? "check box not 0/1"
"$CLI" --workspace "$WS" --project 无此项目 bridge "${BRIDGE[@]}" > /dev/null 2>&1
expect_status 2 $? "missing project"
"$CLI" --workspace "$WS" --project 直线 bridge "${BRIDGE[@]}" --draw "$TMP" > /dev/null 2>&1
expect_status 1 $? "--draw to a folder"
PADS=(KQ=100 KZ=130 KJ=20 KX=1 A1="1.5;4.5" B1=0.6 c1=0.5 D1=0.4 A2=2 D2=1.2)
"$CLI" --workspace "$WS" --project 直线 bearings "${PADS[@]}" > /dev/null 2>&1
expect_status 2 $? "bearings without --draw"
"$CLI" --workspace "$WS" --project 直线 bearings "${PADS[@]}" Check2=0 Check3=0 --draw "$TMP/n.dxf" \
  > /dev/null 2> "$TMP/none.err"
expect_status 1 $? "bearings: nothing chosen"
grep -qF "支座垫石和群桩基础必须至少选择一个！" "$TMP/none.err" || fail "nothing chosen: message"
"$CLI" --workspace "$WS" --project 直线 bearings "${PADS[@]/c1=0.5/c1=}" Check2=0 --draw "$TMP/p.dxf" \
  > "$TMP/p.out" 2>&1
expect_status 0 $? "bearings: only piles, pad gaps no matter"
expect_line "$TMP/p.out" "pads=0"
expect_line "$TMP/p.out" "piles=4"

# --- the sample project's plan drawing -----------------------------------------
cp -r "$SRC/examples" "$TMP/sample"
PLAN="$TMP/sample/示例公路/计算结果/平面图【示例公路】.dxf"
"$CLI" --workspace "$TMP/sample" --project 示例公路 plan --output "$PLAN" --labels 4 \
  > /dev/null 2> "$TMP/plan.err" || fail "could not make the plan drawing: $(cat "$TMP/plan.err")"
/usr/bin/python3 "$SUMMARY" "$PLAN" | grep '^MODEL ' | sort > "$TMP/plan0.txt"
[ -s "$TMP/plan0.txt" ] || fail "the plan drawing was empty"
# Three piers on the first straight (azimuth 45°12′30″ from (3401256.387,
# 498730.512)), skewed 80°, with pile caps.
"$CLI" --workspace "$TMP/sample" --project 示例公路 bridge KM=大桥 KQ=100 KZ=160 KJ=30 KX=5 \
  J1=80 J2=80 J3=80 A1=0.5 B1=6 c1=1.8 J4=80 A2=2 B2=4.5 c2=1.4 Check1=1 J5=80 J6=80 J7=80 \
  A3=0.8 B3=7 c3=3.2 --draw "$PLAN" > "$TMP/big.out" 2> "$TMP/big.err"
expect_status 0 $? "bridge into the plan: $(cat "$TMP/big.err")"
"$CLI" --workspace "$TMP/sample" --project 示例公路 bearings KQ=100 KZ=160 KJ=30 KX=5 J1=80 \
  A1="1.5;4.5" B1=0.6 c1=0.5 D1=0.4 J2=80 A2=2 B2=1.5 D2=1.2 --draw "$PLAN" > "$TMP/pads.out" \
  2> "$TMP/pads.err"
expect_status 0 $? "bearings into the plan: $(cat "$TMP/pads.err")"
expect_line "$TMP/pads.out" "pads=24"   # eight a pier
expect_line "$TMP/pads.out" "piles=12"  # four a pier

/usr/bin/python3 "$SUMMARY" "$PLAN" > "$TMP/plan.txt" || fail "ezdxf could not read the plan"
expect_line "$TMP/plan.txt" "AUDIT errors=0 fixes=0"
grep '^HEADER ' "$TMP/plan.txt" | grep -q 'pdmode=2 pdsize=2' || fail "PDMODE/PDSIZE not 2"
grep '^MODEL ' "$TMP/plan.txt" | grep -v ' layer=桥' | sort | cmp -s - "$TMP/plan0.txt" \
  || fail "the plan's own entities changed"
# Piers: 2 beams + 4 columns + 8 pads on layer 7; 2 pile caps + 4 piles on
# layer 8; 3 axes + 16 pad centre lines on layer 9; 2 labels + a circle on layer 12.
[ "$(count "$TMP/plan.txt" '^MODEL LWPOLYLINE layer=桥盖梁垫石柱 ')" -eq 30 ] || fail "layer 7 outlines"
[ "$(count "$TMP/plan.txt" '^MODEL CIRCLE layer=桥盖梁垫石柱 ')" -eq 12 ] || fail "layer 7 columns"
[ "$(count "$TMP/plan.txt" '^MODEL LWPOLYLINE layer=桥承台桩基 ')" -eq 6 ] || fail "layer 8 pile caps"
[ "$(count "$TMP/plan.txt" '^MODEL CIRCLE layer=桥承台桩基 ')" -eq 12 ] || fail "layer 8 piles"
[ "$(count "$TMP/plan.txt" '^MODEL LWPOLYLINE layer=桥轴线 ')" -eq 57 ] || fail "layer 9 axes"
[ "$(count "$TMP/plan.txt" '^MODEL TEXT layer=桥桩序号 ')" -eq 6 ] || fail "layer 12 labels"
grep -q '^MODEL TEXT layer=桥桩序号 .* text=K0+130 ' "$TMP/plan.txt" || fail "label K0+130"
# The first pier's centre and 盖梁1# computed independently: 1# = C − 6.5u(ω)
# + (0.9/sin 80°)·u(ω − 80°) with ω = τ + 80°.
/usr/bin/python3 - "$TMP/big.out" "$TMP/plan.txt" <<'PY' || fail "centre or cap beam differs"
import math, sys
fields = {}
for l in open(sys.argv[1], encoding="utf-8"):
    if "=" in l:
        k, v = l.strip().split("=", 1)
        fields.setdefault(k, v)  # the first pier
tau = math.radians(45 + 12 / 60 + 30 / 3600)
x = 3401256.387 + 100 * math.cos(tau)
y = 498730.512 + 100 * math.sin(tau)
assert abs(float(fields["X0"]) - x) < 1e-4 and abs(float(fields["Y0"]) - y) < 1e-4, (fields["X0"], x)
a = math.radians(80)
w = tau + a
k = 0.9 / math.sin(a)
cx, cy = float(fields["X0"]), float(fields["Y0"])
x1 = cx - 6.5 * math.cos(w) + k * math.cos(w - a)
y1 = cy - 6.5 * math.sin(w) + k * math.sin(w - a)
assert abs(float(fields["X1"]) - x1) < 1e-4 and abs(float(fields["Y1"]) - y1) < 1e-4, (fields["X1"], x1)
start = f"points=({float(fields['Y1']):.4f},{float(fields['X1']):.4f});({float(fields['Y2']):.4f},{float(fields['X2']):.4f})"
assert any(l.startswith("MODEL LWPOLYLINE layer=桥盖梁垫石柱 ") and start in l
           for l in open(sys.argv[2], encoding="utf-8")), start
PY

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all bridge command checks passed"
