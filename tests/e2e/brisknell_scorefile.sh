#!/usr/bin/env bash
# Quarrendale with a score file damaged by hand: a byte that is not UTF-8, a group line twice, a
# record split over two lines of its group, a line without a key and a value that is not a number
# in a record that lacks a key; then a file saved as UTF-16. Throughout, the score file is a link
# into a dotfiles folder, to a file the first run creates.
# No box of the library's own appears, the edited record is reported and reset, the split one is
# written back whole under one group line, the whole ones reach the next run unchanged, and the
# link stays a link.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$1
scores="$HOME/brisknell"
cafe=$(printf 'Caf\xc3\xa9')

# fail_on_alert TITLE...: fails when a visible window has any other title, such as the library's
# assertion box (titled by the program's name) or its log boxes ("Brisknell Error", ...). An open
# menu, titled by the program's name as well, is no alert.
fail_on_alert() {
    local id title allowed
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        xprop -id "$id" -notype _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && continue
        title=$(xdotool getwindowname "$id" 2>/dev/null || true)
        for allowed in "$@"; do
            [ "$title" = "$allowed" ] && continue 2
        done
        fail "a window '$title' appeared"
    done
}

# run_until TITLE: starts the program and waits for a window of that title, failing on any other.
run_until() {
    local deadline=$((SECONDS + E2E_HANG_LIMIT))
    start_program "$brisknell"
    until xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        fail_on_alert "Player Selection" Quarrendale
        [ $SECONDS -ge $deadline ] && fail "no window titled '$1' appeared"
        sleep 0.2
    done
}

# watch SECONDS TITLE...: a while in which no other window may appear, as log boxes come at idle.
# Only a further look: the checks that count come with alerts_up_to_here.
watch() {
    local until=$((SECONDS + $1))
    shift
    while [ $SECONDS -lt $until ]; do
        fail_on_alert "$@"
        sleep 0.2
    done
}

# The key lines of the player's group, found by a pattern for its name as the library escapes it.
player_lines() {
    sed -n "/^\[Players\/$1\]\$/,/^\[/{/^[[#;]/!p}" "$scores"
}

# alerts_up_to_here TITLE...: fail_on_alert once the program has shown that it handled all input
# so far: the library's log boxes come at idle, so any box of what went before is up by then.
alerts_up_to_here() {
    local frame
    frame=$(wait_window Quarrendale)
    xdotool mousemove --window "$frame" 5 5
    xdotool windowfocus "$frame"
    xdotool key alt+g
    await "the Game menu opens" menu_open
    fail_on_alert "$@"
    xdotool key Escape
    await "the Game menu closes" menu_closed
}

exit_quietly() {
    alerts_up_to_here Quarrendale
    menu_pick "$(wait_window Quarrendale)" g x
    wait_for_exit 15 || fail "$1: Exit without a move ends the program"
    expect_eq "$STATUS" 0 "$1: the exit status"
}

start_display
mkdir -p "$HOME/dotfiles"
ln -s dotfiles/brisknell "$scores"

# A first run leaves a real record: Café abandons one game.
run_until "Player Selection"
choose_player "$cafe"
turn_stock
menu_pick "$(wait_window Quarrendale)" g x
press_box_button Warning 3 17
wait_for_exit 15 || fail "Yes ends the first run"
cafe_record=$(player_lines 'Caf\\\?é')
grep -qx "Games=1" <<<"$cafe_record" || fail "the first run records Café's game: $cafe_record"
check=$(sed -n 's/^Check=//p' <<<"$cafe_record")

# Café's Wins and Check move under a second line for its group, at the end of the file.
cafe_group='^\[Players/Caf\\\?é\]$'
split=$(group="[Players/$cafe]" awk '
    /^\[/ { name = $0; gsub(/\\/, "", name); inGroup = name == ENVIRON["group"]; if (inGroup) line = $0 }
    inGroup && /^(Wins|Check)=/ { later = later $0 "\n"; next }
    { print }
    END { printf "%s\n%s", line, later }' "$scores")
[ "$(grep -c "$cafe_group" <<<"$split")" = 2 ] || fail "Café's record is split: $split"
{
    printf '%s\n' "$split"
    printf '# note\xe9\n'
    printf '[Players/Dup]\nScore=1\n[Players/Dup]\nScore=2\n=x\n'
    printf '[Players/Hand]\nGames=0\nWins=4x\nCheck=%s\n' "$check"
} >"$scores"

# Hand's record shows the message; nothing else comes up, at start, while playing or at the end.
run_until "Player Selection"
watch 1 "Player Selection" Quarrendale
choose_player Hand
box=$(wait_window Warning)
expect_box_text "$box" "Score file corrupted" "the message for Hand's record"
fail_on_alert Warning Quarrendale
answer_box Warning
watch 2 Quarrendale
exit_quietly "the run with the damaged file"
iconv -f UTF-8 -t UTF-8 "$scores" >/dev/null || fail "the score file stays UTF-8"
expect_eq "$(grep -c "$cafe_group" "$scores")" 1 "the lines of Café's group"
expect_eq "$(player_lines 'Caf\\\?é')" "$cafe_record" "Café's record after a run of another player"
player_lines Hand | grep -qx "Wins=0" || fail "Hand's record is reset"

# The next run takes Café's record as it is: no message, and the same lines written back.
run_until "Player Selection"
choose_player "$cafe"
watch 2 Quarrendale
exit_quietly "the next run"
expect_eq "$(player_lines 'Caf\\\?é')" "$cafe_record" "Café's record after the next run"
grep -qx "LastPlayer=$cafe" "$scores" || fail "the last player is Café"

# A file an editor saved as UTF-16 with its mark. The prompt offers its last player, Alice; her
# record passes its check, and a game is added to it. The number after "Check=" is the check value
# of this record.
printf '[General]\nLastPlayer=Alice\n[Players/Alice]\nScore=100\nGames=5\nWins=2\nCheck=37067854\n' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$scores"
run_until "Player Selection"
choose_player ""
watch 2 Quarrendale
turn_stock
fail_on_alert Quarrendale
menu_pick "$(wait_window Quarrendale)" g x
press_box_button Warning 3 17
wait_for_exit 15 || fail "Yes ends the run on the UTF-16 file"
iconv -f UTF-8 -t UTF-8 "$scores" >/dev/null || fail "the close writes the UTF-16 file's records as UTF-8"
alice_record=$(player_lines Alice)
grep -qx "Games=6" <<<"$alice_record" || fail "Alice's five games and the one abandoned: $alice_record"
grep -qx "Wins=2" <<<"$alice_record" || fail "Alice's two wins: $alice_record"

# The next run reads what that close wrote as the same record.
run_until "Player Selection"
choose_player Alice
watch 2 Quarrendale
exit_quietly "the run after the UTF-16 file"
expect_eq "$(player_lines Alice)" "$alice_record" "Alice's record after the next run"
expect_eq "$(readlink "$scores")" dotfiles/brisknell "the link in the score file's place"
expect_eq "$(ls -A "$HOME/dotfiles")" brisknell "the dotfiles folder's contents"
echo "brisknell_scorefile: all checks passed"
