#!/bin/bash
# qelvix-cli subgrade, change-points and pavement-sections as a black box:
# the CSV files in the project's result folder (GBK, CR LF) against values
# worked out by hand on a straight, and the pavement drawing of the sample
# project read back by ezdxf (an independent reader).
#
# Fixture "试验路": a straight 0–1000 from X 1000, Y 2000 heading east, so a
# point at offset d (right positive) lies at (1000 − d, 2000 + K); profile
# H = 100 + 0.01·K; left panels 3.75/0.75/0.5 m at −2/−2/−4 %, right panels
# 3.5/1.0/0.5 m at −2/−3/−4 %.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

WS="$TMP/ws"
P="$WS/试验路"
mkdir -p "$P/参数文件" "$P/计算结果"
printf '试验路\r\n' | iconv -f utf-8 -t gbk > "$WS/项目名称.txt"
printf '0,1000,1000,2000,90,0,0\r\n' > "$P/参数文件/平曲线参数.txt"
printf '0,100,0\r\n1000,110,0\r\n' > "$P/参数文件/竖曲线参数.txt"
printf '0,3.75,0.75,0.5\r\n1000,3.75,0.75,0.5\r\n' > "$P/参数文件/左宽.txt"
printf '0,3.5,1.0,0.5\r\n1000,3.5,1.0,0.5\r\n' > "$P/参数文件/右宽.txt"
printf '0,-2,-2,-4\r\n1000,-2,-2,-4\r\n' > "$P/参数文件/左横.txt"
printf '0,-2,-3,-4\r\n1000,-2,-3,-4\r\n' > "$P/参数文件/右横.txt"
RESULTS="$P/计算结果"

utf8() { iconv -f gbk -t utf-8 "$1"; }

# --- subgrade: two runs take numbers 1 and 2 ---------------------------------
for n in 1 2; do
  out="$("$CLI" --workspace "$WS" --project 试验路 subgrade --from 100 --to 205 \
    --offsets "-12.5;12.5" 2> "$TMP/err")"
  rc=$?
  [ $rc -eq 0 ] || fail "subgrade run $n: exit $rc: $(cat "$TMP/err")"
  [ "$out" = "$RESULTS/路基批量$n [100--205].csv" ] || fail "subgrade run $n printed \"$out\""
  grep -qxF "qelvix-cli: 路基批量计算完毕，请自行查看表格！" "$TMP/err" || fail "no done message"
done
F="$RESULTS/路基批量1 [100--205].csv"
cmp -s "$F" "$RESULTS/路基批量2 [100--205].csv" || fail "the two runs differ"
[ "$(wc -l < "$F")" -eq 12 ] || fail "expected a header and eleven stakes (100…200)"
[ "$(grep -c $'\r$' "$F")" -eq 12 ] || fail "lines not ended by CR LF"
# K 100: H 101; both offsets beyond the template: 101 − 0.11 and 101 − 0.12.
[ "$(utf8 "$F" | sed -n 1p)" = $'序号,桩号,-12.500,X,Y,Z,12.500,X,Y,Z,\r' ] || fail "header: $(utf8 "$F" | sed -n 1p)"
[ "$(utf8 "$F" | sed -n 2p)" = $' 1 ,K0+100.000,,1012.5000,2100.0000, 100.8900, ,987.5000,2100.0000, 100.8800, \r' ] ||
  fail "stake 1: $(utf8 "$F" | sed -n 2p)"
utf8 "$F" | sed -n 12p | grep -q '^ 11 ,K0+200.000,' || fail "last stake is not K0+200"

# --- one line per offset, with a structure thickness ---------------------------
out="$("$CLI" --workspace "$WS" --project 试验路 subgrade --from K0+120.5 --to 130 \
  --thickness 0.3 --offsets "-2; 4" --per-offset 2> "$TMP/err")" || fail "per-offset: $(cat "$TMP/err")"
[ "$out" = "$RESULTS/路基批量1 [120.5--130].csv" ] || fail "per-offset printed \"$out\""
# K 120.5: H 101.205; −2 m on panel 1: −0.04; 4 m on the right panel 2: −0.085; then −0.3.
[ "$(utf8 "$out" | tr -d '\r')" = "桩号,偏距,X,Y,Z
K0+120.500,-2 ,1002.0000,2120.5000, 100.8650
K0+120.500, 4 ,996.0000,2120.5000, 100.8200" ] || fail "per-offset table: $(utf8 "$out")"

# --- change points --------------------------------------------------------------
out="$("$CLI" --workspace "$WS" --project 试验路 change-points --from 120 --to 125 \
  --thickness 0.3 2> "$TMP/err")" || fail "change-points: $(cat "$TMP/err")"
[ "$out" = "$RESULTS/断面变化点批量1 [120--125].csv" ] || fail "change-points printed \"$out\""
grep -qxF "qelvix-cli: 断面变化点批量计算完毕，请自行查看表格！" "$TMP/err" || fail "no change-point message"
# K 120: H 101.2 − 0.3; the left edges −0.11, −0.09, −0.075, the right −0.07, −0.10, −0.12.
[ "$(utf8 "$out" | sed -n 2p | tr -d '\r')" = " 1 ,K0+120.000,-5.000,1005.0000,2120.0000, 100.7900, -4.500,1004.5000,2120.0000, 100.8100, -3.750,1003.7500,2120.0000, 100.8250, 0.000,1000.0000,2120.0000, 100.9000, 3.500,996.5000,2120.0000, 100.8300, 4.500,995.5000,2120.0000, 100.8000, 5.000,995.0000,2120.0000, 100.7800, " ] ||
  fail "change points: $(utf8 "$out" | sed -n 2p)"

# --- a stake beyond the alignment stops the batch; its lines are kept -------------
out="$("$CLI" --workspace "$WS" --project 试验路 subgrade --from 980 --to 1030 --offsets 0 2> "$TMP/err")"
rc=$?
[ $rc -eq 1 ] || fail "stopped batch: exit $rc"
grep -q "stopped at K1+010" "$TMP/err" || fail "stopped batch: $(cat "$TMP/err")"
[ "$(wc -l < "$out")" -eq 4 ] || fail "stopped batch keeps the header and three stakes"

# --- refused input ------------------------------------------------------------------
expect_status() {  # status, description, arguments...
  local want="$1" what="$2"
  shift 2
  "$CLI" --workspace "$WS" "$@" > "$TMP/out" 2> "$TMP/err"
  local rc=$?
  [ $rc -eq "$want" ] || fail "$what: exit $rc, expected $want: $(cat "$TMP/err")"
}
expect_status 2 "no --to" --project 试验路 change-points --from 100
expect_status 2 "no offsets" --project 试验路 subgrade --from 100 --to 200
expect_status 2 "ten offsets" --project 试验路 subgrade --from 100 --to 200 --offsets "1;2;3;4;5;6;7;8;9;10"
expect_status 2 "step not a number" --project 试验路 subgrade --from 100 --to 200 --step abc --offsets 1
expect_status 2 "unknown project" --project 无此项目 change-points --from 100 --to 200
expect_status 1 "end before start" --project 试验路 change-points --from 200 --to 100
grep -qxF "qelvix-cli: 缺少起终点桩号和桩间距数据，请重新输入！" "$TMP/err" || fail "no message for end before start"
expect_status 1 "zero step" --project 试验路 change-points --from 100 --to 200 --step 0
mkdir "$TMP/folder.dxf"
expect_status 1 "output is a folder" --project 试验路 pavement-sections --from 0 --to 100 --output "$TMP/folder.dxf"
[ -d "$TMP/folder.dxf" ] || fail "the folder was replaced"
[ "$(ls "$RESULTS" | wc -l)" -eq 5 ] || fail "refused runs wrote files: $(ls "$RESULTS")"

# --- pavement drawing of the sample project ------------------------------------------
cp -r "$SRC/examples" "$TMP/sample"
"$CLI" --workspace "$TMP/sample" --project 示例公路 pavement-sections --from 0 --to 3500 \
  --output "$TMP/pavement.dxf" > "$TMP/out" 2> "$TMP/err" || fail "pavement-sections: $(cat "$TMP/err")"
/usr/bin/python3 "$SUMMARY" "$TMP/pavement.dxf" > "$TMP/pavement.txt" || fail "ezdxf could not read the drawing"
grep -qxF "AUDIT errors=0 fixes=0" "$TMP/pavement.txt" || fail "audit: $(grep AUDIT "$TMP/pavement.txt")"
# 351 sections (0…3500 by 10): 36 columns of ten, 18 sheets.
[ "$(grep -c '^MODEL LWPOLYLINE layer=横断面线 ' "$TMP/pavement.txt")" -eq 351 ] || fail "expected 351 sections"
[ "$(grep -c '^MODEL INSERT layer=边框 color=256 lineweight=-1 block=图框 ' "$TMP/pavement.txt")" -eq 18 ] ||
  fail "expected 18 frames"
grep -q '^MODEL INSERT layer=边框 .*block=图框 at=(29.7000,168.0000) rotation=270.0000' "$TMP/pavement.txt" ||
  fail "first frame not at (29.7, 168) turned by −90°"
grep -q '^MODEL INSERT layer=边框 .*block=图框 at=(2049.3000,168.0000) rotation=270.0000' "$TMP/pavement.txt" ||
  fail "frame 18 not at 17·118.8 + 29.7"
for text in "第 1 页" "第 18 页" "共 18 页" "K0+000～K0+190" "K3+400～K3+500"; do
  grep -q "^MODEL TEXT layer=一览表表框 .* text=$text anchor=" "$TMP/pavement.txt" || fail "page text $text missing"
done
grep -q "^图框 TEXT .* text=路基横断面设计图 " "$TMP/pavement.txt" || fail "frame title missing"
grep -q "^图框 TEXT .* text=示例公路 " "$TMP/pavement.txt" || fail "frame project cell missing"
# K 0 of the sample: H 125, left 10.75 m, right 10.75 m.
grep -q "^MODEL TEXT layer=横断面数据 .* text=H=125.000 Wz=10.750 Wy=10.750 anchor=(59.4000,10.7000)" "$TMP/pavement.txt" ||
  fail "section data of K0+000"

[ $failures -eq 0 ] || exit 1
echo "all subgrade command-line checks passed"
