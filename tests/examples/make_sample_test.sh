#!/usr/bin/env bash
# The sample workspace in examples/ is exactly what examples/tools/make_sample.py
# writes: the parameter files are generated, never edited by hand.
set -euo pipefail
src="${QELVIX_SOURCE_DIR:?QELVIX_SOURCE_DIR is not set}"
tmp="$(mktemp -d -t qelvix-sample-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 "$src/examples/tools/make_sample.py" --out "$tmp"
diff -r "$tmp/示例公路" "$src/examples/示例公路"
cmp "$tmp/项目名称.txt" "$src/examples/项目名称.txt"
echo "1 passed, 0 failed"
