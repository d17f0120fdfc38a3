#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs the fuzz targets for
# a bounded time, then every test; each test program and end-to-end script gets an X server of its
# own. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
echo "Building with the sanitizers..."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-test -j"$(nproc)"

unset DISPLAY
bash scripts/fuzz.sh

echo "Running the tests..."
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
cd build-test
ctest --output-on-failure -j"$(nproc)"
