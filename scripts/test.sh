#!/usr/bin/env bash
# Sets up what is missing, builds everything twice (plain, and with Address-,
# Leak- and UndefinedBehaviorSanitizer) and runs every test in both builds.
# GUI tests start their own Xvfb; the plain build's test run also builds the
# libFuzzer targets with clang and runs each for ORLEK_FUZZ_SECONDS (60).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
jobs=$(nproc)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== plain build"
# Optimised without debug information: compiling the tests with -g costs
# more than running them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build build -j "$jobs"
echo "== sanitized build"
# -O1 with line tables: fast enough to run the soak, readable reports, and
# half the compile time of -O2 -g under the sanitizers.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DORLEK_SANITIZE=ON \
  -DORLEK_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"

echo "== tests, plain build"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== tests, sanitized build"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "All tests passed."
