# Steps on Caskarro's board shared by its end-to-end tests; source lib.sh first.

GREY="192,192,192"

# find_board FILE: sets BX, BY (the board's corner on the screen), BW and BH (its size) from the grey
# hidden cells of a screenshot.
find_board() {
    local box
    box=$(convert "$1" -fill white +opaque "rgb($GREY)" -trim -format '%w %h %X %Y' info:)
    read -r BW BH BX BY <<<"$box"
    BX=$((${BX#+} - 1)); BY=$((${BY#+} - 1)); BW=$((BW + 1)); BH=$((BH + 1))
}

# board_of FILE W H: true once a screenshot into FILE shows a board of W x H pixels; sets BX, BY, BW
# and BH.
board_of() {
    screenshot "$1"
    find_board "$1"
    [ "$BW x $BH" = "$2 x $3" ]
}

# cell_presses X,Y...: adds to PRESSES the xdotool steps of a left click on each cell of CELL pixels,
# press and release sent at once (xdotool's click waits after each).
cell_presses() {
    local cell
    for cell in "$@"; do
        PRESSES+=(mousemove $((BX + ${cell%,*} * CELL + CELL / 2)) $((BY + ${cell#*,} * CELL + CELL / 2))
                  mousedown 1 mouseup 1)
    done
}
