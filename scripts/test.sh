#!/usr/bin/env bash
# Usage: scripts/test.sh           everything, as CI runs it
#        scripts/test.sh --quick   the loop after each change
#
# --quick: the plain build (Release, default flags, as below), its unit tests
# and the fast script tests (golden traces, format and layer checks, the
# replay tool, the install tree). No X display, sanitizers, fuzzers or
# package.
#
# Everything: sets up what is missing and builds four times, then runs each
# kind of test where it proves most:
#   plain build (Release, default flags, tests and benchmarks):
#     unit and script tests; the package test (cpack, lintian, apt install,
#     the installed window started under Xvfb); the libFuzzer targets, built
#     with clang in build/fuzz-clang, ORLEK_FUZZ_SECONDS (60) each
#   sanitized build (Address-, Leak- and UndefinedBehaviorSanitizer):
#     unit and script tests, and every real-window test under Xvfb
#   Debug build (default flags): compiled without a warning, not run
# The real-window tests ran in the plain build too until they ran once,
# here, under the sanitizers, which see everything the plain run saw and
# more; the plain window is still started by the package test.
#
# Schedule on two cores: the sanitized build, then its tests, in the
# foreground; beside them the plain build and the Debug build, niced so that
# they only take what the foreground leaves (the window tests mostly wait on
# X), then the plain build's tests, not niced, for the fuzzers count runs in
# seconds: they run side by side (ORLEK_FUZZ_JOBS, one per processor) and
# build niced. What runs beside is logged to build-logs/beside.log and shown
# when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

jobs=$(nproc)
# Fuzzers run side by side, one per processor, each for its full time.
export ORLEK_FUZZ_JOBS="${ORLEK_FUZZ_JOBS:-$jobs}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Picture export: cairo and fontconfig keep process-long caches.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

# Each build must hold tests of every kind it is meant to run: a cache that
# silently turned a kind off would otherwise pass with half the tests.
check_labels() {
  local dir=$1
  shift
  local label count
  for label in "$@"; do
    count=$(ctest --test-dir "$dir" -N -L "^$label\$" | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
      echo "test.sh: $dir has no tests labelled '$label'" >&2
      exit 1
    fi
    echo "$dir: $count tests labelled $label"
  done
}

# Every option the tests rely on is set here, whatever an earlier run (the
# run command, say) left in a build folder's cache.
configure() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  local common=(-G Ninja "${launcher[@]}" -DORLEK_WARNINGS_AS_ERRORS=ON -DORLEK_BUILD_GUI=ON
    -DORLEK_FUZZ=OFF)
  case $1 in
    build)
      cmake -S . -B build "${common[@]}" -DCMAKE_BUILD_TYPE=Release -U CMAKE_CXX_FLAGS_RELEASE \
        -DORLEK_SANITIZE=OFF -DORLEK_BUILD_TESTS=ON -DORLEK_BUILD_BENCH=ON >/dev/null ;;
    build-sanitize)
      # -O1 with line tables: fast enough to run the soak, readable reports,
      # and half the compile time of -O2 -g under the sanitizers.
      cmake -S . -B build-sanitize "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DORLEK_SANITIZE=ON \
        -DORLEK_BUILD_TESTS=ON -DORLEK_BUILD_BENCH=OFF >/dev/null ;;
    build-debug)
      cmake -S . -B build-debug "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -U CMAKE_CXX_FLAGS_DEBUG \
        -DORLEK_SANITIZE=OFF -DORLEK_BUILD_TESTS=OFF -DORLEK_BUILD_BENCH=OFF >/dev/null ;;
  esac
}

if [ $quick -eq 1 ]; then
  bash scripts/deps.sh test
  configure build
  echo "== plain build (Release, default flags)"
  cmake --build build -j "$jobs"
  check_labels build unit script
  echo "== unit and script tests, plain build"
  ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" -L '^(unit|script)$'
  echo "Quick tests passed."
  exit 0
fi

# What the builds need first; the rest (clang, Xvfb, the package tools)
# installs while the sanitized build compiles.
bash scripts/deps.sh test-build
mkdir -p build-logs
rm -f build-logs/deps.status
{
  status=0
  bash scripts/deps.sh test || status=$?
  echo $status >build-logs/deps.status
  exit $status
} >build-logs/deps.log 2>&1 </dev/null &
deps_pid=$!
beside_pid=
stop_beside() {
  if [ -n "$beside_pid" ] && kill -0 "$beside_pid" 2>/dev/null; then
    kill -- "-$beside_pid" 2>/dev/null || true
    echo "test.sh: stopped what ran beside; its log so far:" >&2
    cat build-logs/beside.log >&2
  fi
}
trap stop_beside EXIT
export -f check_labels

configure build-sanitize
configure build
configure build-debug

echo "== beside: plain build and Debug build (niced), then the plain build's tests (build-logs/beside.log)"
# It starts now, so that it uses whatever the sanitized build leaves of the
# processors. A process group of its own (set -m), so that a failure stops
# all of it; not a session of its own (setsid), where the kernel's
# autogroups would give it an equal share whatever its nice value.
set -m
bash -c '
  set -euo pipefail
  echo "== plain build (Release, default flags)"
  nice -n 19 cmake --build build -j "$1"
  # Unit tests are listed once their programs are built.
  check_labels build unit script fuzz package
  echo "== debug build (Debug, default flags; compiled, not run)"
  nice -n 19 cmake --build build-debug -j "$1"
  while [ ! -e build-logs/deps.status ]; do sleep 1; done
  [ "$(cat build-logs/deps.status)" = 0 ]
  echo "== tests, plain build: unit, script, fuzz, package"
  ctest --test-dir build --output-on-failure --no-tests=error -j "$1" -L "^(unit|script|fuzz|package)\$"
' beside "$jobs" >build-logs/beside.log 2>&1 </dev/null &
beside_pid=$!
set +m

echo "== sanitized build"
cmake --build build-sanitize -j "$jobs"
if ! wait "$deps_pid"; then
  cat build-logs/deps.log >&2
  exit 1
fi
cat build-logs/deps.log
check_labels build-sanitize unit script gui

echo "== tests, sanitized build: unit, script, gui"
status=0
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" || status=$?
if [ $status -ne 0 ]; then
  echo "test.sh: tests failed in the sanitized build" >&2
  exit $status
fi
status=0
wait "$beside_pid" || status=$?
beside_pid=
cat build-logs/beside.log
if [ $status -ne 0 ]; then
  echo "test.sh: the plain build, its tests or the Debug build failed (above)" >&2
  exit $status
fi
echo "All tests passed."
