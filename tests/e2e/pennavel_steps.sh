# Steps of Lorvanic's end-to-end tests: a start that builds the index, and the index a collection
# should have. Sourced after lib.sh; $pennavel is the program.

# start_viewer [STEM]: starts the viewer in the work folder on the collection STEM (the default
# one without), answers the two boxes of a start that builds the index, and sets window to its
# frame, with the pointer over the page and the keyboard on it.
start_viewer() {
    local builds=""
    [ -e "$E2E_DIR/work/${1:-pennavel}.idx" ] || builds=1
    start_program "$pennavel" "$@"
    if [ -n "$builds" ]; then
        answer_box Lorvanic # the index is missing and will be compiled
        answer_box Lorvanic # the index was compiled
    fi
    window=$(wait_window Lorvanic)
    await "the first page is drawn" page_drawn "$E2E_DIR/shown.png"
    focus_window "$window"
    xdotool mousemove --window "$window" 20 20
}

# page_drawn SHOT: takes a screenshot into SHOT; true when the frame in it shows a whole page, the
# grey band standing at the middle of its top and of its bottom edge. Sets WX, WY, WW, WH.
page_drawn() {
    window_geometry "$window"
    screenshot "$1"
    [ "$(pixel "$1" $((WX + WW / 2)) $((WY + 4)))" = 128,128,128 ] &&
        [ "$(pixel "$1" $((WX + WW / 2)) $((WY + WH - 5)))" = 128,128,128 ]
}

# page_differs BEFORE SHOT: a whole page is drawn into SHOT, and the frame's part of the screen
# differs from BEFORE (a corner of four pixels left out, where the popup menu of input_handled
# opens).
page_differs() {
    page_drawn "$2" && [ "$(differing "$1" "$2" "$WX" "$WY" $((WW - 4)) $((WH - 4)))" != 0 ]
}

# input_handled: returns once the viewer has handled all input sent before: the popup menu that a
# right press then opens stands, and is taken down again. The press lands in the page's bottom
# right corner, so that the menu opens beside the page rather than over it.
input_handled() {
    window_geometry "$window"
    xdotool mousemove --window "$window" $((WW - 2)) $((WH - 2)) click 3
    await "the popup menu opens" menu_open
    xdotool key Escape
    await "the popup menu closes" menu_closed
    xdotool mousemove --window "$window" 20 20
}

# expected_index COLLECTION: the index the collection should have: the count, an empty line, then
# each poem's offset (after each '#' and the byte after it).
expected_index() {
    python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
offsets = [0]
i = 0
while i < len(data):
    if data[i] == ord('#'):
        i += 1
        offsets.append(min(i + 1, len(data)))
    i += 1
print(len(offsets)); print()
print("\n".join(str(o) for o in offsets))
PY
}
