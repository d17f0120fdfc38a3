#!/usr/bin/env bash
# Lorvanic as a user sees it: the first run builds the index, a decorated page, paging, search, Escape.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$1
collection="$(dirname "$0")/../../poems/pennavel.dat"
cp "$collection" "$E2E_DIR/work/pennavel.dat"

# Page size: the window is exactly the page, as there is no window manager to frame it.
page_size() {
    window_geometry "$window"
    echo "$WW $WH"
}

start_display
start_viewer

# A strict window manager offers only the functions the frame lists in its Motif hints: moving,
# minimising and closing (the second field; close is bit 0x20), never resizing.
functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
[ $((functions & 0x20)) -ne 0 ] || fail "the window manager may close the frame (functions $functions)"
[ $((functions & 0x2)) -eq 0 ] || fail "the window manager may not resize the frame (functions $functions)"

# The index: the count, an empty line, then each poem's offset (after each '#' and the byte after it).
expected=$(expected_index "$E2E_DIR/work/pennavel.dat")
expect_eq "$(cat "$E2E_DIR/work/pennavel.idx")" "$expected" "the index file"

# The decorated page: grey band, black outline, light grey page inside.
shot="$E2E_DIR/page.png"
screenshot "$shot"
read -r width height < <(page_size)
expect_eq "$(pixel "$shot" $((width / 2)) 4)" "128,128,128" "the grey band along the top"
expect_eq "$(pixel "$shot" $((width / 2)) 10)" "0,0,0" "the black outline"
expect_eq "$(pixel "$shot" 12 $((height / 2)))" "192,192,192" "the page inside the outline"

xdotool mousemove --window "$window" 20 20
xdotool windowfocus "$window"
settle

# search WORD: "s", the word and Enter; prints the page size afterwards.
search() {
    xdotool key s
    local prompt
    prompt=$(wait_window Search)
    xdotool mousemove --window "$prompt" 5 5
    xdotool windowfocus "$prompt"
    settle
    xdotool type "$1"
    xdotool key Return
    wait_no_window Search
    xdotool mousemove --window "$window" 20 20
    xdotool windowfocus "$window"
    settle 1
    page_size
}

# Two poems found by search: 12 and 7 lines high, each page 60 pixels more than its lines.
read -r _ kettle < <(search kettle)
read -r _ rain < <(search rinses)
[ "$kettle" -ne "$rain" ] || fail "the two searches show different poems"
expect_eq "$(((kettle - 60) * 7))" "$(((rain - 60) * 12))" "page heights of the 12-line and the 7-line poem"

# Space turns to another page: the screen changes.
screenshot "$E2E_DIR/before.png"
for _ in 1 2 3 4 5 6; do
    xdotool key space
    settle
    screenshot "$E2E_DIR/after.png"
    cmp -s "$E2E_DIR/before.png" "$E2E_DIR/after.png" || break
done
cmp -s "$E2E_DIR/before.png" "$E2E_DIR/after.png" && fail "space changes the page"

xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program"
expect_eq "$STATUS" 0 "the exit status after Escape"

# A poem far taller than the screen: the viewer shows it on pages that each fit the screen, without
# any alert from the library, and still pages and ends on its keys.
{ echo "@T Tall"; for _ in $(seq 1800); do echo x; done; } >"$E2E_DIR/work/tall.dat"
start_viewer tall
for step in first second third; do
    others=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" || true)
    [ -z "$others" ] || fail "no window but the page on the $step page ($(xdotool getwindowname $others | head -n 1))"
    read -r width height < <(page_size)
    [ "$height" -le 1024 ] || fail "the $step page fits the screen"
    screenshot "$E2E_DIR/$step.png"
    xdotool key space
    settle 1
done
cmp -s "$E2E_DIR/first.png" "$E2E_DIR/second.png" && fail "the second page differs from the first"
xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program on a tall poem"
expect_eq "$STATUS" 0 "the exit status after Escape on a tall poem"
echo "pennavel: all checks passed"
