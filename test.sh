#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test (CTest) and
# then each fuzz target on a few thousand inputs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
(cd build/test && ctest --output-on-failure -j2 "$@")
# A few thousand inputs per fuzz target (clang, sanitizers; skipped without clang).
bash tests/fuzz/run_fuzz.sh 3000
