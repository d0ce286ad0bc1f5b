#!/usr/bin/env bash
# Repainting only what changed, on the real window: after every gesture of a
# random session (strokes, drags of lines and endpoints, deletions, marker
# picks, restyles), the canvas must look exactly as a full repaint of the
# same drawing makes it look. The full repaint is forced by hiding and
# showing the markers, and at the end by resizing the window and back.
# Usage: x_partial_repaint.sh BUILD_DIR [SEED] [GESTURES]
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 65
SEED=${2:-20261216}
GESTURES=${3:-24}
xt_start_program
RANDOM=$SEED

W=$XT_CANVAS_W
H=$XT_CANVAS_H
# Lines as drawn, "X1 Y1 X2 Y2": targets for drags, deletions and new strokes.
declare -a drawn=()

rnd() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
# Keeps clear of the settle click's corner and of the canvas edges.
rx() { rnd 20 $((W - 40)); }
ry() { rnd 20 $((H - 40)); }
clamp_x() { local v=$1; ((v < 12)) && v=12; ((v > W - 40)) && v=$((W - 40)); echo "$v"; }
clamp_y() { local v=$1; ((v < 12)) && v=12; ((v > H - 40)) && v=$((H - 40)); echo "$v"; }

pick_line() {
    [ ${#drawn[@]} -gt 0 ] || return 1
    echo "${drawn[$((RANDOM % ${#drawn[@]}))]}"
}

# same_as_full WHAT: the canvas now, against the canvas after a full repaint.
checks=0
same_as_full() {
    local partial=$XT_WORK/partial.png full=$XT_WORK/full.png
    xt_shot "$partial"
    xt_begin_action
    xt_click_toolbar hide
    xt_click_toolbar show
    xt_settle
    xt_shot "$full"
    local differ
    differ=$(compare -metric AE "$partial" "$full" null: 2>&1)
    checks=$((checks + 1))
    if [ "$differ" != "0" ]; then
        cp "$partial" "$XT_WORK/partial-$checks.png"
        cp "$full" "$XT_WORK/full-$checks.png"
        xt_fail "after $1: $differ pixels differ from a full repaint (shots partial-$checks.png, full-$checks.png)"
    fi
}

stroke() {
    local x1 y1 x2 y2
    if [ $((RANDOM % 3)) -eq 0 ] && line=$(pick_line); then
        read -r x1 y1 _ _ <<<"$line"
    else
        x1=$(rx)
        y1=$(ry)
    fi
    x2=$(clamp_x $((x1 + $(rnd -150 150))))
    y2=$(clamp_y $((y1 + $(rnd -150 150))))
    if [ $((RANDOM % 2)) -eq 0 ]; then
        local x3 y3
        x3=$(clamp_x $((x2 + $(rnd -120 120))))
        y3=$(clamp_y $((y2 + $(rnd -120 120))))
        xt_stroke "$x1" "$y1" "$x2" "$y2" "$x3" "$y3"
        drawn+=("$x1 $y1 $x2 $y2" "$x2 $y2 $x3 $y3")
    else
        xt_stroke "$x1" "$y1" "$x2" "$y2"
        drawn+=("$x1 $y1 $x2 $y2")
    fi
}

drag() {
    local line x1 y1 x2 y2 x y
    line=$(pick_line) || return 0
    read -r x1 y1 x2 y2 <<<"$line"
    case $((RANDOM % 3)) in
    0) x=$(((x1 + x2) / 2)) y=$(((y1 + y2) / 2)) ;;
    1) x=$x1 y=$y1 ;;
    *) x=$x2 y=$y2 ;;
    esac
    xt_right_drag "$x" "$y" "$(clamp_x $((x + $(rnd -60 60))))" "$(clamp_y $((y + $(rnd -60 60))))"
}

delete_line() {
    local line x1 y1 x2 y2
    line=$(pick_line) || return 0
    read -r x1 y1 x2 y2 <<<"$line"
    sleep 0.45 # not a double click with an earlier right click
    xt_right_double_click $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
}

pick_marker() {
    local line x1 y1
    line=$(pick_line) || return 0
    read -r x1 y1 _ _ <<<"$line"
    xt_right_click $((x1 + 5)) "$y1"
}

restyle() {
    local line x1 y1 x2 y2
    line=$(pick_line) || return 0
    read -r x1 y1 x2 y2 <<<"$line"
    xt_right_click $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
    if [ $((RANDOM % 2)) -eq 0 ]; then
        xt_click_leaf "$(xt_color_button "$(rnd 1 8)")"
    else
        xt_click_leaf "$(xt_width_button "$(rnd 1 5)")"
    fi
    xt_settle
}

for i in $(seq 1 "$GESTURES"); do
    choice=$((RANDOM % 100))
    if [ "$choice" -lt 40 ] || [ ${#drawn[@]} -lt 2 ]; then
        what=stroke
    elif [ "$choice" -lt 65 ]; then
        what=drag
    elif [ "$choice" -lt 75 ]; then
        what=delete_line
    elif [ "$choice" -lt 85 ]; then
        what=pick_marker
    else
        what=restyle
    fi
    $what
    same_as_full "gesture $i ($what)"
done

# A resize makes the canvas lose what it held: the window repaints in full.
xt_shot "$XT_WORK/before-resize.png"
geometry=$(xwininfo -id "$XT_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
read -r width height <<<"$geometry"
xdotool windowsize "$XT_WINDOW" $((width + 40)) $((height + 30))
sleep 0.3
xdotool windowsize "$XT_WINDOW" "$width" "$height"
sleep 0.3
xt_settle
xt_shot "$XT_WORK/after-resize.png"
differ=$(compare -metric AE "$XT_WORK/before-resize.png" "$XT_WORK/after-resize.png" null: 2>&1)
[ "$differ" = "0" ] || xt_fail "after a resize and back: $differ pixels differ"

xt_log "$checks comparisons with a full repaint"
xt_quit
xt_pass
