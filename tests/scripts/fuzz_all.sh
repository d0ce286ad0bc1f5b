#!/usr/bin/env bash
# Builds the libFuzzer targets with clang when needed and runs each one for
# a bounded time. Fails on any crash, leak, sanitizer report, timeout, memory
# blow-up or broken drawing invariant, and prints each fuzzer's speed.
#
# Usage: fuzz_all.sh BUILD_DIR   (the fuzzers get their own clang build in
#                                 BUILD_DIR/fuzz-clang)
# Env:   ORLEK_FUZZ_SECONDS      seconds per fuzzer (default 60)
#        ORLEK_FUZZ_JOBS         fuzzers run at once (default 1), each on a
#                                processor of its own for its seconds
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

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables are all a report needs (file, line, inlined frames) and take a
# third less compile time than full debug information; the code is the same.
cmake -S "$source_dir" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DORLEK_FUZZ=ON -DORLEK_SANITIZE=OFF \
  -DORLEK_BUILD_GUI=OFF -DORLEK_BUILD_TESTS=OFF -DORLEK_BUILD_BENCH=OFF >/dev/null

# Only the fuzzers the configuration defines (one may wait for its library).
mapfile -t targets < <(ninja -C "$fuzz_build" -t targets all |
  sed -n 's/^\(orlek_fuzz_[a-z_]*\): .*/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz_all: no fuzz targets configured" >&2
  exit 1
fi
# Niced: beside other work, the compiler should wait, not the fuzzers.
nice -n 19 ninja -C "$fuzz_build" "${targets[@]}"

# Leaks count as failures; the first report ends the run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${ORLEK_FUZZ_JOBS:-1}

# fuzz_one TARGET: runs it, writes its summary line to $work/NAME.line and,
# when it failed, the end of its log beside it.
fuzz_one() {
  local target=$1
  local name=${target#orlek_fuzz_}
  local seeds="$source_dir/fuzz/corpus/$name"
  local corpus="$work/corpus-$name"
  [ -n "${ORLEK_FUZZ_KEEP_CORPUS:-}" ] && corpus="$fuzz_build/corpus/$name"
  mkdir -p "$corpus" "$fuzz_build/artifacts"
  local corpus_dirs=("$corpus")
  [ -d "$seeds" ] && corpus_dirs+=("$seeds")
  local log="$fuzz_build/$name.log"
  local status=0
  # -entropic=0: libFuzzer's entropic schedule updates a frequency for every
  # feature of every run, which took two fifths of the controller's and the
  # document reader's time; without it they run 1.4 to 2.3 times as many
  # inputs. The inputs, limits and checks are the same.
  "$fuzz_build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -entropic=0 -print_final_stats=1 -error_exitcode=77 -timeout_exitcode=78 \
    -artifact_prefix="$fuzz_build/artifacts/$name-" "${corpus_dirs[@]}" >"$log" 2>&1 ||
    status=$?
  local runs speed rss line
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  # A report that did not stop the run is still a failure.
  if [ "$status" -eq 0 ] && grep -q -E 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|broken invariant|segmenter fault' "$log"; then
    status=1
  fi
  line=$(printf '%-14s %10s runs %8s exec/s  peak %s MB' "$name" "${runs:-?}" "${speed:-?}" "${rss:-?}")
  if [ "$status" -ne 0 ]; then
    line="$line  FAILED (status $status)"
    {
      echo "--- $name failed; end of $log:"
      tail -n 60 "$log"
      echo "--- reproduce with: $fuzz_build/$target $fuzz_build/artifacts/$name-<unit>"
    } >"$work/$name.failure"
  fi
  echo "$line" >"$work/$name.line"
}

running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== fuzzing ${target#orlek_fuzz_} for ${seconds}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

failed=0
summary=()
for target in "${targets[@]}"; do
  name=${target#orlek_fuzz_}
  if [ -e "$work/$name.failure" ]; then
    failed=1
    cat "$work/$name.failure" >&2
  fi
  if [ -e "$work/$name.line" ]; then
    summary+=("$(cat "$work/$name.line")")
  else
    failed=1
    summary+=("$name: no result")
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $failed
