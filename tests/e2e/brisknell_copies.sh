#!/usr/bin/env bash
# Two copies of Quarrendale at once on one score file: the first chooses its player and waits
# while the second starts, plays a game and exits; then the first plays and exits last. Each
# close keeps what the other wrote: with different players both records stand, with the same
# player both games count. The second round also reads the records the first round wrote.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$1
scores="$HOME/brisknell"

# frame_of PID: the id of that copy's frame.
frame_of() {
    local id deadline=$((SECONDS + E2E_HANG_LIMIT))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Quarrendale$' 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "no frame of process $1 appeared"
}

# fresh_table SHOT: the table stands on the screen with no card on its waste pile. A copy's table
# comes to light where the other's has gone only once it is drawn again, and until then the other's
# turned card, the same card where both dealt from the same second, stands there.
fresh_table() {
    table_shown "$1" && [ "$(count_colour "$1" $((TX + WASTE_X)) $((TY + WASTE_Y)) 50 70 255,255,255)" = 0 ]
}

# abandon_and_exit PID: the copy of that process turns the stock, exits and says Yes to the
# abandon question; it must end normally.
abandon_and_exit() {
    PROGRAM_PID=$1
    await "the table of the copy $1 shows its waste pile empty" fresh_table "$E2E_DIR/fresh.png"
    turn_stock
    menu_pick "$(frame_of "$1")" g x
    press_box_button Warning 3 17
    wait_for_exit 15 || fail "Yes ends the copy $1"
    expect_eq "$STATUS" 0 "the exit status of the copy $1"
}

games_of() {
    sed -n "/^\[Players\/$1\]\$/,/^\[/{s/^Games=//p}" "$scores"
}

# round FIRST SECOND: the two copies, the first choosing FIRST, the second SECOND.
round() {
    local first second
    start_program "$brisknell"
    first=$PROGRAM_PID
    choose_player "$1"
    frame_of "$first" >/dev/null
    # The second copy's frame opens over the first one's, so the table the steps find is its own.
    start_program "$brisknell"
    second=$PROGRAM_PID
    choose_player "$2"
    frame_of "$second" >/dev/null
    abandon_and_exit "$second"
    abandon_and_exit "$first"
}

start_display
round Ann Bob
expect_eq "$(games_of Ann),$(games_of Bob)" "1,1" "the games of Ann and Bob, played in two copies at once"
round Ann Ann
expect_eq "$(games_of Ann),$(games_of Bob)" "3,1" "Ann's games after a game in each of two copies at once"
grep -qx "LastPlayer=Ann" "$scores" || fail "the copy that closed last names its player last"
echo "brisknell copies: all checks passed"
