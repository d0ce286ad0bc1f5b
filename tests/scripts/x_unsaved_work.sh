#!/usr/bin/env bash
# Unsaved work in the real window: the title names the file and marks unsaved
# changes (undo back to the save clears the mark), the status bar's news goes
# once the drawing changes, Ctrl+O over unsaved changes asks first (Cancel
# keeps them, Don't Save replaces them, Save saves them and opens), Enter line
# text is disabled once its line is deleted, and a long reason for a refused
# file is wrapped in a message box narrower than the window, and a refused
# save offers another name.
# Usage: x_unsaved_work.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 95
xt_start_program

title() { xdotool getwindowname "$XT_WINDOW"; }
expect_title() {
    local got i
    # The title follows the state when the toolkit next updates the window.
    for i in $(seq 50); do
        got=$(title)
        [ "$got" = "$1" ] && return 0
        sleep 0.05
    done
    xt_fail "${2:-title}: '$got', expected '$1'"
}
keys() {
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
    xdotool key "$1"
}
# The status bar: the strip below the canvas frame, in window coordinates.
XT_STATUS_Y=$(xwininfo -id "$XT_WINDOW" | awk '/Height:/ { print $NF - 18 }')
status_shot() {
    xt_settle
    local shot=$XT_WORK/window.png
    xt_shot_window "$shot"
    convert "$shot" -crop "300x14+4+$((XT_STATUS_Y))" +repage "$XT_WORK/$1.png"
}
same_status() { [ "$(compare -metric AE "$XT_WORK/$1.png" "$XT_WORK/$2.png" null: 2>&1)" = 0 ]; }
# The message box titled Orlek: its buttons, left to right, as leaves.
box_buttons() {
    local box=$1
    xt_leaf_windows "$box" | sort -k5,5n -k4,4n | awk '{ rows[$5] = rows[$5] $0 "\n"; last = $5 }
        END { printf "%s", rows[last] }' | sort -k4,4n
}
find_box() {
    BOX=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name '^Orlek$' | head -n 1)
    [ -n "$BOX" ] || xt_die "no message box"
}
# answer N: clicks the Nth button of the question (1 Don't Save, 2 Cancel, 3 Save).
answer() {
    find_box
    xt_click_leaf "$(box_buttons "$BOX" | sed -n "${1}p")"
    xt_wait_dialog_closed Orlek
}
lines_at() { xt_pixels "$1" 200,100 200,300 200,400; }
text_button_look() {
    xt_shot_window "$XT_WORK/window.png"
    local id w h x y
    read -r id w h x y <<<"$(xt_toolbar_button text)"
    convert "$XT_WORK/window.png" -crop "${w}x${h}+${x}+${y}" +repage "$XT_WORK/$1.png"
}

expect_title "Orlek - Linemender" "title at start"
status_shot idle
text_button_look text_disabled

# Saved: the title names the file; drawing marks it; the news goes.
xt_stroke 100 100 300 100
expect_title "Orlek - Linemender" "title of a new drawing with a stroke"
keys ctrl+s
xt_file_dialog "Save drawing" "$XT_WORK/house"
expect_title "house.orlek.json - Orlek - Linemender" "title after saving"
status_shot saved
same_status idle saved && xt_fail "saving said nothing in the status bar"
xt_stroke 100 300 300 300
expect_title "*house.orlek.json - Orlek - Linemender" "title after drawing"
status_shot drawn
same_status idle drawn || xt_fail "the news of the save stayed after drawing"
# A stroke undoes in two steps; back at the save, the mark goes.
keys ctrl+z
keys ctrl+z
xt_settle
expect_title "house.orlek.json - Orlek - Linemender" "title after undoing to the save"
keys ctrl+y
keys ctrl+y
xt_settle
expect_title "*house.orlek.json - Orlek - Linemender" "title after redoing"

# Ctrl+O over unsaved changes asks; Cancel keeps them.
cp "$XT_WORK/house.orlek.json" "$XT_WORK/other.orlek.json"
keys ctrl+o
answer 2
xdotool search --onlyvisible --name '^Open drawing$' >/dev/null && xt_fail "Cancel went on to open"
xt_settle
xt_shot "$XT_WORK/kept.png"
[ "$(lines_at "$XT_WORK/kept.png")" = "000000 000000 FFFFFF " ] ||
    xt_fail "Cancel changed the drawing: $(lines_at "$XT_WORK/kept.png")"
expect_title "*house.orlek.json - Orlek - Linemender" "title after Cancel"

# Save saves them, then opens.
keys ctrl+o
answer 3
xt_file_dialog "Open drawing" "$XT_WORK/other.orlek.json"
expect_title "other.orlek.json - Orlek - Linemender" "title after saving and opening"
[ "$(grep -o '"p1"' "$XT_WORK/house.orlek.json" | wc -l)" = 2 ] ||
    xt_fail "Save did not save both lines into house.orlek.json"

# Don't Save replaces them.
xt_stroke 100 400 300 400
keys ctrl+o
answer 1
xt_file_dialog "Open drawing" "$XT_WORK/house.orlek.json"
xt_shot "$XT_WORK/replaced.png"
[ "$(lines_at "$XT_WORK/replaced.png")" = "000000 000000 FFFFFF " ] ||
    xt_fail "Don't Save did not open the drawing: $(lines_at "$XT_WORK/replaced.png")"
expect_title "house.orlek.json - Orlek - Linemender" "title after opening"

# Enter line text: enabled with a selected line, disabled once it is deleted.
xt_right_click 200 100
text_button_look text_selected
cmp -s "$XT_WORK/text_disabled.png" "$XT_WORK/text_selected.png" &&
    xt_fail "Enter line text looks disabled with a line selected"
xt_right_double_click 200 100
xt_settle
text_button_look text_deleted
[ "$(compare -metric AE "$XT_WORK/text_disabled.png" "$XT_WORK/text_deleted.png" null: 2>&1)" = 0 ] ||
    xt_fail "Enter line text stays enabled after its line was deleted"

# A write-protected file is refused, and another name is offered at once.
chmod 0444 "$XT_WORK/house.orlek.json"
cp -p "$XT_WORK/house.orlek.json" "$XT_WORK/protected-before.json"
keys ctrl+s
answer 1
xt_file_dialog "Save drawing" "$XT_WORK/elsewhere"
cmp -s "$XT_WORK/house.orlek.json" "$XT_WORK/protected-before.json" ||
    xt_fail "the write-protected file was written"
[ "$(grep -o '"p1"' "$XT_WORK/elsewhere.orlek.json" 2>/dev/null | wc -l)" = 1 ] ||
    xt_fail "the drawing was not saved under the other name"
expect_title "elsewhere.orlek.json - Orlek - Linemender" "title after saving elsewhere"

# A long reason: summary first, detail wrapped, box narrower than the window.
long=$(printf 'x%.0s' $(seq 300))
printf '{"format": "orlek-drawing", "version": 1, "%s": ' "$long" >"$XT_WORK/bad.orlek.json"
keys ctrl+s
xt_settle
keys ctrl+o
xt_file_dialog_no_wait() { xt_find_dialog "$1"; xt_type_file_name "$XT_DIALOG" "$2"; }
xt_file_dialog_no_wait "Open drawing" "$XT_WORK/bad.orlek.json"
find_box
box_width=$(xwininfo -id "$BOX" | awk '/Width:/ { print $2 }')
window_width=$(xwininfo -id "$XT_WINDOW" | awk '/Width:/ { print $2 }')
[ "$box_width" -lt "$window_width" ] ||
    xt_fail "the message box is $box_width px wide, the window $window_width"
xdotool windowfocus --sync "$BOX"
sleep 0.2
xdotool key Return
xt_wait_dialog_closed Orlek
xt_quit
xt_pass
