#!/usr/bin/env bash
# Undo and redo with the keys in the real program: a crooked L is drawn and
# beautified; Ctrl+Z takes back the beautification (the lines as cut, no
# joint ring), Ctrl+Z again leaves a white canvas; Ctrl+Shift+Z and Ctrl+Y
# bring both steps back, pixel for pixel. Undo and redo of a pen chosen for
# the selected line bring back the pen of their step, in the swatch and the
# width highlight too.
# Usage: x_undo.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 84
xt_start_program

RED=FF0000
# same SHOT1 SHOT2: the number of pixels that differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
expect_same() {
    if [ "$2" != "$3" ]; then
        xt_fail "$1: got '$2', expected '$3'"
    fi
}
key() {
    xdotool windowfocus --sync "$XT_WINDOW" key "$1"
    xt_settle
}

xt_stroke 100 100 104 250 250 246
xt_shot "$XT_WORK/drawn.png"
[ "$(xt_count_color "$XT_WORK/drawn.png" "$RED")" -ge 20 ] || xt_fail "no joint ring after the stroke"
# Beautified: the corner is square, so the lower line is level.
# black_row SHOT X: the first row from 225 down to 270 with a black pixel at X.
black_row() {
    local points="" y
    for y in $(seq 225 270); do points="$points $2,$y"; done
    # shellcheck disable=SC2086
    xt_pixels "$1" $points | tr ' ' '\n' | grep -n -m1 -x 000000 | cut -d: -f1
}
expect_same "rows of the lower line at x 150 and 240" "$(black_row "$XT_WORK/drawn.png" 150)" \
    "$(black_row "$XT_WORK/drawn.png" 240)"

key ctrl+z
xt_shot "$XT_WORK/cut.png"
expect_same "joint rings after the first undo" "$(xt_count_color "$XT_WORK/cut.png" "$RED")" 0
# The lines as the segmenter cut them: the lower one still slopes up to 246.
[ "$(xt_count_color "$XT_WORK/cut.png" 000000 245 243 8 6)" -gt 0 ] ||
    xt_fail "the cut line does not end near 250,246"
[ "$(differing "$XT_WORK/drawn.png" "$XT_WORK/cut.png")" -gt 0 ] ||
    xt_fail "the first undo changed nothing on the screen"

key ctrl+z
xt_shot "$XT_WORK/empty.png"
expect_same "black pixels after the second undo" "$(xt_count_color "$XT_WORK/empty.png" 000000)" 0

key ctrl+shift+z
xt_shot "$XT_WORK/redo1.png"
expect_same "pixels differing from the cut lines" "$(differing "$XT_WORK/cut.png" "$XT_WORK/redo1.png")" 0

key ctrl+y
xt_shot "$XT_WORK/redo2.png"
expect_same "pixels differing from the drawing" "$(differing "$XT_WORK/drawn.png" "$XT_WORK/redo2.png")" 0

# Nothing left to redo: Ctrl+Y changes nothing.
key ctrl+y
xt_shot "$XT_WORK/redo3.png"
expect_same "pixels changed by a redo with nothing to redo" \
    "$(differing "$XT_WORK/drawn.png" "$XT_WORK/redo3.png")" 0

# The swatch's colour and the highlighted width (0 for none).
pen_shown() {
    local shot=$XT_WORK/pen.png points=() seen=() n x y
    xt_shot_window "$shot"
    read -r _ _ _ x y <<<"$(xt_swatch)"
    points+=("$((x + 15)),$((y + 15))")
    for n in 1 2 3 4 5; do
        read -r _ _ _ x y <<<"$(xt_width_button $n)"
        points+=("$((x + 1)),$((y + 1))")
    done
    read -r -a seen <<<"$(xt_pixels "$shot" "${points[@]}")"
    local highlighted=0
    for n in 1 2 3 4 5; do [ "${seen[$n]}" = 7F8993 ] && highlighted=$n; done
    echo "${seen[0]} $highlighted"
}
xt_right_click 102 175
xt_click_leaf "$(xt_color_button 3)"
xt_click_leaf "$(xt_width_button 3)"
xt_settle
expect_same "pen after choosing red and width 3" "$(pen_shown)" "FF0000 3"
key ctrl+z
expect_same "pen after undoing the width" "$(pen_shown)" "FF0000 1"
key ctrl+z
expect_same "pen after undoing the colour" "$(pen_shown)" "000000 1"
key ctrl+shift+z
expect_same "pen after redoing the colour" "$(pen_shown)" "FF0000 1"
key ctrl+y
expect_same "pen after redoing the width" "$(pen_shown)" "FF0000 3"

xt_quit
xt_pass
