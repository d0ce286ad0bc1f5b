#!/usr/bin/env bash
# The tuner's Recognizer sliders drive the real segmenter: the preview
# stroke is cut again when the split slider is dragged, and the main
# canvas's next stroke is cut with the new value whether the dialog was
# closed with OK or with Escape. Reopening shows the values in force. A
# split tolerance of 0, the slider's lowest position, still cuts every
# stroke, on the preview and on the main canvas.
# Usage: x_tuner_tolerances.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
. "$(dirname "$0")/lib/xtuner.sh"
xt_init "$1" 81
xt_start_program

# An arc whose cut depends on the split tolerance (6 and 8 differ).
ARC=(20 120 40 90 60 70 80 60 100 56 120 60 140 70 160 90 180 120)
main_arc() {
    local points=() i
    for ((i = 0; i < ${#ARC[@]}; i += 2)); do
        points+=($((ARC[i] + 100)) $((ARC[i + 1] + 150)))
    done
    xt_stroke "${points[@]}"
}
cut_of_action() { xt_action_output >"$XT_WORK/action.txt.copy" && xtn_last_cut "$XT_WORK/action.txt.copy"; }
lines_in() { [ -n "$1" ] && wc -l <<<"$1" || echo 0; }
# A preview cut moved to where the main canvas's arc lies.
on_main() {
    sed -E 's/^Crta:\(([-0-9]+),([-0-9]+)\) \(([-0-9]+),([-0-9]+)\) $/\1 \2 \3 \4/' <<<"$1" |
        while read -r x1 y1 x2 y2; do
            echo "Crta:($((x1 + 100)),$((y1 + 150))) ($((x2 + 100)),$((y2 + 150))) "
        done
}
# same_cut MAIN PREVIEW WHAT: the main canvas cut the arc as the preview did.
same_cut() {
    [ "$1" = "$(on_main "$2")" ] || xt_fail "$3: main canvas cut [$1], preview cut [$2]"
}

# ---- default split tolerance 6 on the main canvas --------------------------
main_arc
cut6=$(cut_of_action)
[ "$(lines_in "$cut6")" -ge 2 ] || xt_die "the arc was not cut at the default tolerance: $cut6"
xt_click_toolbar clear
xt_settle

# ---- drag the split slider to 8 while a stroke is on the preview -----------
xtn_open
xtn_section recognizer
xtn_expect_slider 1 6
xtn_preview_stroke "${ARC[@]}"
preview6=$(xtn_last_cut "$XT_OUT")
same_cut "$cut6" "$preview6" "defaults"
xt_mark
xtn_drag_slider 1 6 8
xt_wait_for_line '^Find complex lines poklican!$' || xt_fail "dragging the split slider did not cut the preview stroke again"
xt_wait_quiet 0.3
preview8=$(xtn_last_cut "$XT_OUT")
xtn_expect_slider 1 8
[ "$preview8" != "$preview6" ] || xt_fail "the preview cut did not change with the split tolerance"
[ "$(lines_in "$preview8")" -lt "$(lines_in "$preview6")" ] ||
    xt_fail "split 8 should cut the arc into fewer lines than 6: $preview8"
xtn_close_ok

# ---- the main canvas's next stroke uses 8 ----------------------------------
main_arc
cut8=$(cut_of_action)
[ "$cut8" != "$cut6" ] || xt_fail "the main canvas still cuts with the old split tolerance"
same_cut "$cut8" "$preview8" "after OK with split 8"
xt_click_toolbar clear
xt_settle

# ---- reopen: the sliders show 8 and 1; set split 0 by keys, Escape ---------
xtn_open
xtn_section recognizer
xtn_expect_slider 1 8
xtn_expect_slider 2 1
xtn_key_slider 1 8 0
xtn_expect_slider 1 0
# Keys send no change message: the next preview stroke shows the new value.
xtn_preview_stroke "${ARC[@]}"
preview0=$(xtn_last_cut "$XT_OUT")
[ "$(lines_in "$preview0")" -ge 2 ] || xt_fail "the preview did not cut the arc at split 0"
xtn_close_escape

# ---- the main canvas's next stroke uses 0 and still finishes ----------------
main_arc
cut0=$(cut_of_action)
[ "$(lines_in "$cut0")" -ge 2 ] || xt_fail "the main canvas did not cut the arc at split 0"
[ "$cut0" != "$cut8" ] || xt_fail "Escape lost the split tolerance set with the slider"
same_cut "$cut0" "$preview0" "after Escape with split 0"

xt_quit
xt_pass
