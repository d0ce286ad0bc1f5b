#!/usr/bin/env bash
# The main window as it starts and its commands that do not draw: size and
# title, which toolbar buttons are enabled, swatch and width highlight, the
# palette, Show/Hide, the tuner's placement, Quit with status 0.
# Usage: x_main_window.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 71
xt_start_program

geometry=$(xwininfo -id "$XT_WINDOW")
grep -q 'Width: 800$' <<<"$geometry" || xt_fail "window width is not 800"
grep -q 'Height: 600$' <<<"$geometry" || xt_fail "window height is not 600"
[ "$(xdotool getwindowname "$XT_WINDOW")" = "Orlek - Linemender" ] || xt_fail "title"

# A disabled toolbar button draws its icon etched in the frame colours, so
# an icon's own colours show only while the button is enabled.
PEN_BODY=FACD28
icon_colors() {
    local shot=$1 name=$2 color=$3
    xt_leaf_color_count "$shot" "$(xt_toolbar_button "$name")" "$color"
}
expect_enabled() {
    local shot=$1 name=$2 color=$3 count
    count=$(icon_colors "$shot" "$name" "$color")
    [ "$count" -gt 0 ] || xt_fail "$name button should be enabled (no #$color in its icon)"
}
expect_disabled() {
    local shot=$1 name=$2 color=$3 count
    count=$(icon_colors "$shot" "$name" "$color")
    [ "$count" -eq 0 ] || xt_fail "$name button should be disabled ($count pixels of #$color)"
}

shot=$XT_WORK/start.png
xt_shot_window "$shot"
expect_enabled "$shot" clear 800000
expect_disabled "$shot" show "$PEN_BODY"
expect_enabled "$shot" hide "$PEN_BODY"
expect_enabled "$shot" tune AAAAAF
expect_disabled "$shot" text FF0000
expect_enabled "$shot" quit AA0000
# The canvas starts white.
[ "$(xt_count_color "$shot" FFFFFF "$XT_CANVAS_X" "$XT_CANVAS_Y" 100 100)" -eq 10000 ] ||
    xt_fail "canvas is not white"

read -r _ sw sh sx sy <<<"$(xt_swatch)"
[ "$sw" -eq 30 ] && [ "$sh" -eq 30 ] || xt_fail "swatch is ${sw}x${sh}, expected 30x30"
xt_expect_pixel "$shot" $((sx + 15)) $((sy + 15)) 000000 "swatch"

# Width buttons: a bar 40 pixels wide and N high; the first is highlighted.
# width_backgrounds SHOT prints the five button backgrounds, top to bottom.
width_points=()
for n in 1 2 3 4 5; do
    read -r id w h x y <<<"$(xt_width_button $n)"
    width_points+=("$((x + 1)),$((y + 1))")
    [ "$(xt_leaf_color_count "$shot" "$id $w $h $x $y" 000000)" -eq $((40 * n)) ] ||
        xt_fail "width button $n does not show a 40x$n black bar"
done
width_backgrounds() { xt_pixels "$1" "${width_points[@]}"; }
base=$(xt_pixel "$shot" 300 580) # the status bar shows the base colour
expect_highlight() {
    local shot=$1 chosen=$2 expected= n
    for n in 1 2 3 4 5; do
        if [ "$n" -eq "$chosen" ]; then expected+="7F8993 "; else expected+="$base "; fi
    done
    [ "$(width_backgrounds "$shot")" = "$expected" ] ||
        xt_fail "width highlight: got $(width_backgrounds "$shot"), expected $expected"
}
expect_highlight "$shot" 1

# Palette: each button shows its colour; choosing one recolours the swatch.
color_points=()
for n in 1 2 3 4 5 6 7 8; do
    read -r id w h x y <<<"$(xt_color_button $n)"
    color_points+=("$((x + 8)),$((y + 8))")
done
palette=$(xt_pixels "$shot" "${color_points[@]}")
[ "$palette" = "000000 7F7F7F FF0000 FFFF00 FF00FF 00FF00 00FFFF 0000FF " ] ||
    xt_fail "palette colours: $palette"
xt_click_leaf "$(xt_color_button 3)"
xt_click_leaf "$(xt_width_button 3)"
xt_settle
shot=$XT_WORK/palette.png
xt_shot_window "$shot"
xt_expect_pixel "$shot" $((sx + 15)) $((sy + 15)) FF0000 "swatch after choosing red"
expect_highlight "$shot" 3

# Show and Hide: exactly one of them is enabled; pressing the enabled one swaps.
xt_click_toolbar hide
xt_settle
shot=$XT_WORK/hidden.png
xt_shot_window "$shot"
expect_enabled "$shot" show "$PEN_BODY"
expect_disabled "$shot" hide "$PEN_BODY"
xt_click_toolbar show
xt_settle
shot=$XT_WORK/shown.png
xt_shot_window "$shot"
expect_disabled "$shot" show "$PEN_BODY"
expect_enabled "$shot" hide "$PEN_BODY"

# Tune parameters opens the tuner 80 pixels right of and below the window's
# corner; Escape closes it and the main window goes on working.
xt_click_toolbar tune
tuner=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Orlek - AI$' | head -n 1)
if [ -z "$tuner" ]; then
    xt_fail "the tuner did not open"
else
    corner=$(xwininfo -id "$tuner" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }')
    [ "$corner" = "80,80" ] || xt_fail "tuner at $corner, expected 80,80"
    xdotool windowfocus --sync "$tuner"
    xdotool key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Orlek - AI$' >/dev/null || break
        sleep 0.05
    done
    xdotool search --onlyvisible --name '^Orlek - AI$' >/dev/null && xt_fail "Escape left the tuner open"
fi
xt_settle

xt_quit
xt_pass
