#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them under a private Xvfb display: prints the table of
# ratios and exits non-zero when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# strfile, the index builder the poem benchmark compares with, comes with fortune-mod.
packages=(fortune-mod libx11-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "Building the benchmarks (Release)..."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCH=ON >/dev/null
cmake --build build-bench --target benchrun -j"$(nproc)"

echo "Starting a private X server..."
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -u 3 display
export DISPLAY=":$display"

# In the background, so that a signal that stops this script ends the benchmarks at once; the
# script ends only after them and the server.
build-bench/bench/benchrun &
bench_pid=$!
trap 'kill $bench_pid $xvfb_pid 2>/dev/null || true; wait $bench_pid $xvfb_pid || true' EXIT
trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM
wait $bench_pid
