#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer, runs each over its kept corpus
# and regression inputs, then fuzzes them all at once for a bounded time (FUZZ_SECONDS, 20 by
# default). Exits non-zero when any target fails. New inputs stay in build-fuzz/fuzz-run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
bash scripts/deps.sh
echo "Building the fuzz targets with clang..."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
targets=()
for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

run=build-fuzz/fuzz-run
rm -rf "$run"
mkdir -p "$run/tmp"
# The targets make their private directories here, so even a crashed one leaves nothing elsewhere.
export TMPDIR="$PWD/$run/tmp"
# The library keeps some memory to the end on purpose; a smaller quarantine and shorter allocation
# stacks make the runs about twice as fast.
export ASAN_OPTIONS=detect_leaks=0:malloc_context_size=5:quarantine_size_mb=32:max_malloc_fill_size=0
export UBSAN_OPTIONS=print_stacktrace=1
# Whatever ends the script ends the targets it started and their X server, and waits until they have.
xvfb_pid=""
trap 'kill $(jobs -p) $xvfb_pid 2>/dev/null || true; wait $(jobs -p) $xvfb_pid || true' EXIT
trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM
if [ -z "${DISPLAY:-}" ]; then
    echo "Starting a private X server for the targets that measure text..."
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    read -r -u 3 display
    export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1
fi

kept_dirs() {
    for dir in "tests/fuzz/corpus/$1" "tests/fuzz/regressions/$1"; do
        if [ -d "$dir" ]; then echo "$dir"; fi
    done
}

report() {
    echo "FAILED: $1 (log: $2)" >&2
    grep -v '^#[0-9]' "$2" | tail -40 >&2
}

echo "Running every target over its kept inputs..."
failed=0
for target in "${targets[@]}"; do
    mapfile -t dirs < <(kept_dirs "$target")
    [ ${#dirs[@]} -eq 0 ] && continue
    mapfile -t inputs < <(find "${dirs[@]}" -type f)
    # In the background, as the fuzzing below, so that a signal that stops the script ends it too.
    "build-fuzz/tests/fuzz/$target" "${inputs[@]}" >"$run/$target-kept.log" 2>&1 &
    if ! wait $!; then
        report "$target on its kept inputs" "$run/$target-kept.log"
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1

echo "Fuzzing ${targets[*]} for $seconds s..."
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$run/$target/new" "$run/$target/found"
    options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$run/$target/found/")
    [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
    [ -f "tests/fuzz/$target.options" ] && read -r -a extra <"tests/fuzz/$target.options" && options+=("${extra[@]}")
    mapfile -t dirs < <(kept_dirs "$target")
    "build-fuzz/tests/fuzz/$target" "${options[@]}" "$run/$target/new" "${dirs[@]}" >"$run/$target.log" 2>&1 &
    pids+=($!)
done
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "$target: $(grep -o 'Done [0-9]* runs' "$run/$target.log" || true), no fault found"
    else
        report "$target" "$run/$target.log"
        echo "The input is in $run/$target/found/; mend the fault, then keep the input in" \
             "tests/fuzz/regressions/$target/." >&2
        failed=1
    fi
done
exit $failed
