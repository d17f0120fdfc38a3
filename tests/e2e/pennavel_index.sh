#!/usr/bin/env bash
# Lorvanic building its index where it cannot be written whole: a link to a full device and a limit
# on the size of files. The user is told that the index cannot be created, nothing cut is left for
# the next start, and that start builds the whole index.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$(realpath "$1")
work="$E2E_DIR/work"
# Three hundred poems: an index of well over a kilobyte.
for i in $(seq 300); do printf '@T Poem %s\nline\n#\n' "$i"; done >"$work/pennavel.dat"

# The index the collection should have: the count, an empty line, then each poem's offset.
expected=$(expected_index "$work/pennavel.dat")

# end_with_escape WHAT: Escape on the frame ends the program with status 0.
end_with_escape() {
    window=$(wait_window Lorvanic)
    focus_window "$window"
    xdotool key Escape
    wait_for_exit 10 || fail "$1: Escape ends the program"
    expect_eq "$STATUS" 0 "$1: the exit status"
}

# expect_not_created WHAT: the start announces a new index, then says it cannot be created (an
# error box, never the notice that it was compiled), and shows the frame. Any further box would
# come before the frame draws its page.
expect_not_created() {
    answer_box Lorvanic # the index is missing and will be compiled
    answer_box "Lorvanic Error"
    window=$(wait_window Lorvanic)
    await "$1: the frame draws its page" page_drawn "$E2E_DIR/shown.png"
    [ "$(xdotool search --onlyvisible --name '^Lorvanic' 2>/dev/null | wc -l)" -eq 1 ] ||
        fail "$1: no other box than the two"
    end_with_escape "$1"
}

# expect_built_whole: the next start, without the obstacle, builds the whole index.
expect_built_whole() {
    start_program "$pennavel"
    answer_box Lorvanic # the index is missing and will be compiled
    answer_box Lorvanic # the index was compiled
    end_with_escape "the start after $1"
    expect_eq "$(cat "$work/pennavel.idx")" "$expected" "the index after $1"
}

start_display

ln -s /dev/full "$work/pennavel.idx"
start_program "$pennavel"
expect_not_created "a link to a full device"
[ -L "$work/pennavel.idx" ] || fail "the link to the full device stays a link"
expect_eq "$(ls -A "$work")" "$(printf 'pennavel.dat\npennavel.idx')" "the files after the full device"
rm "$work/pennavel.idx"
expect_built_whole "the full device"

# One kilobyte at most for any file the program writes; the signal that would end it is ignored.
rm "$work/pennavel.idx"
(cd "$work" && ulimit -f 1 && trap '' XFSZ && exec "$pennavel") >"$E2E_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
expect_not_created "a limit on the file size"
expect_eq "$(ls -A "$work")" "pennavel.dat" "the files after the size limit"
expect_built_whole "the size limit"
echo "pennavel index: all checks passed"
