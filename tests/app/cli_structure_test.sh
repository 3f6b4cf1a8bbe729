#!/bin/bash
# qelvix-cli structure / structure-single as a black box: the square culvert
# on a straight against hand values, the result tables byte for byte, the
# refusals and their exit statuses, and a structure drawn into the sample
# project's plan drawing read back by ezdxf (an independent reader).
set -u
. "$(dirname "$0")/cli_test_lib.sh"

expect_status() {  # expected, actual, what
  [ "$2" -eq "$1" ] || fail "$3: exit status $2, expected $1"
}

# A project whose centre line is one straight of azimuth 0 through
# (900, 500) at chainage 0: chainage 100 lies at (1000, 500).
WS="$TMP/ws"
mkdir -p "$WS/直线/参数文件" "$WS/直线/计算结果"
printf '直线\r\n' | iconv -f utf-8 -t gbk > "$WS/项目名称.txt"
printf '0,200,900,500,0,0,0\r\n' > "$WS/直线/参数文件/平曲线参数.txt"
SQUARE=(PK=100 PJ0=90 A1=5 B1=5 c1=2 D1=2 E1=4)

# --- the square culvert: hand values -----------------------------------------
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" --save > "$TMP/sq.out" 2> "$TMP/sq.err"
expect_status 0 $? "square culvert"
# Axis east; half-width 2; wing ends 2 + 2·tan30 = 3.1547 from the axis.
for line in X0=1000.0000 Y0=500.0000 TX=000°00′00.00″ \
    X1=1002.0000 Y1=495.0000 X2=998.0000 Y2=495.0000 X3=1002.0000 Y3=505.0000 \
    X4=998.0000 Y4=505.0000 X5=1000.0000 Y5=495.0000 X6=1000.0000 Y6=505.0000 \
    BX1=1003.1547 BY1=493.0000 BX2=1000.0000 BY2=493.0000 BX3=996.8453 BY3=493.0000 \
    BX4=1003.1547 BY4=507.0000 BX5=1000.0000 BY5=507.0000 BX6=996.8453 BY6=507.0000 \
    Text4=1.732; do
  expect_line "$TMP/sq.out" "$line"
done
TABLE="$WS/直线/计算结果/结构物坐标[K0+100.000].csv"
expect_line "$TMP/sq.out" "$TABLE"
printf '%s\r\n' '结构物K0+100.000,' '序号,点号,X坐标,Y坐标,' \
  '1,左前,1002.0000,495.0000,' '2,左中,1000.0000,495.0000,' '3,左后,998.0000,495.0000,' \
  '4,右前,1002.0000,505.0000,' '5,右中,1000.0000,505.0000,' '6,右后,998.0000,505.0000,' \
  '7,八左前1,1003.1547,493.0000,' '8,八左中2,1000.0000,493.0000,' '9,八左后3,996.8453,493.0000,' \
  '10,八右前4,1003.1547,507.0000,' '11,八右中5,1000.0000,507.0000,' '12,八右后6,996.8453,507.0000,' \
  | iconv -f utf-8 -t gbk > "$TMP/expected.csv"
cmp -s "$TMP/expected.csv" "$TABLE" || fail "result table bytes differ"

# The prefix names the table and its title.
"$CLI" --workspace "$WS" --project 直线 --prefix AK structure "${SQUARE[@]}" --save > /dev/null 2>&1
[ -f "$WS/直线/计算结果/结构物坐标[AK0+100.000].csv" ] || fail "table with prefix AK missing"

# ZZ at α = 60: PJ1 = PJ4 = 60, PJ2 = PJ3 = 90; 左前 = C − 5u(60) + 2u(−30)
# = (1000 − 2.5 + 1.7321, 500 − 4.3301 − 1).
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]/PJ0=90/PJ0=60}" ZZ=1 > "$TMP/zz.out" 2>&1
expect_status 0 $? "ZZ"
expect_line "$TMP/zz.out" "X1=999.2321"
expect_line "$TMP/zz.out" "Y1=494.6699"
# XX: the typed angles; not typed they are empty, which is missing input.
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" XX=1 PJ1=90 PJ2=90 PJ3=90 PJ4=90 \
  > "$TMP/xx.out" 2>&1
expect_status 0 $? "XX with angles"
expect_line "$TMP/xx.out" "BX1=1003.1547"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" XX=1 > "$TMP/xx2.out" 2>&1
expect_status 1 $? "XX without angles"
grep -qF "您输入的数据有空缺，检查数据的完整性！" "$TMP/xx2.out" || fail "XX: no missing-input message"

# --- refusals -----------------------------------------------------------------
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]/PJ0=90/PJ0=180}" > "$TMP/bad.out" 2> "$TMP/bad.err"
expect_status 1 $? "α = 180"
grep -qF "不能为0或180" "$TMP/bad.err" || fail "α = 180: no angle message"
grep -q '^X[0-9]=' "$TMP/bad.out" && fail "α = 180 printed point fields"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]/PK=100/PK=500}" > "$TMP/far.out" 2> "$TMP/far.err"
expect_status 1 $? "chainage outside the alignment"
expect_line "$TMP/far.out" "X0=平曲线超限！"
grep -q '^X1=' "$TMP/far.out" && fail "corners printed outside the alignment"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" Text3=180 > /dev/null 2> "$TMP/t3.err"
expect_status 1 $? "Text3 = 180"
grep -qF "轴线右夹角范围:0<夹角>180，请检查并重新输入！" "$TMP/t3.err" || fail "Text3: message"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" pk=1 > /dev/null 2>&1
expect_status 2 $? "unknown field pk"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" A1=6 > /dev/null 2>&1
expect_status 2 $? "field given twice"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" 12 > /dev/null 2>&1
expect_status 2 $? "argument without ="
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" XZ=1 ZZ=1 > /dev/null 2>&1
expect_status 2 $? "two options"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" ZZ=yes > /dev/null 2>&1
expect_status 2 $? "option not 0/1"
"$CLI" --workspace "$WS" --project 无此项目 structure "${SQUARE[@]}" > /dev/null 2>&1
expect_status 2 $? "missing project"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" --draw "$TMP" > /dev/null 2>&1
expect_status 1 $? "--draw to a folder"

# --- structure-single ---------------------------------------------------------
"$CLI" --workspace "$WS" structure-single X0=1000 Y0=500 TX=0 PJ=60 A1=6 B1=4 c1=3 D1=2 --save \
  > "$TMP/single.out" 2> "$TMP/single.err"
expect_status 0 $? "structure-single"
# Faces along the road: 左前 = C − 6u(60) + (3/sin60)·u(0) = (997 + 3.4641, 500 − 5.1962).
expect_line "$TMP/single.out" "X1=1000.4641"
expect_line "$TMP/single.out" "Y1=494.8038"
expect_line "$TMP/single.out" "X4=999.6906"   # 1002 − 2/sin60
expect_line "$TMP/single.out" "Y4=503.4641"
expect_line "$TMP/single.out" "$WS/结构物坐标.csv"
printf '%s\r\n' '序号,点号,X坐标,Y坐标,' '1,左前,1000.4641,494.8038,' '2,左后,994.6906,494.8038,' \
  '3,右前,1005.4641,503.4641,' '4,右后,999.6906,503.4641,' | iconv -f utf-8 -t gbk > "$TMP/single.csv"
cmp -s "$TMP/single.csv" "$WS/结构物坐标.csv" || fail "结构物坐标.csv bytes differ"
"$CLI" --workspace "$WS" structure-single X0=1000 Y0=500 TX=0 PJ=0 A1=6 B1=4 c1=3 D1=2 \
  > /dev/null 2> "$TMP/single0.err"
expect_status 1 $? "structure-single α = 0"
"$CLI" --workspace "$WS" structure-single X0=1000 --draw x.dxf > /dev/null 2>&1
expect_status 2 $? "structure-single --draw"

# --- the sample project's plan drawing -----------------------------------------
cp -r "$SRC/examples" "$TMP/sample"
PLAN="$TMP/sample/示例公路/计算结果/平面图【示例公路】.dxf"
# The project's plan drawing as the plan command draws it (a polyline
# through two points where that command is not built in).
"$CLI" --workspace "$TMP/sample" --project 示例公路 plan --output "$PLAN" --half-width 7.5 \
  --labels 4 > /dev/null 2>&1 \
  || printf '1,3401256.387,498730.512\n2,3401481.8369,498957.6074\n' \
  | "$CLI" --workspace "$TMP/sample" plot --output "$PLAN" 2> "$TMP/plot.err" \
  || fail "could not make the plan drawing: $(cat "$TMP/plot.err")"
/usr/bin/python3 "$SUMMARY" "$PLAN" | grep '^MODEL ' | sort > "$TMP/plan0.txt"
"$CLI" --workspace "$TMP/sample" --project 示例公路 structure PK=100 PJ0=75.3 A1=6 B1=6 c1=3 D1=3 E1=4 \
  --draw "$PLAN" > "$TMP/plan1.out" 2> "$TMP/plan1.err"
expect_status 0 $? "draw into the plan: $(cat "$TMP/plan1.err")"
"$CLI" --workspace "$TMP/sample" --project 示例公路 structure PK=300 A1=4 B1=4 c1=2 D1=2 E1=2 ZZ=1 \
  --draw "$PLAN" > /dev/null 2> "$TMP/plan2.err"
expect_status 0 $? "second structure: $(cat "$TMP/plan2.err")"
/usr/bin/python3 "$SUMMARY" "$PLAN" > "$TMP/plan.txt" || fail "ezdxf could not read the plan"
expect_line "$TMP/plan.txt" "AUDIT errors=0 fixes=0"
# Everything of the plan is still there, unchanged.
grep '^MODEL ' "$TMP/plan.txt" | grep -v ' layer=结构物' | sort | cmp -s - "$TMP/plan0.txt" \
  || fail "the plan's own entities changed"
[ -s "$TMP/plan0.txt" ] || fail "the plan drawing was empty"
[ "$(grep -c '^MODEL LWPOLYLINE layer=结构物 ' "$TMP/plan.txt")" -eq 6 ] || fail "expected 6 outlines"
[ "$(grep -c '^MODEL LWPOLYLINE layer=结构物轴线 ' "$TMP/plan.txt")" -eq 4 ] || fail "expected 2 axes + 2 leaders"
grep -q '^MODEL TEXT layer=结构物轴线 .* text=K0+100.000 .*style=文本体' "$TMP/plan.txt" || fail "label K0+100.000"
grep -q '^MODEL TEXT layer=结构物轴线 .* text=K0+300.000 ' "$TMP/plan.txt" || fail "label K0+300.000"
# The centre on the first straight (azimuth 45°12′30″ from (3401256.387, 498730.512)),
# computed independently, and the body outline through the printed corners.
/usr/bin/python3 - "$TMP/plan1.out" "$TMP/plan.txt" <<'PY' || fail "centre or outline differs"
import math, sys
fields = dict(l.strip().split("=", 1) for l in open(sys.argv[1], encoding="utf-8") if "=" in l)
az = math.radians(45 + 12 / 60 + 30 / 3600)
x = 3401256.387 + 100 * math.cos(az)
y = 498730.512 + 100 * math.sin(az)
assert abs(float(fields["X0"]) - x) < 1e-4 and abs(float(fields["Y0"]) - y) < 1e-4, (fields["X0"], x)
# 左前 = C − 6u(ω) + (2/sin β)·u(ω − β) with ω = τ + α, β = α = 75°30′ (XZ).
a = math.radians(75.5)
w = az + a
lx = x - 6 * math.cos(w) + 2 / math.sin(a) * math.cos(w - a)
ly = y - 6 * math.sin(w) + 2 / math.sin(a) * math.sin(w - a)
assert abs(float(fields["X1"]) - lx) < 1e-4 and abs(float(fields["Y1"]) - ly) < 1e-4, (fields["X1"], lx)
body = f"({float(fields['Y1']):.4f},{float(fields['X1']):.4f});({float(fields['Y2']):.4f},{float(fields['X2']):.4f})"
assert any(l.startswith("MODEL LWPOLYLINE layer=结构物 ") and body in l
           for l in open(sys.argv[2], encoding="utf-8")), body
PY

# A new file when the drawing does not exist.
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" --draw "$TMP/new.dxf" > /dev/null 2>&1
expect_status 0 $? "draw into a new file"
/usr/bin/python3 "$SUMMARY" "$TMP/new.dxf" > "$TMP/new.txt" || fail "ezdxf could not read new.dxf"
expect_line "$TMP/new.txt" "AUDIT errors=0 fixes=0"
expect_line "$TMP/new.txt" "MODEL LWPOLYLINE layer=结构物 color=256 lineweight=-1 closed=0 points=(495.0000,1002.0000);(495.0000,998.0000);(505.0000,998.0000);(505.0000,1002.0000);(495.0000,1002.0000)"

# A file that is not a drawing is refused and left as it was.
printf 'not a drawing\n' > "$TMP/notes.dxf"
"$CLI" --workspace "$WS" --project 直线 structure "${SQUARE[@]}" --draw "$TMP/notes.dxf" > /dev/null 2>&1
expect_status 1 $? "draw into a file that is not a drawing"
[ "$(cat "$TMP/notes.dxf")" = "not a drawing" ] || fail "the non-drawing file was changed"

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all structure command checks passed"
