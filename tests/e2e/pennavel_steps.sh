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
    settle 1
    xdotool mousemove --window "$window" 20 20
    xdotool windowfocus "$window"
    settle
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
