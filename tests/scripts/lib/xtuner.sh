# Helpers for the tests that drive the tuner dialog; source after xtest.sh
# and xt_start_program.
#
#   xtn_open                      # Tune parameters; finds the dialog
#   xtn_section recognizer        # opens a section, finds its canvas and sliders
#   xtn_preview_stroke 20 100  60 70  100 58
#   xtn_key_slider 1 6 8          # slider 1 of the section from 6 to 8 by keys
#   xtn_drag_slider 1 6 8         # the same with the mouse (sends changes)
#   xtn_close_ok / xtn_close_escape
#
# Without a window manager the dialog maps at its requested place and gets
# no keyboard focus of its own: keys need a windowfocus first.

XTN_TITLE='^Orlek - AI$'
XTN_DIALOG=
XTN_CANVAS=
XTN_CANVAS_X=0
XTN_CANVAS_Y=0
XTN_CANVAS_W=0
XTN_CANVAS_H=0
XTN_SLIDERS=()
XTN_RANGE_LO=()
XTN_RANGE_HI=()

xtn_open() {
    xt_click_toolbar tune
    XTN_DIALOG=$(timeout "$XT_TIMEOUT" xdotool search --sync --onlyvisible --name "$XTN_TITLE" |
        head -n 1)
    [ -n "$XTN_DIALOG" ] || xt_die "the tuner did not open"
    # The first section is open from the start.
    xtn_wait_section connection
}

xtn_is_open() { xdotool search --onlyvisible --name "$XTN_TITLE" >/dev/null 2>&1; }

xtn_wait_closed() {
    local i
    for i in $(seq 200); do
        xtn_is_open || return 0
        sleep 0.05
    done
    xt_fail "the tuner is still open"
    return 1
}

xtn_close_ok() {
    local id w h x y
    # OK is the only leaf right of and below every section.
    read -r id w h x y <<<"$(xtn_viewable_leaves | sort -k5,5n -k4,4n | tail -n 1)"
    xt_click_leaf "$id $w $h $x $y"
    xtn_wait_closed
}

xtn_close_escape() {
    xdotool windowfocus --sync "$XTN_DIALOG"
    xdotool key Escape
    xtn_wait_closed
}

# Leaves of the dialog that are on screen, as "ID W H ABSX ABSY"; the
# closed sections keep unmapped windows in the tree.
xtn_viewable_leaves() {
    local visible id rest
    visible=" $(xdotool search --onlyvisible --name '' | tr '\n' ' ') "
    xt_leaf_windows "$XTN_DIALOG" | while read -r id rest; do
        [[ $visible == *" $((id)) "* ]] && echo "$id $rest"
    done
}

# The four section titles, in creation order (window ids grow with it).
xtn_title_leaf() {
    local index
    case $1 in
    connection) index=1 ;;
    angle) index=2 ;;
    recognizer) index=3 ;;
    relations) index=4 ;;
    *) xt_die "no section $1" ;;
    esac
    local id rest
    xtn_viewable_leaves | awk '$3 == 19 && $2 > 500' | while read -r id rest; do
        echo "$((id)) $id $rest"
    done | sort -n | cut -d' ' -f2- | sed -n "${index}p"
}

xtn_section() {
    xt_click_leaf "$(xtn_title_leaf "$1")"
    xtn_wait_section "$1"
}

# Waits until the section's canvas is on screen and the shutter has stopped
# moving, then finds its canvas (the largest leaf) and sliders (leaves as
# wide as the canvas, below it, top to bottom).
xtn_wait_section() {
    local name=$1 previous= current i
    case $name in
    connection) XTN_RANGE_LO=(0) XTN_RANGE_HI=(50) ;;
    angle) XTN_RANGE_LO=(0) XTN_RANGE_HI=(50) ;;
    recognizer) XTN_RANGE_LO=(0 0) XTN_RANGE_HI=(10 5) ;;
    esac
    local leaves
    for i in $(seq 100); do
        leaves=$(xtn_viewable_leaves)
        current=$(awk '{ print $2 * $3, $0 }' <<<"$leaves" | sort -n -r | head -n 1)
        if [ -n "$current" ] && [ "$current" = "$previous" ]; then
            read -r _ XTN_CANVAS XTN_CANVAS_W XTN_CANVAS_H XTN_CANVAS_X XTN_CANVAS_Y <<<"$current"
            # The pictures' boxes are fixed at 250 x 290; the Recognizer box fills.
            if { [ "$name" = recognizer ] && [ "$XTN_CANVAS_W" -gt 300 ]; } ||
                { [ "$name" != recognizer ] && [ "$XTN_CANVAS_W" -lt 300 ]; }; then
                mapfile -t XTN_SLIDERS < <(awk -v w="$XTN_CANVAS_W" \
                    -v bottom=$((XTN_CANVAS_Y + XTN_CANVAS_H)) '$2 == w && $5 >= bottom' \
                    <<<"$leaves" | sort -k5,5n)
                [ "${#XTN_SLIDERS[@]}" -eq "${#XTN_RANGE_LO[@]}" ] && return 0
            fi
        fi
        previous=$current
        sleep 0.05
    done
    xt_die "section $name did not open"
}

# xtn_head_center N VALUE: screen x,y of slider N's head at VALUE. The head is
# 20 pixels wide and travels over the width less both 2-pixel borders.
xtn_head_center() {
    local n=$1 value=$2 id w h x y lo hi
    read -r id w h x y <<<"${XTN_SLIDERS[$((n - 1))]}"
    lo=${XTN_RANGE_LO[$((n - 1))]}
    hi=${XTN_RANGE_HI[$((n - 1))]}
    echo "$((x + 2 + (w - 24) * (value - lo) / (hi - lo) + 10)) $((y + h / 2))"
}

# xtn_head_right N: x of slider N's head's dark right edge, relative to the
# slider, or nothing. The trough's left border is the only other black.
xtn_head_right() {
    local n=$1 id w h x y
    read -r id w h x y <<<"${XTN_SLIDERS[$((n - 1))]}"
    import -window "$id" "$XT_WORK/slider.png"
    convert "$XT_WORK/slider.png" -crop "$((w - 2))x1+2+$((h / 2))" +repage txt:- |
        awk -F'[ ,:]+' 'NR > 1 && /#000000/ { print $1 + 2; exit }'
}

# xtn_expect_slider N VALUE: slider N's head stands where VALUE puts it.
xtn_expect_slider() {
    local n=$1 value=$2 id w h x y lo hi right expected
    read -r id w h x y <<<"${XTN_SLIDERS[$((n - 1))]}"
    lo=${XTN_RANGE_LO[$((n - 1))]}
    hi=${XTN_RANGE_HI[$((n - 1))]}
    expected=$((2 + (w - 24) * (value - lo) / (hi - lo) + 19))
    right=$(xtn_head_right "$n")
    [ "$right" = "$expected" ] ||
        xt_fail "slider $n: head edge at ${right:-nowhere}, expected $expected (value $value)"
}

# xtn_key_slider N FROM TO: takes the focus with a click on the head (which
# does not move it) and steps with the arrow keys. Keys change the value
# without a change message, so nothing is redrawn but the pictures.
xtn_key_slider() {
    local n=$1 from=$2 to=$3 cx cy key count
    read -r cx cy <<<"$(xtn_head_center "$n" "$from")"
    xdotool mousemove --sync "$cx" "$cy"
    sleep "$XT_PACE"
    xdotool click 1
    sleep "$XT_PACE"
    xdotool windowfocus --sync "$XTN_DIALOG"
    if [ "$to" -gt "$from" ]; then key=Right count=$((to - from)); else key=Left count=$((from - to)); fi
    [ "$count" -gt 0 ] && xdotool key --repeat "$count" --delay 20 "$key"
    sleep "$XT_PACE"
}

# xtn_drag_slider N FROM TO: drags the head from FROM's place to TO's; the
# slider reports every step as a change while it moves.
xtn_drag_slider() {
    local n=$1 from=$2 to=$3 x1 y1 x2 y2 step
    read -r x1 y1 <<<"$(xtn_head_center "$n" "$from")"
    read -r x2 y2 <<<"$(xtn_head_center "$n" "$to")"
    xdotool mousemove --sync "$x1" "$y1"
    sleep "$XT_PACE"
    xdotool mousedown 1
    sleep "$XT_PACE"
    step=$(((x2 - x1) / 4))
    for x in $((x1 + step)) $((x1 + 2 * step)) $((x1 + 3 * step)) "$x2"; do
        xdotool mousemove "$x" "$y1"
        sleep 0.05
    done
    xdotool mouseup 1
    sleep "$XT_PACE"
}

xtn_move() {
    xdotool mousemove $((XTN_CANVAS_X + $1)) $((XTN_CANVAS_Y + $2))
    sleep "$XT_PACE"
}

# xtn_preview_press X Y, xtn_preview_motions X1 Y1 X2 Y2 ..., xtn_preview_release:
# a stroke on the section's canvas, motions paced and at most 20 pixels apart.
xtn_preview_press() {
    xtn_move "$1" "$2"
    xt_mark
    xdotool mousedown 1
    sleep "$XT_PACE"
}

xtn_preview_motions() {
    local x=$1 y=$2 dx dy adx ady n i
    shift 2
    while [ $# -ge 2 ]; do
        dx=$(($1 - x)) dy=$(($2 - y))
        adx=${dx#-} ady=${dy#-}
        n=$(((adx > ady ? adx : ady) / 20 + 1))
        for i in $(seq 1 "$n"); do xtn_move $((x + dx * i / n)) $((y + dy * i / n)); done
        x=$1 y=$2
        shift 2
    done
}

# Releases and waits until the segmenter has cut the stroke.
xtn_preview_release() {
    xdotool mouseup 1
    xt_wait_for_line '^(y=|Navpicna crta)'
    xt_wait_quiet 0.3
}

# xtn_preview_stroke X1 Y1 X2 Y2 ...
xtn_preview_stroke() {
    xtn_preview_press "$1" "$2"
    xtn_preview_motions "$@"
    xtn_preview_release
}

# The last cut's "Crta:" lines in FILE (the final pieces of the last stroke
# cut, printed after every phase).
xtn_last_cut() {
    awk '/^Crta:/ { if (!run) { block = ""; run = 1 } block = block $0 "\n"; next }
         { run = 0 } END { printf "%s", block }' "$1"
}

# xtn_shot FILE: the section's canvas as an image (canvas coordinates), with
# its pixels listed in FILE.txt as "X Y RRGGBB" for the checks below.
xtn_shot() {
    import -window "$XTN_CANVAS" "$1"
    convert "$1" -alpha off -depth 8 txt:- |
        awk -F'[ ,:]+' 'NR > 1 { for (i = 3; i <= NF; i++) if ($i ~ /^#/) { print $1, $2, substr($i, 2); break } }' \
            >"$1.txt"
}

# xtn_count SHOT RRGGBB X Y W H: pixels of a colour in a region of the canvas.
xtn_count() {
    awk -v c="$2" -v x0="$3" -v y0="$4" -v x1=$(($3 + $5)) -v y1=$(($4 + $6)) '
        $1 >= x0 && $1 < x1 && $2 >= y0 && $2 < y1 && $3 == c { n++ } END { print n + 0 }' "$1.txt"
}

# xtn_near SHOT RRGGBB X Y: the colour is within one pixel of X,Y.
xtn_near() { [ "$(xtn_count "$1" "$2" $(($3 - 1)) $(($4 - 1)) 3 3)" -gt 0 ]; }
