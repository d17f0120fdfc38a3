#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs the fuzz targets for
# a bounded time, then every test; each test program and end-to-end script gets an X server of its
# own. Exits non-zero when anything fails, or when anything the run started still runs at its end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
echo "Building with the sanitizers..."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-test -j"$(nproc)"

# Everything the run starts from here on inherits TEST_RUN; whatever of it still runs at the end
# is named, stopped and fails the run.
TEST_RUN=$(cat /proc/sys/kernel/random/uuid)
export TEST_RUN
leftovers="$PWD/tests/support/leftovers.sh"
trap 'bash "$leftovers" TEST_RUN || exit 1' EXIT

unset DISPLAY
bash scripts/fuzz.sh

echo "Running the tests..."
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
cd build-test
ctest --output-on-failure -j"$(nproc)"
