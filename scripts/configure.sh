#!/usr/bin/env bash
# Configures a build folder: configure.sh <folder> <build type> [cmake options...]
set -euo pipefail
folder=$1
type=$2
shift 2
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$folder/CMakeCache.txt" ]; then
  cmake -S . -B "$folder" "${generator[@]}" -DCMAKE_BUILD_TYPE="$type" "$@"
else
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
fi
