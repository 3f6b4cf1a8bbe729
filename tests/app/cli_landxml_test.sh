#!/bin/bash
# qelvix-cli import-landxml / export-landxml as a black box: the sample
# project through LandXML and back stakes out the same points; a hand-made
# file in the design suites' layout stakes out to the points it states
# (computed by tests/fixtures/landxml/design_suite.py, Fresnel series);
# bad, hostile and unsupported files are refused and change no file.
set -u
. "$(dirname "$0")/cli_test_lib.sh"
FIX="$SRC/tests/fixtures/landxml"
gbk() { iconv -f UTF-8 -t GBK; }

WS="$TMP/ws"
mkdir -p "$WS"
cp -r "$SRC/examples/示例公路" "$WS/示例公路"
cp -r "$SRC/examples/示例公路" "$WS/回读"
rm -f "$WS/回读/参数文件/平曲线参数.txt" "$WS/回读/参数文件/竖曲线参数.txt" "$WS/回读/参数文件/断链参数.txt"
printf '示例公路\r\n回读\r\n' | gbk > "$WS/项目名称.txt"
run() { "$CLI" --workspace "$WS" "$@"; }

# Largest difference of the x, y, elevation columns of two forward outputs.
maxdiff() {
  paste -d, "$1" "$2" | awk -F, 'NR > 1 { for (c = 5; c <= 7; ++c) { d = $c - $(c + 10); if (d < 0) d = -d; if (d > m) m = d } } END { printf "%.6f\n", m + 0 }'
}

# --- the sample project: export, import into another project, stake out ------
P="$WS/示例公路/参数文件"
{
  seq 0 5 3500
  iconv -f GBK -t UTF-8 "$P/平曲线参数.txt" | tr -d '\r' | cut -d, -f1,2 | tr , '\n'
} | sort -n -u > "$TMP/chainages"
run --project 示例公路 forward < "$TMP/chainages" > "$TMP/before.csv" || fail "forward on the sample"
run --project 示例公路 export-landxml "$TMP/sample.xml" > "$TMP/export.out" 2> "$TMP/export.err"
rc=$?
[ $rc -eq 0 ] || fail "export-landxml: exit $rc ($(cat "$TMP/export.err"))"
[ "$(cat "$TMP/export.out")" = "$TMP/sample.xml" ] || fail "export prints the path: $(cat "$TMP/export.out")"
grep -q '<Alignment name="示例公路"' "$TMP/sample.xml" || fail "alignment named after the project"
# 600 -> 1200 is an egg-shaped spiral: both radii written.
grep -q 'radiusStart="600.000000" radiusEnd="1200.000000"' "$TMP/sample.xml" || fail "egg spiral radii"
run --project 回读 import-landxml "$TMP/sample.xml" > "$TMP/import.out" 2> "$TMP/import.err"
rc=$?
[ $rc -eq 0 ] || fail "import-landxml of the export: exit $rc ($(cat "$TMP/import.err"))"
grep -q '平曲线：15条线元（直线4、圆曲线4、缓和曲线7）' "$TMP/import.out" || fail "summary: $(cat "$TMP/import.out")"
run --project 回读 forward < "$TMP/chainages" > "$TMP/after.csv" || fail "forward after the import"
[ "$(wc -l < "$TMP/after.csv")" -eq "$(wc -l < "$TMP/before.csv")" ] || fail "row counts differ"
d=$(maxdiff "$TMP/before.csv" "$TMP/after.csv")
awk -v d="$d" 'BEGIN { exit !(d <= 0.0001) }' || fail "round trip differs by $d m"
cmp -s "$P/断链参数.txt" "$WS/回读/参数文件/断链参数.txt" || fail "chain breaks differ after the round trip"

# --- a file in the design suites' layout ---------------------------------------
run --project 回读 import-landxml "$FIX/design_suite.xml" > "$TMP/two.out" 2> "$TMP/two.err"
[ $? -eq 2 ] || fail "two alignments, none named: expected exit 2"
[ "$(cat "$TMP/two.out")" = "$(printf 'G312-主线\nG312-匝道A')" ] || fail "alignment names: $(cat "$TMP/two.out")"
run --project 回读 import-landxml "$FIX/design_suite.xml" --alignment G312-主线 > "$TMP/ds.out" 2> "$TMP/ds.err"
rc=$?
[ $rc -eq 0 ] || fail "import of design_suite.xml: exit $rc ($(cat "$TMP/ds.err"))"
grep -q '线元衔接：全部衔接' "$TMP/ds.out" || fail "design suite reported gaps: $(cat "$TMP/ds.out")"
cut -d, -f1 "$FIX/design_suite_points.csv" | run --project 回读 forward > "$TMP/ds.csv"
# chainage,x,y stated by the file against x, y computed (columns 5, 6).
bad=$(tail -n +2 "$TMP/ds.csv" | paste -d, "$FIX/design_suite_points.csv" - |
  awk -F, '{ dx = $2 - $8; dy = $3 - $9; if (dx * dx + dy * dy > 1e-6) print $1 ": " dx ", " dy }')
[ -z "$bad" ] || fail "points off by more than 1 mm: $bad"
[ "$(wc -l < "$TMP/ds.csv")" -eq 13 ] || fail "forward rows: $(wc -l < "$TMP/ds.csv")"
# Crest at 1400: 56 - L·|g2 - g1|/8 = 56 - 160·0.023/8; sag at 1900: 52 + 200·(0.008 + 3/470.5)/8.
[ "$(printf '1400\n1900\n' | run --project 回读 profile | tail -n 2 | tr '\n' ' ')" = "1400,55.5400 1900,52.3594 " ] \
  || fail "profile elevations: $(printf '1400\n1900\n' | run --project 回读 profile | tr '\n' ' ')"
[ "$(tr -d '\r' < "$WS/回读/参数文件/断链参数.txt")" = "1500.000,1480.000" ] || fail "StaEquation as chain break"

# --- refused files: a message, exit 1, no parameter file changed ---------------
sums() { md5sum "$WS/回读/参数文件/"*.txt; }
sums > "$TMP/sums"
doc() {  # a small LandXML file around the given CoordGeom content and Units attributes
  printf '<?xml version="1.0"?>\n<LandXML version="1.2">\n<Units><Metric linearUnit="meter" %s/></Units>\n<Alignments><Alignment name="A" staStart="0"><CoordGeom>\n%s\n</CoordGeom></Alignment></Alignments>\n</LandXML>\n' "$1" "$2"
}
LINE='<Line dir="0" length="10"><Start>100 200</Start><End>110 200</End></Line>'
doc 'directionUnit="decimal degrees"' "$LINE" | head -c 150 > "$TMP/truncated.xml"
cat > "$TMP/laughs.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE LandXML [
 <!ENTITY lol "lol">
 <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
]>
<LandXML><Units><Metric linearUnit="meter"/></Units><Alignments><Alignment name="&lol2;" staStart="0"><CoordGeom>
<Line dir="0" length="10"><Start>100 200</Start></Line></CoordGeom></Alignment></Alignments></LandXML>
XML
truncate -s 100M "$TMP/huge.xml"
doc 'directionUnit="decimal degrees"' '<Line dir="0"><Start>100 200</Start></Line>' > "$TMP/noattr.xml"
doc 'directionUnit="mils"' "$LINE" > "$TMP/unit.xml"
doc 'directionUnit="radians"' "$LINE
<Spiral spiType=\"cubic\" rot=\"cw\" length=\"50\" radiusStart=\"INF\" radiusEnd=\"300\" dirStart=\"0\"><Start>110 200</Start></Spiral>" > "$TMP/cubic.xml"
doc 'directionUnit="radians"' "$LINE
<Chain>1 2 3</Chain>" > "$TMP/chain.xml"
doc 'directionUnit="decimal degrees"' "$LINE
<Line dir=\"0\" length=\"10\"><Start>110.5 200</Start></Line>" > "$TMP/gap.xml"
while IFS='|' read -r file expected; do
  run --project 回读 import-landxml "$TMP/$file" > "$TMP/bad.out" 2> "$TMP/bad.err"
  rc=$?
  [ $rc -eq 1 ] || fail "$file: exit $rc, expected 1"
  grep -qF -- "$expected" "$TMP/bad.err" || fail "$file: message without \"$expected\": $(cat "$TMP/bad.err")"
  md5sum -c --quiet "$TMP/sums" > /dev/null 2>&1 || fail "$file: a parameter file changed"
done <<'CASES'
truncated.xml|不是完整的XML
laughs.xml|声明了实体
huge.xml|超过64 MB
noattr.xml|第5行的<Line>缺少属性length
unit.xml|directionUnit="mils"无法识别
cubic.xml|第6行的<Spiral>的线型spiType="cubic"不能导入
chain.xml|第6行的<Chain>
gap.xml|未写入任何文件
CASES
grep -qF "第1条线元的终点(110.0000, 200.0000, 000°00′00.00″)与第6行给出的点(110.5000, 200.0000, 000°00′00.00″)相差500.0 mm" "$TMP/bad.out" || fail "gap not reported: $(cat "$TMP/bad.out")"
run --project 回读 import-landxml "$TMP/gap.xml" --force > /dev/null 2>&1 || fail "--force imports despite the gap"
[ "$(iconv -f GBK -t UTF-8 "$WS/回读/参数文件/平曲线参数.txt" | tr -d '\r' | sed -n 2p)" = "10.000,20.000,110.5000,200.0000,0.000000,0,0" ] \
  || fail "forced import: $(iconv -f GBK -t UTF-8 "$WS/回读/参数文件/平曲线参数.txt")"

# --- usage and output errors -------------------------------------------------------
run --project 回读 import-landxml > /dev/null 2>&1
[ $? -eq 2 ] || fail "import-landxml without FILE: expected exit 2"
run --project 回读 import-landxml "$TMP/none.xml" > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing FILE: expected exit 2"
run --project 不存在 export-landxml "$TMP/x.xml" > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing project: expected exit 2"
run --project 示例公路 export-landxml "$TMP" > /dev/null 2>&1
[ $? -eq 1 ] || fail "export onto a folder: expected exit 1"

[ $failures -eq 0 ] && echo "PASS" || exit 1
