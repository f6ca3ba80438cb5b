#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each one for a bounded time, side by side.
#   scripts/fuzz.sh [seconds per target] [build folder] [target names...]
#   scripts/fuzz.sh --replay [build folder] [target names...]
# Corpora grow in <build folder>/corpus/<Name>; inputs that fail are kept in
# <build folder>/artifacts/<Name>/ and each becomes a test. With --replay each target only runs once
# over its seeds (<build folder>/seeds/<Name>, written afresh) and stops: a check that the targets
# still build and take their seeds, for ./test.sh. Installs clang and its runtime (Debian: clang,
# libclang-rt-14-dev) when they are missing. Exits non-zero when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

replay=0
if [ "${1:-}" = --replay ]; then
  replay=1
  shift
  set -- 0 "$@"
fi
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
# A replay only has to run the seeds: its build compiles each library's sources in batches
# (CURVELLA_UNITY), unoptimised and with line tables only, in a fraction of the fuzzing build's time.
options=()
((replay)) && options=(-DCURVELLA_UNITY=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only -DNDEBUG")
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S fuzz -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    "${options[@]}"
fi
# A replay (./test.sh) builds on every processor, as the other builds of ./test.sh do.
jobs=3
((replay)) && jobs=$(nproc)
cmake --build "$build" -j "$jobs"

if ((replay)); then
  corpus=$build/seeds
  rm -rf "$corpus"
  # -runs=0: the seeds are run once each and nothing is mutated. The time limit of one input leaves
  # room for a busy machine.
  run=(-runs=0 -timeout=120)
else
  corpus=$build/corpus
  run=(-max_total_time="$seconds" -timeout=10)
fi
mkdir -p "$corpus"
"$build/curvella_fuzz_seeds" "$corpus"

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
  mkdir -p "$corpus/$name" "$build/artifacts/$name"
  "$build/curvella_fuzz_$name" "$corpus/$name" \
    "${run[@]}" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name/" >"$build/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!selected[@]}"; do
  name=${selected[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FAILED; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || echo "?")
  inputs=$(find "$corpus/$name" -type f | wc -l)
  if ((replay)); then
    echo "$name: $result, $runs executions over $inputs seeds (log: $build/$name.log)"
  else
    echo "$name: $result, $runs executions in ${seconds}s, corpus of $inputs inputs (log: $build/$name.log)"
  fi
  [ "$result" = clean ] || tail -n 30 "$build/$name.log"
  ls "$build/artifacts/$name" 2>/dev/null | sed "s|^|  artifact: $build/artifacts/$name/|"
done
exit $failed
