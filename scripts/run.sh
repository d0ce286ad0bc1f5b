#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORLEK_BUILD_TESTS=OFF \
  -DORLEK_BUILD_BENCH=OFF >/dev/null
cmake --build build --target orlek

if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
Orlek is built (build/orlek) but there is no X display to show it on (DISPLAY is not set).
Run it from a desktop session, or over SSH with X forwarding (ssh -X), or on a virtual
display, for example:  xvfb-run -s '-screen 0 1280x1024x24' build/orlek
MSG
  exit 1
fi
exec build/orlek "$@"
