#!/usr/bin/env bash
# The tuner dialog on screen: the Connection and Angle pictures at the
# default, lowest and highest slider positions, and a stroke on the
# Recognizer canvas drawn in black while it is made and then shown as grey
# pixels under the segmenter's black lines.
# Usage: x_tuner_dialog.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
. "$(dirname "$0")/lib/xtuner.sh"
xt_init "$1" 81
xt_start_program

RED=FF0000 BLACK=000000 WHITE=FFFFFF GREY=7F7F7F

# Polls screen shots until CHECK (a function taking the shot) holds; the
# pictures are redrawn when the toolkit next refreshes the dialog.
await_picture() {
    local check=$1 shot=$XT_WORK/$2.png i
    for i in $(seq 30); do
        xtn_shot "$shot"
        "$check" "$shot" && return 0
        sleep 0.1
    done
    xt_fail "$2: picture not as expected"
    return 1
}

xtn_open
[ "$(xwininfo -id "$XTN_DIALOG" | awk '/Width:/ { print $2 }')" = 600 ] || xt_fail "dialog width"
[ "$(xwininfo -id "$XTN_DIALOG" | awk '/Height:/ { print $2 }')" = 500 ] || xt_fail "dialog height"
cx=$((XTN_CANVAS_W / 2)) cy=$((XTN_CANVAS_H / 2)) w=$XTN_CANVAS_W h=$XTN_CANVAS_H

# ---- Connection ------------------------------------------------------------
# lines_apart R SHOT: the first black line ends at the centre and the second
# starts R pixels right of it, nothing red beyond R.
lines_apart() {
    local r=$1 shot=$2
    xtn_near "$shot" $BLACK $(((5 + cx) / 2)) $(((h - 5 + cy) / 2)) &&
        xtn_near "$shot" $BLACK $((cx + r + 10)) $((cy + 10)) &&
        [ "$(xtn_count "$shot" $RED $((cx + r + 3)) 0 3 "$h")" -eq 0 ]
}
# circle_of R SHOT: besides, a red circle of radius R round the centre.
circle_of() {
    local r=$1 shot=$2
    lines_apart "$r" "$shot" &&
        xtn_near "$shot" $RED $((cx + r)) $cy && xtn_near "$shot" $RED $((cx - r)) $cy &&
        xtn_near "$shot" $RED $cx $((cy - r)) && xtn_near "$shot" $RED $cx $((cy + r))
}
circle_20() { circle_of 20 "$1" && ! xtn_near "$1" $BLACK $((cx + 10)) $((cy + 10)); }
# At 0 the circle shrinks to nothing and both lines meet at the centre.
circle_0() { [ "$(xtn_count "$1" $RED 0 0 "$w" "$h")" -le 1 ] && lines_apart 0 "$1"; }
circle_50() { circle_of 50 "$1"; }

await_picture circle_20 connection-default
xtn_expect_slider 1 20
xtn_key_slider 1 20 0
await_picture circle_0 connection-0
xtn_expect_slider 1 0
xtn_key_slider 1 0 50
await_picture circle_50 connection-50
xtn_expect_slider 1 50

# ---- Angle -----------------------------------------------------------------
xtn_section angle
cx=$((XTN_CANVAS_W / 2)) w=$XTN_CANVAS_W h=$XTN_CANVAS_H
# cone_of R SHOT: red lines R pixels either side at the edges, crossing on
# the black vertical.
cone_of() {
    local r=$1 shot=$2 q=$((h / 4))
    xtn_near "$shot" $RED $((cx - r / 2)) $q && xtn_near "$shot" $RED $((cx + r / 2)) $q &&
        xtn_near "$shot" $BLACK $cx $q && xtn_near "$shot" $BLACK $cx $((h - 2))
}
cone_20() { cone_of 20 "$1"; }
# At 0 both red lines lie under the black one.
cone_0() { [ "$(xtn_count "$1" $RED 0 0 "$w" "$h")" -eq 0 ] && xtn_near "$1" $BLACK $cx $((h / 4)); }
await_picture cone_20 angle-default
xtn_key_slider 1 20 0
await_picture cone_0 angle-0

# ---- Recognizer ------------------------------------------------------------
xtn_section recognizer
xtn_expect_slider 1 6
xtn_expect_slider 2 1

# While the button is held the stroke is drawn in black, nothing in grey.
xtn_preview_press 20 120
xtn_preview_motions 20 120 40 90 60 70 80 60 100 56
shot=$XT_WORK/recognizer-drawing.png
xtn_shot "$shot"
xtn_near "$shot" $BLACK 30 105 || xt_fail "the stroke is not drawn while it is made"
[ "$(xtn_count "$shot" $GREY 0 0 "$XTN_CANVAS_W" "$XTN_CANVAS_H")" -eq 0 ] ||
    xt_fail "grey pixels before the release"
xtn_preview_motions 100 56 120 60 140 70 160 90 180 120
xtn_preview_release
cut=$XT_WORK/cut.txt
xtn_last_cut "$XT_OUT" >"$cut"
[ "$(wc -l <"$cut")" -ge 2 ] || xt_fail "the arc was not cut into lines: $(cat "$cut")"

# After the release: the stroke's pixels in grey, the cut lines in black
# (checked at their midpoints), white elsewhere.
shot=$XT_WORK/recognizer-cut.png
xtn_shot "$shot"
[ "$(xtn_count "$shot" $GREY 0 0 "$XTN_CANVAS_W" "$XTN_CANVAS_H")" -gt 50 ] ||
    xt_fail "the stroke's pixels are not shown in grey"
while IFS='(),: ' read -r _ _ x1 y1 _ x2 y2 _; do
    xtn_near "$shot" $BLACK $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) ||
        xt_fail "no black line through ($x1,$y1) ($x2,$y2)"
done < <(sed 's/Crta:(\([-0-9]*\),\([-0-9]*\)) (\([-0-9]*\),\([-0-9]*\)) /x x \1 \2 x \3 \4 x/' "$cut")
[ "$(xtn_count "$shot" $WHITE $((XTN_CANVAS_W - 60)) $((XTN_CANVAS_H - 40)) 50 30)" -eq 1500 ] ||
    xt_fail "the canvas is not white away from the stroke"

xtn_close_ok
xt_settle
xt_quit
xt_pass
