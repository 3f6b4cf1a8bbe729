#!/usr/bin/env bash
# Saves PNG images of the main window and of every tool window, opened on a
# fresh copy of the sample workspace (examples/).
#   scripts/screenshots.sh [OUT] [BUILD]
#     OUT    folder for the images (default build/screenshots)
#     BUILD  build folder that holds src/qelvix (default build/release)
# Runs without a display (QT_QPA_PLATFORM=offscreen) unless QT_QPA_PLATFORM
# is already set, e.g. to xcb under xvfb-run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/screenshots}"
build="${2:-$here/build/release}"
program="$build/src/qelvix"

if [ ! -x "$program" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQELVIX_BUILD_TESTS=OFF -DQELVIX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target qelvix
fi

workspace="$(mktemp -d -t qelvix-shots-XXXXXX)"
trap 'rm -rf "$workspace"' EXIT
if [ -d "$here/examples" ] && [ -n "$(ls -A "$here/examples" 2>/dev/null)" ]; then
  cp -r "$here/examples/." "$workspace/"
fi

mkdir -p "$out"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export LC_ALL="${LC_ALL:-C.UTF-8}"
timeout 300 "$program" --workspace "$workspace" --screenshots "$out"
echo "Screenshots in $out"
