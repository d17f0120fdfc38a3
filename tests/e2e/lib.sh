# Shared steps of the end-to-end tests: a private X server, the program under test, real input
# through the X server, and screenshots read back as pixels.
set -Eeuo pipefail
# A command that ends the script names itself, where it would otherwise end it without a word.
trap 'echo "FAIL: line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND" >&2' ERR

E2E_DIR=$(mktemp -d /tmp/e2e-XXXXXX)
export HOME="$E2E_DIR/home"
mkdir -p "$HOME" "$E2E_DIR/work"
PROGRAM_PID=""
XVFB_PID=""
# The waits below end when what they wait for comes; this limit only keeps a hung program from
# holding the test for ever, and lies far beyond what any loaded machine needs.
E2E_HANG_LIMIT=${E2E_HANG_LIMIT:-600}
WM_PID=""

# Everything the script starts inherits E2E_DIR, by which the end finds what is still running.
export E2E_DIR

cleanup() {
    local status=$?
    [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null && wait "$PROGRAM_PID" 2>/dev/null || true
    stop_window_manager
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null || true
    bash "$(dirname "${BASH_SOURCE[0]}")/../support/leftovers.sh" E2E_DIR || status=1
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR"
    exit "$status"
}
trap cleanup EXIT
# A signal ends the script through cleanup too, which then can still wait for what it ends.
trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM

fail() {
    echo "FAIL: $*" >&2
    screenshot "$E2E_DIR/failure.png" 2>/dev/null && cp "$E2E_DIR/failure.png" "/tmp/e2e-failure-$(basename "$0" .sh).png" || true
    exit 1
}

start_display() {
    # Without -noreset the server starts afresh whenever its last client goes, and a program that
    # connects just then, while xdotool comes and goes, finds no display.
    exec 4< <(exec Xvfb -displayfd 1 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 2>/dev/null)
    XVFB_PID=$!
    local display
    read -r -u 4 display
    export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1
    # A key held longer than the repeat delay, as xdotool's press and release can be on a busy
    # machine, would come twice.
    xset r off
    export ASAN_OPTIONS=detect_leaks=0
}

# start_window_manager [RC]: runs openbox on the private display, with the settings file RC when
# given, and waits until it manages windows: from then on the programs' windows get a title bar and
# borders, and their client areas stand inside them.
start_window_manager() {
    stop_window_manager
    openbox ${1:+--config-file "$1"} >"$E2E_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    local check deadline=$((SECONDS + E2E_HANG_LIMIT))
    while :; do
        check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
        [ -n "$check" ] && xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"' && return 0
        kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended at its start: $(cat "$E2E_DIR/openbox.log")"
        [ $SECONDS -ge $deadline ] && fail "openbox did not start managing windows"
        sleep 0.1
    done
}

# stop_window_manager: ends the window manager that start_window_manager started, if any, and waits
# until it has gone, with the mark it left on the display.
stop_window_manager() {
    [ -n "$WM_PID" ] || return 0
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=""
}

# frame_extents WINDOW: prints the left, right, top and bottom sizes of the frame the window manager
# put around the window, "0 0 0 0" without one.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

# start_program BINARY [ARGS...]: runs it in the work directory with the private HOME.
start_program() {
    local binary
    binary=$(realpath "$1")
    shift
    (cd "$E2E_DIR/work" && exec "$binary" "$@") >"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
}

program_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# wait_for_exit [SECONDS]: true when the program ended; sets STATUS to its exit status. False only
# when it is still running after SECONDS or the hang limit, whichever is longer.
wait_for_exit() {
    local limit=$((${1:-0} > E2E_HANG_LIMIT ? ${1:-0} : E2E_HANG_LIMIT))
    local deadline=$((SECONDS + limit))
    while program_running; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
    STATUS=0
    wait "$PROGRAM_PID" 2>/dev/null || STATUS=$?
    PROGRAM_PID=""
    return 0
}

# answer_box TITLE: presses Return in the message box with that title and waits until it has gone,
# so that a window of the same title found next is another one.
answer_box() {
    local box deadline=$((SECONDS + E2E_HANG_LIMIT))
    box=$(wait_window "$1")
    focus_window "$box"
    xdotool key Return
    while xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$box"; do
        [ $SECONDS -ge $deadline ] && fail "the message box '$1' stays after Return"
        sleep 0.1
    done
    settle
}

# has_focus WINDOW: true while the keyboard goes to that window.
has_focus() {
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

# focus_window WINDOW: the pointer over the window and the keyboard on it, once the server says so.
focus_window() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus "$1"
    await "the keyboard goes to window $1" has_focus "$1"
}

# wm_close WINDOW: asks the window to close as a window manager's close control does. Most tests
# run no window manager, so the helper sends the WM_DELETE_WINDOW message itself (xdotool's
# windowclose is no request: it destroys the window from outside).
wm_close() {
    "${CLOSEWINDOW:?the test sets CLOSEWINDOW to the closewindow helper}" "$1"
}

# wait_window TITLE: prints the id of the first visible window with exactly that title.
wait_window() {
    local id deadline=$((SECONDS + E2E_HANG_LIMIT))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "no window titled '$1' appeared"
}

# wait_no_window TITLE: waits until no visible window has that title.
wait_no_window() {
    local deadline=$((SECONDS + E2E_HANG_LIMIT))
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && fail "window '$1' did not go away"
        sleep 0.2
    done
}

# Geometry of a window's client area in root coordinates: sets WX, WY, WW, WH. Under a window
# manager xdotool counts the window's place in the manager's frame twice, xwininfo does not.
window_geometry() {
    eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\)$/WX=\1/p
        s/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\)$/WY=\1/p
        s/^ *Width: *\([0-9]*\)$/WW=\1/p; s/^ *Height: *\([0-9]*\)$/WH=\1/p')"
}

# click WINDOW X Y [BUTTON]: a press and release at (X, Y) of the window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    settle
}

# await WHAT COMMAND...: runs the command until it succeeds, as the program gets to what it was
# sent; fails naming WHAT when it never does.
await() {
    local what=$1 deadline=$((SECONDS + E2E_HANG_LIMIT))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && fail "$what"
        sleep 0.2
    done
}

# Lets the program handle what it was sent and draw.
settle() {
    sleep "${1:-0.4}"
}

screenshot() {
    import -window root "$1"
}

# pixel FILE X Y: the colour at root position (X, Y) as "R,G,B".
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# count_colour FILE X Y W H R,G,B: how many pixels of that exact colour lie in the rectangle.
count_colour() {
    local rgb="rgb($6)"
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$rgb" -fill white -opaque "$rgb" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

expect_eq() {
    [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
}

# differing FILE1 FILE2 X Y W H: how many pixels of the rectangle differ between two screenshots.
differing() {
    convert "$1" -crop "$5x$6+$3+$4" +repage "$E2E_DIR/crop1.png"
    convert "$2" -crop "$5x$6+$3+$4" +repage "$E2E_DIR/crop2.png"
    compare -metric AE "$E2E_DIR/crop1.png" "$E2E_DIR/crop2.png" null: 2>&1 || true
}

# menu_open: true while a menu stands open on the screen.
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$id" -notype _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
    done
    return 1
}

menu_closed() {
    ! menu_open
}

# menu_pick WINDOW KEY KEY: opens a menu of the window's menu bar by its mnemonic and picks an item.
# The item's key waits for the menu: sent before the menu stands, it would go to the window.
menu_pick() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus "$1"
    xdotool key "alt+$2"
    await "the menu of key $2 opens" menu_open
    xdotool key "$3"
    await "the menu of key $2 closes" menu_closed
}

# menu WINDOW KEY KEY: menu_pick, then a while for what the item does.
menu() {
    menu_pick "$@"
    settle 1
}

# on_keyboard TEXT: puts each letter of TEXT that no key yields on a key of its own. Without it
# xdotool maps such a letter to a spare key just for the stroke and maps the key back at once, and a
# busy program, reading the keyboard's map only when it comes to that stroke, reads another letter.
on_keyboard() {
    local letter code keys spare
    for letter in $(grep -o . <<<"$1" | LC_ALL=C grep -v '^[ -~]$' || true); do
        code=$(printf %s "$letter" | iconv -f UTF-8 -t UTF-32LE | od -An -tu4 | tr -d ' ')
        [ "$code" -lt 256 ] || code=$((code + 0x1000000))
        # Read whole: a reader that stops early would end xmodmap with SIGPIPE, and the script
        # with it.
        keys=$(xmodmap -pk)
        grep -q "$(printf '0x%04x' "$code") " <<<"$keys" && continue
        spare=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 && !spare { spare = $2 } END { print spare }')
        xmodmap -e "keycode $spare = $(printf '0x%04x' "$code")"
    done
}
