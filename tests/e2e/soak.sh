#!/usr/bin/env bash
# Each program under a few hundred random clicks, drags and keys through the X server; afterwards it
# must still be alive, answer a command and end normally by a close request with input queued
# behind it. SOAK_EVENTS and SOAK_SEED change the number of events per program and
# the seed.
source "$(dirname "$0")/lib.sh"
brisknell=$1
bombs=$2
pennavel=$3
EVENTS=${SOAK_EVENTS:-120}
RANDOM=${SOAK_SEED:-20240613}

# Sets PICKED to one of the arguments.
pick() {
    local choices=("$@")
    PICKED=${choices[RANDOM % ${#choices[@]}]}
}

# The visible windows of the program whose window type is $1 (NORMAL, DIALOG or POPUP_MENU).
program_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1\b" && echo "$id"
    done
    return 0
}

# Takes down an open popup menu by choosing one of its first eight entries with the keys, never the
# Exit at its end. The pointer leaves the menu first, so that no entry is chosen already.
answer_popup() {
    local id=$1 keys=()
    window_geometry "$id"
    xdotool mousemove $((WX > 10 ? WX - 10 : WX + WW + 10)) $((WY + WH / 2))
    settle 0.05
    pick 1 2 3 4 5 6 7 8
    while [ ${#keys[@]} -lt "$PICKED" ]; do
        keys+=(Down)
    done
    xdotool key "${keys[@]}" Return
}

# Answers every open message box, prompt or popup menu, typing a name or a word where one is asked
# for. True when there was one.
answer_dialogs() {
    local id name answered=1
    # The usual case, just the windows that were there from the start, costs one request.
    [ -n "${QUIET_WINDOWS:-}" ] &&
        [ "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null)" = "$QUIET_WINDOWS" ] && return 1
    for id in $(program_windows POPUP_MENU); do
        answer_popup "$id"
        settle 0.1
        answered=0
    done
    for id in $(program_windows DIALOG); do
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        xdotool mousemove --window "$id" 5 5 windowfocus "$id" 2>/dev/null || continue
        settle 0.1
        case "$name" in
        "Player Selection")
            # The name goes into the field above the buttons, then OK, the left one, takes it.
            window_geometry "$id"
            xdotool mousemove --window "$id" $((WW / 2)) $((WH - 68)) click 1
            settle 0.2
            xdotool type "Soak Tester"
            xdotool mousemove --window "$id" 50 $((WH - 25)) click 1
            settle 0.3
            answered=0
            continue
            ;;
        Search)
            pick the moon zzzz ""
            xdotool type "$PICKED"
            ;;
        esac
        xdotool key Return
        settle 0.1
        answered=0
    done
    return $answered
}

# Starts the program and answers its start-up questions; sets MAIN to its main window and
# QUIET_WINDOWS to the program's visible windows while nothing else is open.
start_soak() {
    start_program "$@"
    local deadline=$((SECONDS + E2E_HANG_LIMIT))
    MAIN=""
    QUIET_WINDOWS=""
    while [ -z "$MAIN" ]; do
        [ $SECONDS -ge $deadline ] && fail "$1 showed no main window"
        program_running || fail "$1 ended while starting"
        settle 0.3
        answer_dialogs && continue
        MAIN=$(program_windows NORMAL | head -n 1)
    done
    settle 1
    answer_dialogs || true
    QUIET_WINDOWS=$(xdotool search --onlyvisible --pid "$PROGRAM_PID")
}

# Sets AX, AY, AW, AH: the part of the main window random presses land in, TOP pixels below its top
# and BOTTOM above its bottom. A window dragged off the screen is put back first.
soak_area() {
    window_geometry "$MAIN"
    if [ "$WX" -lt 0 ] || [ "$WY" -lt 0 ] || [ "$WX" -gt 1200 ] || [ "$WY" -gt 900 ]; then
        xdotool windowmove "$MAIN" 100 100
        settle 0.2
        window_geometry "$MAIN"
    fi
    AX=$WX
    AY=$((WY + TOP))
    AW=$WW
    AH=$((WH - TOP - BOTTOM))
}

# Sets PX, PY to a point of the area.
random_point() {
    PX=$((AX + RANDOM % AW))
    PY=$((AY + RANDOM % AH))
}

# Sets PX, PY to a point near the area, at times outside it, where a dragging pointer may go.
drag_point() {
    PX=$((AX - 40 + RANDOM % (AW + 80)))
    PY=$((AY - 40 + RANDOM % (AH + 80)))
    [ $PX -lt 0 ] && PX=0
    [ $PY -lt 0 ] && PY=0
    return 0
}

# Adds one random gesture or key to BATCH, the commands of one xdotool run. KEYS holds the keys the
# program may get (an entry may hold a few keys typed in turn, such as a menu and its item), BUTTONS
# the buttons to pick from. Where RIGHT_BUTTON_MENU is set the right button opens a popup menu: it
# only clicks, one of the menu's first eight entries is chosen with the keys, and the run ends
# (END_BATCH). Presses and releases go one by one: xdotool's click waits 100 ms after each.
random_event() {
    local kind=$((RANDOM % 100)) button modifier steps
    pick "${BUTTONS[@]}"
    button=$PICKED
    pick "" "" "" "" shift ctrl
    modifier=$PICKED
    random_point
    local hold=() release=()
    if [ -n "$modifier" ]; then
        hold=(keydown "$modifier")
        release=(keyup "$modifier")
    fi
    if [ "$button" = 3 ] && [ -n "${RIGHT_BUTTON_MENU:-}" ] && [ $kind -lt 70 ]; then
        kind=$((kind % 50))
        END_BATCH=1
    fi
    local press=(mousedown "$button") lift=(mouseup "$button")
    if [ $kind -lt 40 ]; then
        BATCH+=(mousemove "$PX" "$PY" "${hold[@]}" "${press[@]}" "${lift[@]}" "${release[@]}")
    elif [ $kind -lt 50 ]; then
        BATCH+=(mousemove "$PX" "$PY" "${hold[@]}" "${press[@]}" "${lift[@]}" sleep 0.05 "${press[@]}" "${lift[@]}"
                "${release[@]}")
    elif [ $kind -lt 70 ]; then
        BATCH+=(mousemove "$PX" "$PY" "${hold[@]}" "${press[@]}")
        steps=$((1 + RANDOM % 4))
        while [ $steps -gt 0 ]; do
            drag_point
            BATCH+=(sleep 0.02 mousemove "$PX" "$PY")
            steps=$((steps - 1))
        done
        BATCH+=("${lift[@]}" "${release[@]}")
    elif [ $kind -lt 78 ]; then
        BATCH+=(mousemove "$PX" "$PY")
    else
        local keys delay=()
        pick "${KEYS[@]}"
        read -r -a keys <<<"$PICKED"
        # A menu needs a moment to open before its item's key.
        [ ${#keys[@]} -gt 1 ] && delay=(--delay 150)
        BATCH+=(mousemove "$PX" "$PY" windowfocus "$MAIN" key "${delay[@]}" "${keys[@]}")
    fi
    [ -n "${END_BATCH:-}" ] && choose_from_popup "$PX"
    BATCH+=(sleep 0.02)
}

# Adds to BATCH the choice of one of the first eight entries of the popup menu opened at X: the
# pointer first leaves the menu, which opens to one side of X, so that no entry is chosen already.
# A menu that opens later is answered by answer_dialogs.
choose_from_popup() {
    local away=$(($1 > 640 ? $1 - 200 : $1 + 200)) downs=()
    pick 1 2 3 4 5 6 7 8
    while [ ${#downs[@]} -lt "$PICKED" ]; do
        downs+=(Down)
    done
    BATCH+=(sleep 0.3 mousemove "$away" "$PY" sleep 0.05 key "${downs[@]}" Return)
}

# soak NAME: EVENTS random events on the program in runs of a few, answering what pops up between.
soak() {
    local event=0 run
    while [ $event -lt "$EVENTS" ]; do
        program_running || fail "$1 ended after $event random events"
        answer_dialogs || true
        soak_area
        BATCH=()
        END_BATCH=""
        for run in 1 2 3 4 5 6 7 8; do
            random_event
            event=$((event + 1))
            [ -n "$END_BATCH" ] && break
        done
        xdotool "${BATCH[@]}"
    done
    settle 0.5
    while answer_dialogs; do
        settle 0.5
    done
}

# still_answering NAME TITLE KEYS...: the program is alive, its main window mapped with its title,
# and the keys bring up the window TITLE, which goes away again on Return. Two keys, the first with
# alt, are a menu and its item, the item typed once the menu stands.
still_answering() {
    local name=$1 title=$2
    shift 2
    program_running || fail "$name ended during the soak"
    local shown
    shown=$(timeout 5 xdotool getwindowname "$MAIN") || fail "$name's window does not answer"
    [ -n "$shown" ] || fail "$name's window lost its title"
    xwininfo -id "$MAIN" | grep -q "IsViewable" || fail "$name's window is no longer mapped"
    soak_area
    if [ $# -eq 2 ] && [ "${1#alt+}" != "$1" ]; then
        menu_pick "$MAIN" "${1#alt+}" "$2"
    else
        xdotool mousemove $((AX + 20)) $((AY + 20))
        focus_window "$MAIN"
        xdotool key "$@"
    fi
    local box
    box=$(wait_window "$title")
    focus_window "$box"
    xdotool key Return
    wait_no_window "$title"
    # The answer may bring up a message of its own, such as a search that found nothing.
    settle 0.5
    while answer_dialogs; do
        settle 0.5
    done
    ! grep -E "runtime error|AddressSanitizer" "$E2E_DIR/program.log" || fail "$name reported a fault"
}

# ends_by_close NAME: the window manager's close, sent between random events with more of them
# queued behind it, ends the program (the abandon question answered with its default, Yes) with
# status 0 and no fault reported. A message box standing at that moment holds the close back; once
# it is answered the close is sent again.
ends_by_close() {
    local name=$1 run deadline
    soak_area
    BATCH=()
    END_BATCH=""
    for run in 1 2 3 4; do
        random_event
    done
    xdotool "${BATCH[@]}"
    wm_close "$MAIN"
    BATCH=()
    for run in 1 2 3 4; do
        random_event
    done
    # Steps that need the window fail once it has gone.
    xdotool "${BATCH[@]}" 2>/dev/null || true
    deadline=$((SECONDS + E2E_HANG_LIMIT))
    while program_running; do
        [ $SECONDS -ge $deadline ] && fail "$name did not end on the close request"
        settle 0.3
        answer_dialogs && wm_close "$MAIN" 2>/dev/null || true
    done
    wait_for_exit 1 || fail "$name did not end on the close request"
    expect_eq "$STATUS" 0 "$name's exit status after the close request"
    ! grep -E "runtime error|AddressSanitizer" "$E2E_DIR/program.log" || fail "$name reported a fault"
    echo "$name: alive and answering after $EVENTS random events, closed normally ($SECONDS s)"
}

# presses_on_colour NAME R,G,B: random presses land in the part of the main window that shows
# that colour (the card table, the mine board): sets TOP and BOTTOM from a screenshot.
presses_on_colour() {
    local shot="$E2E_DIR/$1.png" width height x y
    screenshot "$shot"
    read -r width height x y <<<"$(convert "$shot" -fill white +opaque "rgb($2)" -trim -format '%w %h %X %Y' info:)"
    window_geometry "$MAIN"
    TOP=$((${y#+} - WY))
    BOTTOM=$((WY + WH - ${y#+} - height))
}

start_display

# The card game: presses on the table, the Edit, Options and Help menus among the keys (not the
# Game menu, whose Exit a press might pick while it is open).
start_soak "$brisknell"
presses_on_colour brisknell 0,128,0
RIGHT_BUTTON_MENU=""
BUTTONS=(1 1 1 1 1 1 3 3 3 2)
KEYS=(space Return n u x Left Tab Delete "alt+e u" "alt+e u" "alt+e r" "alt+o r" "alt+o h" "alt+h a")
soak brisknell
still_answering brisknell "About Quarrendale" alt+h a
ends_by_close brisknell

# The mine game: presses on the board, the Game menu's commands among the keys.
start_soak "$bombs"
presses_on_colour bombs 192,192,192
RIGHT_BUTTON_MENU=""
BUTTONS=(1 1 1 1 1 1 3 3 3 2)
KEYS=(space Return a r x Left Down Tab Delete BackSpace "alt+g r" "alt+g e" "alt+g m" "alt+g d")
soak bombs
still_answering bombs "About Caskarro" alt+f a

ends_by_close bombs

# The poem viewer on the small collection: the whole window takes presses, the right button opens
# its popup menu, "s" its search prompt.
cp "$(dirname "$0")/../../poems/pennavel.dat" "$E2E_DIR/work/pennavel.dat"
start_soak "$pennavel"
TOP=0
BOTTOM=0
RIGHT_BUTTON_MENU=1
BUTTONS=(1 1 1 1 1 1 1 3 3 2)
KEYS=(space space space n N s S x q Return Left Right Up Down Tab BackSpace plus minus 1)
soak pennavel
still_answering pennavel Search s
ends_by_close pennavel
