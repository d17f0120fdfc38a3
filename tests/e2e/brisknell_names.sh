#!/usr/bin/env bash
# Quarrendale where the names the system hands over go beyond ASCII, in a UTF-8 locale and in C: a
# home folder named "höme" while the password file names another home, and a link of a name beyond
# ASCII. The score file in that home is read, counted on and written there, a warning names it
# readably, and the link's name gives one and the same file in every locale.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$(realpath "$1")
o_umlaut=$(printf '\xc3\xb6')
locales="C.UTF-8 C"

# A run that misses the home folder writes into the password file's home: under a name of this
# test's own, which goes again whatever the outcome.
name="brisknell-${E2E_DIR##*-}"
stray="$(getent passwd "$(id -u)" | cut -d: -f6)/$name"
trap 'rm -f "$stray"; cleanup' EXIT

# start_as LINK LOCALE: starts the program through the link in the work folder, in that locale.
start_as() {
    (cd "$E2E_DIR/work" && LC_ALL=$2 exec "./$1") >"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
}

# take_offered: OK on the player prompt with the name it offers; fails at once when it offers none,
# as the box that asks for a name (titled as the frame is) then comes up.
take_offered() {
    local dialog deadline=$((SECONDS + E2E_HANG_LIMIT))
    dialog=$(wait_window "Player Selection")
    await_box "$dialog"
    xdotool mousemove --window "$dialog" 50 $((WH - 25)) click 1
    while xdotool search --onlyvisible --name "^Player Selection\$" >/dev/null 2>&1; do
        [ "$(xdotool search --onlyvisible --name '^Quarrendale$' 2>/dev/null | wc -l)" -lt 2 ] ||
            fail "the player prompt offers no name"
        [ $SECONDS -ge $deadline ] && fail "the player prompt stays after OK"
        sleep 0.1
    done
}

# abandon_game WHAT: a first move, then Exit and Yes to the abandon question; the program ends.
abandon_game() {
    turn_stock
    menu_pick "$(wait_window Quarrendale)" g x
    press_box_button Warning 3 17
    wait_for_exit 15 || fail "$1: Yes ends the program"
    expect_eq "$STATUS" 0 "$1: the exit status"
}

# record_line FILE PLAYER KEY: the value of one key of the player's record.
record_line() {
    sed -n "/^\[Players\/$2\]\$/,/^\[/s/^$3=//p" "$1"
}

start_display
ln -s "$brisknell" "$E2E_DIR/work/$name"

# Alice's record in the score file in "höme" is offered and counted on, and goes back there.
for locale in $locales; do
    export HOME="$E2E_DIR/$locale/h${o_umlaut}me"
    mkdir -p "$HOME"
    # The number after "Check=" is the check value of this record.
    printf '[General]\nLastPlayer=Alice\n[Players/Alice]\nScore=100\nGames=5\nWins=2\nCheck=37067854\n' >"$HOME/$name"
    start_as "$name" "$locale"
    take_offered
    abandon_game "$locale"
    expect_eq "$(record_line "$HOME/$name" Alice Games)" 6 "$locale: Alice's five games and the one abandoned"
    expect_eq "$(record_line "$HOME/$name" Alice Wins)" 2 "$locale: Alice's two wins"
    expect_eq "$(ls -A "$HOME")" "$name" "$locale: the home folder's contents"
    [ ! -e "$stray" ] || fail "$locale: a score file in the password file's home"
done

# A "höme" that is missing: the warning names the file as its name reads.
for locale in $locales; do
    export HOME="$E2E_DIR/$locale/missing/h${o_umlaut}me"
    start_as "$name" "$locale"
    choose_player Ann
    turn_stock
    warning=$(exit_to_warning "$(wait_window Quarrendale)")
    expected=$(printf 'The score file could not be written:\n%s\nThe scores of this session are lost.' "$HOME/$name")
    expect_box_text "$warning" "$expected" "$locale: the warning's text"
    answer_box Warning
    wait_for_exit 15 || fail "$locale: OK ends the program"
    [ ! -e "$HOME" ] || fail "$locale: the missing home folder stays missing"
    [ ! -e "$stray" ] || fail "$locale: a score file in the password file's home"
done

# Started through a link named in UTF-8 or in Latin-1, first in one locale and then in the other:
# both runs keep their scores in the one file of the link's name.
export HOME="$E2E_DIR/home"
for link in "k$(printf '\xc3\xa4')rtchen" "k$(printf '\xe4')rtchen"; do
    shown=$(printf '%q' "$link")
    rm -rf "${HOME:?}"/*
    ln -s "$brisknell" "$E2E_DIR/work/$link"
    start_as "$link" C.UTF-8
    choose_player Ann
    abandon_game "$shown in C.UTF-8"
    start_as "$link" C
    take_offered
    abandon_game "$shown in C"
    expect_eq "$(ls -A "$HOME")" "$link" "$shown: the home folder's contents"
    expect_eq "$(record_line "$HOME/$link" Ann Games)" 2 "$shown: Ann's games of both runs"
done
echo "brisknell_names: all checks passed"
