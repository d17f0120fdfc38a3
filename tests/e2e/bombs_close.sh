#!/usr/bin/env bash
# Caskarro closed by the window manager while a long spreading runs, with the press that wins the
# game queued behind the close: the program ends normally and takes no more input.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bombs_board.sh"
bombs=$1
bombsplan=$2

# grounds_shown FILE: the board of 10 x 10 cells as 100 characters, row after row: '*' for a red
# cell, '#' for a grey (hidden) one, '.' for the others.
grounds_shown() {
    convert "$1" -crop "$((10 * CELL))x$((10 * CELL))+$BX+$BY" +repage txt:- |
        awk -F'[,: ]+' -v cell="$CELL" 'NR > 1 && $1 % cell == 3 && $2 % cell == int(cell / 2) {
            printf "%s", ($0 ~ /#FF0000/ ? "*" : $0 ~ /#C0C0C0/ ? "#" : ".") }'
}

# bombs_shown FILE: the board as grounds_shown gives it, with '*' for a red cell and '.' for the others.
bombs_shown() {
    grounds_shown "$1" | tr '#' '.'
}

# play PLAN: the Restarts that bring the plan's board, then its cells opened one by one up to the
# long spreading, all sent at once; leaves PRESSES holding the winning press.
play() {
    local restarts setup spread win i
    restarts=${1}_RESTARTS; setup=${1}_SETUP; spread=${1}_SPREAD; win=${1}_WIN
    for ((i = 0; i < ${!restarts}; i++)); do
        menu_pick "$window" g r
    done
    await "Restart shows a board of 25 x 20 cells" board_shown "$shot" 25 20 "$CELL"
    PRESSES=()
    # shellcheck disable=SC2086
    cell_presses ${!setup} "${!spread}"
    xdotool "${PRESSES[@]}"
    PRESSES=()
    cell_presses "${!win}"
}

first=$(date +%s)
start_display
start_program "$bombs"
window=$(wait_window Caskarro)
last=$(date +%s)
shot="$E2E_DIR/board.png"
await "the program shows a square board of 10 x 10 whole cells" square_board_shown "$shot"
CELL=$((BW / 10))

# game_over_shown: takes a screenshot and is true when the board shows no hidden cell, or the box of a
# won game stands over it.
game_over_shown() {
    xdotool search --onlyvisible --name '^Drummelot$' >/dev/null 2>&1 && return 0
    screenshot "$shot"
    [[ "$(grounds_shown "$shot")" != *"#"* ]]
}

# Pressing every cell of the first board loses it (or, seldom, wins it): then it shows its bombs,
# and the generator's seed, the second the program started in, follows from them.
PRESSES=()
for ((y = 0; y < 10; y++)); do
    for ((x = 0; x < 10; x++)); do
        cell_presses "$x,$y"
    done
done
xdotool "${PRESSES[@]}"
await "the presses on every cell end the game" game_over_shown
if xdotool search --onlyvisible --name '^Drummelot$' >/dev/null 2>&1; then
    answer_box Drummelot
    await "the won game shows its bombs" game_over_shown
fi
plans=$("$bombsplan" $((first - 1)) $((last + 1)) "$(bombs_shown "$shot")") || fail "no plan for the boards to come"
eval "$plans"

menu "$window" g d

# The first plan played through shows that it wins.
play PLAN1
settle 1
xdotool "${PRESSES[@]}"
answer_box Drummelot

# The second: the close and the winning press reach the program while it is still spreading.
play PLAN2
wm_close "$window"
xdotool "${PRESSES[@]}"
if ! wait_for_exit 30; then
    # The winning press was taken after all and its box stands: answering it shows what follows.
    answer_box Drummelot
    wait_for_exit 60 || fail "the program does not end after the close request"
    fail "the press after the close request won the game, and the program then ended with status $STATUS"
fi
expect_eq "$STATUS" 0 "the exit status"
! grep -E "runtime error|AddressSanitizer" "$E2E_DIR/program.log" || fail "the program reported a fault"
echo "bombs closing: all checks passed ($SECONDS s)"
