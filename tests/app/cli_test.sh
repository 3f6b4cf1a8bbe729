#!/usr/bin/env bash
# qelvix-cli on the sample workspace (examples/): ranges, forward at every
# element start against the coordinates laid out by examples/tools/make_sample.py,
# a forward -> inverse round trip, malformed input (status 1) and a missing
# project (status 2).
set -uo pipefail

cli="${QELVIX_CLI:?QELVIX_CLI is not set}"
src="${QELVIX_SOURCE_DIR:?QELVIX_SOURCE_DIR is not set}"
tmp="$(mktemp -d -t qelvix-cli-test-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
# Work on a copy: the engine may create missing parameter files.
mkdir -p "$tmp/ws" && cp -r "$src/examples/." "$tmp/ws/"
run() { "$cli" --workspace "$tmp/ws" --project 示例公路 "$@"; }

failures=0
passed=0
check() {  # check NAME CONDITION-STATUS
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAIL: $1"; fi
}

# --- range ---
out="$(run range)"; status=$?
expected=$'kind,start,end\nalignment,0.000,3500.000\nprofile,0.000,3500.000'
[ $status -eq 0 ] && [ "$out" = "$expected" ]; check "range" $?

# --- forward at every element start (the end of the element before) ---
params="$tmp/ws/示例公路/参数文件/平曲线参数.txt"
tr -d '\r' < "$params" | awk -F, '{print $1}' > "$tmp/starts.csv"
run --input "$tmp/starts.csv" forward > "$tmp/forward.csv"; status=$?
[ $status -eq 0 ]; check "forward status" $?
# Join the file's start X, Y with the computed X, Y; all within 1 mm.
paste -d, <(tr -d '\r' < "$params") <(tail -n +2 "$tmp/forward.csv") |
  awk -F, 'function abs(v) { return v < 0 ? -v : v }
           { n++; if (abs($3 - $12) > 0.001 || abs($4 - $13) > 0.001 || $17 != "ok") { bad++; print "  element " n ": " $0 } }
           END { exit (n == 15 && bad == 0) ? 0 : 1 }'
check "forward meets the element starts" $?

# --- forward -> inverse round trip on stakes every 37.5 m, 6 m left and 4.5 m right ---
awk 'BEGIN { for (c = 10; c < 3500; c += 37.5) { print c ",-6"; print c ",4.5" } }' > "$tmp/stakes.csv"
run forward < "$tmp/stakes.csv" > "$tmp/stakes_out.csv"; status=$?
[ $status -eq 0 ]; check "forward stakes" $?
tail -n +2 "$tmp/stakes_out.csv" | awk -F, '{ print NR "," $5 "," $6 "," $7 }' > "$tmp/points.csv"
run inverse --keep-start < "$tmp/points.csv" > "$tmp/inverse.csv"; status=$?
[ $status -eq 0 ]; check "inverse status" $?
paste -d, <(tail -n +2 "$tmp/stakes_out.csv") <(tail -n +2 "$tmp/inverse.csv") |
  awk -F, 'function abs(v) { return v < 0 ? -v : v }
           # forward: 1 chainage 3 offset 7 elevation; inverse: 15 chainage 16 station 17 offset 18 elevation 20 status
           { n++; if (abs($1 - $15) > 0.001 || abs($3 - $17) > 0.001 || abs($7 - $18) > 0.0002 || $20 != "ok" || $2 != $16) { bad++; print "  " $0 } }
           END { exit (n > 150 && bad == 0) ? 0 : 1 }'
check "forward -> inverse round trip" $?

# --- profile and template on the sample's design values ---
out="$(printf '600\nK1+400\n300\n' | run profile)"
[ "$out" = $'chainage,elevation\n600,135.1625\n1400,125.7290\n300,131.0000' ]; check "profile" $?

# --- malformed input: reported with the line number, skipped, status 1 ---
printf '100,1\nK0+1x\n\n200,abc\n300\n' | run forward > "$tmp/bad.csv" 2> "$tmp/bad.err"; status=$?
[ $status -eq 1 ] && [ "$(wc -l < "$tmp/bad.csv")" -eq 3 ] &&
  grep -q "line 2:" "$tmp/bad.err" && grep -q "line 4:" "$tmp/bad.err"
check "malformed input fails with status 1" $?

# --- output that cannot be written (a full disk): status 1 ---
printf '100,1\n' | run forward > /dev/full 2> "$tmp/full.err"; status=$?
[ $status -eq 1 ] && grep -q "writing the output failed" "$tmp/full.err"; check "full disk fails with status 1" $?
run range > /dev/full 2>/dev/null; status=$?
[ $status -eq 1 ]; check "range to a full disk fails with status 1" $?

printf 'P1,3401500\n' | run inverse > /dev/null 2>&1; status=$?
[ $status -eq 1 ]; check "inverse without y fails with status 1" $?

# --- missing project, workspace or input file: status 2, nothing written ---
"$cli" --workspace "$tmp/ws" --project 不存在 range > "$tmp/none.out" 2> "$tmp/none.err"; status=$?
[ $status -eq 2 ] && [ ! -s "$tmp/none.out" ] && grep -q "不存在" "$tmp/none.err"
check "missing project fails with status 2" $?
"$cli" --workspace "$tmp/nowhere" range > /dev/null 2>&1; status=$?
[ $status -eq 2 ] && [ ! -e "$tmp/nowhere" ]; check "missing workspace fails with status 2" $?
run --input "$tmp/no-such-file.csv" forward > /dev/null 2>&1; status=$?
[ $status -eq 2 ]; check "missing input file fails with status 2" $?
QELVIX_WORKSPACE="$tmp/ws" "$cli" range > "$tmp/env.out" 2>&1; status=$?
[ $status -eq 0 ] && [ "$(cat "$tmp/env.out")" = "$expected" ]; check "QELVIX_WORKSPACE" $?

echo "$passed passed, $failures failed"
[ $failures -eq 0 ]
