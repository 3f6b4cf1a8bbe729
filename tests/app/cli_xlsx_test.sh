#!/bin/bash
# qelvix-cli export-xlsx / import-xlsx as a black box: the exported workbook
# is read by openpyxl, imported back into the same text files, and a broken
# workbook makes import-xlsx fail with the program's message.
set -u
CLI="${QELVIX_CLI:?}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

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
