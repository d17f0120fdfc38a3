#!/usr/bin/env bash
# Builds and starts one program: brisknell (default), bombs or pennavel.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-brisknell}
case "$program" in
    brisknell|bombs|pennavel) ;;
    *) echo "usage: $0 [brisknell|bombs|pennavel]" >&2; exit 2 ;;
esac

bash scripts/deps.sh
echo "Building $program..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target "$program" -j"$(nproc)"

export GDK_BACKEND=x11
case "$program" in
    brisknell) exec build/cardgame/brisknell ;;
    bombs) exec build/minegame/bombs ;;
    pennavel)
        # The poem viewer writes its index beside the collection, so it runs on a copy.
        mkdir -p build/pennavel-run
        cp -n poems/pennavel.dat build/pennavel-run/
        cd build/pennavel-run
        exec ../poemviewer/pennavel ;;
esac
