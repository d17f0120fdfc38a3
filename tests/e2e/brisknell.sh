#!/usr/bin/env bash
# Quarrendale as a user sees it: the player prompt, turning the stock, undo from the menu and the
# right button, the abandon question, and the score file that keeps the player for the next run.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$1

start_display
start_program "$brisknell"
dialog=$(wait_window "Player Selection")
settle 1

# The prompt stands over the dealt table: green table, ten columns of cards.
shot="$E2E_DIR/table.png"
screenshot "$shot"
find_table "$shot"
for column in 0 9; do
    white=$(count_colour "$shot" $((TX + 112 + 52 * column)) $((TY + 2)) 50 70 255,255,255)
    [ "$white" -gt 500 ] || fail "column $column shows dealt cards"
done

choose_player Ann
frame=$(wait_window Quarrendale)
screenshot "$shot"
ink=$(count_colour "$shot" $((TX + 497)) $((TY + 290)) 120 60 0,0,0)
[ "$ink" -gt 50 ] || fail "the score panel shows after OK"

# A click on the stock turns a card onto the waste pile and changes the count.
xdotool mousemove $((TX + STOCK_X + 25)) $((TY + STOCK_Y + 35)) click 1
settle
turned="$E2E_DIR/turned.png"
screenshot "$turned"
[ "$(differing "$shot" "$turned" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" -gt 500 ] || fail "a card lies on the waste pile"
[ "$(differing "$shot" "$turned" $((TX + STOCK_X + 55)) $((TY + STOCK_Y + 30)) 30 25)" -gt 0 ] || fail "the count changes"

# Undo puts it back: waste pile and count as before.
menu "$frame" e u
undone="$E2E_DIR/undone.png"
screenshot "$undone"
expect_eq "$(differing "$shot" "$undone" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" 0 "the waste pile after Undo"
expect_eq "$(differing "$shot" "$undone" $((TX + STOCK_X)) $((TY + STOCK_Y)) 90 70)" 0 "the stock and its count after Undo"

# With Shift the right button turns the card again; alone it takes the turn back.
xdotool mousemove $((TX + 330)) $((TY + 420)) keydown shift click 3 keyup shift
settle
screenshot "$turned"
[ "$(differing "$shot" "$turned" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" -gt 500 ] || fail "Shift and the right button redo the turn"
xdotool mousemove $((TX + 300)) $((TY + 420)) click 3
settle
screenshot "$undone"
expect_eq "$(differing "$shot" "$undone" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" 0 "the waste pile after a right click"

# A card lifted from column 0 follows the pointer over the empty table and goes back when dropped there.
screenshot "$shot"
xdotool mousemove $((TX + 137)) $((TY + 100)) mousedown 1
settle 0.2
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((TX + 137 + 25 * step)) $((TY + 100 + 30 * step))
    settle 0.1
done
settle
dragged="$E2E_DIR/dragged.png"
screenshot "$dragged"
white=$(count_colour "$dragged" $((TX + 260)) $((TY + 260)) 50 70 255,255,255)
[ "$white" -gt 500 ] || fail "the lifted card follows the pointer (white pixels: $white)"
xdotool mouseup 1
settle
screenshot "$dragged"
expect_eq "$(differing "$shot" "$dragged" "$TX" "$TY" 668 440)" 0 "the table after dropping the card where nothing takes it"

# Exit during a game in play asks first; No keeps the game, Yes ends the program.
menu "$frame" g x
press_box_button Warning 1 17
program_running || fail "No keeps the program running"
wait_window Quarrendale >/dev/null
menu "$frame" g x
press_box_button Warning 3 17
wait_for_exit 15 || fail "Yes ends the program"
expect_eq "$STATUS" 0 "the exit status after Yes"

scores="$HOME/brisknell"
[ -f "$scores" ] || fail "the score file is written at exit"
grep -qx "LastPlayer=Ann" "$scores" || fail "the score file names the last player"
sed -n '/^\[Players\/Ann\]$/,/^\[/p' "$scores" | grep -qx "Games=1" || fail "the score file counts the game"
for key in Score Games Wins Check; do
    sed -n '/^\[Players\/Ann\]$/,/^\[/p' "$scores" | grep -q "^$key=" || fail "the player's record holds $key"
done

# The second run preselects that player: OK at once accepts the name without a message.
start_program "$brisknell"
choose_player ""
frame=$(wait_window Quarrendale)
xdotool search --onlyvisible --name "^Quarrendale$" | grep -vqx "$frame" && fail "OK with the preselected name shows no message"
menu "$frame" g x
wait_for_exit 15 || fail "Exit without a move ends the program at once"
expect_eq "$STATUS" 0 "the exit status after Exit without a move"

# The window manager's close while the left button holds a card, no move made: the program lets go
# of the mouse and ends at once, without an alert.
start_program "$brisknell"
choose_player ""
frame=$(wait_window Quarrendale)
xdotool mousemove $((TX + 137)) $((TY + 100)) mousedown 1
settle
xdotool mousemove $((TX + 180)) $((TY + 200))
settle
wm_close "$frame"
wait_for_exit 15 || fail "the close ends the program while a card is held"
xdotool mouseup 1
expect_eq "$STATUS" 0 "the exit status after a close while a card is held"
grep -q "mouse capture" "$E2E_DIR/program.log" && fail "the close while a card is held raises no alert"
echo "brisknell: all checks passed"
