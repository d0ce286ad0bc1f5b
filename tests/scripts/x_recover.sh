#!/usr/bin/env bash
# A session killed with SIGKILL in the middle of a stroke comes back with
# `orlek --recover`: the canvas shows exactly what it showed after the last
# complete gesture, the recovered drawing saved with Ctrl+S is byte for byte
# the document the replay tool makes of the journal, and the recovered
# session journals on from there.
# Usage: x_recover.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 88
xt_start_program

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
expect_same() {
    if [ "$2" != "$3" ]; then
        xt_fail "$1: got '$2', expected '$3'"
    fi
}
JOURNALS=$HOME/.local/state/orlek

# A square, a drag of its top line, a red pen and a slanted stroke.
xt_stroke 100 100 300 100 300 300 100 300 100 100
xt_right_drag 200 100 200 80
xt_click_leaf "$(xt_color_button 2)"
xt_stroke 400 400 520 330
xt_shot "$XT_WORK/before.png"

# A stroke under way when the program is killed.
xt_move 600 100
xt_press 1
xt_motion_steps 600 100 700 200
kill -KILL "$XT_PROGRAM_PID"
wait "$XT_PROGRAM_PID" 2>/dev/null
XT_PROGRAM_PID=
xdotool mouseup 1

journal=$(ls "$JOURNALS"/session-*.orlek | tail -n 1)
[ -n "$journal" ] || xt_die "no journal in $JOURNALS"
id=${journal##*/session-}
"$XT_BUILD/orlek" --list-sessions | grep -q "^${id%.orlek} " ||
    xt_fail "--list-sessions does not list the killed session"
# Played by the replay tool, the journal draws what the window showed.
"$XT_BUILD/orlek-replay" --json "$XT_WORK/replayed.json" "$journal" >/dev/null ||
    xt_fail "the replay tool did not play the journal"

xt_start_program --recover
xt_settle
xt_shot "$XT_WORK/after.png"
expect_same "pixels differing from before the kill" \
    "$(differing "$XT_WORK/before.png" "$XT_WORK/after.png")" 0

# Saved from the recovered window, the drawing is the journal's document.
xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
xdotool key ctrl+s
xt_file_dialog "Save drawing" "$XT_WORK/recovered.orlek.json"
[ -f "$XT_WORK/recovered.orlek.json" ] || xt_die "Ctrl+S wrote no recovered.orlek.json"
cmp "$XT_WORK/replayed.json" "$XT_WORK/recovered.orlek.json" >&2 ||
    xt_fail "the recovered drawing differs from the replay tool's document of the journal"

# The recovered session has a journal of its own that starts where the old
# one ended: killed again at once, it recovers the same drawing. Its work was
# saved, so it is picked by its id.
kill -KILL "$XT_PROGRAM_PID"
wait "$XT_PROGRAM_PID" 2>/dev/null
XT_PROGRAM_PID=
expect_same "journals kept" "$(ls "$JOURNALS"/session-*.orlek | wc -l)" 2
second=$(ls "$JOURNALS"/session-*.orlek | tail -n 1)
second=${second##*/session-}
xt_start_program --recover="${second%.orlek}"
xt_settle
xt_shot "$XT_WORK/again.png"
expect_same "pixels differing after a second recovery" \
    "$(differing "$XT_WORK/before.png" "$XT_WORK/again.png")" 0

xt_quit
xt_pass
