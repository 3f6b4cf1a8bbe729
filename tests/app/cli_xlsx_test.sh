#!/bin/bash
# qelvix-cli export-xlsx / import-xlsx as a black box: the exported workbook
# is read by openpyxl, imported back into the same text files, and a broken
# workbook makes import-xlsx fail with the program's message. Also: stale
# temporaries, the six files changing together, the chaining results of an
# .xls and their failure, and outputs that are not regular files.
set -u
. "$(dirname "$0")/cli_test_lib.sh"
WS="$TMP/ws"
P="$WS/测试道路/参数文件"
mkdir -p "$P" "$WS/测试道路/计算结果"
printf '测试道路\r\n' | iconv -f UTF-8 -t GBK > "$WS/项目名称.txt"
printf '0.000,100.000,1000.0000,500.0000,045.301200,0,0\r\n100.000,250.500,1061.6789,573.4567,045.301200,0,-650\r\n' > "$P/平曲线参数.txt"
printf '0.000,100.0000,0\r\n500.000,105.2500,3000\r\n1000.000,101.0000,0\r\n' > "$P/竖曲线参数.txt"
printf '0.000,-2,-2,-4\r\n300.000,-1.5,-2,-4\r\n' > "$P/左横.txt"
printf '0.000,-2,-2,-4\r\n' > "$P/右横.txt"
printf '0.000,3.75,0.75,0.5\r\n' > "$P/左宽.txt"
printf '0.000,3.75,0.75,0.5\r\n200.000,4,0.75,0.5\r\n' > "$P/右宽.txt"
mkdir -p "$TMP/original"
cp "$P"/*.txt "$TMP/original/"

# --- export -----------------------------------------------------------------
"$CLI" --workspace "$WS" --project 测试道路 export-xlsx "$TMP/out.xls" > "$TMP/export.out" 2> "$TMP/export.err"
rc=$?
[ $rc -eq 0 ] || fail "export-xlsx exit $rc: $(cat "$TMP/export.err")"
[ -f "$TMP/out.xlsx" ] || fail "export-xlsx did not write out.xlsx"
grep -qxF "$TMP/out.xlsx" "$TMP/export.out" || fail "export-xlsx did not print the path written"
/usr/bin/python3 - "$TMP/out.xlsx" > "$TMP/check.txt" 2>&1 <<'PY' || fail "openpyxl: $(cat "$TMP/check.txt")"
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
assert wb.sheetnames == ["平曲线 ", "竖曲线 ", "超高加宽"], wb.sheetnames
h = wb["平曲线 "]
assert h["B4"].value == "K0+100.000", h["B4"].value
assert h["F3"].value == "045°30′12.00″", h["F3"].value
assert h["H4"].value == -650
t = wb["超高加宽"]
assert t["C5"].value == -0.015 and t["C5"].number_format == "0.00%", (t["C5"].value, t["C5"].number_format)
PY

# --- import of the exported workbook gives the same files ----------------------
rm "$P"/*.txt
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$TMP/out.xlsx" > "$TMP/import.out" 2> "$TMP/import.err"
rc=$?
[ $rc -eq 0 ] || fail "import-xlsx exit $rc: $(cat "$TMP/import.err")"
grep -qF "Excek表格【线路参数录入】数据转换成txt文本数据完毕，请自行查看！" "$TMP/import.err" \
  || fail "import-xlsx did not report completion: $(cat "$TMP/import.err")"
for f in "$TMP"/original/*.txt; do
  cmp -s "$f" "$P/$(basename "$f")" || fail "round trip changed $(basename "$f")"
done

# --- a workbook with equal chainages in row 5 ---------------------------------
/usr/bin/python3 - "$TMP/out.xlsx" "$TMP/bad.xlsx" <<'PY' || fail "could not make bad.xlsx"
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
h = wb["平曲线 "]
for c, x in enumerate(["K0+250.500", 250.5, 1, 2, 45, 0, 0]):
    h.cell(5, 2 + c, x)
wb.save(sys.argv[2])
PY
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$TMP/bad.xlsx" > /dev/null 2> "$TMP/bad.err"
rc=$?
[ $rc -eq 1 ] || fail "import-xlsx of a broken workbook: exit $rc, expected 1"
grep -qF "缺少数据，请检查线路参数【平曲线 】第5行数据的完整性并且起终点桩号不能相同！" "$TMP/bad.err" \
  || fail "missing row-5 message: $(cat "$TMP/bad.err")"
cmp -s "$TMP/original/平曲线参数.txt" "$P/平曲线参数.txt" || fail "a stopped import changed 平曲线参数.txt"

# --- stale temporaries of killed runs go; the six files change together ----------
dead=$(sh -c 'echo $$')  # a process that has ended
printf 'x' > "$P/.平曲线参数.txt.$dead.0a1b2c3d.tmp"   # left by a killed run
printf 'x' > "$P/.左横.txt.1.0a1b2c3d.tmp"             # process 1 still runs
printf 'x' > "$P/.notes.tmp"                          # not ours
sleep 1.2  # older than the next run's start by more than the clock's second
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$TMP/out.xlsx" > /dev/null 2> "$TMP/stale.err"
[ $? -eq 0 ] || fail "import with stale temporaries: $(cat "$TMP/stale.err")"
[ ! -e "$P/.平曲线参数.txt.$dead.0a1b2c3d.tmp" ] || fail "a stale temporary was left"
[ -e "$P/.左横.txt.1.0a1b2c3d.tmp" ] || fail "the temporary of a running process was removed"
[ -e "$P/.notes.tmp" ] || fail "a file not ours was removed"
rm -f "$P/.左横.txt.1.0a1b2c3d.tmp" "$P/.notes.tmp"
# A folder in the place of one of the six files: none of them changes.
mkdir "$TMP/folder_ws" && cp -r "$WS/." "$TMP/folder_ws/"
FP="$TMP/folder_ws/测试道路/参数文件"
rm "$FP/左宽.txt" && mkdir "$FP/左宽.txt"
printf 'old\r\n' > "$FP/平曲线参数.txt"
"$CLI" --workspace "$TMP/folder_ws" --project 测试道路 import-xlsx "$TMP/out.xlsx" > /dev/null 2> "$TMP/folder.err"
[ $? -eq 1 ] || fail "import with a folder in a file's place should exit 1"
grep -qF "无法写入文件【左宽.txt】" "$TMP/folder.err" || fail "no message for 左宽.txt: $(cat "$TMP/folder.err")"
[ "$(cat "$FP/平曲线参数.txt")" = $'old\r' ] || fail "平曲线参数.txt changed although the set could not be written"
[ -z "$(ls -A "$FP" | grep '^\.')" ] || fail "temporaries left: $(ls -A "$FP")"

# --- chaining: an .xls never replaces the .xlsx beside it -----------------------
/usr/bin/python3 - "$TMP/chain.xls" <<'PY' || fail "could not make chain.xls"
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
h = wb.add_sheet("平曲线 ")
wb.add_sheet("竖曲线 ")
wb.add_sheet("超高加宽")
h.write(0, 9, 1)
for c, x in enumerate([0, 100, 1000, 500, 90, 0, 0]):
    h.write(2, 1 + c, x)
for c, x in enumerate([100, 200, 0, 0, 0, 100, 100]):
    h.write(3, 1 + c, x)
wb.save(sys.argv[1])
PY
printf 'my own workbook' > "$TMP/chain.xlsx"
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$TMP/chain.xls" > /dev/null 2> "$TMP/chain.err"
rc=$?
[ $rc -eq 0 ] || fail "import of chain.xls: exit $rc: $(cat "$TMP/chain.err")"
[ "$(cat "$TMP/chain.xlsx")" = "my own workbook" ] || fail "chain.xlsx was replaced"
grep -qF "【chain(2).xlsx】" "$TMP/chain.err" || fail "not told where the results went: $(cat "$TMP/chain.err")"
/usr/bin/python3 - "$TMP/chain(2).xlsx" <<'PY' || fail "chain(2).xlsx: wrong or missing"
import sys, openpyxl
h = openpyxl.load_workbook(sys.argv[1])["平曲线 "]
assert h["E4"].value == 600, h["E4"].value
PY

# --- chaining results that cannot be saved fail the import ----------------------
# A name so long that no temporary file fits beside it (root ignores rights).
long="$TMP/线路参数录入$(printf 'a%.0s' $(seq 225)).xlsx"
/usr/bin/python3 - "$long" <<'PY' || fail "could not make the long-named workbook"
import sys, openpyxl
wb = openpyxl.Workbook()
h = wb.active
h.title = "平曲线 "
wb.create_sheet("竖曲线 ")
wb.create_sheet("超高加宽")
h["J1"] = 1
for c, x in enumerate([0, 100, 1000, 500, 90, 0, 0]):
    h.cell(3, 2 + c, x)
for c, x in enumerate([100, 200]):
    h.cell(4, 2 + c, x)
h["G4"] = 100
h["H4"] = 100
wb.save(sys.argv[1])
PY
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$long" > /dev/null 2> "$TMP/writeback.err"
rc=$?
[ $rc -eq 1 ] || fail "a failed write-back: exit $rc, expected 1"
grep -qF "未能写回表格" "$TMP/writeback.err" || fail "no write-back message: $(cat "$TMP/writeback.err")"
! grep -qF "转换成txt文本数据完毕" "$TMP/writeback.err" || fail "completion reported after a failed write-back"

# --- outputs: standard output, a FIFO, a folder ----------------------------------
"$CLI" --workspace "$WS" --project 测试道路 export-xlsx - > "$TMP/stdout.xlsx" 2> "$TMP/stdout.err"
[ $? -eq 0 ] || fail "export-xlsx -: $(cat "$TMP/stdout.err")"
[ ! -e ./- ] && [ ! -e ./-.xlsx ] || fail "export-xlsx - wrote a file"
/usr/bin/python3 -c 'import sys, openpyxl; assert openpyxl.load_workbook(sys.argv[1]).sheetnames == ["平曲线 ", "竖曲线 ", "超高加宽"]' \
  "$TMP/stdout.xlsx" 2> /dev/null || fail "export-xlsx - did not write a workbook to standard output"
mkfifo "$TMP/pipe.xlsx"
cat "$TMP/pipe.xlsx" > "$TMP/from_pipe.xlsx" &
reader=$!
"$CLI" --workspace "$WS" --project 测试道路 export-xlsx "$TMP/pipe.xlsx" > /dev/null 2> "$TMP/pipe.err"
[ $? -eq 0 ] || fail "export-xlsx into a FIFO: $(cat "$TMP/pipe.err")"
[ -p "$TMP/pipe.xlsx" ] || { fail "the FIFO was replaced"; rm -f "$TMP/pipe.xlsx"; kill "$reader" 2> /dev/null; }
wait "$reader"
/usr/bin/python3 -c 'import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])' "$TMP/from_pipe.xlsx" 2> /dev/null \
  || fail "the FIFO's reader did not get a workbook"
mkdir "$TMP/folder.xlsx"
"$CLI" --workspace "$WS" --project 测试道路 export-xlsx "$TMP/folder.xlsx" > /dev/null 2> "$TMP/dir.err"
[ $? -eq 1 ] || fail "export-xlsx over a folder should exit 1"
grep -qF ': a folder' "$TMP/dir.err" || fail "no message for a folder: $(cat "$TMP/dir.err")"
[ -d "$TMP/folder.xlsx" ] || fail "the folder was replaced"

# --- usage errors ---------------------------------------------------------------
"$CLI" --workspace "$WS" --project 测试道路 import-xlsx "$TMP/none.xlsx" > /dev/null 2>&1
[ $? -eq 2 ] || fail "import-xlsx of a missing file should exit 2"
"$CLI" --workspace "$WS" --project 测试道路 export-xlsx > /dev/null 2>&1
[ $? -eq 2 ] || fail "export-xlsx without FILE should exit 2"
"$CLI" --workspace "$WS" --project 没有 export-xlsx "$TMP/x.xlsx" > /dev/null 2>&1
[ $? -eq 2 ] || fail "export-xlsx of an unknown project should exit 2"
"$CLI" --workspace "$WS" --project ../测试道路 export-xlsx "$TMP/x.xlsx" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a project name reaching outside the workspace should exit 2"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "cli_xlsx: all checks passed"
