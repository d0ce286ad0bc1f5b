#!/usr/bin/env bash
# Draws a small house with the real program under Xvfb and saves the main
# window as docs/screenshot.png: joint rings shown, the roof's left line
# selected (grab squares), restyled and labelled.
# Usage: docs/make_screenshot.sh BUILD_DIR [OUTPUT.png]
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/scripts/lib/xtest.sh"
output=${2:-$here/screenshot.png}
xt_init "$1" 71
xt_start_program

# Walls in one stroke, then the roof in another.
xt_stroke 200 220 420 220 420 420 200 420 200 220
xt_stroke 200 220 310 120 420 220
# The left roof line: selected, blue, three pixels wide, labelled.
xt_right_click 255 170
xt_click_leaf "$(xt_color_button 8)"
xt_click_leaf "$(xt_width_button 3)"
xt_click_toolbar text
dialog=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Enter line text$' | head -n 1)
[ -n "$dialog" ] || xt_die "the line text dialog did not open"
xdotool windowfocus --sync "$dialog"
xt_click_leaf "$(xt_leaf_windows "$dialog" | sort -k5,5n -k4,4n | sed -n 2p)"
xdotool type --delay 30 "Streha"
xdotool key Return
sleep 0.5
xt_settle
# Park the pointer over the canvas so that the status bar shows no help text.
xt_move 600 40
sleep 0.3
xt_shot_window "$output"
xt_quit
xt_log "saved $output"
xt_pass
