#!/usr/bin/env bash
# Measures the graph benchmarks beside the same workloads in peer tools on this machine and prints a
# table of medians and ratios: an equation's contour (computed alone and drawn to a 1280x800 PNG), two
# inequalities as refined grids and as filled contours to PNG, a document of 27 curves, a region, an
# equation and a field to a 1280x800 PNG, and a long curve against its formula in native code. The peers
# are gnuplot and matplotlib with numpy, installed from Debian when missing; ours and theirs run in
# alternating rounds. Not part of ./test.sh.
# Usage: scripts/bench-peers.sh [rounds]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}

packages=(gnuplot-nox python3-matplotlib python3-numpy)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

scripts/install-deps.sh
scripts/configure.sh build/release Release
cmake --build build/release --target curvella_bench_ComputeBench curvella_bench_PaintBench

# Debian's Python, which has the packages above.
/usr/bin/python3 scripts/bench-peers.py build/release/bench "$rounds"
