#!/usr/bin/env bash
# Quarrendale as a user sees it: the player prompt over the dealt table, turning the stock, the
# right button's undo and redo, and leaving a game in play with the abandon question.
source "$(dirname "$0")/lib.sh"
brisknell=$1

GREEN="0,128,0"

# answer_box TITLE KEY: presses KEY in the message box with that title.
answer_box() {
    local box
    box=$(wait_window "$1")
    xdotool mousemove --window "$box" 5 5
    xdotool windowfocus "$box"
    settle
    xdotool key "$2"
    settle
}

# table_pixel X Y: the colour at (X, Y) of the card table in a fresh screenshot.
table_pixel() {
    screenshot "$shot"
    pixel "$shot" $((TX + $1)) $((TY + $2))
}

start_display
start_program "$brisknell"
dialog=$(wait_window "Player Selection")
window=$(wait_window Quarrendale)
settle 1
window_geometry "$window"
shot="$E2E_DIR/table.png"
screenshot "$shot"

# The table starts below the menu bar: the first green row.
TX=$WX
TY=$WY
while [ "$(pixel "$shot" $((TX + 300)) "$TY")" != "$GREEN" ]; do
    TY=$((TY + 1))
    [ $TY -lt $((WY + 100)) ] || fail "the table is green below the menu bar"
done

# The dealt table stands behind the prompt: the stock shows a red back, column 9 a white card.
expect_eq "$(pixel "$shot" $((TX + 25)) $((TY + 292)))" "255,255,255" "the stock's white border"
expect_eq "$(pixel "$shot" $((TX + 605)) $((TY + 100)))" "255,255,255" "the top card of column 9"

# The name goes into the field above the buttons, then OK.
window_geometry "$dialog"
xdotool mousemove --window "$dialog" $((WW / 2)) $((WH - 68)) click 1
settle
xdotool type Tamsin
xdotool mousemove --window "$dialog" 52 $((WH - 28)) click 1
wait_no_window "Player Selection"
settle

# A press on the stock turns a card onto the waste pile; the right button takes it back and
# with Shift turns it again.
expect_eq "$(table_pixel 25 395)" "$GREEN" "the empty waste pile"
xdotool mousemove $((TX + 20)) $((TY + 310)) click 1
settle
[ "$(table_pixel 25 395)" != "$GREEN" ] || fail "a press on the stock turns a card"
xdotool mousemove $((TX + 300)) $((TY + 420)) click 3
settle
expect_eq "$(table_pixel 25 395)" "$GREEN" "the right button undoes the turn"
xdotool mousemove $((TX + 330)) $((TY + 420)) keydown shift click 3 keyup shift
settle
[ "$(table_pixel 25 395)" != "$GREEN" ] || fail "Shift and the right button redo the turn"

# Exit during a game in play asks first: No keeps the game, Yes ends the program.
exit_from_menu() {
    xdotool mousemove --window "$window" 10 10
    xdotool windowfocus "$window"
    settle
    xdotool key alt+g
    settle
    xdotool key x
}
exit_from_menu
answer_box Warning alt+n
program_running || fail "No to the abandon question keeps the program"
exit_from_menu
answer_box Warning Return
wait_for_exit 10 || fail "Yes to the abandon question ends the program"

grep -q '^Games=1$' "$HOME/brisknell" || fail "the score file counts the game: $(cat "$HOME/brisknell")"
echo "brisknell: all checks passed"
