#!/usr/bin/env bash
# Runs the FOX repaint benchmark on a private Xvfb display.
# Usage: bench/fox/run_under_xvfb.sh BUILD_DIR [benchmark options...]
set -eu
build=${1:?build directory expected}
shift
display=${ORLEK_BENCH_DISPLAY:-74}
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xdpyinfo -display ":$display" >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=":$display" "$build/orlek_bench_repaint" "$@"
