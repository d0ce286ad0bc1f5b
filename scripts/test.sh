#!/usr/bin/env bash
# Sets up what is missing, builds everything twice (plain, and with Address-,
# Leak- and UndefinedBehaviorSanitizer) and runs every test in both builds.
# GUI tests start their own Xvfb; the plain build's test run also builds the
# libFuzzer targets with clang and runs each for ORLEK_FUZZ_SECONDS (60).
# A Debug build at its default flags is compiled too, so that both build
# types the README offers are known to build without a warning.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
jobs=$(nproc)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Picture export: cairo and fontconfig keep process-long caches.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

# Every option the tests rely on is set here, whatever an earlier run (the
# run command, say) left in a build folder's cache.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
common=(-G Ninja "${launcher[@]}" -DORLEK_WARNINGS_AS_ERRORS=ON -DORLEK_BUILD_GUI=ON
  -DORLEK_FUZZ=OFF)

echo "== plain build (Release, default flags)"
cmake -S . -B build "${common[@]}" -DCMAKE_BUILD_TYPE=Release -U CMAKE_CXX_FLAGS_RELEASE \
  -DORLEK_SANITIZE=OFF -DORLEK_BUILD_TESTS=ON -DORLEK_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

echo "== sanitized build"
# -O1 with line tables: fast enough to run the soak, readable reports, and
# half the compile time of -O2 -g under the sanitizers.
cmake -S . -B build-sanitize "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DORLEK_SANITIZE=ON \
  -DORLEK_BUILD_TESTS=ON -DORLEK_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"

echo "== debug build (Debug, default flags; compiled, not run)"
cmake -S . -B build-debug "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -U CMAKE_CXX_FLAGS_DEBUG \
  -DORLEK_SANITIZE=OFF -DORLEK_BUILD_TESTS=OFF -DORLEK_BUILD_BENCH=OFF >/dev/null
cmake --build build-debug -j "$jobs"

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
check_labels build unit script gui fuzz package
check_labels build-sanitize unit script gui

echo "== tests, plain build"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
echo "== tests, sanitized build"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

echo "All tests passed."
