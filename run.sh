#!/usr/bin/env bash
# Builds the program in Release and starts it; arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -f shell/CMakeLists.txt ]; then
  echo "The program is not built yet: there is no program target in this checkout." >&2
  exit 1
fi
scripts/install-deps.sh
scripts/configure.sh build/release Release
cmake --build build/release -j "$(nproc)" --target curvella
exec build/release/shell/curvella "$@"
