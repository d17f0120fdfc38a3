#!/usr/bin/env bash
# Lorvanic started from a real command line: the first argument names the collection byte for byte
# in any locale, the library's own options are not taken for it, and the settings are ~/.pennavel
# whatever the program is called, also in a home folder named beyond ASCII.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pennavel_steps.sh"
pennavel=$(realpath "$1")
poem=$'@T Start\nA line to show\n'

press_escape() {
    focus_window "$1"
    xdotool key Escape
    wait_for_exit 10 || fail "Escape ends the program"
    expect_eq "$STATUS" 0 "the exit status after Escape"
}

# run_viewer STEM COMMAND...: the collection STEM.dat in the work folder, the command started there
# without an index; the viewer must build STEM.idx (two notices), show its page and end on Escape.
# No error box comes once the page is drawn, which the start does after any box of its own.
run_viewer() {
    local stem=$1
    shift
    printf '%s' "$poem" >"$E2E_DIR/work/$stem.dat"
    (cd "$E2E_DIR/work" && exec "$@") >"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    answer_box Lorvanic # the index is missing and will be compiled
    answer_box Lorvanic # the index was compiled
    window=$(wait_window Lorvanic)
    await "the page is drawn for $(printf '%q' "$stem")" page_drawn "$E2E_DIR/shown.png"
    [ -s "$E2E_DIR/work/$stem.idx" ] || fail "the index is built next to the collection named by $(printf '%q' "$stem")"
    xdotool search --onlyvisible --name "^Lorvanic Error\$" >/dev/null 2>&1 && fail "no error for $(printf '%q' "$stem")"
    press_escape "$window"
    rm -f "$E2E_DIR/work/$stem.dat" "$E2E_DIR/work/$stem.idx"
}

start_display

# A name that is not UTF-8 in a UTF-8 locale, and a UTF-8 name in the C locale.
run_viewer $'p\xf6' env LC_ALL=C.UTF-8 "$pennavel" $'p\xf6'
run_viewer $'p\xc3\xb6' env LC_ALL=C "$pennavel" $'p\xc3\xb6'
run_viewer $'p\xc3\xb6' env LC_ALL=C.UTF-8 "$pennavel" $'p\xc3\xb6' further arguments

# The library's display option still chooses the display, and what follows it is the stem.
run_viewer verse env -u DISPLAY "$pennavel" --display "$DISPLAY" verse
[ -e "$E2E_DIR/work/--display.idx" ] && fail "the display option is not taken for the stem"

# Started through a link of another name, the viewer still reads ~/.pennavel.
printf '[Lorvanic]\nX=123\nY=45\n' >"$HOME/.pennavel"
ln -s "$pennavel" "$E2E_DIR/work/poemshow"
printf '%s' "$poem" >"$E2E_DIR/work/verse.dat"
start_program "$E2E_DIR/work/poemshow" verse
answer_box Lorvanic
answer_box Lorvanic
window=$(wait_window Lorvanic)
await "the page is drawn" page_drawn "$E2E_DIR/shown.png"
expect_eq "$WX,$WY" "123,45" "the frame's place from ~/.pennavel"
default_size="$WW x $WH"
[ -e "$HOME/.poemshow" ] && fail "no settings file named after the link"
press_escape "$window"

# With HOME a folder named "höme" while the password file names another home, the viewer reads
# ~/.pennavel there in a UTF-8 locale and in C; its stored text size shapes the first page.
for locale in C.UTF-8 C; do
    home="$E2E_DIR/$locale/h$(printf '\xc3\xb6')me"
    mkdir -p "$home"
    printf '[Lorvanic]\nFontSize=40\nX=123\nY=45\n' >"$home/.pennavel"
    HOME=$home LC_ALL=$locale start_program "$pennavel" verse
    window=$(wait_window Lorvanic)
    await "$locale: the page is drawn" page_drawn "$E2E_DIR/shown.png"
    expect_eq "$WX,$WY" "123,45" "$locale: the frame's place from ~/.pennavel in höme"
    [ "$WW x $WH" != "$default_size" ] && [ "$WW" -gt "${default_size%% *}" ] ||
        fail "$locale: the first page at 40 points is larger than the $default_size of the default size"
    press_escape "$window"
done
echo "pennavel command line: all checks passed"
