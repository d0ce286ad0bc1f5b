#!/usr/bin/env bash
# Builds the libFuzzer targets with clang when needed and runs each one for
# a bounded time. Fails on any crash, leak, sanitizer report, timeout, memory
# blow-up or broken drawing invariant, and prints each fuzzer's speed.
#
# Usage: fuzz_all.sh BUILD_DIR   (the fuzzers get their own clang build in
#                                 BUILD_DIR/fuzz-clang)
# Env:   ORLEK_FUZZ_SECONDS      seconds per fuzzer (default 60)
#        ORLEK_FUZZ_KEEP_CORPUS  if set, new corpus units are kept in
#                                BUILD_DIR/fuzz-clang/corpus/<name>
set -euo pipefail

build_dir=${1:?usage: fuzz_all.sh BUILD_DIR}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${ORLEK_FUZZ_SECONDS:-60}
fuzz_build="$build_dir/fuzz-clang"

if ! command -v clang++ >/dev/null; then
  echo "fuzz_all: clang++ is missing (scripts/deps.sh test installs it)" >&2
  exit 1
fi

cmake -S "$source_dir" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLEK_FUZZ=ON -DORLEK_SANITIZE=OFF \
  -DORLEK_BUILD_GUI=OFF -DORLEK_BUILD_TESTS=OFF -DORLEK_BUILD_BENCH=OFF >/dev/null

# Only the fuzzers the configuration defines (one may wait for its library).
mapfile -t targets < <(ninja -C "$fuzz_build" -t targets all |
  sed -n 's/^\(orlek_fuzz_[a-z_]*\): .*/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz_all: no fuzz targets configured" >&2
  exit 1
fi
ninja -C "$fuzz_build" "${targets[@]}"

# Leaks count as failures; the first report ends the run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
summary=()
for target in "${targets[@]}"; do
  name=${target#orlek_fuzz_}
  seeds="$source_dir/fuzz/corpus/$name"
  corpus="$work/corpus-$name"
  [ -n "${ORLEK_FUZZ_KEEP_CORPUS:-}" ] && corpus="$fuzz_build/corpus/$name"
  mkdir -p "$corpus" "$fuzz_build/artifacts"
  corpus_dirs=("$corpus")
  [ -d "$seeds" ] && corpus_dirs+=("$seeds")
  log="$fuzz_build/$name.log"
  echo "== fuzzing $name for ${seconds}s"
  status=0
  # -entropic=0: libFuzzer's entropic schedule updates a frequency for every
  # feature of every run, which took two fifths of the controller's and the
  # document reader's time; without it they run 1.4 to 2.3 times as many
  # inputs. The inputs, limits and checks are the same.
  "$fuzz_build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -entropic=0 -print_final_stats=1 -error_exitcode=77 -timeout_exitcode=78 \
    -artifact_prefix="$fuzz_build/artifacts/$name-" "${corpus_dirs[@]}" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  # A report that did not stop the run is still a failure.
  if [ "$status" -eq 0 ] && grep -q -E 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|broken invariant|segmenter fault' "$log"; then
    status=1
  fi
  line=$(printf '%-14s %10s runs %8s exec/s  peak %s MB' "$name" "${runs:-?}" "${speed:-?}" "${rss:-?}")
  if [ "$status" -ne 0 ]; then
    failed=1
    line="$line  FAILED (status $status)"
    echo "--- $name failed; end of $log:" >&2
    tail -n 60 "$log" >&2
    echo "--- reproduce with: $fuzz_build/$target $fuzz_build/artifacts/$name-<unit>" >&2
  fi
  echo "$line"
  summary+=("$line")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $failed
