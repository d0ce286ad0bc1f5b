#!/usr/bin/env bash
# Monkey test of the real program: a few thousand random X events with a
# fixed seed (strokes, right drags far outside the canvas, single, double
# and triple clicks of both buttons, presses of one button while the other
# is held, toolbar and palette clicks, the line text dialog and the tuner
# opened, used and closed with Escape, undo and redo keys, and, where the
# program has them, drawings saved, opened and exported through their
# dialogs in a temporary folder). Now and then, and at the end, the
# program must answer a right press on the canvas with "desni klik"; Quit
# must end it with status 0, and a sanitized build must report nothing.
# CI runs the default; a longer run, outside CI:
#   ORLEK_MONKEY_EVENTS=5000 ORLEK_MONKEY_SECONDS=900 x_monkey.sh BUILD_DIR
# Usage: x_monkey.sh BUILD_DIR
# Env:   ORLEK_MONKEY_SEED (default 1618), ORLEK_MONKEY_EVENTS (default 3000),
#        ORLEK_MONKEY_SECONDS: no new actions after this long (default 240)
. "$(dirname "$0")/lib/xtest.sh"
. "$(dirname "$0")/lib/xtuner.sh"
xt_init "$1" 61

# Before giving up, say what the program was doing.
eval "$(declare -f xt_die | sed '1s/xt_die/xt_die_plain/')"
xt_die() {
    if [ -n "$XT_PROGRAM_PID" ]; then
        xt_log "after action ${ACTIONS:-0} (listed in $XT_WORK/actions.txt); program state:" \
            "$(ps -o stat=,time= -p "$XT_PROGRAM_PID" 2>/dev/null || echo gone)"
        xt_log "windows on screen: $(xdotool search --onlyvisible --name . getwindowname %@ \
            2>/dev/null | sort -u | tr '\n' '|')"
        import -window root "$XT_WORK/screen.png" 2>/dev/null
    fi
    xt_die_plain "$@"
}
# A sanitized program under a flood of events may take a while to answer.
XT_TIMEOUT=60

SEED=${ORLEK_MONKEY_SEED:-1618}
EVENT_GOAL=${ORLEK_MONKEY_EVENTS:-3000}
TIME_LIMIT=${ORLEK_MONKEY_SECONDS:-240}
TEXT_TITLE='^Enter line text$'
FILE_TITLES='^(Save drawing|Open drawing|Export picture|Orlek)$'
RANDOM=$SEED
# Drawings and pictures go to the test's own folder; a program without
# documents gets no file actions.
FILES=0
HAS_FILES=0
grep -q 'Save drawing' "$XT_BUILD/orlek" && HAS_FILES=1
SAVED=

xt_start_program
CLEAR=$(xt_toolbar_button clear)
SHOW=$(xt_toolbar_button show)
HIDE=$(xt_toolbar_button hide)
TEXT=$(xt_toolbar_button text)
COLORS=()
WIDTHS=()
for n in 1 2 3 4 5 6 7 8; do COLORS+=("$(xt_color_button "$n")"); done
for n in 1 2 3 4 5; do WIDTHS+=("$(xt_width_button "$n")"); done

EVENTS=0
KEYS=0
ACTIONS=0
SETTLES=0
DIALOGS=0
TUNERS=0
BATCH=()

# rnd LO HI: a number in LO..HI in REPLY (no subshell, so RANDOM advances).
rnd() { REPLY=$(($1 + RANDOM % ($2 - $1 + 1))); }

# A point on the canvas in screen coordinates (PX, PY). Presses only ever
# land here, so the monkey never hits Quit.
canvas_point() {
    rnd 0 $((XT_CANVAS_W - 1))
    PX=$((XT_CANVAS_X + REPLY))
    rnd 0 $((XT_CANVAS_H - 1))
    PY=$((XT_CANVAS_Y + REPLY))
}

# Anywhere on the screen: motions and releases of a gesture that began on
# the canvas reach it from there, with coordinates outside it.
screen_point() {
    rnd 0 1279
    PX=$REPLY
    rnd 0 1023
    PY=$REPLY
}

near_point() {
    rnd -40 40
    PX=$((PX + REPLY < 0 ? 0 : PX + REPLY))
    rnd -40 40
    PY=$((PY + REPLY < 0 ? 0 : PY + REPLY))
}

# Events are queued in one xdotool command line and sent together.
queue() { BATCH+=("$@"); }
move() {
    queue mousemove "$1" "$2" sleep 0.012
    EVENTS=$((EVENTS + 1))
}
down() {
    queue mousedown "$1" sleep 0.012
    EVENTS=$((EVENTS + 1))
}
up() {
    queue mouseup "$1" sleep 0.012
    EVENTS=$((EVENTS + 1))
}
flush() {
    if [ ${#BATCH[@]} -gt 0 ]; then
        echo "  xdotool ${BATCH[*]}" >>"$XT_WORK/actions.txt"
        xdotool "${BATCH[@]}" || xt_die "xdotool failed"
        BATCH=()
    fi
}

# The program must still answer; the pause keeps the settle click from
# pairing with a monkey click into a double click.
settle() {
    flush
    sleep 0.45
    close_stray_dialog
    echo "settle after action $ACTIONS, event $EVENTS" >>"$XT_WORK/actions.txt"
    xt_settle
    SETTLES=$((SETTLES + 1))
}

# A modal dialog opened by a late Enter line text click would swallow the
# settle click: close it first.
close_stray_dialog() {
    local dialog
    for title in "$TEXT_TITLE" "$FILE_TITLES"; do
        dialog=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        if [ -n "$dialog" ]; then
            xdotool windowfocus --sync "$dialog" key Escape
            sleep 0.3
        fi
    done
}

# Undo and redo from the keyboard, a few in a row, mixed with what the mouse
# queued before them.
undo_keys() {
    flush
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
    local i n
    rnd 1 4
    n=$REPLY
    for ((i = 0; i < n; i++)); do
        rnd 0 2
        case $REPLY in
        0 | 1) xdotool key ctrl+z ;;
        *) xdotool key ctrl+y ;;
        esac
        sleep 0.02
    done
    KEYS=$((KEYS + n))
    EVENTS=$((EVENTS + n))
}

# A file dialog: the name typed into its text field, Return, and the dialog
# (and any message box after it) gone.
file_dialog() {
    local title=$1 name=$2 box
    xt_find_dialog "$title"
    xdotool windowfocus --sync "$XT_DIALOG"
    rnd 0 4
    if [ "$REPLY" -eq 0 ]; then
        xdotool key Escape
    else
        xt_type_file_name "$XT_DIALOG" "$name"
    fi
    xt_wait_dialog_closed "$title"
    box=$(xdotool search --onlyvisible --name '^Orlek$' 2>/dev/null | head -n 1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" key Return
        sleep 0.2
    fi
}

# Ctrl+O over unsaved changes asks first: Don't Save (two times in three)
# or Cancel, by the box's buttons (left to right: Don't Save, Cancel, Save).
# False when the open was cancelled.
discard_or_cancel() {
    local box= i
    for i in $(seq 100); do
        xdotool search --onlyvisible --name '^Open drawing$' >/dev/null 2>&1 && return 0
        box=$(xdotool search --onlyvisible --name '^Orlek$' 2>/dev/null | head -n 1)
        [ -n "$box" ] && break
        sleep 0.05
    done
    [ -n "$box" ] || return 0
    rnd 0 2
    local button=1
    [ "$REPLY" -eq 2 ] && button=2
    xt_click_leaf "$(xt_leaf_windows "$box" | sort -k5,5n -k4,4n | tail -n 3 | sort -k4,4n |
        sed -n "${button}p")"
    xt_wait_dialog_closed Orlek
    [ "$button" -eq 1 ]
}

# Save, save as, export or open, in the test's folder.
files() {
    flush
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
    rnd 0 3
    case $REPLY in
    0)
        xdotool key ctrl+shift+s
        file_dialog "Save drawing" "$XT_WORK/monkey-$FILES.orlek.json"
        [ -f "$XT_WORK/monkey-$FILES.orlek.json" ] && SAVED=$XT_WORK/monkey-$FILES.orlek.json
        ;;
    1)
        if [ -n "$SAVED" ]; then
            xdotool key ctrl+o
            discard_or_cancel && file_dialog "Open drawing" "$SAVED"
        else
            xdotool key ctrl+s
            file_dialog "Save drawing" "$XT_WORK/monkey-first.orlek.json"
            [ -f "$XT_WORK/monkey-first.orlek.json" ] && SAVED=$XT_WORK/monkey-first.orlek.json
        fi
        ;;
    *)
        local kind=png
        rnd 0 2
        [ "$REPLY" -eq 0 ] && kind=pdf
        xdotool key ctrl+e
        file_dialog "Export picture" "$XT_WORK/monkey-$FILES.$kind"
        ;;
    esac
    FILES=$((FILES + 1))
    settle
}

click_leaf() {
    local id w h x y
    read -r id w h x y <<<"$1"
    move $((x + w / 2)) $((y + h / 2))
    queue click 1 sleep 0.05
    EVENTS=$((EVENTS + 2))
}

stroke() {
    canvas_point
    move "$PX" "$PY"
    down 1
    rnd 1 12
    local i n=$REPLY
    for ((i = 0; i < n; i++)); do
        near_point
        move "$PX" "$PY"
    done
    up 1
}

right_drag() {
    canvas_point
    move "$PX" "$PY"
    down 3
    rnd 1 10
    local i n=$REPLY
    for ((i = 0; i < n; i++)); do
        rnd 0 5
        if [ "$REPLY" -eq 0 ]; then screen_point; else near_point; fi
        move "$PX" "$PY"
    done
    up 3
}

clicks() {
    canvas_point
    move "$PX" "$PY"
    local count button delay
    rnd 1 3
    count=$REPLY
    rnd 0 1
    button=$((REPLY ? 3 : 1))
    rnd 40 150
    delay=$REPLY
    queue click --repeat "$count" --delay "$delay" "$button" sleep 0.05
    EVENTS=$((EVENTS + 2 * count))
}

# One button pressed while the other is held, released in either order.
crossed_buttons() {
    local first second
    rnd 0 1
    first=$((REPLY ? 3 : 1))
    second=$((4 - first))
    canvas_point
    move "$PX" "$PY"
    down "$first"
    near_point
    move "$PX" "$PY"
    down "$second"
    near_point
    move "$PX" "$PY"
    rnd 0 1
    if [ "$REPLY" -eq 0 ]; then
        up "$first"
        up "$second"
    else
        up "$second"
        up "$first"
    fi
}

wander() {
    rnd 0 2
    if [ "$REPLY" -eq 0 ]; then screen_point; else canvas_point; fi
    move "$PX" "$PY"
}

command() {
    rnd 0 9
    case $REPLY in
    0) click_leaf "$CLEAR" ;;
    1 | 2) click_leaf "$SHOW" ;;
    3 | 4) click_leaf "$HIDE" ;;
    5 | 6 | 7)
        rnd 0 7
        click_leaf "${COLORS[$REPLY]}"
        ;;
    *)
        rnd 0 4
        click_leaf "${WIDTHS[$REPLY]}"
        ;;
    esac
}

random_text() {
    local chars='abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;-' text= i
    rnd 0 30
    for ((i = 0; i < REPLY; i++)); do text+=${chars:RANDOM % ${#chars}:1}; done
    TEXT_TYPED=$text
}

# Enter line text: the dialog opens only while a line is selected, so a line
# is drawn and picked first (on a cleared canvas, where nothing moves it).
# Escape closes the dialog, or sometimes Return stores the text.
line_text_dialog() {
    flush
    xt_click_leaf "$CLEAR"
    canvas_point
    local x=$((PX - XT_CANVAS_X)) y=$((PY - XT_CANVAS_Y))
    [ $x -gt $((XT_CANVAS_W - 220)) ] && x=$((XT_CANVAS_W - 220))
    [ $y -lt 20 ] && y=20
    xt_stroke "$x" "$y" $((x + 150)) "$y"
    xt_right_click $((x + 75)) "$y"
    xt_click_leaf "$TEXT"
    local dialog
    dialog=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name "$TEXT_TITLE" |
        head -n 1)
    [ -n "$dialog" ] || xt_die "the line text dialog did not open for a selected line"
    xdotool windowfocus --sync "$dialog"
    random_text
    [ -n "$TEXT_TYPED" ] && xdotool type --delay 15 "$TEXT_TYPED"
    rnd 0 3
    if [ "$REPLY" -eq 0 ]; then xdotool key Return; else xdotool key Escape; fi
    local i
    for i in $(seq 100); do
        xdotool search --onlyvisible --name "$TEXT_TITLE" >/dev/null || break
        sleep 0.05
    done
    xdotool search --onlyvisible --name "$TEXT_TITLE" >/dev/null &&
        xt_die "the line text dialog stayed open"
    DIALOGS=$((DIALOGS + 1))
    settle
}

# The tuner: random slider settings (the split tolerance may reach 0, which
# the main canvas then uses too), a few preview strokes, Escape.
tuner() {
    flush
    xtn_open
    local i n x y
    rnd 0 1
    if [ "$REPLY" -eq 0 ]; then
        xtn_section recognizer
        rnd 0 10
        xtn_drag_slider 1 6 "$REPLY"
        rnd 0 5
        xtn_drag_slider 2 1 "$REPLY"
    else
        rnd 0 1
        if [ "$REPLY" -eq 0 ]; then xtn_section angle; fi
    fi
    rnd 1 3
    n=$REPLY
    for ((i = 0; i < n; i++)); do
        rnd 5 $((XTN_CANVAS_W - 5))
        x=$REPLY
        rnd 5 $((XTN_CANVAS_H - 5))
        y=$REPLY
        xtn_preview_press "$x" "$y"
        rnd 5 $((XTN_CANVAS_W - 5))
        local x2=$REPLY
        rnd 5 $((XTN_CANVAS_H - 5))
        xtn_preview_motions "$x" "$y" "$x2" "$REPLY" "$x" "$REPLY"
        xdotool mouseup 1
        sleep 0.1
    done
    xtn_close_escape
    TUNERS=$((TUNERS + 1))
    settle
}

started=$SECONDS
while [ "$EVENTS" -lt "$EVENT_GOAL" ] && [ $((SECONDS - started)) -lt "$TIME_LIMIT" ]; do
    rnd 0 99
    LAST_ACTION=$REPLY
    case $REPLY in
    [0-9] | 1[0-9] | 2[0-9]) stroke ;;
    3[0-9] | 4[0-4]) right_drag ;;
    4[5-9] | 5[0-9]) clicks ;;
    6[0-4]) crossed_buttons ;;
    6[5-9] | 7[0-4]) wander ;;
    7[5-9] | 8[0-6]) command ;;
    8[7-9]) undo_keys ;;
    9[0-5])
        # Enter line text with whatever is selected: it may open or not.
        settle
        xt_click_leaf "$TEXT"
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            dialog=$(xdotool search --onlyvisible --name "$TEXT_TITLE" 2>/dev/null | head -n 1)
            [ -n "$dialog" ] && break
            sleep 0.1
        done
        if [ -n "$dialog" ]; then
            xdotool windowfocus --sync "$dialog" key Escape
            DIALOGS=$((DIALOGS + 1))
        fi
        ;;
    9[6-7]) line_text_dialog ;;
    98)
        # With a program that has documents, a file.
        if [ "$HAS_FILES" -eq 1 ]; then files; else undo_keys; fi
        ;;
    *) tuner ;;
    esac
    ACTIONS=$((ACTIONS + 1))
    echo "$ACTIONS $LAST_ACTION" >>"$XT_WORK/actions.txt"
    [ $((ACTIONS % 80)) -eq 0 ] && settle
done
flush
# Whatever is still held goes up, then the final check of responsiveness.
xdotool mouseup 1 mouseup 3 2>/dev/null || true
settle
xt_log "seed $SEED: $EVENTS events in $ACTIONS actions, $DIALOGS line text dialogs," \
    "$TUNERS tuner sessions, $KEYS undo and redo keys, $FILES file dialogs," \
    "$SETTLES answered checks, $((SECONDS - started)) s"

xt_quit
xt_pass
