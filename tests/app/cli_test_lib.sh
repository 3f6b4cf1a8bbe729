# What the command-line black-box tests share; sourced after `set -u`.
# CLI is the program under test, SRC the source tree, SUMMARY the ezdxf
# summary script (an independent DXF reader), TMP a scratch folder removed at
# exit. fail counts a failure; the test ends with `exit $((failures > 0))`.
CLI="${QELVIX_CLI:?}"
SRC="${QELVIX_SOURCE_DIR:?}"
SUMMARY="$SRC/tests/cad/dxf_summary.py"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_line() {  # file, exact line
  grep -qxF -- "$2" "$1" || fail "missing in $(basename "$1"): $2"
}
