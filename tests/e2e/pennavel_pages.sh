#!/usr/bin/env bash
# Lorvanic paged through with the space bar on a poem far taller than the screen, with titles on
# later pages and lines wider than the screen, at 12 and at 72 points, under a window manager with
# its stock title bar and with one 124 pixels high: every page stands whole on the screen, frame
# included, every line of the poem is seen on it, in order, also after the frame has been dragged
# down or to the right between two pages, and the first page is the same page when it comes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$1
coded="$(dirname "$0")/codedlines.py"
last=120
{
    echo "@T $(printf 'W%.0s' $(seq 142))"
    echo "@P"
    echo "@T a"
    python3 "$coded" lines 1 60
    echo "@P"
    python3 "$coded" lines 61 70
    printf '\t%.0s' $(seq 150)
    echo
    python3 "$coded" lines 71 80
    echo "@P"
    echo "@T b"
    python3 "$coded" lines 81 $last
} >"$E2E_DIR/work/tall.dat"
# The same poem without its short first page: the first page is as tall as the screen.
tail -n +3 "$E2E_DIR/work/tall.dat" >"$E2E_DIR/work/high.dat"

# Openbox's stock theme as it is, but with a title bar 124 pixels high.
tall_title="$E2E_DIR/tall-title.xml"
cat >"$tall_title" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>Clearlooks</name>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>72</size></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>72</size></font>
  </theme>
</openbox_config>
XML

# page_whole: true when the page on show stands whole on the screen with its frame, its bottom
# band included; sets WX, WY, WW, WH and PLACE, and shoots the screen into page.png.
page_whole() {
    window_geometry "$window"
    local left right top bottom
    read -r left right top bottom <<<"$(frame_extents "$window")"
    PLACE="$WW x $WH at $WX,$WY in a frame of $left $right $top $bottom"
    [ $((WX + WW + right)) -le 1280 ] && [ $((WY + WH + bottom)) -le 1024 ] &&
        [ $((WX - left)) -ge 0 ] && [ $((WY - top)) -ge 0 ] || return 1
    screenshot "$E2E_DIR/page.png"
    [ "$(pixel "$E2E_DIR/page.png" $((WX + WW / 2)) $((WY + WH - 5)))" = "128,128,128" ]
}

# drag_frame DX DY: drags the page with the left button by (DX, DY); the frame follows the pointer.
drag_frame() {
    window_geometry "$window"
    local x=$WX y=$WY
    xdotool mousemove --window "$window" 40 40 mousedown 1
    settle 0.2
    xdotool mousemove_relative -- $(($1 / 2)) $(($2 / 2))
    settle 0.2
    xdotool mousemove_relative -- $(($1 - $1 / 2)) $(($2 - $2 / 2))
    settle 0.2
    xdotool mouseup 1
    settle
    window_geometry "$window"
    expect_eq "$WX,$WY" "$((x + $1)),$((y + $2))" "the frame's place after a drag by $1,$2"
}

# shown_after PREVIOUS PAGE SIZE: waits until the page on show stands whole on the screen and shows
# other lines than PREVIOUS, the same in two shots in a row (a shot may catch the screen between
# two pages), and sets SHOWN to its lines, read from page.png; fails when it never does.
shown_after() {
    local deadline=$((SECONDS + E2E_HANG_LIMIT)) before=-
    while :; do
        if page_whole; then
            SHOWN="$PLACE: $(python3 "$coded" read "$E2E_DIR/page.png" "$WX" "$WY" "$WW" "$WH")"
            [ "$SHOWN" = "$before" ] && [ "${SHOWN#*: }" != "$1" ] && break
            before=$SHOWN
        fi
        [ $SECONDS -lt $deadline ] ||
            fail "page $2 at $3 points ($PLACE) never stands whole on the screen with lines other than '$1'"
        settle 0.2
    done
    SHOWN=${SHOWN#*: }
}

# popup_command DOWNS: picks the entry DOWNS steps down the popup menu of the page.
popup_command() {
    xdotool mousemove --window "$window" 40 40 click 3
    settle
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

# first_page_again SIZE: the first page stands whole on the screen once the window manager has
# framed the window, and comes back the same, in the same place and pixel for pixel, after a space
# and Previous page.
first_page_again() {
    shown_after - 0 "$1"
    local place="$WX $WY $WW $WH" first=$SHOWN deadline
    cp "$E2E_DIR/page.png" "$E2E_DIR/first.png"
    xdotool key space
    shown_after "$first" 1 "$1"
    popup_command 2 # Previous page
    deadline=$((SECONDS + E2E_HANG_LIMIT))
    while :; do
        window_geometry "$window"
        screenshot "$E2E_DIR/again.png"
        [ "$WX $WY $WW $WH" = "$place" ] &&
            [ "$(differing "$E2E_DIR/first.png" "$E2E_DIR/again.png" $WX $WY $WW $WH)" = 0 ] && return 0
        [ $SECONDS -lt $deadline ] || fail "the first page at $1 points ($place, lines $first) is \
another on its second visit ($WX $WY $WW $WH, lines $(python3 "$coded" read "$E2E_DIR/again.png" $WX $WY $WW $WH))"
        settle 0.2
    done
}

# page_through SIZE DRAG_PAGE DX DY: from the first page, space after space until the last line has
# been seen; once page DRAG_PAGE has been read, the frame is dragged by (DX, DY) before the space.
page_through() {
    local page=0 seen="" previous=-
    while :; do
        shown_after "$previous" $page "$1"
        seen="$seen $SHOWN"
        previous=$SHOWN
        [ "${SHOWN##* }" = "$last" ] && break
        [ $page -lt 200 ] || fail "the last line never came at $1 points"
        [ $page -eq "$2" ] && drag_frame "$3" "$4"
        page=$((page + 1))
        xdotool key space
        settle 0.3
    done
    expect_eq "$(echo $seen)" "$(seq -s ' ' 1 $last)" "the lines seen on the screen at $1 points"
    echo "$1 points: $last lines on $((page + 1)) pages"
}

# read_poem STEM DRAG_PAGE DX DY: a run on the collection STEM at 12 points, from its first page to
# the last line, ended by Escape.
read_poem() {
    start_viewer "$1"
    first_page_again 12
    page_through 12 "$2" "$3" "$4"
    xdotool key Escape
    wait_for_exit 10 || fail "Escape ends the program on $1"
}

start_display
start_window_manager
read_poem high -1 0 0
# The first page is a short one: the next stands far taller where the drag left the frame.
read_poem tall 0 300 400
start_window_manager "$tall_title"
read_poem high -1 0 0

# 72 points: Bigger text from a stored size of 71, through the popup menu.
printf '[Lorvanic]\nFontSize=71\n' >"$HOME/.pennavel"
rm "$E2E_DIR/work/tall.idx"
start_viewer tall
window_geometry "$window"
small=$WH
popup_command 7 # Bigger text
deadline=$((SECONDS + E2E_HANG_LIMIT))
while window_geometry "$window" && [ "$WH" -le "$small" ]; do
    [ $SECONDS -lt $deadline ] || fail "Bigger text makes the page larger"
    settle 0.2
done
# A page as tall as the screen, dragged down: the next is as tall.
page_through 72 2 200 300
xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program at 72 points"
expect_eq "$STATUS" 0 "the exit status after Escape"
echo "pennavel pages: all checks passed"
