#!/usr/bin/env bash
# Runs one test program on an X server of its own, so that tests which move the pointer or type
# never disturb each other when ctest runs them side by side.
set -euo pipefail

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -u 3 display
export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1
# In the background, so that a signal that stops this script ends the tests at once, and the script
# ends only after them and their server.
"$@" &
tests_pid=$!
trap 'kill $tests_pid $xvfb_pid 2>/dev/null || true; wait $tests_pid $xvfb_pid || true' EXIT
trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM
wait $tests_pid
