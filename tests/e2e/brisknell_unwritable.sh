#!/usr/bin/env bash
# Quarrendale when its score file cannot be written, the home folder missing, a folder in the
# file's place, a link into a missing folder there or a link to a named pipe that nobody reads: the
# warning comes while the table still stands, the program ends normally, and the home folder holds
# nothing new.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$1

start_display
for place in missing folder link pipe; do
    export HOME="$E2E_DIR/home-$place"
    if [ "$place" = folder ]; then
        mkdir -p "$HOME/brisknell"
    elif [ "$place" = link ]; then
        mkdir -p "$HOME"
        ln -s "$HOME/dotfiles/brisknell" "$HOME/brisknell"
    elif [ "$place" = pipe ]; then
        mkdir -p "$HOME"
        mkfifo "$HOME/pipe"
        ln -s pipe "$HOME/brisknell"
    fi
    start_program "$brisknell"
    choose_player Ann
    frame=$(wait_window Quarrendale)
    turn_stock

    # Exit with a game in play: Yes to the abandon question, then the warning.
    warning=$(exit_to_warning "$frame")
    expected=$(printf 'The score file could not be written:\n%s\nThe scores of this session are lost.' "$HOME/brisknell")
    expect_box_text "$warning" "$expected" "$place: the warning's text"

    shot="$E2E_DIR/table.png"
    wait_window Quarrendale >/dev/null
    await "$place: the table stands behind the warning" table_shown "$shot"
    white=$(count_colour "$shot" $((TX + 112)) $((TY + 2)) 50 70 255,255,255)
    [ "$white" -gt 500 ] || fail "$place: the table stands behind the warning"

    window_geometry "$warning"
    xdotool mousemove --window "$warning" $((WW / 2)) $((WH - 17)) click 1
    wait_for_exit 15 || fail "$place: OK ends the program"
    expect_eq "$STATUS" 0 "$place: the exit status"

    if [ "$place" = missing ]; then
        [ ! -e "$HOME" ] || fail "the missing home folder stays missing"
    elif [ "$place" = link ]; then
        expect_eq "$(ls -A "$HOME")" brisknell "the home folder's contents"
        expect_eq "$(readlink "$HOME/brisknell")" "$HOME/dotfiles/brisknell" "the link in the file's place"
    elif [ "$place" = pipe ]; then
        expect_eq "$(ls -A "$HOME")" "brisknell
pipe" "the home folder's contents"
        [ -p "$HOME/pipe" ] || fail "the named pipe stays a named pipe"
    else
        expect_eq "$(ls -A "$HOME")" brisknell "the home folder's contents"
        expect_eq "$(ls -A "$HOME/brisknell")" "" "the folder in the file's place"
    fi
done
echo "brisknell_unwritable: all checks passed"
