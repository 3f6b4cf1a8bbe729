#!/usr/bin/env bash
# Builds Qelvix (Release) and starts the desktop program.
#   ./run.sh           start on the workspace beside the program
#   ./run.sh --demo    start on a fresh copy of the sample workspace (examples/)
# Other arguments are passed to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELVIX_BUILD_TESTS=OFF -DQELVIX_BUILD_BENCH=OFF >/dev/null
cmake --build build/release

args=()
demo=0
for a in "$@"; do
  if [ "$a" = "--demo" ]; then demo=1; else args+=("$a"); fi
done
if [ $demo -eq 1 ]; then
  demo_dir="$(mktemp -d -t qelvix-demo-XXXXXX)"
  cp -r examples/. "$demo_dir/"
  echo "Sample workspace: $demo_dir"
  args=(--workspace "$demo_dir" "${args[@]}")
fi

if [ -x build/release/src/qelvix ]; then
  exec build/release/src/qelvix "${args[@]}"
else
  exec build/release/src/qelvix-cli "${args[@]}" range
fi
