#!/bin/bash
# qelvix-cli cross-sections as a black box: a small project whose sheets are
# worked out by hand, read back by ezdxf (an independent reader); the error
# list on standard error; refused arguments and targets.
#
# Template: profile 100 at K0+000 rising 1 % to 110 at K1+000; both sides
# 3.75, 0.75, 0.5 m at −2, −2, −4 %. At K0+100: H0 = 101, edge of zone 3
# 100.89; the first section's centre is (74, 20), the second's (74, 40).
set -u
. "$(dirname "$0")/cli_test_lib.sh"

crlf() { sed 's/$/\r/'; }

WS="$TMP/ws"
P="$WS/路A/参数文件"
mkdir -p "$P" "$WS/路A/计算结果"
printf '路A\r\n' | iconv -f UTF-8 -t GBK > "$WS/项目名称.txt"  # the list is code page 936
printf '0,100,0\n1000,110,0\n' | crlf > "$P/竖曲线参数.txt"
for side in 左 右; do
  printf '0,3.75,0.75,0.5\n1000,3.75,0.75,0.5\n' | crlf > "$P/${side}宽.txt"
  printf '0,-2,-2,-4\n1000,-2,-2,-4\n' | crlf > "$P/${side}横.txt"
done
# K0+100 with ground 1.5 below design and three ground points; K0+120.5
# without ground points; K1+500 beyond the profile (skipped).
printf '100.000,99.500,101\n120.500,,\n1500.000,100,100\n' | crlf > "$P/横断面中桩.csv"
printf '100.000,-6.000,100\n100.050,0.000,99.5\n99.950,6.000,100.5\n' | crlf > "$P/横断面点.csv"

# --- the sheets -----------------------------------------------------------
"$CLI" --workspace "$WS" --project 路A cross-sections --output "$TMP/xs.dxf" \
  > "$TMP/xs.out" 2> "$TMP/xs.err"
rc=$?
[ $rc -eq 1 ] || fail "exit status $rc with a stake left without ground line (expected 1)"
grep -qxF "K0+120.500无对应横断面点数据" "$TMP/xs.err" || fail "error list: $(cat "$TMP/xs.err")"
[ "$(wc -l < "$TMP/xs.err")" -eq 1 ] || fail "unexpected messages: $(cat "$TMP/xs.err")"
/usr/bin/python3 "$SUMMARY" "$TMP/xs.dxf" > "$TMP/xs.txt" || fail "ezdxf could not read xs.dxf"
expect_line "$TMP/xs.txt" "AUDIT errors=0 fixes=0"
expect_line "$TMP/xs.txt" "BLOCK 横断面图框 base=(0.0000,0.0000) entities=38"
expect_line "$TMP/xs.txt" "MODEL INSERT layer=边框 color=256 lineweight=-1 block=横断面图框 at=(24.0000,0.0000) rotation=0.0000 scale=(1.0000,1.0000)"
[ "$(grep -c 'MODEL INSERT' "$TMP/xs.txt")" -eq 1 ] || fail "expected one sheet"
# Ground points at (74 + offset, 20 + elevation − 101).
expect_line "$TMP/xs.txt" "MODEL LWPOLYLINE layer=横断原地面线 color=256 lineweight=-1 closed=0 points=(68.0000,19.0000);(74.0000,18.5000);(80.0000,19.5000)"
# The design section: L3 (69, 19.89) … R3 (79, 19.89).
expect_line "$TMP/xs.txt" "MODEL LWPOLYLINE layer=横断面线 color=256 lineweight=-1 closed=0 points=(69.0000,19.8900);(69.0000,19.8900);(69.5000,19.9100);(70.2500,19.9250);(74.0000,20.0000);(77.7500,19.9250);(78.5000,19.9100);(79.0000,19.8900);(79.0000,19.8900)"
expect_line "$TMP/xs.txt" "MODEL TEXT layer=横断面边标高 color=256 lineweight=-1 text=100.89 anchor=(70.5000,23.1900) halign=1 valign=2 height=0.7000 width=0.7000 rotation=0.0000 style=Standard"
# Centre line from y0 + 2 to 1.5 + 2 below y0; the chainage 1 below it.
expect_line "$TMP/xs.txt" "MODEL LINE layer=横断原地面中线 color=256 lineweight=-1 start=(74.0000,22.0000) end=(74.0000,16.5000)"
expect_line "$TMP/xs.txt" "MODEL TEXT layer=横断面数据 color=256 lineweight=-1 text=K0+100 anchor=(74.0000,15.5000) halign=1 valign=2 height=0.9000 width=1.0000 rotation=0.0000 style=Standard"
expect_line "$TMP/xs.txt" "MODEL TEXT layer=横断面数据 color=256 lineweight=-1 text=H=101.00 Wz=5.00 Wy=5.00 anchor=(74.0000,14.2000) halign=1 valign=2 height=0.8000 width=0.7000 rotation=0.0000 style=Standard"
# The second stake in slot 2, without ground: texts from y0 − 3 = 37.
expect_line "$TMP/xs.txt" "MODEL TEXT layer=横断面数据 color=256 lineweight=-1 text=K0+120.500 anchor=(74.0000,37.0000) halign=1 valign=2 height=0.9000 width=1.0000 rotation=0.0000 style=Standard"
# The page texts of the one sheet (width factor 1 on a sheet not full).
expect_line "$TMP/xs.txt" "MODEL TEXT layer=一览表表框 color=256 lineweight=-1 text=K0+100～K0+120.500 anchor=(176.0000,113.3000) halign=1 valign=2 height=1.3000 width=1.0000 rotation=0.0000 style=Standard"
expect_line "$TMP/xs.txt" "MODEL TEXT layer=一览表表框 color=256 lineweight=-1 text=第 1 页 anchor=(170.0000,110.3000) halign=1 valign=2 height=1.3000 width=1.0000 rotation=0.0000 style=Standard"
expect_line "$TMP/xs.txt" "MODEL TEXT layer=一览表表框 color=256 lineweight=-1 text=共 1 页 anchor=(182.0000,110.3000) halign=1 valign=2 height=1.3000 width=1.0000 rotation=0.0000 style=Standard"
# --trough and --decimals.
"$CLI" --workspace "$WS" cross-sections --output "$TMP/t.dxf" --trough 0.3 --decimals 3 --no-ground \
  > /dev/null 2> "$TMP/t.err"
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc without ground lines: $(cat "$TMP/t.err")"
/usr/bin/python3 "$SUMMARY" "$TMP/t.dxf" > "$TMP/t.txt" || fail "ezdxf could not read t.dxf"
expect_line "$TMP/t.txt" "AUDIT errors=0 fixes=0"
expect_line "$TMP/t.txt" "MODEL LWPOLYLINE layer=横断面路槽 color=256 lineweight=-1 closed=0 points=(69.0000,19.8900);(69.0000,19.5900);(69.5000,19.6100);(70.2500,19.6250);(70.2500,19.9250)"
grep -qF "text=H=101.000 Wz=5.000 Wy=5.000 " "$TMP/t.txt" || fail "3 decimals not used"
grep -q "横断原地面线" <(grep '^MODEL' "$TMP/t.txt") && fail "ground line drawn with --no-ground"

# --- refusals ----------------------------------------------------------------
"$CLI" --workspace "$WS" --project 路A cross-sections > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing --output not a usage error"
"$CLI" --workspace "$WS" --project 路A cross-sections --output "$TMP/x.dxf" --decimals 5 > /dev/null 2>&1
[ $? -eq 2 ] || fail "--decimals 5 not a usage error"
"$CLI" --workspace "$WS" --project 无此项目 cross-sections --output "$TMP/x.dxf" > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing project not a usage error"
"$CLI" --workspace "$WS" --project 路A cross-sections --output "$TMP" > /dev/null 2> "$TMP/dir.err"
[ $? -eq 1 ] || fail "a folder as output not refused"
[ -d "$TMP" ] || fail "the folder was replaced"
rm "$P/横断面中桩.csv"
"$CLI" --workspace "$WS" --project 路A cross-sections --output "$TMP/none.dxf" > /dev/null 2>&1
[ $? -eq 1 ] || fail "missing centre stakes not a failure"
[ -e "$TMP/none.dxf" ] && fail "a drawing was written without centre stakes"

if [ $failures -eq 0 ]; then echo "cross-sections: all passed"; else exit 1; fi
