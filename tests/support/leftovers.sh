#!/usr/bin/env bash
# leftovers.sh NAME: fails, naming them, when processes that inherited the environment variable NAME
# from a test run are still running, and stops them. The run gives NAME a value of its own, so the
# processes of other runs and of the machine stay out of it.
set -euo pipefail
name=$1
# Without the mark itself, so that neither this script nor its commands count.
[ -z "${!name:-}" ] || exec env -u "$name" bash "$0" "$name" "$name=${!name}"
mark=${2:?"$name is not set"}

running() {
    grep -lzxF -e "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

# A process that has just been told to end may take a moment to go; this limit lies far beyond it.
deadline=$((SECONDS + 60))
while pids=$(running) && [ -n "$pids" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ -n "$pids" ] || exit 0
echo "FAIL: still running after the test run ($mark):" >&2
for pid in $pids; do
    echo "  $pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null || true)" >&2
done
kill $pids 2>/dev/null || true
exit 1
