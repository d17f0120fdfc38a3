#!/usr/bin/env bash
# Caskarro as a user sees it: a 10 x 10 board, opening and marking cells, a bigger level.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bombs_board.sh"
bombs=$1

shot="$E2E_DIR/board.png"

# red_in SHOT X Y: how many red pixels the cell in column X, row Y shows.
red_in() {
    count_colour "$1" $((BX + $2 * cell + 1)) $((BY + $3 * cell + 1)) $((cell - 1)) $((cell - 1)) 255,0,0
}

# marked X Y: takes a screenshot and is true when the cell in column X, row Y shows a red M.
marked() {
    screenshot "$shot"
    [ "$(red_in "$shot" "$1" "$2")" -gt 5 ]
}

# opened X Y: takes a screenshot and is true when the cell is no longer a plain grey box.
opened() {
    screenshot "$shot"
    [ "$(count_colour "$shot" $((BX + $1 * cell + 1)) $((BY + $2 * cell + 1)) $((cell - 1)) $((cell - 1)) "$GREY")" \
        -lt $(((cell - 1) * (cell - 1))) ]
}

start_display
start_program "$bombs"
window=$(wait_window Caskarro)
await "the program shows a square board of 10 x 10 whole cells" square_board_shown "$shot"
cell=$((BW / 10))
window_geometry "$window"
corner="$WX,$WY"
expect_eq "$(pixel "$shot" $((BX + 3 * cell)) $((BY + cell / 2)))" "0,0,0" "grid line between cells"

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
# The presses beside the board came before this one, so they have been handled too.
await "a right press with the middle button held marks the cell under it" marked 6 6
for cell_at in "0 2" "0 3" "4 0" "9 2" "4 9"; do
    read -r x y <<<"$cell_at"
    expect_eq "$(red_in "$shot" "$x" "$y")" 0 "red pixels of cell $x,$y after presses beside the board"
    expect_eq "$(count_colour "$shot" $((BX + x * cell + 1)) $((BY + y * cell + 1)) $((cell - 1)) $((cell - 1)) "$GREY")" \
        $(((cell - 1) * (cell - 1))) "grey pixels of cell $x,$y after presses beside the board"
done

# A right click marks a hidden cell with a red M.
xdotool mousemove $((BX + 2 * cell + cell / 2)) $((BY + 3 * cell + cell / 2)) click 3
await "a right click shows a red M on the cell" marked 2 3

# A left click opens a hidden cell: it is no longer a plain grey box.
xdotool mousemove $((BX + 7 * cell + cell / 2)) $((BY + 6 * cell + cell / 2)) click 1
await "a left click opens the cell" opened 7 6
# Losing or winning rings the bell and may show a message; the board must stay up either way.
xdotool search --onlyvisible --name '^Drummelot$' >/dev/null 2>&1 && answer_box Drummelot

# Difficult, then Restart: 25 x 20 cells, the window's corner where it was.
menu "$window" g d
menu "$window" g r
await "Restart after Difficult shows a board of 25 x 20 cells" board_shown "$shot" 25 20 "$cell"
window_geometry "$window"
expect_eq "$WX,$WY" "$corner" "the window's corner"

# Exit from the menu ends the program without a question.
menu "$window" f x
wait_for_exit 120 || fail "Exit ends the program"
echo "bombs: all checks passed"
