#!/usr/bin/env bash
# Sessions and their journals under other running instances: starts of
# other windows (with a drawing to open, or plain) never remove the journal
# of a window still running, nor that of a killed one whose work was not
# saved; `orlek --recover` takes that work even after a later session came
# and went; --list-sessions lists it, --recover=SESSION picks one of
# several, --discard=SESSION removes one, and Ctrl+R in the window recovers
# from a list.
# Usage: x_sessions.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 92

JOURNALS=$HOME/.local/state/orlek
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
expect_same() {
    if [ "$2" != "$3" ]; then
        xt_fail "$1: got '$2', expected '$3'"
    fi
}
visible_windows() { xdotool search --onlyvisible --name "$XT_TITLE" 2>/dev/null | wc -l; }
# The id of the session a process writes (its pid is in the id).
session_of() {
    local file
    file=$(ls "$JOURNALS"/session-*-"$(printf '%010d' "$1")"-*.orlek 2>/dev/null | head -n 1)
    file=${file##*/session-}
    echo "${file%.orlek}"
}
kill_program() {
    kill -KILL "$XT_PROGRAM_PID"
    wait "$XT_PROGRAM_PID" 2>/dev/null
    XT_PROGRAM_PID=
}
# Another window started and ended beside the one under test, without any
# work: it has shown its window and done what it does at start (opening ARGS
# included) before it ends.
other_run() {
    local before pid i
    before=$(visible_windows)
    "$XT_BUILD/orlek" "$@" >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 200); do
        [ "$(visible_windows)" -gt "$before" ] && break
        sleep 0.05
    done
    if [ $# -gt 0 ]; then
        for i in $(seq 200); do
            grep -q '^# opened ' "$JOURNALS"/session-*-"$(printf '%010d' "$pid")"-*.orlek \
                2>/dev/null && break
            sleep 0.05
        done
    fi
    sleep 0.3
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
}
# Dark pixels of the status bar's text right of where "Ready." ends: a
# message longer than that.
status_text_pixels() {
    local shot=$XT_WORK/window.png w h
    xt_shot_window "$shot"
    read -r w h < <(identify -format '%w %h' "$shot")
    xt_count_color "$shot" 000000 100 $((h - 18)) $((w / 2 - 100)) 16
}

"$XT_BUILD/orlek-replay" --json "$XT_WORK/house.orlek.json" \
    "$(dirname "$0")/../../docs/example.orlek" >/dev/null || xt_die "no house drawing"

# A: a square, still running while other windows come and go.
xt_start_program
expect_same "dark pixels of a long status message with nothing to recover" \
    "$(status_text_pixels)" 0
A_PID=$XT_PROGRAM_PID
A_ID=$(session_of "$A_PID")
[ -n "$A_ID" ] || xt_die "no journal of the first window"
xt_stroke 100 100 300 100 300 300 100 300 100 100
xt_shot "$XT_WORK/square.png"
for _ in 1 2 3; do other_run "$XT_WORK/house.orlek.json"; done
[ -f "$JOURNALS/session-$A_ID.orlek" ] || xt_fail "a running window's journal was removed"
ls -l "/proc/$A_PID/fd" | grep -q "session-$A_ID.orlek (deleted)" &&
    xt_fail "the running window writes a journal that is no longer in the folder"
# Each of those runs kept one journal, however often it started it again.
expect_same "journals after three runs with a drawing" "$(ls "$JOURNALS"/session-*.orlek | wc -l)" 4

# Killed, then six plain starts: its work stays.
xt_settle
kill_program
for _ in 1 2 3 4 5 6; do other_run; done
[ -f "$JOURNALS/session-$A_ID.orlek" ] || xt_fail "plain starts removed a killed window's work"
listed=$("$XT_BUILD/orlek" --list-sessions)
expect_same "sessions listed with unsaved work" "$(echo "$listed" | tail -n +2 | cut -d' ' -f1)" \
    "$A_ID"

# A plain start says that work is waiting, without a dialog; the session it
# makes and quits does not hide that work from --recover.
xt_start_program
[ "$(status_text_pixels)" -gt 0 ] || xt_fail "the status bar does not offer the waiting session"
xt_quit
xt_start_program --recover
xt_settle
xt_shot "$XT_WORK/recovered.png"
expect_same "pixels differing from the killed window's square" \
    "$(differing "$XT_WORK/square.png" "$XT_WORK/recovered.png")" 0
RECOVERED_ID=$(session_of "$XT_PROGRAM_PID")
xt_quit
"$XT_BUILD/orlek" --list-sessions | grep -q "^$A_ID " &&
    xt_fail "a session recovered into another is still offered"

# D: a triangle, killed. Two sessions are offered now; each is picked by id.
xt_start_program
D_ID=$(session_of "$XT_PROGRAM_PID")
xt_stroke 400 100 550 300 300 300 400 100
xt_shot "$XT_WORK/triangle.png"
kill_program
expect_same "sessions offered" "$("$XT_BUILD/orlek" --list-sessions | tail -n +2 | wc -l)" 2
xt_start_program --recover="$RECOVERED_ID"
xt_settle
xt_shot "$XT_WORK/picked.png"
expect_same "pixels differing from the square of the session picked" \
    "$(differing "$XT_WORK/square.png" "$XT_WORK/picked.png")" 0
PICKED_ID=$(session_of "$XT_PROGRAM_PID")
xt_quit
"$XT_BUILD/orlek" --discard="$PICKED_ID" || xt_fail "--discard refused a finished session"
[ -f "$JOURNALS/session-$PICKED_ID.orlek" ] && xt_fail "--discard left the journal"
expect_same "sessions offered after discarding one" \
    "$("$XT_BUILD/orlek" --list-sessions | tail -n +2 | cut -d' ' -f1)" "$D_ID"

# Ctrl+R in a plain window lists the waiting session; Return recovers it.
xt_start_program
xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || true
xdotool key ctrl+r
xt_find_dialog "Recover a session"
xdotool windowfocus --sync "$XT_DIALOG"
xdotool key Return
xt_wait_dialog_closed "Recover a session"
xt_settle
xt_shot "$XT_WORK/from-window.png"
expect_same "pixels differing from the triangle recovered with Ctrl+R" \
    "$(differing "$XT_WORK/triangle.png" "$XT_WORK/from-window.png")" 0
xt_quit
"$XT_BUILD/orlek" --list-sessions | grep -q "^$D_ID " &&
    xt_fail "the session recovered with Ctrl+R is still offered"

xt_pass
