#!/usr/bin/env bash
# Drawing with the real program: a square stroke becomes four joined lines
# with joint rings; rings are hidden, shown and deleted; a line is selected,
# restyled, dragged whole, dragged by an endpoint and deleted; Clear screen.
# Usage: x_drawing.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
GOLDEN=$(cd "$(dirname "$0")/../data/app" && pwd)
xt_init "$1" 72
xt_start_program

RED=FF0000
GREY=7F7F7F
# red_around SHOT X Y: red pixels in the 21x21 square centred on (X,Y).
red_around() { xt_count_color "$1" "$RED" $(($2 - 10)) $(($3 - 10)) 21 21; }
expect_same() {
    if [ "$2" != "$3" ]; then
        xt_fail "$1: got '$2', expected '$3'"
    fi
}
# expect_golden WHAT NAME: the last action's trace is tests/data/app/NAME; if
# not, it is kept beside the golden as NAME.actual.
expect_golden() {
    local golden=$GOLDEN/$2
    xt_action_output >"$golden.actual"
    if diff -u "$golden" "$golden.actual" >&2; then
        rm -f "$golden.actual"
    else
        xt_fail "$1 differs from its golden: diff -u $golden $golden.actual"
    fi
}

# ---- a square in one stroke ------------------------------------------------
xt_stroke 100 100 300 100 300 300 100 300 100 100
expect_golden "trace of the square stroke" square_stroke.trace
shot=$XT_WORK/square.png
xt_shot "$shot"
for corner in "100 100" "300 100" "300 300" "100 300"; do
    [ "$(red_around "$shot" $corner)" -ge 20 ] || xt_fail "no joint ring at $corner"
done
# Lines are black and one pixel wide.
expect_same "across the top line" "$(xt_pixels "$shot" 200,99 200,100 200,101)" \
    "FFFFFF 000000 FFFFFF "
expect_same "across the right line" "$(xt_pixels "$shot" 299,200 300,200 301,200)" \
    "FFFFFF 000000 FFFFFF "
all_red=$(xt_count_color "$shot" "$RED")

# ---- Hide and Show constraints --------------------------------------------
xt_click_toolbar hide
xt_settle
xt_shot "$XT_WORK/hidden.png"
expect_same "red pixels with constraints hidden" "$(xt_count_color "$XT_WORK/hidden.png" "$RED")" 0
xt_click_toolbar show
xt_settle
xt_shot "$XT_WORK/shown.png"
expect_same "red pixels shown again" "$(xt_count_color "$XT_WORK/shown.png" "$RED")" "$all_red"

# ---- joint rings: leaving the ring disarms, releasing on it deletes -------
xt_right_drag 305 305 330 330
xt_shot "$XT_WORK/disarmed.png"
[ "$(red_around "$XT_WORK/disarmed.png" 300 300)" -ge 20 ] ||
    xt_fail "releasing off the ring deleted the joint"
xt_right_click 95 305
expect_same "output of the ring click" "$(xt_action_output)" "desni klik"
xt_shot "$XT_WORK/ring_deleted.png"
expect_same "red at the deleted joint" "$(red_around "$XT_WORK/ring_deleted.png" 100 300)" 0
[ "$(red_around "$XT_WORK/ring_deleted.png" 100 100)" -ge 20 ] || xt_fail "another ring went too"

# ---- selecting a line and restyling it ------------------------------------
xt_right_click 200 100
shot=$XT_WORK/selected.png
xt_shot "$shot"
# Grey grab squares around both endpoints of the selected line only.
[ "$(xt_count_color "$shot" "$GREY" 94 94 13 13)" -gt 0 ] || xt_fail "no grab square at 100,100"
[ "$(xt_count_color "$shot" "$GREY" 294 94 13 13)" -gt 0 ] || xt_fail "no grab square at 300,100"
expect_same "grab squares on other lines" "$(xt_count_color "$shot" "$GREY" 294 294 13 13)" 0
xt_shot_window "$XT_WORK/selected_window.png"
[ "$(xt_leaf_color_count "$XT_WORK/selected_window.png" "$(xt_toolbar_button text)" "$RED")" -gt 0 ] ||
    xt_fail "selecting a line did not enable Enter line text"

xt_click_leaf "$(xt_color_button 3)"
xt_click_leaf "$(xt_width_button 3)"
xt_settle
shot=$XT_WORK/restyled.png
xt_shot "$shot"
expect_same "across the restyled top line" \
    "$(xt_pixels "$shot" 200,98 200,99 200,100 200,101 200,102)" "FFFFFF $RED $RED $RED FFFFFF "
expect_same "the right line keeps its style" "$(xt_pixels "$shot" 299,200 300,200 301,200)" \
    "FFFFFF 000000 FFFFFF "

# ---- dragging the whole line: the joined figure follows, no revision -------
xt_right_drag 200 100 200 60
expect_same "output of a line drag" "$(xt_action_output)" "desni klik"
shot=$XT_WORK/line_dragged.png
xt_shot "$shot"
expect_same "top line after the drag" "$(xt_pixels "$shot" 200,60 200,100)" "$RED FFFFFF "
expect_same "bottom line after the drag" "$(xt_pixels "$shot" 200,260 200,300)" "000000 FFFFFF "
expect_same "sides after the drag" "$(xt_pixels "$shot" 100,250 300,250 100,290 300,290)" \
    "000000 000000 FFFFFF FFFFFF "

# ---- dragging an endpoint: the figure is revised at the release ------------
xt_right_drag 300 260 340 280
expect_golden "trace of the endpoint drag" endpoint_drag.trace
shot=$XT_WORK/endpoint_dragged.png
xt_shot "$shot"
[ "$(red_around "$shot" 340 280)" -gt 0 ] || xt_fail "the dragged endpoint is not at 340,280"
expect_same "the old corner" "$(xt_pixels "$shot" 300,260)" "FFFFFF "

# ---- a right double click deletes a line ----------------------------------
xt_right_double_click 100 160
expect_same "output of the double click" "$(xt_action_output)" "desni klik"
shot=$XT_WORK/deleted.png
xt_shot "$shot"
expect_same "where the left line was" "$(xt_pixels "$shot" 100,100 100,160 100,220)" \
    "FFFFFF FFFFFF FFFFFF "

# ---- Clear screen -----------------------------------------------------------
xt_click_toolbar clear
xt_settle
xt_shot "$XT_WORK/cleared.png"
expect_same "white pixels after Clear screen" "$(xt_count_color "$XT_WORK/cleared.png" FFFFFF)" \
    $((XT_CANVAS_W * XT_CANVAS_H))
xt_shot_window "$XT_WORK/cleared_window.png"
expect_same "Enter line text after Clear screen" \
    "$(xt_leaf_color_count "$XT_WORK/cleared_window.png" "$(xt_toolbar_button text)" "$RED")" 0

xt_quit
xt_pass
