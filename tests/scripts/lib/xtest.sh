# Shared helpers for the tests that drive the real program under Xvfb.
# Source it from a test script:
#
#   . "$(dirname "$0")/lib/xtest.sh"
#   xt_init "$1" 71          # build dir, first display number to try
#   xt_start_program         # starts $XT_BUILD/orlek, finds window and canvas
#   xt_stroke 100 100  200 100  200 200
#   xt_wait_for_line 'Crta:'
#   xt_expect_pixel 150 100 000000
#   xt_quit                  # Quit button; checks exit status 0
#   xt_pass
#
# Coordinates given to the pointer and pixel helpers are canvas pixels.
# Everything started here is stopped by an EXIT trap; each run gets its own
# empty HOME so that no FOX settings file changes timings or colours.
#
# FOX merges pointer motions that are already queued, so motions are paced
# (XT_PACE seconds apart) and, where the program writes a trace line for an
# event, the helpers wait for that line instead of sleeping.

XT_PACE=${XT_PACE:-0.02}
XT_TIMEOUT=${XT_TIMEOUT:-20}
XT_TITLE='Orlek - Linemender$'

XT_BUILD=
XT_DISPLAY=
XT_WORK=
XT_XVFB_PID=
XT_PROGRAM_PID=
XT_STATUS=
XT_OUT=
XT_ERR=
XT_WINDOW=
XT_CANVAS=
XT_CANVAS_X=0
XT_CANVAS_Y=0
XT_CANVAS_W=0
XT_CANVAS_H=0
XT_SEEN=0
XT_ACTION_START=0
XT_FAILURES=0

xt_log() { echo "[$(basename "$0")] $*" >&2; }

xt_fail() {
    xt_log "FAIL: $*"
    XT_FAILURES=$((XT_FAILURES + 1))
}

# Fails and stops the script at once.
xt_die() {
    xt_log "FATAL: $*"
    XT_FAILURES=$((XT_FAILURES + 1))
    exit 1
}

xt_skip() {
    echo "SKIP: $*"
    exit 77
}

xt_cleanup() {
    local status=$?
    if [ -n "$XT_PROGRAM_PID" ] && kill -0 "$XT_PROGRAM_PID" 2>/dev/null; then
        kill "$XT_PROGRAM_PID" 2>/dev/null
        wait "$XT_PROGRAM_PID" 2>/dev/null
    fi
    if [ -n "$XT_XVFB_PID" ] && kill -0 "$XT_XVFB_PID" 2>/dev/null; then
        kill "$XT_XVFB_PID" 2>/dev/null
        wait "$XT_XVFB_PID" 2>/dev/null
    fi
    if [ -n "$XT_WORK" ] && [ -d "$XT_WORK" ]; then
        if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] || [ "$XT_FAILURES" -ne 0 ]; then
            xt_log "kept for inspection: $XT_WORK"
        else
            rm -rf "$XT_WORK"
        fi
    fi
}

# xt_init BUILD_DIR FIRST_DISPLAY [PROGRAM]
# Checks the tools, starts Xvfb on the first free display from FIRST_DISPLAY
# on (four tries) and prepares an empty HOME.
xt_init() {
    XT_BUILD=${1:?build directory expected}
    local first=${2:?display number expected}
    XT_PROGRAM=${3:-$XT_BUILD/orlek}
    command -v Xvfb >/dev/null || xt_skip "Xvfb is not installed"
    command -v xdotool >/dev/null || xt_skip "xdotool is not installed"
    local tool
    for tool in xdpyinfo xwininfo import convert; do
        command -v "$tool" >/dev/null || xt_die "$tool is missing (x11-utils, imagemagick)"
    done
    if grep -q '^ORLEK_BUILD_GUI:BOOL=OFF$' "$XT_BUILD/CMakeCache.txt" 2>/dev/null; then
        xt_skip "this build has no FOX program (ORLEK_BUILD_GUI=OFF)"
    fi
    [ -x "$XT_PROGRAM" ] || xt_die "no program at $XT_PROGRAM"

    XT_WORK=$(mktemp -d "${TMPDIR:-/tmp}/orlek-xtest.XXXXXX")
    trap xt_cleanup EXIT
    mkdir -p "$XT_WORK/home"
    export HOME="$XT_WORK/home"
    XT_OUT="$XT_WORK/stdout.txt"
    XT_ERR="$XT_WORK/stderr.txt"

    local display
    for display in $(seq "$first" $((first + 3))); do
        [ -e "/tmp/.X${display}-lock" ] && continue
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$XT_WORK/xvfb.log" 2>&1 &
        XT_XVFB_PID=$!
        local i
        for i in $(seq 100); do
            if xdpyinfo -display ":$display" >/dev/null 2>&1; then
                XT_DISPLAY=":$display"
                export DISPLAY="$XT_DISPLAY"
                return 0
            fi
            kill -0 "$XT_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$XT_XVFB_PID" 2>/dev/null
        wait "$XT_XVFB_PID" 2>/dev/null
        XT_XVFB_PID=
    done
    xt_die "could not start Xvfb on displays :$first to :$((first + 3))"
}

# Sanitizer settings for a program built with ORLEK_SANITIZE=ON; harmless
# otherwise. Leaks inside the X and font libraries are not ours.
xt_sanitizer_env() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:exitcode=66}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0:exitcode=67}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:exitcode=68}
}

# xt_start_program [ARGS...]: starts the program, waits for its main window
# and finds the canvas.
xt_start_program() {
    xt_sanitizer_env
    : >"$XT_OUT"
    "$XT_PROGRAM" "$@" >"$XT_OUT" 2>"$XT_ERR" &
    XT_PROGRAM_PID=$!
    XT_SEEN=0
    XT_WINDOW=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name "$XT_TITLE" |
        head -n 1)
    [ -n "$XT_WINDOW" ] || xt_die "main window did not appear; stderr: $(head -c 2000 "$XT_ERR")"
    xt_find_canvas
}

# Lists the leaf windows below WINDOW as "ID W H ABSX ABSY", one a line.
xt_leaf_windows() {
    xwininfo -id "$1" -tree | awk '
        /^ *0x[0-9a-f]+ / {
            if (pending != "") print pending
            id = $1
            n = split($0, parts, " ")
            # ... WxH+x+y  +absx+absy
            size = parts[n - 1]; abs = parts[n]
            split(size, wh, /[x+]/)
            split(substr(abs, 2), xy, "+")
            pending = id " " wh[1] " " wh[2] " " xy[1] " " xy[2]
            next
        }
        /child(ren)?:/ { pending = ""; next }
        END { if (pending != "") print pending }'
}

# The canvas is the largest window without children.
xt_find_canvas() {
    local line
    line=$(xt_leaf_windows "$XT_WINDOW" | awk '{ print $2 * $3, $0 }' | sort -n -r | head -n 1)
    [ -n "$line" ] || xt_die "no canvas found"
    read -r _ XT_CANVAS XT_CANVAS_W XT_CANVAS_H XT_CANVAS_X XT_CANVAS_Y <<<"$line"
}

# Toolbar leaves, left to right, as "ID W H ABSX ABSY": the buttons and the
# separators between them (all above the canvas).
xt_toolbar_leaves() {
    xt_leaf_windows "$XT_WINDOW" | awk -v top="$XT_CANVAS_Y" '$5 < top' | sort -k4,4n
}

# One of the six toolbar buttons by name: clear, show, hide, tune, text, quit.
# The separators are windows of the same size, so buttons are picked by
# their place in the row.
xt_toolbar_button() {
    local name=$1 index
    case $name in
    clear) index=1 ;;
    show) index=3 ;;
    hide) index=4 ;;
    tune) index=6 ;;
    text) index=8 ;;
    quit) index=10 ;;
    *) xt_die "unknown toolbar button $name" ;;
    esac
    xt_toolbar_leaves | sed -n "${index}p"
}

# Side panel leaves (below the canvas top, right of the canvas), in layout
# order: swatch, eight colours row by row, five widths top to bottom.
xt_side_leaves() {
    xt_leaf_windows "$XT_WINDOW" |
        awk -v top="$XT_CANVAS_Y" -v right=$((XT_CANVAS_X + XT_CANVAS_W)) '$5 >= top && $4 >= right' |
        sort -k5,5n -k4,4n
}

# Colour button N (1 to 8: black, grey, red, yellow, magenta, green, cyan,
# blue) and width button N (1 to 5).
xt_swatch() { xt_side_leaves | sed -n 1p; }
xt_color_button() { xt_side_leaves | sed -n "$(($1 + 1))p"; }
xt_width_button() { xt_side_leaves | sed -n "$(($1 + 9))p"; }

# Clicks the centre of a leaf given as "ID W H ABSX ABSY".
xt_click_leaf() {
    local id w h x y
    read -r id w h x y <<<"$1"
    [ -n "$id" ] || xt_die "no such button"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
    sleep "$XT_PACE"
    xdotool click 1
    sleep "$XT_PACE"
}

xt_click_toolbar() { xt_click_leaf "$(xt_toolbar_button "$1")"; }

# ---- program output -------------------------------------------------------

xt_line_count() { wc -l <"$XT_OUT"; }

# Marks everything written so far as seen.
xt_mark() { XT_SEEN=$(xt_line_count); }

# Lines written since the last mark.
xt_new_lines() { tail -n +$((XT_SEEN + 1)) "$XT_OUT"; }

# xt_wait_for_line REGEX [TIMEOUT]: waits until a line written since the last
# mark matches; then marks everything up to that point as seen.
xt_wait_for_line() {
    local pattern=$1 limit=${2:-$XT_TIMEOUT}
    local deadline=$((SECONDS + limit)) match
    while :; do
        match=$(tail -n +$((XT_SEEN + 1)) "$XT_OUT" | grep -n -E -m 1 -- "$pattern" | cut -d: -f1)
        if [ -n "$match" ]; then
            XT_SEEN=$((XT_SEEN + match))
            return 0
        fi
        if [ $SECONDS -ge $deadline ]; then
            xt_fail "no output line matching '$pattern' within ${limit}s"
            return 1
        fi
        kill -0 "$XT_PROGRAM_PID" 2>/dev/null || {
            xt_fail "program ended while waiting for '$pattern'"
            return 1
        }
        sleep 0.01
    done
}

# Waits until the program writes nothing more for QUIET seconds (default 0.3).
xt_wait_quiet() {
    local quiet=${1:-0.3} before after
    while :; do
        before=$(xt_line_count)
        sleep "$quiet"
        after=$(xt_line_count)
        [ "$before" -eq "$after" ] && return 0
    done
}

# ---- pointer --------------------------------------------------------------

xt_move() {
    xdotool mousemove $((XT_CANVAS_X + $1)) $((XT_CANVAS_Y + $2))
    sleep "$XT_PACE"
}
xt_press() {
    xdotool mousedown "$1"
    sleep "$XT_PACE"
}
xt_release() {
    xdotool mouseup "$1"
    sleep "$XT_PACE"
}

# xt_stroke X1 Y1 X2 Y2 ...: left press at the first point, paced motions
# through the others (every segment cut into steps of at most 20 pixels),
# release at the last. Waits for the segmenter's output of the stroke.
xt_stroke() {
    [ $# -ge 4 ] || xt_die "xt_stroke needs at least two points"
    local x=$1 y=$2
    shift 2
    xt_move "$x" "$y"
    xt_begin_action
    xt_press 1
    while [ $# -ge 2 ]; do
        xt_motion_steps "$x" "$y" "$1" "$2"
        x=$1
        y=$2
        shift 2
    done
    xt_release 1
    xt_settle
}

# Motions from (X1,Y1) to (X2,Y2) in steps of at most 20 pixels.
xt_motion_steps() {
    local x1=$1 y1=$2 x2=$3 y2=$4
    local dx=$((x2 - x1)) dy=$((y2 - y1))
    local adx=${dx#-} ady=${dy#-}
    local n=$(((adx > ady ? adx : ady) / 20 + 1)) i
    for i in $(seq 1 "$n"); do
        xt_move $((x1 + dx * i / n)) $((y1 + dy * i / n))
    done
}

# xt_right_drag X1 Y1 X2 Y2: right press on (X1,Y1), paced motions to
# (X2,Y2), release there.
xt_right_drag() {
    xt_move "$1" "$2"
    xt_begin_action
    xt_press 3
    xt_wait_for_line '^desni klik$'
    xt_motion_steps "$1" "$2" "$3" "$4"
    xt_release 3
    xt_settle
}

# xt_right_click X Y: press and release without moving.
xt_right_click() {
    xt_move "$1" "$2"
    xt_begin_action
    xt_press 3
    xt_wait_for_line '^desni klik$'
    xt_release 3
    xt_settle
}

# xt_right_double_click X Y: two presses within FOX's 400 ms.
xt_right_double_click() {
    xt_move "$1" "$2"
    xt_begin_action
    xdotool click --repeat 2 --delay 80 3
    xt_wait_for_line '^desni klik$'
    xt_settle
}

# Lets the program finish what is queued: a right click on an empty canvas
# corner prints "desni klik" only after every earlier event was handled, and
# its release repaints without changing the drawing. It is far from any
# earlier press, so it never makes a double click. What the program wrote
# since the last xt_begin_action lands in $XT_WORK/action.txt (see
# xt_action_output); the settle click's own line is left out.
XT_LAST_SETTLE=0
xt_settle() {
    local start=$XT_ACTION_START
    # Two settle clicks on the same spot within FOX's 400 ms would make a
    # double click, which prints nothing.
    local now=${EPOCHREALTIME/./}
    local wait_us=$((XT_LAST_SETTLE + 450000 - now))
    [ "$wait_us" -gt 0 ] && sleep "$(printf '0.%06d' "$wait_us")"
    XT_LAST_SETTLE=${EPOCHREALTIME/./}
    xdotool mousemove $((XT_CANVAS_X + XT_CANVAS_W - 3)) $((XT_CANVAS_Y + XT_CANVAS_H - 3))
    sleep "$XT_PACE"
    xt_mark
    xdotool mousedown 3
    sleep "$XT_PACE"
    xdotool mouseup 3
    # The last "desni klik" is the settle's own.
    local deadline=$((SECONDS + XT_TIMEOUT)) count
    while :; do
        count=$(tail -n +$((XT_SEEN + 1)) "$XT_OUT" | grep -c -x 'desni klik')
        [ "$count" -gt 0 ] && break
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$XT_PROGRAM_PID" 2>/dev/null; then
            xt_die "program did not answer the settle click"
        fi
        sleep 0.01
    done
    local line
    line=$(grep -n -x 'desni klik' "$XT_OUT" | tail -n 1 | cut -d: -f1)
    sed -n "$((start + 1)),$((line - 1))p" "$XT_OUT" >"$XT_WORK/action.txt"
    XT_SEEN=$line
    XT_ACTION_START=$line
    sleep "$XT_PACE"
}

# Starts a new action: its output is what xt_action_output shows after the
# next xt_settle.
xt_begin_action() {
    xt_mark
    XT_ACTION_START=$XT_SEEN
}

xt_action_output() { cat "$XT_WORK/action.txt"; }

# ---- screen ---------------------------------------------------------------

# xt_shot FILE: the canvas as an image, canvas coordinates.
xt_shot() { import -window "$XT_CANVAS" "$1"; }

# xt_shot_window FILE: the main window; it sits at 0,0 without a window
# manager, so these are screen coordinates too.
xt_shot_window() { import -window "$XT_WINDOW" "$1"; }

# xt_leaf_color_count FILE "ID W H ABSX ABSY" RRGGBB: pixels of a colour
# inside a leaf window, in a screen shot.
xt_leaf_color_count() {
    local id w h x y
    read -r id w h x y <<<"$2"
    xt_count_color "$1" "$3" "$x" "$y" "$w" "$h"
}

# xt_pixel FILE X Y: the pixel as RRGGBB.
xt_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# xt_pixels FILE X,Y [X,Y ...]: several pixels in one reading, space-separated.
xt_pixels() {
    local file=$1 format= point
    shift
    for point in "$@"; do format+="%[hex:p{$point}] "; done
    convert "$file" -format "$format" info:
}

# xt_expect_pixel FILE X Y RRGGBB [WHAT]
xt_expect_pixel() {
    local got
    got=$(xt_pixel "$1" "$2" "$3")
    if [ "${got^^}" != "${4^^}" ]; then
        xt_fail "${5:-pixel} at $2,$3 is $got, expected $4"
        return 1
    fi
}

# xt_count_color FILE RRGGBB [X Y W H]: how many pixels have this colour.
xt_count_color() {
    local file=$1 color=${2^^} crop=()
    [ $# -ge 6 ] && crop=(-crop "${5}x${6}+${3}+${4}" +repage)
    convert "$file" "${crop[@]}" -alpha off -format %c histogram:info:- |
        awk -v c="#$color" '$3 == c { n += $1 + 0 } END { print n + 0 }'
}

# ---- file dialogs ------------------------------------------------------------

# xt_find_dialog TITLE: waits for the window titled TITLE and leaves its id
# in XT_DIALOG.
xt_find_dialog() {
    XT_DIALOG=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name "^$1\$" |
        head -n 1)
    [ -n "$XT_DIALOG" ] || xt_die "the '$1' dialog did not open"
}

# xt_type_file_name DIALOG PATH: types PATH into a file dialog's name field
# (the one wide leaf 23 pixels high; the filter below it is lower) and
# presses Return.
xt_type_file_name() {
    local field
    xdotool windowfocus --sync "$1"
    field=$(xt_leaf_windows "$1" | awk '$3 == 23 && $2 > 200' | head -n 1)
    xt_click_leaf "$field"
    xdotool key --delay 20 End shift+Home BackSpace
    xdotool type --delay 15 "$2"
    sleep "$XT_PACE"
    xdotool key Return
}

# xt_wait_dialog_closed TITLE: the window titled TITLE must close soon.
xt_wait_dialog_closed() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null || break
        sleep 0.05
    done
    xdotool search --onlyvisible --name "^$1\$" >/dev/null && xt_die "the '$1' dialog stayed open"
    return 0
}

# xt_file_dialog TITLE PATH: waits for the toolkit's file dialog titled
# TITLE, types PATH, accepts it and waits for the dialog to close.
xt_file_dialog() {
    xt_find_dialog "$1"
    xt_type_file_name "$XT_DIALOG" "$2"
    xt_wait_dialog_closed "$1"
    xt_settle
}

# ---- ending ---------------------------------------------------------------

# Presses Quit and checks that the program ends with status 0 and that a
# sanitized build reported nothing.
xt_quit() {
    xt_click_toolbar quit
    local i
    for i in $(seq 200); do
        kill -0 "$XT_PROGRAM_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$XT_PROGRAM_PID" 2>/dev/null; then
        xt_fail "program still running after Quit"
        return 1
    fi
    wait "$XT_PROGRAM_PID"
    XT_STATUS=$?
    XT_PROGRAM_PID=
    [ "$XT_STATUS" -eq 0 ] || xt_fail "exit status $XT_STATUS after Quit"
    xt_check_stderr
}

# Sanitizer reports and toolkit errors fail the test.
xt_check_stderr() {
    if grep -q -E 'Sanitizer|runtime error:|FXFatal|FXError|X Error' "$XT_ERR"; then
        xt_fail "diagnostics on stderr:"
        head -n 60 "$XT_ERR" >&2
    fi
}

xt_pass() {
    if [ "$XT_FAILURES" -ne 0 ]; then
        xt_log "$XT_FAILURES check(s) failed; program output in $XT_OUT"
        exit 1
    fi
    xt_log "passed"
    exit 0
}
