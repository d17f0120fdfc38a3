#!/usr/bin/env bash
# Lorvanic paged through with the space bar on a poem far taller than the screen, with titles on
# later pages and lines wider than the screen, at 12 and at 72 points: every page stands whole on
# the screen and every line of the poem is seen on it, in order, also after the frame has been
# dragged down or to the right between two pages.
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

# Reads the page on show; fails unless it stands whole on the screen, bottom band included.
read_page() {
    window_geometry "$window"
    [ $((WX + WW)) -le 1280 ] && [ $((WY + WH)) -le 1024 ] && [ "$WX" -ge 0 ] && [ "$WY" -ge 0 ] ||
        fail "page $1 ($WW x $WH at $WX,$WY) is not all on the screen at $2 points"
    screenshot "$E2E_DIR/page.png"
    expect_eq "$(pixel "$E2E_DIR/page.png" $((WX + WW / 2)) $((WY + WH - 5)))" "128,128,128" \
        "the bottom band of page $1 at $2 points"
    python3 "$coded" read "$E2E_DIR/page.png" "$WX" "$WY" "$WW" "$WH"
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

# page_through SIZE DRAG_PAGE DX DY: from the first page, space after space until the last line has
# been seen; once page DRAG_PAGE has been read, the frame is dragged by (DX, DY) before the space.
page_through() {
    local page=0 seen="" shown previous=""
    while :; do
        shown=$(read_page $page "$1")
        # The screen may not show the new page yet.
        local tries=0
        while [ "$shown" = "$previous" ] && [ $tries -lt 20 ]; do
            settle 0.2
            shown=$(read_page $page "$1")
            tries=$((tries + 1))
        done
        seen="$seen $shown"
        previous=$shown
        [ "${shown##* }" = "$last" ] && break
        [ $page -lt 200 ] || fail "the last line never came at $1 points"
        [ $page -eq "$2" ] && drag_frame "$3" "$4"
        page=$((page + 1))
        xdotool key space
        settle 0.3
    done
    expect_eq "$(echo $seen)" "$(seq -s ' ' 1 $last)" "the lines seen on the screen at $1 points"
    echo "$1 points: $last lines on $((page + 1)) pages"
}

start_display
start_viewer tall
# The first page is a short one: the next stands far taller where the drag left the frame.
page_through 12 0 300 400
xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program"

# 72 points: Bigger text from a stored size of 71, through the popup menu.
printf '[Lorvanic]\nFontSize=71\n' >"$HOME/.pennavel"
rm "$E2E_DIR/work/tall.idx"
start_viewer tall
window_geometry "$window"
small=$WH
xdotool click 3
settle
for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
xdotool key Return
settle 1
window_geometry "$window"
[ "$WH" -gt "$small" ] || fail "Bigger text makes the page larger"
# A page as tall as the screen, dragged down: the next is as tall.
page_through 72 2 200 300
xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program at 72 points"
expect_eq "$STATUS" 0 "the exit status after Escape"
echo "pennavel pages: all checks passed"
