#!/usr/bin/env bash
# Quarrendale as a user sees it: the player prompt, turning the stock, undo from the menu and the
# right button, the abandon question, and the score file that keeps the player for the next run.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$1

start_display
start_program "$brisknell"
wait_window "Player Selection" >/dev/null

# The prompt stands over the dealt table: green table, ten columns of cards.
shot="$E2E_DIR/table.png"
await "the table with columns 0 and 9 of dealt cards shows behind the prompt" table_shown "$shot" 0 9
for column in 0 9; do
    white=$(count_colour "$shot" $((TX + 112 + 52 * column)) $((TY + 2)) 50 70 255,255,255)
    [ "$white" -gt 500 ] || fail "column $column shows dealt cards"
done

score_panel_shown() {
    screenshot "$shot"
    [ "$(count_colour "$shot" $((TX + 497)) $((TY + 290)) 120 60 0,0,0)" -gt 50 ]
}
choose_player Ann
frame=$(wait_window Quarrendale)
await "the score panel shows after OK" score_panel_shown

# A click on the stock turns a card onto the waste pile and changes the count.
click_stock
turned="$E2E_DIR/turned.png"
await "a card lies on the waste pile and the count changes" stock_turned "$shot" "$turned"
[ "$(differing "$shot" "$turned" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" -gt 500 ] || fail "a card lies on the waste pile"
[ "$(differing "$shot" "$turned" $((TX + STOCK_X + 55)) $((TY + STOCK_Y + 30)) 30 25)" -gt 0 ] || fail "the count changes"

# Undo puts it back: waste pile and count as before.
menu_pick "$frame" e u
undone="$E2E_DIR/undone.png"
await "Undo brings back the waste pile, the stock and its count" \
    shows_as "$shot" "$undone" $WASTE_X $WASTE_Y 50 70 $STOCK_X $STOCK_Y 90 70
expect_eq "$(differing "$shot" "$undone" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" 0 "the waste pile after Undo"
expect_eq "$(differing "$shot" "$undone" $((TX + STOCK_X)) $((TY + STOCK_Y)) 90 70)" 0 "the stock and its count after Undo"

# With Shift the right button turns the card again; alone it takes the turn back.
xdotool mousemove $((TX + 330)) $((TY + 420)) keydown shift click 3 keyup shift
await "Shift and the right button redo the turn" waste_covered "$shot" "$turned"
[ "$(differing "$shot" "$turned" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" -gt 500 ] || fail "Shift and the right button redo the turn"
xdotool mousemove $((TX + 300)) $((TY + 420)) click 3
# The whole turn is taken back, the count too, before the table is taken as it stands.
await "a right click takes the turn back" shows_as "$shot" "$undone" $WASTE_X $WASTE_Y 50 70 $STOCK_X $STOCK_Y 90 70
expect_eq "$(differing "$shot" "$undone" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" 0 "the waste pile after a right click"

# A card lifted from column 0 follows the pointer over the empty table and goes back when dropped there.
screenshot "$shot"
xdotool mousemove $((TX + 137)) $((TY + 100)) mousedown 1
# Each step waits until the card has moved: the program learns of a burst of motion only from its
# first event, and the card would stay where that one left it.
dragged="$E2E_DIR/dragged.png"
cp "$shot" "$dragged"
moved() {
    cp "$dragged" "$E2E_DIR/step.png"
    screenshot "$dragged"
    [ "$(differing "$E2E_DIR/step.png" "$dragged" "$TX" "$TY" 668 440)" -gt 0 ]
}
for step in 1 2 3 4 5 6; do
    screenshot "$dragged"
    xdotool mousemove $((TX + 137 + 25 * step)) $((TY + 100 + 30 * step))
    await "the lifted card moves with step $step" moved
done
card_follows() {
    screenshot "$dragged"
    white=$(count_colour "$dragged" $((TX + 260)) $((TY + 260)) 50 70 255,255,255)
    [ "$white" -gt 500 ]
}
await "the lifted card follows the pointer" card_follows
xdotool mouseup 1
await "the card goes back when dropped where nothing takes it" shows_as "$shot" "$dragged" 0 0 668 440
expect_eq "$(differing "$shot" "$dragged" "$TX" "$TY" 668 440)" 0 "the table after dropping the card where nothing takes it"

# Exit during a game in play asks first; No keeps the game, Yes ends the program.
menu_pick "$frame" g x
press_box_button Warning 1 17
program_running || fail "No keeps the program running"
wait_window Quarrendale >/dev/null
# The menu opens and asks again only in a program that still runs.
menu_pick "$frame" g x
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
# A message about the name would stand over the prompt, so the prompt's going shows there was none;
# the look below stays as a plain word for it.
xdotool search --onlyvisible --name "^Quarrendale$" | grep -vqx "$frame" && fail "OK with the preselected name shows no message"
menu_pick "$frame" g x
wait_for_exit 15 || fail "Exit without a move ends the program at once"
expect_eq "$STATUS" 0 "the exit status after Exit without a move"

# The window manager's close while the left button holds a card, no move made: the program lets go
# of the mouse and ends at once, without an alert.
start_program "$brisknell"
choose_player ""
frame=$(wait_window Quarrendale)
await "the table shows on the third run" table_shown "$shot"
xdotool mousemove $((TX + 137)) $((TY + 100)) mousedown 1
xdotool mousemove $((TX + 180)) $((TY + 200))
held="$E2E_DIR/held.png"
card_held() {
    screenshot "$held"
    [ "$(count_colour "$held" $((TX + 170)) $((TY + 190)) 20 20 255,255,255)" -gt 200 ]
}
await "the held card is drawn at the pointer" card_held
wm_close "$frame"
wait_for_exit 15 || fail "the close ends the program while a card is held"
xdotool mouseup 1
expect_eq "$STATUS" 0 "the exit status after a close while a card is held"
grep -q "mouse capture" "$E2E_DIR/program.log" && fail "the close while a card is held raises no alert"
echo "brisknell: all checks passed"
