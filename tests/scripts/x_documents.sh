#!/usr/bin/env bash
# Keeping drawings with the real program: Ctrl+S asks for a name the first
# time and saves, Ctrl+E exports a PNG whose pixels show the drawing,
# Ctrl+O opens a saved drawing in place of the current one (asking first
# when that would lose unsaved changes), Ctrl+Shift+S
# saves under another name, a bad file is refused with a message box and
# leaves the drawing alone, and `orlek FILE` opens a drawing at start (and
# refuses a FIFO without blocking).
# Usage: x_documents.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 77

# Status bar: the strip below the canvas frame, in window coordinates.
status_shot() {
    local shot=$XT_WORK/window.png
    xt_shot_window "$shot"
    convert "$shot" -crop "300x14+4+$((XT_STATUS_Y))" +repage "$XT_WORK/$1.png"
}
status_changed() {
    [ "$(compare -metric AE "$XT_WORK/$1.png" "$XT_WORK/$2.png" null: 2>&1)" != 0 ]
}

keys() {
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
    xdotool key "$1"
}

# Pixels across the middle of the 3-pixel red line from (100,150) to (300,150).
red_line_pixels() {
    xt_pixels "$1" 150,150 200,150 250,150 200,148 200,140
}

xt_start_program
XT_STATUS_Y=$(xwininfo -id "$XT_WINDOW" | awk '/Height:/ { print $NF - 18 }')

xt_click_leaf "$(xt_color_button 3)"
xt_click_leaf "$(xt_width_button 3)"
xt_stroke 100 150 200 150 300 150
xt_right_click 200 150
status_shot before

# Ctrl+S the first time asks for a name; a bare name gets the extension.
keys ctrl+s
xt_file_dialog "Save drawing" "$XT_WORK/house"
house=$XT_WORK/house.orlek.json
[ -f "$house" ] || xt_die "Ctrl+S wrote no $house"
grep -q '"format": "orlek-drawing"' "$house" || xt_fail "the saved file is not a drawing"
grep -q '"color": \[255, 0, 0\], "width": 3' "$house" || xt_fail "the red line is not in the file"
status_shot saved
status_changed before saved || xt_fail "the status bar did not change after saving"

# The saved document opens in the replay tool and saves back the same.
"$XT_BUILD/orlek-replay" --open "$house" --json "$XT_WORK/again.json" /dev/null >/dev/null ||
    xt_fail "the replay tool cannot open the saved drawing"
cmp -s "$house" "$XT_WORK/again.json" || xt_fail "the replay tool saves the drawing differently"

# Ctrl+S again saves to the same file without asking.
chmod 600 "$house"
keys ctrl+s
xt_settle
xdotool search --onlyvisible --name '^Save drawing$' >/dev/null && xt_fail "Ctrl+S asked again"
[ "$(stat -c %a "$house")" = 600 ] || xt_fail "saving again changed the file's permissions"

# Ctrl+E exports what the canvas shows, without the grab squares.
keys ctrl+e
xt_file_dialog "Export picture" "$XT_WORK/house.png"
[ -f "$XT_WORK/house.png" ] || xt_die "Ctrl+E wrote no picture"
[ "$(red_line_pixels "$XT_WORK/house.png")" = "FF0000 FF0000 FF0000 FFFFFF FFFFFF " ] ||
    xt_fail "exported line pixels: $(red_line_pixels "$XT_WORK/house.png")"
xt_pixels "$XT_WORK/house.png" 97,147 | grep -q FFFFFF || xt_fail "a grab square in the export"
size=$(identify -format '%wx%h' "$XT_WORK/house.png")
[ "$size" = "${XT_CANVAS_W}x${XT_CANVAS_H}" ] || xt_fail "exported ${size}, canvas ${XT_CANVAS_W}x${XT_CANVAS_H}"

# Clear, then Ctrl+O brings the drawing back.
xt_click_toolbar clear
xt_settle
xt_shot "$XT_WORK/cleared.png"
[ "$(red_line_pixels "$XT_WORK/cleared.png")" = "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF " ] ||
    xt_fail "Clear screen left the line"
# The cleared drawing is unsaved work: Ctrl+O asks first; Don't Save (the
# leftmost button) goes on.
keys ctrl+o
box=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Orlek$' | head -n 1)
[ -n "$box" ] || xt_die "Ctrl+O over unsaved changes did not ask"
xt_click_leaf "$(xt_leaf_windows "$box" | sort -k5,5n -k4,4n | tail -n 3 | sort -k4,4n | head -n 1)"
xt_file_dialog "Open drawing" "$house"
xt_shot "$XT_WORK/opened.png"
[ "$(red_line_pixels "$XT_WORK/opened.png")" = "FF0000 FF0000 FF0000 FFFFFF FFFFFF " ] ||
    xt_fail "opened line pixels: $(red_line_pixels "$XT_WORK/opened.png")"

# Ctrl+Shift+S saves a copy under a new name.
keys ctrl+shift+s
xt_file_dialog "Save drawing" "$XT_WORK/copy.orlek.json"
cmp -s "$house" "$XT_WORK/copy.orlek.json" || xt_fail "the copy differs from the drawing opened"

# A bad file: a message box, and the drawing stays.
printf '{"format": "orlek-drawing", "version": 7}' >"$XT_WORK/bad.orlek.json"
status_shot before_bad
keys ctrl+o
xt_find_dialog "Open drawing"
xt_type_file_name "$XT_DIALOG" "$XT_WORK/bad.orlek.json"
box=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Orlek$' | head -n 1)
if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box"
    sleep 0.2
    xdotool key Return
else
    xt_fail "no message box for a bad file"
fi
xt_settle
status_shot after_bad
status_changed before_bad after_bad || xt_fail "the status bar did not change after the refusal"
xt_shot "$XT_WORK/kept.png"
[ "$(red_line_pixels "$XT_WORK/kept.png")" = "FF0000 FF0000 FF0000 FFFFFF FFFFFF " ] ||
    xt_fail "a refused file changed the drawing"
xt_quit

# orlek FILE opens the drawing at start.
xt_start_program "$house"
xt_settle
xt_shot "$XT_WORK/started.png"
[ "$(red_line_pixels "$XT_WORK/started.png")" = "FF0000 FF0000 FF0000 FFFFFF FFFFFF " ] ||
    xt_fail "orlek FILE did not open the drawing"
xt_quit

# orlek FIFO: refused at once with a message box, where opening it blocked
# the window before it could answer.
mkfifo "$XT_WORK/pipe.orlek.json"
xt_start_program "$XT_WORK/pipe.orlek.json"
box=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Orlek$' | head -n 1)
if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box"
    sleep 0.2
    xdotool key Return
    xt_settle
    [ -p "$XT_WORK/pipe.orlek.json" ] || xt_fail "the FIFO is gone"
else
    xt_fail "no message box for a FIFO given as the drawing"
fi
xt_quit
xt_pass
