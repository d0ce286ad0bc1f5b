#!/usr/bin/env bash
# The line text dialog with the real program: it opens at the pointer for
# the selected line, Enter and OK store the field's text as the line's label
# (drawn at the line's midpoint), Escape and Cancel keep the old label, and
# without a selected line the command opens nothing.
# Usage: x_line_text.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 73
xt_start_program

DIALOG_TITLE='^Enter line text$'

# The label sits on the midpoint (200,200), its baseline on the line.
LABEL_BOX=(160 186 81 13)
label_ink() {
    local shot=$XT_WORK/label.png
    xt_shot "$shot"
    echo $((81 * 13 - $(xt_count_color "$shot" FFFFFF "${LABEL_BOX[@]}")))
}

# open_dialog: presses Enter line text and waits for the dialog; sets
# DIALOG and its leaves FIELD, CANCEL, OK ("ID W H X Y").
open_dialog() {
    xt_click_toolbar text
    DIALOG=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name "$DIALOG_TITLE" |
        head -n 1)
    [ -n "$DIALOG" ] || xt_die "the line text dialog did not open"
    # Leaves top to bottom: label, text field, separator, then the two
    # buttons side by side (Cancel left of OK).
    local leaves
    leaves=$(xt_leaf_windows "$DIALOG" | sort -k5,5n -k4,4n)
    FIELD=$(sed -n 2p <<<"$leaves")
    CANCEL=$(sed -n 4p <<<"$leaves")
    OK=$(sed -n 5p <<<"$leaves")
    xdotool windowfocus --sync "$DIALOG"
    sleep "$XT_PACE"
}

# Waits until the dialog is gone, then lets the canvas repaint.
dialog_closed() {
    local _
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$DIALOG_TITLE" >/dev/null || break
        sleep 0.05
    done
    if xdotool search --onlyvisible --name "$DIALOG_TITLE" >/dev/null; then
        xt_fail "the dialog is still open after $1"
    fi
    xt_settle
}

type_into_field() {
    xt_click_leaf "$FIELD"
    xdotool type --delay 30 "$1"
    sleep "$XT_PACE"
}

xt_stroke 100 200 300 200
xt_right_click 200 200
[ "$(label_ink)" -eq 0 ] || xt_fail "a new line shows a label"

# Enter in the field accepts what was typed.
open_dialog
# It opens at the pointer, which is still over the toolbar button.
read -r _ bw bh bx by <<<"$(xt_toolbar_button text)"
read -r dx dy dw dh <<<"$(xwininfo -id "$DIALOG" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')"
px=$((bx + bw / 2))
py=$((by + bh / 2))
[ "$px" -ge "$dx" ] && [ "$px" -lt $((dx + dw)) ] && [ "$py" -ge "$dy" ] &&
    [ "$py" -lt $((dy + dh)) ] || xt_fail "dialog at ${dw}x${dh}+$dx+$dy does not hold the pointer"
type_into_field "Streha"
xdotool key Return
dialog_closed "Enter"
labelled=$(label_ink)
[ "$labelled" -gt 20 ] || xt_fail "no label drawn after Enter ($labelled pixels)"

# The field starts with the current label: accepting it unchanged keeps it.
open_dialog
xt_click_leaf "$OK"
dialog_closed "OK"
[ "$(label_ink)" -eq "$labelled" ] || xt_fail "accepting the shown text changed the label"

# Escape and Cancel drop what was typed.
open_dialog
type_into_field "Okno"
xdotool key Escape
dialog_closed "Escape"
[ "$(label_ink)" -eq "$labelled" ] || xt_fail "Escape changed the label"
open_dialog
type_into_field "Okno"
xt_click_leaf "$CANCEL"
dialog_closed "Cancel"
[ "$(label_ink)" -eq "$labelled" ] || xt_fail "Cancel changed the label"

# Accepting an emptied field clears the label.
open_dialog
xt_click_leaf "$FIELD"
xdotool key End
xdotool key --delay 20 --repeat 12 BackSpace
xt_click_leaf "$OK"
dialog_closed "OK on an empty field"
[ "$(label_ink)" -eq 0 ] || xt_fail "the label is still drawn after accepting an empty field"

# With the selected line deleted, the still enabled command opens nothing.
xt_right_double_click 200 200
xt_click_toolbar text
sleep 1
if xdotool search --onlyvisible --name "$DIALOG_TITLE" >/dev/null; then
    xt_fail "the dialog opened without a selected line"
    xdotool key Escape
fi
xt_settle

xt_quit
xt_pass
