#!/usr/bin/env bash
# Installs the Debian packages Qelvix needs to build, run and test.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libdxflib-dev libisal-dev libfreexl-dev libminizip-dev zlib1g-dev libpugixml-dev
  python3 python3-ezdxf python3-openpyxl python3-xlwt
  fonts-wqy-microhei qt6-translations-l10n xvfb xauth
  time  # GNU time: peak memory in bench/run_export_bench.sh
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
