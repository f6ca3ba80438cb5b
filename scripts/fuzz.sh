#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each one for a bounded time, side by side.
#   scripts/fuzz.sh [seconds per target] [build folder] [target names...]
# Corpora grow in <build folder>/corpus/<Name>; inputs that fail are kept in
# <build folder>/artifacts/<Name>/ and each becomes a test. Installs clang and its runtime
# (Debian: clang, libclang-rt-14-dev) when they are missing. Exits non-zero when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build/fuzz}
shift $(($# < 2 ? $# : 2))
selected=("$@")

# libFuzzer links when clang and its runtime are there.
probe() {
  local dir
  dir=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$dir/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$dir/p.cpp" -o "$dir/p" >/dev/null 2>&1
  local status=$?
  rm -rf "$dir"
  return $status
}
if ! command -v clang++ >/dev/null 2>&1 || ! probe; then
  echo "Installing clang and its runtime"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends clang libclang-rt-14-dev
  probe || { echo "clang cannot link libFuzzer programs" >&2; exit 1; }
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S fuzz -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build" -j3

mkdir -p "$build/corpus"
"$build/curvella_fuzz_seeds" "$build/corpus"

if [ ${#selected[@]} -eq 0 ]; then
  for program in "$build"/curvella_fuzz_*; do
    name=${program##*/curvella_fuzz_}
    [ "$name" = seeds ] || selected+=("$name")
  done
fi

# Leaks are not looked for: the program keeps some objects for its whole run on purpose.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
pids=()
for name in "${selected[@]}"; do
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  "$build/curvella_fuzz_$name" "$build/corpus/$name" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name/" >"$build/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!selected[@]}"; do
  name=${selected[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FAILED; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || echo "?")
  corpus=$(find "$build/corpus/$name" -type f | wc -l)
  echo "$name: $result, $runs executions in ${seconds}s, corpus of $corpus inputs (log: $build/$name.log)"
  ls "$build/artifacts/$name" 2>/dev/null | sed "s|^|  artifact: $build/artifacts/$name/|"
done
exit $failed
