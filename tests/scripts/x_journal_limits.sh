#!/usr/bin/env bash
# The journal against what the machine and the command line do to it: a
# session replays the same whatever the options of the program that
# recovers it (--refine), and a drawing opened when there is no room for its
# copy is said in the status bar, leaves no partial file, never recovers as
# the later strokes on an empty canvas, and is journaled again as soon as
# there is room.
# Usage: x_journal_limits.sh BUILD_DIR
. "$(dirname "$0")/lib/xtest.sh"
xt_init "$1" 100

JOURNALS=$HOME/.local/state/orlek
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
expect_same() {
    if [ "$2" != "$3" ]; then
        xt_fail "$1: got '$2', expected '$3'"
    fi
}
kill_program() {
    kill -KILL "$XT_PROGRAM_PID"
    wait "$XT_PROGRAM_PID" 2>/dev/null
    XT_PROGRAM_PID=
}
# Dark pixels of the status bar's text from X on: a message longer than
# what ends before X.
status_text_pixels() {
    local shot=$XT_WORK/window.png w h
    xt_shot_window "$shot"
    read -r w h < <(identify -format '%w %h' "$shot")
    xt_count_color "$shot" 000000 "$1" $((h - 18)) $((w / 2 - $1)) 16
}

# ---- the settings of the session, not of the recovering program -------------
# A square that ends short of its start: the refined mode would close it.
xt_start_program
xt_stroke 100 100 300 100 300 300 100 300 100 114
xt_shot "$XT_WORK/plain.png"
kill_program
xt_start_program --recover --refine
xt_settle
xt_shot "$XT_WORK/recovered.png"
expect_same "pixels differing after recovery with --refine" \
    "$(differing "$XT_WORK/plain.png" "$XT_WORK/recovered.png")" 0
xt_quit
rm -rf "$JOURNALS"

# ---- no room for the copy of the drawing opened --------------------------------
# A drawing of some 30 KiB; the program may write files of at most 8 KiB.
script=$XT_WORK/big.orlek
for i in $(seq 0 59); do
    y=$((20 + i * 8))
    printf 'press L 20 %d\nmotion 120 %d\nmotion 220 %d\nrelease L 220 %d\n' "$y" "$y" "$y" "$y"
done >"$script"
"$XT_BUILD/orlek-replay" --json "$XT_WORK/big.orlek.json" "$script" >/dev/null ||
    xt_die "no big drawing"
[ "$(stat -c %s "$XT_WORK/big.orlek.json")" -gt 16384 ] || xt_die "the drawing is too small"
limited=$XT_WORK/limited.sh
printf '#!/usr/bin/env bash\nulimit -S -f 8\nexec "%s" "$@"\n' "$XT_BUILD/orlek" >"$limited"
chmod +x "$limited"
XT_PROGRAM_SAVED=$XT_PROGRAM
XT_PROGRAM=$limited
xt_start_program "$XT_WORK/big.orlek.json"
XT_PROGRAM=$XT_PROGRAM_SAVED
xt_settle
[ "$(status_text_pixels 300)" -gt 0 ] ||
    xt_fail "the status bar does not say the drawing cannot be journaled"
xt_stroke 400 100 600 300
kill_program
leftovers=$(find "$JOURNALS" -mindepth 1 \( -name '.*' -o -size 0 \) -printf '%f ')
expect_same "partial files left in the journal folder" "$leftovers" ""
"$XT_BUILD/orlek" --list-sessions | tail -n +2 | grep -q . &&
    xt_fail "a journal without the opened drawing is offered for recovery"

# Room again while it runs: the next gesture journals the drawing as it is.
XT_PROGRAM=$limited
xt_start_program "$XT_WORK/big.orlek.json"
XT_PROGRAM=$XT_PROGRAM_SAVED
xt_stroke 400 100 600 300
prlimit --pid "$XT_PROGRAM_PID" --fsize=unlimited:unlimited ||
    xt_skip "prlimit cannot lift the limit here"
xt_stroke 400 400 600 450
xt_shot "$XT_WORK/big.png"
kill_program
xt_start_program --recover
xt_settle
xt_shot "$XT_WORK/big-recovered.png"
expect_same "pixels differing after recovering the drawing journaled again" \
    "$(differing "$XT_WORK/big.png" "$XT_WORK/big-recovered.png")" 0
xt_quit

xt_pass
