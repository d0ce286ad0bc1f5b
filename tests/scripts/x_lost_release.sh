#!/usr/bin/env bash
# A gesture whose release happens off the canvas after a second button was
# pressed and released on it. The toolkit drops its pointer grab at the first
# release, so without care the canvas never hears the gesture's own release:
# the controller stays mid-gesture, ignores every later press and, after a
# lost left release, keeps drawing after a pointer with no button held.
# Usage: x_lost_release.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 62
xt_start_program

below_canvas=$((XT_CANVAS_H + 6))

# after_gesture WHAT: the next right press on the canvas must be answered at
# once, which it is only when the controller is idle again.
after_gesture() {
    sleep 0.5
    xt_move 40 40
    xt_mark
    xt_press 3
    xt_wait_for_line '^desni klik$' 5 || xt_fail "$1: the next right press was ignored"
    xt_release 3
    sleep 0.5
}

# A right drag with a left click inside it, released below the canvas.
xt_move 300 300
xt_press 3
xt_move 310 320
xt_press 1
xt_release 1
xt_move 320 "$below_canvas"
xt_release 3
after_gesture "right drag ended off the canvas"

# A left stroke with a right click inside it, released below the canvas: the
# stroke ends there and is cut into lines.
xt_move 100 400
xt_mark
xt_press 1
xt_move 150 420
xt_press 3
xt_release 3
xt_move 200 "$below_canvas"
xt_release 1
xt_wait_for_line '^(y=|Navpicna crta|Find complex)' 5 ||
    xt_fail "a stroke ended off the canvas was never cut"
after_gesture "stroke ended off the canvas"

# The same with the middle button.
xt_move 400 400
xt_mark
xt_press 1
xt_move 450 420
xt_press 2
xt_release 2
xt_move 500 "$below_canvas"
xt_release 1
xt_wait_for_line '^(y=|Navpicna crta|Find complex)' 5 ||
    xt_fail "a stroke ended off the canvas after a middle click was never cut"
after_gesture "stroke with a middle click ended off the canvas"

xt_settle
xt_quit
xt_pass
