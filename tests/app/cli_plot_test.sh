#!/bin/bash
# qelvix-cli plot as a black box: the DXF it writes is read back by ezdxf
# (an independent reader) and compared with the points given.
set -u
. "$(dirname "$0")/cli_test_lib.sh"

# Points as a surveyor types them: id, northing, easting, elevation.
cat > "$TMP/points.csv" <<'CSV'
1,3401234.567,503210.123,402.5
JD2,3401250.000,503230.000,403.25

交点3,3401240,503260
CSV

# --- all options ------------------------------------------------------------
"$CLI" --workspace "$TMP/ws" --input "$TMP/points.csv" plot --output "$TMP/all.dxf" \
  --close --labels --elevations --height 2 > "$TMP/all.out" 2> "$TMP/all.err"
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc with good input: $(cat "$TMP/all.err")"
/usr/bin/python3 "$SUMMARY" "$TMP/all.dxf" > "$TMP/all.txt" || fail "ezdxf could not read all.dxf"
expect_line "$TMP/all.txt" "AUDIT errors=0 fixes=0"
expect_line "$TMP/all.txt" "HEADER version=AC1015 codepage=ANSI_936 pdmode=0 pdsize=0.0000 clayer=横断面边标高 textstyle=Standard"
# The 23 layers of the layer table with their colours and lineweights.
expect_line "$TMP/all.txt" "LAYER 道路中心线 color=7 lineweight=25"
expect_line "$TMP/all.txt" "LAYER 多段线 color=7 lineweight=25"
expect_line "$TMP/all.txt" "LAYER 点 color=2 lineweight=-3"
expect_line "$TMP/all.txt" "LAYER 横断面线 color=1 lineweight=35"
expect_line "$TMP/all.txt" "LAYER 边框 color=7 lineweight=50"
expect_line "$TMP/all.txt" "LAYER 交点点 color=1 lineweight=25"
expect_line "$TMP/all.txt" "LAYER 横断面边标高 color=3 lineweight=25"
expect_line "$TMP/all.txt" "LAYER 征地界桩 color=1 lineweight=25"
[ "$(grep -c '^LAYER ' "$TMP/all.txt")" -ge 24 ] || fail "fewer than 23 program layers + 0"
for style in Standard 文本体 宋体 标高; do
  grep -q "^STYLE $style " "$TMP/all.txt" || fail "text style $style missing"
done
# One closed polyline, easting first.
expect_line "$TMP/all.txt" "MODEL LWPOLYLINE layer=多段线 color=256 lineweight=-1 closed=1 points=(503210.1230,3401234.5670);(503230.0000,3401250.0000);(503260.0000,3401240.0000)"
# Labels: left end of the base line on the point.
expect_line "$TMP/all.txt" "MODEL TEXT layer=交点点 color=256 lineweight=-1 text=1 anchor=(503210.1230,3401234.5670) halign=0 valign=0 height=2.0000 width=1.0000 rotation=0.0000 style=Standard"
expect_line "$TMP/all.txt" "MODEL TEXT layer=交点点 color=256 lineweight=-1 text=交点3 anchor=(503260.0000,3401240.0000) halign=0 valign=0 height=2.0000 width=1.0000 rotation=0.0000 style=Standard"
# Elevations with 3 decimals, top left on the point; the point without z has none.
expect_line "$TMP/all.txt" "MODEL TEXT layer=横断面边标高 color=256 lineweight=-1 text=402.500 anchor=(503210.1230,3401234.5670) halign=0 valign=3 height=2.0000 width=1.0000 rotation=0.0000 style=Standard"
expect_line "$TMP/all.txt" "MODEL TEXT layer=横断面边标高 color=256 lineweight=-1 text=403.250 anchor=(503230.0000,3401250.0000) halign=0 valign=3 height=2.0000 width=1.0000 rotation=0.0000 style=Standard"
[ "$(grep -c '^MODEL ' "$TMP/all.txt")" -eq 6 ] || fail "expected 6 entities in all.dxf"

# --- defaults: open polyline, no texts, from standard input --------------------
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/plain.dxf" 2> "$TMP/plain.err"
[ $? -eq 0 ] || fail "plain plot failed: $(cat "$TMP/plain.err")"
/usr/bin/python3 "$SUMMARY" "$TMP/plain.dxf" > "$TMP/plain.txt"
expect_line "$TMP/plain.txt" "MODEL LWPOLYLINE layer=多段线 color=256 lineweight=-1 closed=0 points=(20.0000,10.0000);(40.0000,30.0000)"
[ "$(grep -c '^MODEL ' "$TMP/plain.txt")" -eq 1 ] || fail "expected only the polyline in plain.dxf"

# --- a GBK point file (as saved on a Chinese Windows system) -----------------------
printf '交点1,1,2,3\n交点2,4,5,6\n' | iconv -f UTF-8 -t GBK > "$TMP/gbk.csv"
"$CLI" --workspace "$TMP/ws" --input "$TMP/gbk.csv" plot --output "$TMP/gbk.dxf" --labels 2> /dev/null
/usr/bin/python3 "$SUMMARY" "$TMP/gbk.dxf" > "$TMP/gbk.txt"
grep -q "text=交点2 anchor=(5.0000,4.0000)" "$TMP/gbk.txt" || fail "GBK identifiers did not survive"

# --- bad lines are reported with their number, the rest is plotted --------------
printf '1,10,20\nbroken line\n2,30,abc\n3,50,60\n' > "$TMP/bad.csv"
"$CLI" --workspace "$TMP/ws" --input "$TMP/bad.csv" plot --output "$TMP/bad.dxf" 2> "$TMP/bad.err"
rc=$?
[ $rc -eq 1 ] || fail "bad lines: exit status $rc, expected 1"
grep -q "line 2:" "$TMP/bad.err" || fail "line 2 not reported"
grep -q "line 3:" "$TMP/bad.err" || fail "line 3 not reported"
/usr/bin/python3 "$SUMMARY" "$TMP/bad.dxf" > "$TMP/bad.txt"
expect_line "$TMP/bad.txt" "MODEL LWPOLYLINE layer=多段线 color=256 lineweight=-1 closed=0 points=(20.0000,10.0000);(60.0000,50.0000)"

# --- fewer than two points: the program's message, no file ---------------------
printf '1,10,20\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/one.dxf" 2> "$TMP/one.err"
[ $? -eq 1 ] || fail "one point: expected exit status 1"
grep -q "请输入至少2行数据，再展CAD图！" "$TMP/one.err" || fail "one point: message missing"
[ ! -e "$TMP/one.dxf" ] || fail "one point: a file was written"

# --- usage errors ---------------------------------------------------------------
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot 2> /dev/null
[ $? -eq 2 ] || fail "missing --output: expected exit status 2"
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/h.dxf" --height -1 2> /dev/null
[ $? -eq 2 ] || fail "negative height: expected exit status 2"
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/h.dxf" --bogus 2> /dev/null
[ $? -eq 2 ] || fail "unknown option: expected exit status 2"

# --- an unwritable output leaves the existing file untouched -------------------
mkdir -p "$TMP/dir.dxf/inside"
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/dir.dxf" 2> /dev/null
[ $? -ne 0 ] || fail "writing over a folder reported success"
[ -d "$TMP/dir.dxf/inside" ] || fail "the folder was damaged"
[ -z "$(ls -A "$TMP" | grep '\.tmp')" ] || fail "a temporary file was left behind"
grep -q 'cannot write ".*dir.dxf": a folder' <(printf '1,10,20\n2,30,40\n' |
  "$CLI" --workspace "$TMP/ws" plot --output "$TMP/dir.dxf" 2>&1) || fail "no message for a folder"

# --- outputs that are not regular files stay what they are ------------------------
# They used to be replaced by a regular file (a device node too, as root).
# Standard output:
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output - > "$TMP/stdout.dxf" 2> "$TMP/stdout.err"
[ $? -eq 0 ] || fail "--output -: $(cat "$TMP/stdout.err")"
[ ! -e "$TMP/-" ] && [ ! -e "./-" ] || fail "--output - wrote a file named -"
/usr/bin/python3 "$SUMMARY" "$TMP/stdout.dxf" > "$TMP/stdout.txt" || fail "ezdxf could not read the DXF from standard output"
expect_line "$TMP/stdout.txt" "MODEL LWPOLYLINE layer=多段线 color=256 lineweight=-1 closed=0 points=(20.0000,10.0000);(40.0000,30.0000)"
# A FIFO with a reader:
mkfifo "$TMP/pipe.dxf"
cat "$TMP/pipe.dxf" > "$TMP/from_pipe.dxf" &
reader=$!
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/pipe.dxf" 2> "$TMP/pipe.err"
[ $? -eq 0 ] || fail "plot into a FIFO: $(cat "$TMP/pipe.err")"
[ -p "$TMP/pipe.dxf" ] || { fail "the FIFO was replaced"; rm -f "$TMP/pipe.dxf"; kill "$reader" 2> /dev/null; }
wait "$reader"
cmp -s "$TMP/from_pipe.dxf" "$TMP/stdout.dxf" || fail "the FIFO's reader did not get the drawing"
# A character device made here (a null device):
if mknod "$TMP/null.dxf" c 1 3 2> /dev/null; then
  printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/null.dxf" 2> /dev/null
  [ $? -eq 0 ] || fail "plot into a device failed"
  [ -c "$TMP/null.dxf" ] || fail "the device node was replaced"
fi
# A symbolic link: the file it names is rewritten, the link stays.
mkdir "$TMP/real"
printf 'old\n' > "$TMP/real/drawing.dxf"
ln -s "$TMP/real/drawing.dxf" "$TMP/link.dxf"
printf '1,10,20\n2,30,40\n' | "$CLI" --workspace "$TMP/ws" plot --output "$TMP/link.dxf" 2> /dev/null
[ -L "$TMP/link.dxf" ] || fail "the link was replaced"
cmp -s "$TMP/real/drawing.dxf" "$TMP/stdout.dxf" || fail "the file behind the link was not rewritten"
[ -z "$(ls -A "$TMP" "$TMP/real" | grep '\.tmp')" ] || fail "a temporary file was left behind"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all plot checks passed"
