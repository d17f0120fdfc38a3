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

# table_shown SHOT [COLUMN...]: takes the screenshot SHOT; true when it shows the dealt table, table
# green from its corner and cards in the columns (column 0 when none is named). Sets TX, TY.
table_shown() {
    local shot=$1 column
    shift
    screenshot "$shot"
    find_table "$shot" || return 1
    [ "$(pixel "$shot" "$TX" "$TY")" = "$GREEN" ] || return 1
    for column in "${@:-0}"; do
        [ "$(count_colour "$shot" $((TX + 112 + 52 * column)) $((TY + 2)) 50 70 255,255,255)" -gt 500 ] || return 1
    done
}

click_stock() {
    xdotool mousemove $((TX + STOCK_X + 25)) $((TY + STOCK_Y + 35)) click 1
}

# waste_covered BEFORE NOW: takes the screenshot NOW; true when a card lies on the waste pile where
# BEFORE showed none.
waste_covered() {
    screenshot "$2"
    [ "$(differing "$1" "$2" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70)" -gt 500 ]
}

# stock_turned BEFORE NOW: waste_covered, and the stock's count changed as well.
stock_turned() {
    waste_covered "$1" "$2" && [ "$(differing "$1" "$2" $((TX + STOCK_X + 55)) $((TY + STOCK_Y + 30)) 30 25)" -gt 0 ]
}

# shows_as BEFORE NOW X Y W H...: takes the screenshot NOW; true when every rectangle (of the
# table, from TX, TY) is as in BEFORE.
shows_as() {
    local before=$1 now=$2
    shift 2
    screenshot "$now"
    while [ $# -ge 4 ]; do
        [ "$(differing "$before" "$now" $((TX + $1)) $((TY + $2)) "$3" "$4")" = 0 ] || return 1
        shift 4
    done
}

# turn_stock: waits for the table on the screen (sets TX, TY), turns a card from the stock, the
# first move of a game, and waits until the card lies on the waste pile.
turn_stock() {
    local table="$E2E_DIR/table.png"
    await "the table shows before the stock is turned" table_shown "$table"
    click_stock
    await "the turned card lies on the waste pile" stock_turned "$table" "$E2E_DIR/turned.png"
}

# box_drawn WINDOW: true when the window stands drawn on the screen: a mapped window shows what lay
# beneath it until it is drawn, and then the boxes' face colour over a good part of it (fields and
# lists take the rest). Sets WX, WY, WW, WH.
box_drawn() {
    local shot="$E2E_DIR/box.png"
    window_geometry "$1"
    screenshot "$shot"
    [ "$(count_colour "$shot" "$WX" "$WY" "$WW" "$WH" "$BOX_FACE")" -gt $((WW * WH / 4)) ]
}

# The face colour of the theme's boxes and dialogs.
BOX_FACE="246,245,244"

# await_box WINDOW: waits until the box or dialog is drawn, so that a press meets its buttons.
await_box() {
    await "the window $1 is drawn" box_drawn "$1"
}

# A message box's or dialog's button: BOX X-FRACTION-NUMERATOR/4 from the left, on its bottom row.
# Waits until the box has gone, so that a box of the same title found next is another one.
press_box_button() {
    local box deadline=$((SECONDS + E2E_HANG_LIMIT))
    box=$(wait_window "$1")
    await_box "$box"
    xdotool mousemove --window "$box" $((WW * $2 / 4)) $((WH - $3)) click 1
    while xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$box"; do
        [ $SECONDS -ge $deadline ] && fail "the box '$1' stays after its button"
        sleep 0.1
    done
}

# choose_player NAME: types the name into the prompt's field in place of the last player's
# (unless empty) and presses OK. The prompt goes only once it took the name: a message about the
# name stands over it until answered.
choose_player() {
    local dialog
    dialog=$(wait_window "Player Selection")
    await_box "$dialog"
    if [ -n "$1" ]; then
        xdotool mousemove --window "$dialog" $((WW / 2)) $((WH - 68)) click 1
        xdotool key ctrl+a
        on_keyboard "$1"
        xdotool type "$1"
    fi
    xdotool mousemove --window "$dialog" 50 $((WH - 25)) click 1
    wait_no_window "Player Selection"
}

# box_text WINDOW: the whole text of a message box, as a triple click on its first line selects it.
# A pause before the clicks keeps them from counting on from those of an earlier read.
box_text() {
    window_geometry "$1"
    sleep 0.5
    xdotool mousemove --window "$1" $((WW / 2)) 14 click --repeat 3 --delay 80 1
    xclip -o -selection primary 2>/dev/null || true
}

# expect_box_text WINDOW TEXT WHAT: reads the box's text until the selection holds it; fails with
# the last text read when it never does.
expect_box_text() {
    local text deadline=$((SECONDS + E2E_HANG_LIMIT))
    until text=$(box_text "$1"); [ "$text" = "$2" ]; do
        [ $SECONDS -ge $deadline ] && fail "$3: expected '$2', got '$text'"
    done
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

# exit_to_warning FRAME: Exit with a game in play and Yes to the abandon question; prints the id
# of the warning that follows, that the score file could not be written.
exit_to_warning() {
    local question
    menu_pick "$1" g x
    question=$(wait_window Warning)
    press_box_button Warning 3 17
    wait_new_window Warning "$question"
}
