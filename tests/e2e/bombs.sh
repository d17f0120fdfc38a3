#!/usr/bin/env bash
# Caskarro as a user sees it: a 10 x 10 board, opening and marking cells, a bigger level.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bombs_board.sh"
bombs=$1

start_display
start_program "$bombs"
window=$(wait_window Caskarro)
window_geometry "$window"
corner="$WX,$WY"

shot="$E2E_DIR/start.png"
# A square board of 10 x 10 whole cells.
shows_square_board() {
    screenshot "$shot"
    find_board "$shot"
    [ "$BH" = "$BW" ] && [ $((BW % 10)) -eq 0 ] && [ "$BW" -gt 10 ]
}
await "a square board of 10 x 10 whole cells" shows_square_board
cell=$((BW / 10))
expect_eq "$(pixel "$shot" $((BX + 3 * cell)) $((BY + cell / 2)))" "0,0,0" "grid line between cells"

# red_in SHOT X Y: how many red pixels the cell in column X, row Y shows.
red_in() {
    count_colour "$1" $((BX + $2 * cell + 1)) $((BY + $3 * cell + 1)) $((cell - 1)) $((cell - 1)) 255,0,0
}

# While the middle button holds the board, the window gets the presses of other buttons wherever the
# pointer is: right and left presses beside the board on every side change nothing; a right press on
# it marks its cell.
xdotool mousemove $((BX + 5 * cell + cell / 2)) $((BY + 5 * cell + cell / 2)) mousedown 2 \
    mousemove $((BX - 10)) $((BY + 2 * cell + cell / 2)) mousedown 3 mouseup 3 \
    mousemove $((BX - cell + 1)) $((BY + 3 * cell + cell / 2)) mousedown 1 mouseup 1 \
    mousemove $((BX + 4 * cell + cell / 2)) $((BY - 10)) mousedown 3 mouseup 3 \
    mousemove $((BX + BW + 10)) $((BY + 2 * cell + cell / 2)) mousedown 3 mouseup 3 \
    mousemove $((BX + 4 * cell + cell / 2)) $((BY + BH + 10)) mousedown 3 mouseup 3 \
    mousemove $((BX + 6 * cell + cell / 2)) $((BY + 6 * cell + cell / 2)) mousedown 3 mouseup 3 \
    mouseup 2
settle
screenshot "$shot"
[ "$(red_in "$shot" 6 6)" -gt 5 ] || fail "a right press with the middle button held marks the cell under it"
for cell_at in "0 2" "0 3" "4 0" "9 2" "4 9"; do
    read -r x y <<<"$cell_at"
    expect_eq "$(red_in "$shot" "$x" "$y")" 0 "red pixels of cell $x,$y after presses beside the board"
    expect_eq "$(count_colour "$shot" $((BX + x * cell + 1)) $((BY + y * cell + 1)) $((cell - 1)) $((cell - 1)) "$GREY")" \
        $(((cell - 1) * (cell - 1))) "grey pixels of cell $x,$y after presses beside the board"
done

# A right click marks a hidden cell with a red M.
xdotool mousemove $((BX + 2 * cell + cell / 2)) $((BY + 3 * cell + cell / 2)) click 3
settle
screenshot "$shot"
red=$(red_in "$shot" 2 3)
[ "$red" -gt 5 ] || fail "a right click shows a red M on the cell (red pixels: $red)"

# A left click opens a hidden cell: it is no longer a plain grey box.
xdotool mousemove $((BX + 7 * cell + cell / 2)) $((BY + 6 * cell + cell / 2)) click 1
settle 1
# Losing or winning rings the bell and may show a message; the board must stay up either way.
xdotool key Return 2>/dev/null || true
settle
screenshot "$shot"
grey=$(count_colour "$shot" $((BX + 7 * cell + 1)) $((BY + 6 * cell + 1)) $((cell - 1)) $((cell - 1)) "$GREY")
[ "$grey" -lt $(((cell - 1) * (cell - 1))) ] || fail "a left click opens the cell"

# Difficult, then Restart: 25 x 20 cells, the window's corner where it was.
xdotool mousemove --window "$window" 10 10
xdotool windowfocus "$window"
xdotool key alt+g; settle; xdotool key d; settle
xdotool key alt+g; settle; xdotool key r
await "a Difficult board of $((25 * cell)) x $((20 * cell))" board_of "$shot" $((25 * cell)) $((20 * cell))
window_geometry "$window"
expect_eq "$WX,$WY" "$corner" "the window's corner"

# Exit from the menu ends the program without a question.
xdotool key alt+f; settle; xdotool key x
wait_for_exit 10 || fail "Exit ends the program"
echo "bombs: all checks passed"
