#!/usr/bin/env bash
# Builds the project and runs every test: first the whole project in Release, then the formula
# engine's tests once more under AddressSanitizer (leaks included).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)

scripts/configure.sh build/release Release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

scripts/configure.sh build/asan Debug -DCURVELLA_ASAN=ON -DCURVELLA_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs" --target curvella_formula_tests
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j "$jobs" -L formula --timeout 600
