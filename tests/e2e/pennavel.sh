#!/usr/bin/env bash
# Lorvanic as a user sees it: the first run builds the index, a decorated page, paging, search, Escape.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$1
collection="$(dirname "$0")/../../poems/pennavel.dat"
cp "$collection" "$E2E_DIR/work/pennavel.dat"
# A poem in the collection's own single-byte Latin-1.
printf '#\n@T Das M\xe4dchen\nim Schlo\xdf am Rhein\n' >>"$E2E_DIR/work/pennavel.dat"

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

# search WORD: "s", the word and Enter; prints the page size once the viewer has shown what it
# found.
search() {
    xdotool key s
    focus_window "$(wait_window Search)"
    on_keyboard "$1"
    xdotool type "$1"
    xdotool key Return
    wait_no_window Search
    focus_window "$window"
    input_handled
    await "the page found is drawn" page_drawn "$E2E_DIR/found.png"
    page_size
}

# Two poems found by search: 12 and 7 lines high, each page 60 pixels more than its lines.
read -r _ kettle < <(search kettle)
read -r _ rain < <(search rinses)
[ "$kettle" -ne "$rain" ] || fail "the two searches show different poems"
expect_eq "$(((kettle - 60) * 7))" "$(((rain - 60) * 12))" "page heights of the 12-line and the 7-line poem"

# Typed with a capital and a letter beyond ASCII, a word finds the Latin-1 poem; typed in small
# letters it finds the same page.
cp "$E2E_DIR/found.png" "$E2E_DIR/rain.png"
search "Mädchen" >/dev/null
page_differs "$E2E_DIR/rain.png" "$E2E_DIR/found.png" || fail "a search for Mädchen shows the poem that holds it"
cp "$E2E_DIR/found.png" "$E2E_DIR/maedchen.png"
search "rinses" >/dev/null
search "schloß" >/dev/null
page_differs "$E2E_DIR/maedchen.png" "$E2E_DIR/found.png" && fail "a search for schloß shows the same poem"

# Space turns to another page: the screen changes. The next poem is one picked at random, which
# may be the one shown, so the viewer gets a few tries.
screenshot "$E2E_DIR/before.png"
turned=""
for _ in 1 2 3 4 5 6; do
    xdotool key space
    input_handled
    await "the page after space is drawn" page_drawn "$E2E_DIR/after.png"
    if page_differs "$E2E_DIR/before.png" "$E2E_DIR/after.png"; then
        turned=1
        break
    fi
done
[ -n "$turned" ] || fail "space changes the page"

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
    await "the $step page is drawn" page_drawn "$E2E_DIR/$step.png"
    xdotool key space
    # The first page, under the title, must differ from the next. Later pages of this poem look
    # alike, and the popup menu tells when the viewer has turned them.
    if [ $step = first ]; then
        await "the page after the first one is drawn" page_differs "$E2E_DIR/first.png" "$E2E_DIR/next.png"
    else
        input_handled
    fi
done
[ "$(differing "$E2E_DIR/first.png" "$E2E_DIR/second.png" 0 0 1280 1024)" != 0 ] ||
    fail "the second page differs from the first"
xdotool key Escape
wait_for_exit 10 || fail "Escape ends the program on a tall poem"
expect_eq "$STATUS" 0 "the exit status after Escape on a tall poem"
echo "pennavel: all checks passed"
