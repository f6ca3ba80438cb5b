#!/usr/bin/env bash
# Builds the project and runs every test: first the whole project in Release, then the test programs
# of every library once more under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# and last the fuzz targets (clang, libFuzzer), each run once over its seeds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)

# stage <name> <command>...: runs the command and then prints its wall and processor times.
stage() {
  local name=$1 TIMEFORMAT
  shift
  TIMEFORMAT="---- $name took %0R s (processor: %0U s user, %0S s system)"
  time "$@"
}

# Both stages compile each target's sources in batches, which takes a third of the processor time.
# Each unit-test program runs whole, as one test: a process per test costs more than the tests.
scripts/configure.sh build/release Release -DCURVELLA_UNITY=ON -DCURVELLA_WHOLE_TEST_PROGRAMS=ON
stage "Release build" cmake --build build/release -j "$jobs"
# A source must not build only because a neighbour of its batch includes what it uses: the sources
# changed since every source last compiled on its own are compiled alone, syntax only.
stage "Sources alone" scripts/check-sources-alone.sh build/release
# The end-to-end tests spend most of their time waiting for a program to show something, and hold on
# a machine whose cores are all busy: twice as many tests as cores run at a time.
stage "Tests" ctest --test-dir build/release --output-on-failure -j $((jobs * 2)) --timeout 600

# The sanitizer stage builds only the test programs it runs; each runs whole (its tests do not need a
# process of their own), all at the same time.
sanitized=(formula document localization platform calculus controls bars shell)
# Precompiled headers cost the sanitized debug build more than they save (measured): it compiles without.
scripts/configure.sh build/asan Debug -DCURVELLA_ASAN=ON -DCURVELLA_BUILD_BENCH=OFF -DCURVELLA_PCH=OFF -DCURVELLA_UNITY=ON
targets=()
for suite in "${sanitized[@]}"; do targets+=("curvella_${suite}_tests"); done
stage "Sanitizer build" cmake --build build/asan -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS=print_stacktrace=1
logs=build/asan/logs
mkdir -p "$logs"
# Each program runs its tests in an order shuffled by a seed, so that a test that passes only after
# another has run fails here. The seed is printed: CURVELLA_TEST_SEED=N replays that order, as does a
# program run with --gtest_shuffle --gtest_random_seed=N.
seed=${CURVELLA_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "Sanitizer tests run in the order of seed $seed"
failed=()
run_sanitized() {
  local pids=() suite i
  for suite in "${sanitized[@]}"; do
    timeout 600 "build/asan/tests/$suite/curvella_${suite}_tests" --gtest_brief=1 --gtest_shuffle \
      --gtest_random_seed="$seed" >"$logs/$suite.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!sanitized[@]}"; do
    wait "${pids[$i]}" || failed+=("${sanitized[$i]}")
  done
}
stage "Sanitizer tests" run_sanitized
for suite in "${failed[@]}"; do
  echo "---- $suite tests under the sanitizers failed (order of seed $seed):"
  cat "$logs/$suite.log"
done
[ ${#failed[@]} -eq 0 ] || exit 1
echo "Sanitizer run passed: ${sanitized[*]}"

# The fuzz targets still build with clang and take their seeds: each runs once over them.
stage "Fuzz target replay" scripts/fuzz.sh --replay build/fuzz-replay
