#!/usr/bin/env bash
# Lorvanic ended in the middle of things: Escape, a window manager's close and Exit from the popup
# menu during a drag with the left button, and keys typed ahead of Escape. Each time the program
# must end at once with status 0, without an alert from the library or any other window. A window
# manager's close while the library's box or prompt stands is not taken: the viewer goes on and
# ends at the next close.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$1
printf '@T First\nA line with a rose\n#\n@T Second\nAnother rose\n' >"$E2E_DIR/work/pennavel.dat"

# expect_clean_end WHAT: the program ends within ten seconds with status 0, and meanwhile no
# window but the closing frame shows (the library's alert has the program's name as its title).
expect_clean_end() {
    local deadline=$((SECONDS + E2E_HANG_LIMIT)) id name
    while program_running; do
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" --name '.' 2>/dev/null); do
            name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
            [ "$name" = Lorvanic ] && [ "$id" = "$window" ] && continue
            fail "$1: a window '$name' shows"
        done
        [ $SECONDS -ge $deadline ] && fail "$1: the program does not end"
        sleep 0.1
    done
    wait_for_exit 1
    expect_eq "$STATUS" 0 "$1: the exit status"
    if grep -E -q "assert|AddressSanitizer|runtime error" "$E2E_DIR/program.log"; then
        fail "$1: $(grep -E -m 3 "assert|AddressSanitizer|runtime error" "$E2E_DIR/program.log")"
    fi
    # The button is still down; let it go before the next start.
    xdotool mouseup 1
}

start_display

# The server hands the program its input in the order sent, so the drag has begun when the key or
# the close comes.
start_viewer
xdotool mousedown 1
xdotool key Escape
expect_clean_end "Escape during a drag"

start_viewer
xdotool mousedown 1
wm_close "$window"
expect_clean_end "the window manager's close during a drag"

# A right press during the drag opens the popup menu; upwards from nothing chosen is its last
# entry, Exit.
start_viewer
xdotool mousedown 1
xdotool click 3
await "the popup menu opens during the drag" menu_open
xdotool key Up Return
expect_clean_end "Exit from the popup menu during a drag"

# Keys that wait behind Escape are not handled on a frame about to go: no search prompt, no page.
start_viewer
xdotool key --delay 0 space Escape s n space
expect_clean_end "keys typed after Escape"

# close_while_standing TITLE WHAT: the window manager's close comes while the library's box or
# prompt of that title stands; the library does not take it, so the viewer and the box stay. The
# while waited here is only a first look: expect_going_on shows that the close was handled and
# not taken.
close_while_standing() {
    local box
    box=$(wait_window "$1")
    wm_close "$window"
    settle 1
    program_running || fail "$2: the close is taken while the box stands"
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$box" || fail "$2: the box stays"
}

# expect_going_on WHAT: once the box is answered the command goes on and the frame stays; the
# next close ends the program. The popup menu, handled after the close, shows that the close came
# and the viewer went on.
expect_going_on() {
    focus_window "$window"
    input_handled
    program_running || fail "$1: the viewer goes on after the box"
    xdotool search --onlyvisible --name '^Lorvanic$' 2>/dev/null | grep -qx "$window" || fail "$1: the frame stays"
    wm_close "$window"
    expect_clean_end "$1"
}

# The next poem's file is gone: its error box stands, then the page is laid out again.
start_viewer
mv "$E2E_DIR/work/pennavel.dat" "$E2E_DIR/work/kept.dat"
xdotool key space
close_while_standing "Lorvanic Error" "the close while an error box stands"
answer_box "Lorvanic Error"
expect_going_on "the close while an error box stands"
mv "$E2E_DIR/work/kept.dat" "$E2E_DIR/work/pennavel.dat"

# The search prompt: the search goes on with the answer typed after the close.
start_viewer
xdotool key s
close_while_standing Search "the close while the search prompt stands"
focus_window "$(wait_window Search)"
xdotool type rose
xdotool key Return
wait_no_window Search
expect_going_on "the close while the search prompt stands"

# Without a drag the window manager's close still ends the program.
start_viewer
wm_close "$window"
expect_clean_end "the window manager's close"
echo "pennavel closing: all checks passed"
