#!/usr/bin/env bash
# One gesture script, two runners: the replay tool plays it headless, the real
# program gets the same gestures as X events under Xvfb. Both must print
# exactly the same trace lines.
# Usage: x_replay_vs_gui.sh BUILD_DIR [SCRIPT]
#
# The GUI runner moves the pointer to each press, paces the motions and,
# between gestures, lets the program catch up with the helpers' settle click
# (a right click on an empty corner of the canvas, whose own "desni klik" is
# left out of the trace). So that the X server sends what the script says:
# - a release must be where the pointer is (a real release cannot be
#   elsewhere) and a motion must go somewhere new (a move to the same place
#   sends no event);
# - no press may come while a button is held;
# - a press with click count 2 or 3 must follow the previous click of the
#   same button at the same place, at once: FOX then counts it itself;
# - coordinates must lie on the screen; "canvas" lines are ignored (the
#   program's canvas has the size its window gives it) and "expose" is not
#   supported.
. "$(dirname "$0")/lib/xtest.sh"
BUILD=${1:?build directory expected}
SCRIPT=${2:-$(dirname "$0")/../data/replay/gui_session.orlek}
REPLAY=$BUILD/orlek-replay
[ -x "$REPLAY" ] || { echo "no replay tool at $REPLAY" >&2; exit 1; }
[ -r "$SCRIPT" ] || { echo "cannot read $SCRIPT" >&2; exit 1; }

xt_init "$BUILD" 91
EXPECTED=$XT_WORK/replay.trace
ACTUAL=$XT_WORK/gui.trace
"$REPLAY" "$SCRIPT" >"$EXPECTED" || xt_die "the replay tool failed on $SCRIPT"
xt_start_program
: >"$ACTUAL"

PRESS_GAP_MS=450 # longer than FOX's 400 ms double-click time
held=            # X button number held down, if any
pointer=         # "X Y" of the pointer in canvas pixels, once known
declare -A last_press_ms=([1]=0 [3]=0)

now_ms() { date +%s%3N; }

# Appends what the program printed for the gesture or command just sent.
end_action() {
    xt_settle
    last_press_ms[3]=$(now_ms) # the settle click is a right click
    xt_action_output >>"$ACTUAL"
    pointer=
    xt_begin_action
}

x_button() {
    case $1 in
    L*) echo 1 ;;
    R*) echo 3 ;;
    *) xt_die "line $2: unknown button $1" ;;
    esac
}

palette_index() {
    case "$1 $2 $3" in
    "0 0 0") echo 1 ;;
    "127 127 127") echo 2 ;;
    "255 0 0") echo 3 ;;
    "255 255 0") echo 4 ;;
    "255 0 255") echo 5 ;;
    "0 255 0") echo 6 ;;
    "0 255 255") echo 7 ;;
    "0 0 255") echo 8 ;;
    *) xt_die "colour $1 $2 $3 is not in the palette" ;;
    esac
}

mapfile -t lines <"$SCRIPT"
# The events alone, with their line numbers, so that a release can see
# whether a double click follows.
events=()
for i in "${!lines[@]}"; do
    read -r -a f <<<"${lines[$i]%$'\r'}"
    [ ${#f[@]} -eq 0 ] && continue
    case ${f[0]} in
    '#'* | canvas) continue ;;
    esac
    events+=("$((i + 1)) ${f[*]}")
done

# Whether event K is a press with click count 2 or 3.
is_repeated_press() {
    local word button
    read -r _ word button _ <<<"${events[$1]:-}"
    [[ $word = press && $button =~ ^[LR][23]$ ]]
}

# Whether the press at event K is released and clicked again right after.
repeated_click_follows() { is_repeated_press $(($1 + 2)); }

xt_begin_action
for k in "${!events[@]}"; do
    read -r n word a b c d <<<"${events[$k]}"
    case $word in
    press)
        [ -z "$held" ] || xt_die "line $n: press while a button is held"
        button=$(x_button "$a" "$n")
        count=${a:1}
        if [ -n "$count" ] && [ "$count" -ge 2 ]; then
            [ "$pointer" = "$b $c" ] || xt_die "line $n: a repeated click must stay in place"
        else
            # Far enough in time from the last press of this button to start
            # a new click series.
            wait_ms=$((last_press_ms[$button] + PRESS_GAP_MS - $(now_ms)))
            [ "$wait_ms" -gt 0 ] && sleep "$(printf '0.%03d' "$wait_ms")"
            [ "$pointer" = "$b $c" ] || xt_move "$b" "$c"
        fi
        pointer="$b $c"
        last_press_ms[$button]=$(now_ms)
        xt_press "$button"
        # Waiting for the program would stretch a double click past FOX's
        # 400 ms; presses are never merged, so only the gesture's motions
        # need the program to have caught up.
        if [ "$button" = 3 ] && [ "${count:-1}" != 2 ] && ! repeated_click_follows "$k"; then
            xt_wait_for_line '^desni klik$'
        fi
        held=$button
        ;;
    motion)
        [ "$pointer" != "$a $b" ] || xt_die "line $n: motion to where the pointer is"
        xt_move "$a" "$b"
        pointer="$a $b"
        ;;
    release)
        button=$(x_button "$a" "$n")
        [ "$held" = "$button" ] || xt_die "line $n: release of a button that is not held"
        [ "$pointer" = "$b $c" ] || xt_die "line $n: release away from the pointer"
        xt_release "$button"
        held=
        # A click that a double click continues must not be interrupted.
        is_repeated_press $((k + 1)) || end_action
        ;;
    cmd)
        [ -z "$held" ] || xt_die "line $n: command while a button is held"
        case $a in
        clear | show | hide) xt_click_toolbar "$a" ;;
        width) xt_click_leaf "$(xt_width_button "$b")" ;;
        color) xt_click_leaf "$(xt_color_button "$(palette_index "$b" "$c" "$d")")" ;;
        *) xt_die "line $n: unknown command $a" ;;
        esac
        end_action
        ;;
    *) xt_die "line $n: the GUI runner cannot play '$word'" ;;
    esac
done
[ -z "$held" ] || xt_die "the script ends with a button held"

if ! diff -u "$EXPECTED" "$ACTUAL" >"$XT_WORK/trace.diff"; then
    xt_fail "the program's trace differs from the replay's (- replay, + program):"
    head -n 80 "$XT_WORK/trace.diff" >&2
fi
[ -s "$EXPECTED" ] || xt_fail "the replay printed nothing: the comparison proves nothing"
xt_quit
xt_pass
