#!/usr/bin/env bash
# The tuner's Relations section turns the refined mode on for the main
# canvas: a square whose stroke stops short of its start stays open as
# specified, and after ticking "Refined figures" the same stroke becomes
# four lines, the last joined to the first at the square's corner.
# Usage: x_refined_mode.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
. "$(dirname "$0")/lib/xtuner.sh"
xt_init "$1" 91
xt_start_program

# Clockwise from the top left corner; the end stops 14 pixels short.
SQUARE=(100 100 300 100 300 300 100 300 100 114)
closing_joint() { grep -c ' staknjeni v T1 in T2$' <<<"$1"; }

# ---- the specified mode leaves the square open -------------------------------
xt_stroke "${SQUARE[@]}"
specified=$(xt_action_output)
grep -q -x 'stevilo novih objektov: 4' <<<"$specified" ||
    xt_fail "the square was not cut into four lines: $(grep stevilo <<<"$specified")"
[ "$(closing_joint "$specified")" -eq 0 ] ||
    xt_fail "the specified mode joined the square's last line to its first"
xt_click_toolbar clear
xt_settle

# ---- tick "Refined figures" in the fourth section --------------------------
xtn_open
xt_click_leaf "$(xtn_title_leaf relations)"
# The section's leaves once the shutter has stopped: its question, then the
# check buttons top to bottom (the section titles are the wide leaves).
buttons=
previous=
for i in $(seq 100); do
    current=$(xtn_viewable_leaves | awk '!($3 == 19 && $2 > 500)' | sort -k5,5n -k4,4n)
    if [ -n "$current" ] && [ "$current" = "$previous" ] && [ "$(wc -l <<<"$current")" -ge 7 ]; then
        buttons=$current
        break
    fi
    previous=$current
    sleep 0.05
done
[ -n "$buttons" ] || xt_die "the Relations section did not open"
# Below the question, five check buttons one above the other, left-aligned.
checks=$(sed -n 2,6p <<<"$buttons")
[ "$(awk '{ print $4 }' <<<"$checks" | sort -u | wc -l)" -eq 1 ] ||
    xt_fail "expected five check buttons under the question: $buttons"
xt_click_leaf "$(sed -n 1p <<<"$checks")"
xtn_close_ok

# ---- the same stroke is now a closed square ----------------------------------
xt_stroke "${SQUARE[@]}"
refined=$(xt_action_output)
grep -q -x 'stevilo novih objektov: 4' <<<"$refined" ||
    xt_fail "the refined square is not four lines: $(grep stevilo <<<"$refined")"
[ "$(closing_joint "$refined")" -eq 1 ] ||
    xt_fail "the refined square's last line is not joined to its first: $refined"
xt_shot "$XT_WORK/refined.png"
# Its top left corner is drawn (black, pen width 1) where the stroke began;
# the gap the hand left is closed.
xt_expect_pixel "$XT_WORK/refined.png" 100 100 000000 "the square's closed corner"
xt_expect_pixel "$XT_WORK/refined.png" 100 107 000000 "the closed gap"

xt_quit
xt_pass
