#!/usr/bin/env bash
# Builds the program in Release and starts it; arguments are passed to the program.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
root=$PWD
if [ ! -f shell/CMakeLists.txt ]; then
  echo "The program is not built yet: there is no program target in this checkout." >&2
  exit 1
fi
scripts/install-deps.sh
scripts/configure.sh build/release Release
cmake --build build/release -j "$(nproc)" --target curvella
# The program runs in the caller's folder, where relative document names are meant.
cd "$caller"
exec "$root/build/release/shell/curvella" "$@"
