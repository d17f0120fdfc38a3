#!/usr/bin/env bash
# The three programs on a desktop scaled 2x, as GNOME sets it for a 200 % scale: the table after a
# drag is the table a full repaint draws, and the mine board after a repaint and a poem page are as
# sharp as what the programs draw straight on their windows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
source "$(dirname "$0")/bombs_board.sh"
source "$(dirname "$0")/pennavel_steps.sh"
brisknell=$1
bombs=$2
pennavel=$3

SCALE=2
# The card frame alone takes 1336 x 1020 pixels at this scale.
E2E_SCREEN=2560x2048x24
start_display
export GDK_SCALE=$SCALE
shot="$E2E_DIR/shot.png"

# A colour none of the programs draws, left on the screen by a window that comes and goes until the
# program paints there again (their windows have no background of their own for X to fill in).
COVER=1,2,3

# uncovered X Y W H: takes a screenshot; true when no pixel of the rectangle has the cover's colour.
uncovered() {
    screenshot "$E2E_DIR/uncovered.png"
    [ "$(count_colour "$E2E_DIR/uncovered.png" "$1" "$2" "$3" "$4" "$COVER")" = 0 ]
}

# repaint X Y W H: a window passes over the rectangle of the screen; waits until the program has
# painted all of it anew.
repaint() {
    xrefresh -solid "rgb:01/02/03" -geometry "$3x$4+$1+$2"
    await "the program paints the rectangle $3 x $4 at $1, $2 again" uncovered "$@"
}

# sharp_pixels FILE X Y W H: how many pixels of the rectangle (at even X and Y) differ from the same
# rectangle drawn at half the resolution and doubled, where every aligned 2 x 2 block is one colour.
sharp_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage "$E2E_DIR/area.png"
    convert "$E2E_DIR/area.png" -sample 50% -sample 200% "$E2E_DIR/doubled.png"
    compare -metric AE "$E2E_DIR/area.png" "$E2E_DIR/doubled.png" null: 2>&1 || true
}

# even N: N, or the even number just below it.
even() {
    echo $(($1 - $1 % 2))
}

# --- Quarrendale: a waste card dragged over the stock, across the columns and back to its place.
start_program "$brisknell"
dialog=$(wait_window "Player Selection")
await_box "$dialog"
xdotool mousemove --window "$dialog" $((WW / 2)) $((WH - 68 * SCALE)) click 1
xdotool key ctrl+a
xdotool type Ann
xdotool mousemove --window "$dialog" $((50 * SCALE)) $((WH - 25 * SCALE)) click 1
wait_no_window "Player Selection"
wait_window Quarrendale >/dev/null
dealt() {
    screenshot "$shot"
    find_table "$shot" || return 1
    [ "$(pixel "$shot" "$TX" "$TY")" = "$GREEN" ] &&
        [ "$(count_colour "$shot" $((TX + 112 * SCALE)) $((TY + 2 * SCALE)) $((50 * SCALE)) $((70 * SCALE)) \
            255,255,255)" -gt 2000 ]
}
await "the dealt table shows" dealt
TABLE_W=$((668 * SCALE))
TABLE_H=$((440 * SCALE))

# at X Y: the pointer to the table's point (X, Y), in the program's own units.
at() {
    xdotool mousemove $((TX + $1 * SCALE)) $((TY + $2 * SCALE))
}
at $((STOCK_X + 25)) $((STOCK_Y + 35))
xdotool click 1
turned="$E2E_DIR/turned.png"
card_turned() {
    screenshot "$turned"
    [ "$(differing "$shot" "$turned" $((TX + WASTE_X * SCALE)) $((TY + WASTE_Y * SCALE)) \
        $((50 * SCALE)) $((70 * SCALE)))" -gt 2000 ]
}
await "the turned card lies on the waste pile" card_turned

# table_shot FILE: a screenshot of the table alone, the quicker to take at every step.
table_shot() {
    import -window root -crop "${TABLE_W}x$TABLE_H+$TX+$TY" +repage "$1"
}
dragged="$E2E_DIR/dragged.png"
moved() {
    cp "$dragged" "$E2E_DIR/step.png"
    table_shot "$dragged"
    [ "$(differing "$E2E_DIR/step.png" "$dragged" 0 0 "$TABLE_W" "$TABLE_H")" -gt 0 ]
}
# Small steps copy strips of the table, long ones whole areas: up over the stock and the
# foundations, across the columns' cards and back to the waste pile.
path=(27,377 27,352 27,320 27,290 27,262 27,230 50,205 80,180 110,150 137,120 137,108
      170,108 200,110 245,110 300,110 330,112 360,112 400,112 460,112 500,112 530,112 560,114
      590,114 617,114 580,150 520,190 450,230 380,260 300,300 220,330 150,360 90,380 50,390 27,397)
at 27 397
xdotool mousedown 1
table_shot "$dragged"
for point in "${path[@]}"; do
    at "${point%,*}" "${point#*,}"
    await "the lifted card moves to $point" moved
done
xdotool mouseup 1
# The release comes before the window's exposure, so the program has put the card down once a part
# of the table far from the card's way is painted again.
repaint $((TX + 560 * SCALE)) $((TY + 380 * SCALE)) $((100 * SCALE)) $((50 * SCALE))
table_shot "$dragged"
repaint "$TX" "$TY" "$TABLE_W" "$TABLE_H"
repainted="$E2E_DIR/repainted.png"
table_shot "$repainted"
expect_eq "$(differing "$dragged" "$repainted" 0 0 "$TABLE_W" "$TABLE_H")" 0 \
    "pixels of the table after the drag that a full repaint draws otherwise"
kill "$PROGRAM_PID"
wait_for_exit || fail "Quarrendale ends"

# --- Caskarro: a few marked cells, then a window passing over the board.
start_program "$bombs"
wait_window Caskarro >/dev/null
# board_shown: takes a screenshot; true when it shows a new square board of 10 x 10 whole cells.
# Sets BX, BY, BW and BH, with the grid lines twice as wide as find_board takes them.
board_shown() {
    screenshot "$shot"
    find_board "$shot"
    BX=$((BX - 1)) BY=$((BY - 1)) BW=$((BW + 1)) BH=$((BH + 1))
    [ "$BW" -ge 200 ] && [ "$BW" = "$BH" ] && [ $((BW % 10)) = 0 ]
}
await "the board shows" board_shown
CELL=$((BW / 10))
for cell in 1,1 4,2 7,6; do
    xdotool mousemove $((BX + ${cell%,*} * CELL + CELL / 2)) $((BY + ${cell#*,} * CELL + CELL / 2)) click 3
done
marks_shown() {
    screenshot "$shot"
    [ "$(count_colour "$shot" $((BX + 7 * CELL)) $((BY + 6 * CELL)) "$CELL" "$CELL" 255,0,0)" -gt 5 ]
}
await "the third cell shows its mark" marks_shown
repaint "$BX" "$BY" "$BW" "$BH"
screenshot "$shot"
sharp=$(sharp_pixels "$shot" "$(even "$BX")" "$(even "$BY")" "$(even "$BW")" "$(even "$BH")")
[ "$sharp" -gt 50 ] || fail "the repainted board is as blocky as one drawn at half the resolution ($sharp sharp pixels)"
kill "$PROGRAM_PID"
wait_for_exit || fail "Caskarro ends"

# --- Lorvanic: the first page.
cp "$(dirname "$0")/../../poems/pennavel.dat" "$E2E_DIR/work/pennavel.dat"
start_viewer
screenshot "$shot"
sharp=$(sharp_pixels "$shot" "$(even "$WX")" "$(even "$WY")" "$(even "$WW")" "$(even "$WH")")
[ "$sharp" -gt 50 ] || fail "the page is as blocky as one drawn at half the resolution ($sharp sharp pixels)"
echo "scaled: all checks passed"
