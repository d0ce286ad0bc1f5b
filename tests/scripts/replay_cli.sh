#!/usr/bin/env bash
# The replay tool as a user runs it: input from a file or standard input,
# the trace on standard output, the SVG and JSON files, and every kind of
# bad input with its message and exit status, never clobbering old files.
# Usage: replay_cli.sh BUILD_DIR
set -u
BUILD=${1:?build directory expected}
REPLAY=$(cd "$BUILD" && pwd)/orlek-replay
DATA=$(cd "$(dirname "$0")/../data/replay" && pwd)
[ -x "$REPLAY" ] || { echo "no replay tool at $REPLAY" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orlek-replay-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
passed=0
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=$((failed + 1))
}
ok() { passed=$((passed + 1)); }

# run STDIN_FILE ARGS...: runs the tool; sets status, out, err.
run() {
    local input=$1
    shift
    # Bounded: a tool that blocks on a FIFO fails instead of hanging.
    timeout 120 "$REPLAY" "$@" <"$input" >out.txt 2>err.txt
    status=$?
    out=$(cat out.txt)
    err=$(cat err.txt)
}

# expect WHAT STATUS STDERR_TEXT: the last run ended so and said so.
expect() {
    local what=$1 want_status=$2 want_err=$3
    if [ "$status" -ne "$want_status" ]; then
        fail "$what: status $status, expected $want_status (stderr: $err)"
    elif [[ $err != *"$want_err"* ]]; then
        fail "$what: stderr '$err' does not contain '$want_err'"
    else
        ok
    fi
}

# same_file WHAT ACTUAL EXPECTED: the files agree; when EXPECTED is a golden
# under tests/data, ACTUAL is kept beside it as EXPECTED.actual to diff.
same_file() {
    if cmp -s "$2" "$3"; then
        ok
        [[ $3 != "$DATA"/* ]] || rm -f "$3.actual"
    elif [[ $3 == "$DATA"/* ]]; then
        cp "$2" "$3.actual"
        fail "$1: differs from its golden: diff -u $3 $3.actual"
    else
        fail "$1: $2 differs from $3"
    fi
}

# ---- a good script, from a file, from "-" and from standard input -----------
run /dev/null --svg l.svg --json l.json "$DATA/l_figure.orlek"
expect "script file" 0 ""
[ -z "$err" ] || fail "script file: unexpected stderr: $err"
same_file "trace" out.txt "$DATA/l_figure.trace"
same_file "svg" l.svg "$DATA/l_figure.svg"
same_file "json" l.json "$DATA/l_figure.json"
run "$DATA/l_figure.orlek" --json stdin.json
expect "standard input" 0 ""
same_file "trace from stdin" out.txt "$DATA/l_figure.trace"
same_file "json from stdin" stdin.json "$DATA/l_figure.json"
run "$DATA/l_figure.orlek" - --svg dash.svg
expect "dash" 0 ""
same_file "svg from -" dash.svg "$DATA/l_figure.svg"
# The outputs are well-formed for ordinary readers.
if command -v python3 >/dev/null; then
    python3 -c 'import json,sys; json.load(open(sys.argv[1]))' l.json && ok || fail "JSON does not parse"
    python3 -c 'import sys,xml.dom.minidom as m; m.parse(sys.argv[1])' l.svg && ok ||
        fail "SVG does not parse"
fi
[ -z "$(ls -A | grep '^\.')" ] && ok || fail "temporary files left: $(ls -A)"

# ---- malformed scripts: message with the line, status 2, old files kept -----
bad_case() {
    local what=$1 text=$2 want=$3
    printf 'OLD SVG' >keep.svg
    printf 'OLD JSON' >keep.json
    printf '%b' "$text" >bad.orlek
    run /dev/null --svg keep.svg --json keep.json bad.orlek
    expect "$what" 2 "orlek-replay: bad.orlek: line $want"
    [ -z "$out" ] || fail "$what: the run started before the script was checked: $out"
    [ "$(cat keep.svg)" = "OLD SVG" ] && [ "$(cat keep.json)" = "OLD JSON" ] && ok ||
        fail "$what: an earlier output file was clobbered"
}
bad_case "unknown word" 'press L 1 2\nwiggle 3 4\n' "2: unknown event 'wiggle'"
bad_case "missing field" '# c\n\nmotion 5\n' "3: missing field: expected motion X Y"
bad_case "extra field" 'release L 1 2 3\n' "1: extra field '3': expected release BUTTON X Y"
bad_case "not an integer" 'press L 1 2.5\n' "1: '2.5' is not an integer"
bad_case "coordinate" 'motion 0 -40000\n' "1: y coordinate '-40000' is outside -32768..32767"
bad_case "canvas size" 'canvas 800 0\n' "1: canvas height '0' is outside 1..32767"
bad_case "colour" 'cmd color 1 1 1\n' "1: colour 1 1 1 is not one of the eight palette colours"
bad_case "width" 'cmd width 9\n' "1: width '9' is outside 1..5"
bad_case "late canvas" 'expose\ncanvas 10 10\n' "2: canvas must come before the first event"
# A bad last line stops even a long script before its first event runs.
{ for i in $(seq 2000); do echo "press R $i 5"; done; echo "cmd rewind"; } >long.orlek
run /dev/null long.orlek
expect "long script" 2 "line 2001: unknown command 'rewind'"
[ -z "$out" ] && ok || fail "long script: events ran before the error was found"
run bad.orlek
expect "error from stdin" 2 "orlek-replay: <stdin>: line 2: canvas must come before the first event"

# ---- scripts that cannot be read ------------------------------------------------
run /dev/null nothing-here.orlek
expect "missing script" 2 "orlek-replay: cannot read script 'nothing-here.orlek': No such file or directory"
mkdir folder.orlek
run /dev/null folder.orlek
expect "folder as script" 2 "orlek-replay: cannot read script 'folder.orlek': Is a directory"

# ---- outputs that cannot be written: clear message, non-zero status ------------
run /dev/null --svg no-such-dir/out.svg "$DATA/l_figure.orlek"
expect "svg in a missing folder" 1 "orlek-replay: cannot write 'no-such-dir/out.svg': No such file or directory"
mkdir taken.json
run /dev/null --json taken.json "$DATA/l_figure.orlek"
expect "json onto a folder" 1 "orlek-replay: cannot write 'taken.json': Is a directory"
[ -d taken.json ] && ok || fail "the folder in the way was replaced"

# ---- saved drawings: go on from one, and refuse a bad one -------------------------
# Half the figure, saved; the other half played on the opened drawing gives
# the same trace lines and the same drawing as the whole figure at once.
cp "$DATA/l_figure.orlek" first.orlek
printf '%s\n' 'cmd color 255 0 0' 'press L 250 250' 'motion 250 200' 'motion 251 150' \
    'motion 252 100' 'release L 252 100' 'press R 175 250' 'motion 180 260' 'release R 180 260' \
    'text Vrata' >rest.orlek
cat first.orlek rest.orlek >whole.orlek
run /dev/null --json whole.orlek.json whole.orlek
whole_trace=$out
run /dev/null --json half.orlek.json first.orlek
first_trace=$out
run /dev/null --open half.orlek.json --json continued.orlek.json rest.orlek
expect "open and go on" 0 ""
[ -n "$out" ] && [ "$first_trace"$'\n'"$out" = "$whole_trace" ] && ok ||
    fail "the trace of the two halves differs from the whole"
grep -q '"label": "Vrata"' continued.orlek.json && ok || fail "the text event labelled nothing"
same_file "the drawing of the two halves" continued.orlek.json whole.orlek.json
run /dev/null --png l.png --pdf l.pdf "$DATA/l_figure.orlek"
expect "pictures" 0 ""
[ "$(head -c 8 l.png | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] && ok || fail "l.png is not a PNG"
[ "$(head -c 5 l.pdf)" = "%PDF-" ] && ok || fail "l.pdf is not a PDF"
printf '{"format": "orlek-drawing", "version": 1, "canvas": {}}' >bad.orlek.json
printf 'KEEP' >keep.json
run /dev/null --open bad.orlek.json --json keep.json "$DATA/l_figure.orlek"
expect "bad drawing" 2 "orlek-replay: cannot open 'bad.orlek.json': document: missing member \"pen\""
[ "$(cat keep.json)" = KEEP ] && [ -z "$out" ] && ok || fail "a bad drawing still ran the script"
run /dev/null --open nothing.orlek.json "$DATA/l_figure.orlek"
expect "missing drawing" 2 "orlek-replay: cannot open 'nothing.orlek.json': No such file or directory"

# ---- hostile outputs and drawings: links written through, the rest refused ------
mkfifo fifo.json
ln -s /dev/null null.png
printf 'OLD' >ro.svg
chmod 0444 ro.svg
printf 'OLD' >real.pdf
ln -s real.pdf link.pdf
while IFS='|' read -r option target want_status want; do
    run /dev/null "$option" "$target" "$DATA/l_figure.orlek"
    expect "$option onto $target" "$want_status" "$want"
done <<'EOF_CASES'
--json|fifo.json|1|orlek-replay: cannot write 'fifo.json': not a regular file (a FIFO)
--png|null.png|1|orlek-replay: cannot write 'null.png': not a regular file (a character device)
--pdf|null.png|1|orlek-replay: cannot write 'null.png': not a regular file (a character device)
--svg|ro.svg|1|orlek-replay: cannot write 'ro.svg': the file is write-protected
--pdf|link.pdf|0|
--open|fifo.json|2|orlek-replay: cannot open 'fifo.json': not a regular file (a FIFO)
--open|/dev/zero|2|orlek-replay: cannot open '/dev/zero': not a regular file (a character device)
EOF_CASES
[ -p fifo.json ] && [ -L null.png ] && [ -c /dev/null ] && [ "$(cat ro.svg)" = OLD ] && ok ||
    fail "a refused target was replaced"
[ -L link.pdf ] && [ "$(head -c 5 real.pdf)" = "%PDF-" ] && ok || fail "the link was not written through"
# A PNG of the largest canvas is scaled down to the pixel limit, and says so.
printf 'canvas 32767 32767\n' >big.orlek
run /dev/null --png big.png big.orlek
expect "largest canvas" 0 "orlek-replay: 'big.png': scaled down to 8192 by 8192 pixels (25%) to stay within 16384 pixels a side and 64 megapixels"
[ "$(head -c 24 big.png | tail -c 8 | od -An -tx1 | tr -d ' \n')" = 0000200000002000 ] && ok ||
    fail "big.png is not 8192 by 8192"
[ -z "$(ls -A | grep '^\.')" ] && ok || fail "temporary files left: $(ls -A)"

# ---- refused gestures: told on standard error, the drawing as it was -------------
# A drawing whose serial counter is at the largest id a document holds: a
# stroke on it is refused, and what is saved opens again.
sed 's/"serialCounter": [0-9]*/"serialCounter": 1073741824/' half.orlek.json >full.orlek.json
run /dev/null --open full.orlek.json --json full-after.orlek.json rest.orlek
expect "stroke at the last serial id" 0 \
    "orlek-replay: rest.orlek: line 6: The drawing has used up its serial ids (1073741824)"
run /dev/null --open full-after.orlek.json --json full-again.orlek.json /dev/null
expect "what was saved at the last serial id opens" 0 ""
grep -q '"serialCounter": 1073741824' full-after.orlek.json && ok ||
    fail "the saved drawing's serial counter moved"
# A stroke over far more pixels than one may have: refused whole, the run
# goes on and the trace of the stroke after it is that of a fresh drawing.
{
    echo 'press L 0 0'
    for i in $(seq 1 400); do echo "motion $(((i % 2) * 799)) $((i % 599))"; done
    echo 'release L 400 300'
    cat "$DATA/l_figure.orlek"
} >long.orlek
run /dev/null --json long.orlek.json long.orlek
expect "too long a stroke" 0 "orlek-replay: long.orlek: line 402: Stroke not kept: it is longer than 200000 pixels"
[[ $err == *"line 252: Stroke too long"* ]] && ok || fail "the stroke was not announced while drawn"
[[ $out != *orlek-replay* ]] && ok || fail "a notice went to standard output"
run /dev/null --json l-only.orlek.json "$DATA/l_figure.orlek"
l_trace=$out
run /dev/null long.orlek
[ "${out: -${#l_trace}}" = "$l_trace" ] && ok || fail "the refused stroke changed what came after it"

# ---- command line ----------------------------------------------------------------
usage_case() {
    local what=$1 want=$2
    shift 2
    run /dev/null "$@"
    expect "$what" 2 "$want"
    [[ $err == *"usage: orlek-replay [--open FILE] [--png FILE] [--pdf FILE] [--svg FILE] [--json FILE] [SCRIPT]"* ]] && ok ||
        fail "$what: no usage text"
}
usage_case "unknown option" "unknown option '--gif'" --gif x.gif
usage_case "open without value" "--open needs a file name" --open
usage_case "option without value" "--svg needs a file name" --svg
usage_case "option twice" "--json given twice" --json a.json --json b.json
usage_case "two scripts" "more than one script given" a.orlek b.orlek
run /dev/null --help
expect "help" 0 ""
[[ $out == usage:* ]] && ok || fail "--help does not print the usage on stdout"
# The version is the build's project version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
run /dev/null --version
expect "version" 0 ""
[ -n "$version" ] && [ "$out" = "orlek-replay $version" ] && ok ||
    fail "--version printed '$out', expected 'orlek-replay $version'"

echo "replay_cli: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
