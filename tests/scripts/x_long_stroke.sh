#!/usr/bin/env bash
# A stroke far longer than one may be, drawn on the real window: it is not
# cut into lines, its ink goes, the drawing under it stays as it was, the
# status bar says why, and the window answers the next gesture at once.
# Usage: x_long_stroke.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 66
xt_start_program

# A line to keep.
xt_stroke 100 500 300 500
xt_settle
kept="$XT_WORK/kept.png"
xt_shot "$kept"
before="$XT_WORK/before.png"
xt_shot_window "$before"

# Back and forth across the canvas, about 700 pixels a motion: past the
# 200,000 pixels of one stroke after some 290 motions.
xt_move 50 50
xt_mark
xt_press 1
for i in $(seq 1 320); do
    if [ $((i % 2)) -eq 1 ]; then x=750; else x=50; fi
    xt_move "$x" $((50 + i % 400))
done
xt_release 1
sleep 1
xt_settle
if xt_new_lines | grep -q -E '^(y=|Navpicna crta|Find complex|stevilo novih objektov)'; then
    xt_fail "the stroke too long was cut into lines"
fi

after="$XT_WORK/after.png"
xt_shot "$after"
cmp -s <(convert "$kept" rgb:-) <(convert "$after" rgb:-) ||
    xt_fail "the canvas is not as it was before the stroke too long"
# The status bar, the bottom rows of the window, says something new.
window="$XT_WORK/window.png"
xt_shot_window "$window"
height=$(identify -format %h "$window")
width=$(identify -format %w "$window")
strip() { convert "$1" -crop "${width}x16+0+$((height - 18))" +repage rgb:-; }
cmp -s <(strip "$before") <(strip "$window") && xt_fail "the status bar did not change"

# The window goes on: the next stroke is cut and kept.
xt_stroke 100 300 300 300
[ "$(grep -c '^stevilo novih objektov: 1$' "$XT_OUT")" -eq 2 ] || xt_fail "the next stroke was not kept"

xt_quit
xt_pass
