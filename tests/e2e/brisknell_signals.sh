#!/usr/bin/env bash
# Quarrendale ended by SIGTERM, SIGHUP or SIGINT, as a shutdown, a lost terminal or Ctrl+C end it:
# on the table, with a card in the hand, behind the abandon question, the scores dialog or the
# About box, and while the player prompt stands. The scores are kept as after a confirmed close,
# the game in play counted once, and the program ends by the signal with no window left; with no
# player chosen the score file stays as it was. A hangup ignored at start stays ignored. Where the
# file cannot be written the warning still comes, and a second signal behind the first shows no
# second one; a signal behind the warning of a confirmed close ends the program at once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/brisknell_steps.sh"
brisknell=$(realpath "$1")
scores="$HOME/brisknell"

# start SIGNAL-OPTION: starts the program with the signals' handling that env's option sets, as a
# session or nohup would start it, whatever this script inherited.
start() {
    (cd "$E2E_DIR/work" && exec env "$1" "$brisknell") >"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
}
DEFAULT_SIGNALS=--default-signal=HUP,INT,TERM

# record NAME KEY: the value of KEY in the player's record; empty without one.
record() {
    [ -e "$scores" ] || return 0
    sed -n "/^\[Players\/$1\]\$/,/^\[/s/^$2=//p" "$scores"
}

no_window_left() {
    [ -z "$(xdotool search --onlyvisible --name '.' 2>/dev/null || true)" ]
}

# signal_taken: true once no signal sent to the program waits for it.
signal_taken() {
    ! grep -Eq '^(SigPnd|ShdPnd):[[:space:]]*0*[1-9a-f]' "/proc/$PROGRAM_PID/status" 2>/dev/null
}

# ended_by SIGNAL WHAT: waits until the program has ended by the signal, leaving no window and no
# report of the sanitizers.
ended_by() {
    wait_for_exit || fail "$2: the program ends"
    expect_eq "$STATUS" $((128 + $(kill -l "$1"))) "$2: the exit status"
    await "$2: no window is left" no_window_left
    if grep -E "Sanitizer|runtime error" "$E2E_DIR/program.log" >&2; then
        fail "$2: the sanitizers report a fault"
    fi
}

# file_state: the score file's inode, time and contents, which a write changes.
file_state() {
    [ -e "$scores" ] || { echo absent; return 0; }
    stat -c '%i %y' "$scores"
    md5sum <"$scores"
}

# prompt_ended_by SIGNAL WHAT: the signal while the player prompt stands writes nothing.
prompt_ended_by() {
    local before dialog
    before=$(file_state)
    start "$DEFAULT_SIGNALS"
    dialog=$(wait_window "Player Selection")
    await_box "$dialog"
    kill -s "$1" "$PROGRAM_PID"
    ended_by "$1" "$2"
    expect_eq "$(file_state)" "$before" "$2: the score file"
}

# stand WHAT FRAME: opens what is to stand over the table when the signal comes and waits until it
# is drawn.
stand() {
    case $1 in
        table) ;;
        abandon)
            wm_close "$2"
            await_box "$(wait_window Warning)"
            ;;
        scores)
            menu_pick "$2" g s
            await_box "$(wait_window Scores)"
            ;;
        about)
            menu_pick "$2" h a
            await_box "$(wait_window "About Quarrendale")"
            ;;
        drag)
            xdotool mousemove $((TX + 137)) $((TY + 100)) mousedown 1
            xdotool mousemove $((TX + 180)) $((TY + 200))
            await "the lifted card is drawn at the pointer" card_held
            ;;
    esac
}

card_held() {
    local shot="$E2E_DIR/held.png"
    screenshot "$shot"
    [ "$(count_colour "$shot" $((TX + 170)) $((TY + 190)) 20 20 255,255,255)" -gt 200 ]
}

start_display
prompt_ended_by TERM "the player prompt on the first run"
[ ! -e "$scores" ] || fail "the first run's prompt leaves no score file"

cases=("TERM table" "HUP table" "INT table" "TERM abandon" "HUP scores" "INT about" "TERM drag")
for case in "${cases[@]}"; do
    read -r signal standing <<<"$case"
    name="${signal,,}-$standing"
    start "$DEFAULT_SIGNALS"
    choose_player "$name"
    frame=$(wait_window Quarrendale)
    turn_stock
    stand "$standing" "$frame"
    kill -s "$signal" "$PROGRAM_PID"
    ended_by "$signal" "$case"
    [ "$standing" = drag ] && xdotool mouseup 1
    grep -qsx "LastPlayer=$name" "$scores" || fail "$case: the score file names the player last"
    expect_eq "$(record "$name" Games)" 1 "$case: the games played"
    expect_eq "$(record "$name" Wins)" 0 "$case: the games won"
    [ -n "$(record "$name" Check)" ] || fail "$case: the record holds its check value"
done

prompt_ended_by HUP "the player prompt over a score file"

# Started with SIGHUP ignored, as nohup starts it, it goes on after a hangup; SIGTERM still ends it.
start --ignore-signal=HUP
choose_player nohup
frame=$(wait_window Quarrendale)
turn_stock
focus_window "$frame"
kill -s HUP "$PROGRAM_PID"
await "the hangup reaches the program" signal_taken
# A round through the program's event loop, in which a handled hangup would have ended it.
menu_or_end() { menu_open || ! program_running; }
xdotool key alt+h
await "the Help menu opens or the program ends" menu_or_end
program_running || fail "a hangup ignored at start ends the program"
xdotool key Escape
await "the Help menu closes" menu_closed
kill -s TERM "$PROGRAM_PID"
ended_by TERM "SIGTERM after an ignored hangup"
expect_eq "$(record nohup Games)" 1 "SIGTERM after an ignored hangup: the games played"

# A folder where the file should be: the warning stands until answered, whatever signal follows.
export HOME="$E2E_DIR/home-unwritable"
scores="$HOME/brisknell"
mkdir -p "$scores"
start "$DEFAULT_SIGNALS"
choose_player Ann
frame=$(wait_window Quarrendale)
turn_stock
kill -s TERM "$PROGRAM_PID"
warning=$(wait_new_window Warning "")
expected=$(printf 'The score file could not be written:\n%s\nThe scores of this session are lost.' "$scores")
expect_box_text "$warning" "$expected" "the warning after the signal"
kill -s TERM "$PROGRAM_PID"
await "the second signal reaches the program" signal_taken
window_geometry "$warning"
xdotool mousemove --window "$warning" $((WW / 2)) $((WH - 17)) click 1
end_or_warning() {
    ! program_running || xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | grep -vqx "$warning"
}
await "the program ends or warns again after OK" end_or_warning
program_running && fail "a second signal behind the first shows a second warning"
ended_by TERM "the signal with a score file that cannot be written"

# The signal while the warning of a close the player confirmed stands: the close has done what the
# signal would, and the program ends at once.
start "$DEFAULT_SIGNALS"
choose_player Ann
frame=$(wait_window Quarrendale)
turn_stock
warning=$(exit_to_warning "$frame")
await_box "$warning"
kill -s INT "$PROGRAM_PID"
ended_by INT "the signal behind the warning of a confirmed close"
expect_eq "$(ls -A "$HOME")" brisknell "the home folder's contents"
expect_eq "$(ls -A "$scores")" "" "the folder in the file's place"
echo "brisknell_signals: all checks passed"
