# Steps of Quarrendale's end-to-end tests: the table on the screen, the player prompt and message
# boxes. Sourced after lib.sh.

GREEN="0,128,0"
STOCK_X=2; STOCK_Y=290; WASTE_X=2; WASTE_Y=362

# Sets TX, TY: where the card table starts on the screen (its top-left corner is table green).
find_table() {
    local box
    box=$(convert "$1" -fill white +opaque "rgb($GREEN)" -trim -format '%X %Y' info:)
    read -r TX TY <<<"$box"
    TX=${TX#+}; TY=${TY#+}
}

# turn_stock: finds the table on the screen (sets TX, TY) and turns a card from the stock, the
# first move of a game.
turn_stock() {
    local shot="$E2E_DIR/table.png"
    screenshot "$shot"
    find_table "$shot"
    xdotool mousemove $((TX + STOCK_X + 25)) $((TY + STOCK_Y + 35)) click 1
    settle
}

# A message box's or dialog's button: BOX X-FRACTION-NUMERATOR/4 from the left, on its bottom row.
press_box_button() {
    local box
    box=$(wait_window "$1")
    window_geometry "$box"
    xdotool mousemove --window "$box" $((WW * $2 / 4)) $((WH - $3)) click 1
    settle 1
}

# choose_player NAME: types the name into the prompt's field in place of the last player's
# (unless empty) and presses OK.
choose_player() {
    local dialog
    dialog=$(wait_window "Player Selection")
    settle
    window_geometry "$dialog"
    if [ -n "$1" ]; then
        xdotool mousemove --window "$dialog" $((WW / 2)) $((WH - 68)) click 1
        settle 0.2
        xdotool key ctrl+a
        xdotool type "$1"
    fi
    xdotool mousemove --window "$dialog" 50 $((WH - 25)) click 1
    wait_no_window "Player Selection"
    settle
}

# box_text WINDOW: the whole text of a message box, as a triple click on its first line selects it.
box_text() {
    window_geometry "$1"
    xdotool mousemove --window "$1" $((WW / 2)) 14 click --repeat 3 --delay 80 1
    settle 0.5
    xclip -o -selection primary 2>/dev/null || true
}

# wait_new_window TITLE OLD: prints the id of a visible window with exactly that title other than
# the window OLD; fails as soon as the program has ended.
wait_new_window() {
    local id deadline=$((SECONDS + E2E_HANG_LIMIT))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$2" | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        program_running || fail "the program ended before a window titled '$1' appeared"
        sleep 0.2
    done
    fail "no new window titled '$1' appeared"
}
