#!/usr/bin/env bash
# Long fuzzing campaigns, and the seeds they leave for the short runs of CI.
# A campaign runs in a work folder outside the repository, which may outlive
# the session or not: what it learned stays when its grown corpus is made the
# seeds (the `seeds` step) and committed.
#
# Usage:
#   fuzz/campaign.sh build WORK               the fuzzers, clang, ASan and UBSan,
#                                              copied to WORK/bin
#   fuzz/campaign.sh run WORK TARGET RUNS     RUNS executions at nice 19 with CI's
#                                              per-input limits, from the seeds and
#                                              WORK/corpus/TARGET, which it grows;
#                                              two runs of one target may share it
#   fuzz/campaign.sh tally WORK TARGET        executions over every run's log,
#                                              last coverage, corpus, findings
#   fuzz/campaign.sh seeds WORK TARGET        the seeds and the grown corpus
#                                              minimised together (-merge=1) into
#                                              fuzz/corpus/TARGET; named seeds
#                                              (regression cases) are kept as they are
# Stop a run with SIGTERM or SIGINT, never SIGSTOP: a stopped fuzzer reports
# the pause as a timeout.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
step=${1:?usage: campaign.sh build|run|tally|seeds WORK ...}
work=${2:?usage: campaign.sh $step WORK ...}
mkdir -p "$work"
work=$(cd "$work" && pwd)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# The limits of tests/scripts/fuzz_all.sh, which CI runs.
limits=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -entropic=0)
# A long run's corpus grows inputs that take a hundred times as long as the
# seeds (the controller's: undo and redo of whole drags, again and again), and
# libFuzzer's plain schedule, which CI's short runs use, then spends most of
# its time on them. The entropic schedule scaled by execution time picks them
# less often (libFuzzer takes the last of a repeated flag, so these override
# the -entropic=0 above): from the same grown corpus it ran 2.8 to 3.6 times as many
# inputs in the same time, to the same coverage. The limits stay CI's.
schedule=(-entropic=1 -entropic_scale_per_exec_time=1)

case "$step" in
build)
    build="$work/build"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLEK_FUZZ=ON -DORLEK_SANITIZE=OFF \
        -DORLEK_BUILD_GUI=OFF -DORLEK_BUILD_TESTS=OFF -DORLEK_BUILD_BENCH=OFF >/dev/null
    mapfile -t targets < <(ninja -C "$build" -t targets all |
        sed -n 's/^\(orlek_fuzz_[a-z_]*\): .*/\1/p' | sort -u)
    ninja -C "$build" "${targets[@]}"
    mkdir -p "$work/bin"
    for target in "${targets[@]}"; do cp "$build/$target" "$work/bin/"; done
    echo "fuzzers of $(git -C "$source_dir" rev-parse --short HEAD) in $work/bin"
    ;;
run)
    target=${3:?usage: campaign.sh run WORK TARGET RUNS}
    runs=${4:?usage: campaign.sh run WORK TARGET RUNS}
    mkdir -p "$work/corpus/$target" "$work/artifacts" "$work/logs"
    log="$work/logs/$target-$(date +%Y%m%d-%H%M%S).log"
    echo "$target: $runs runs, log $log"
    exec nice -n 19 "$work/bin/orlek_fuzz_$target" -runs="$runs" "${limits[@]}" "${schedule[@]}" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
        "$work/corpus/$target" "$source_dir/fuzz/corpus/$target" >"$log" 2>&1
    ;;
tally)
    target=${3:?usage: campaign.sh tally WORK TARGET}
    total=0
    for log in "$work/logs/$target"-*.log; do
        [ -e "$log" ] || continue
        # A run cut short has no final stats: its last status line counts.
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        [ -n "$runs" ] || runs=$(grep -o '^#[0-9]\+' "$log" | tail -1 | tr -d '#')
        total=$((total + ${runs:-0}))
    done
    coverage=$(cat "$work/logs/$target"-*.log 2>/dev/null | grep -o 'cov: [0-9]*' | tail -1)
    corpus=$(find "$work/corpus/$target" -type f 2>/dev/null | wc -l)
    findings=$(find "$work/artifacts" -name "$target-*" -type f 2>/dev/null | wc -l)
    echo "$target: $total runs, ${coverage:-cov: ?}, grown corpus $corpus files, $findings findings"
    ;;
seeds)
    target=${3:?usage: campaign.sh seeds WORK TARGET}
    seeds="$source_dir/fuzz/corpus/$target"
    merged=$(mktemp -d)
    trap 'rm -rf "$merged"' EXIT
    "$work/bin/orlek_fuzz_$target" -merge=1 "${limits[@]}" "$merged" "$seeds" \
        "$work/corpus/$target" >"$work/logs/merge-$target.log" 2>&1
    # Regression seeds carry a name that says what they once broke.
    find "$seeds" -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$merged/" \;
    before="$(find "$seeds" -type f | wc -l) files, $(du -sk --apparent-size "$seeds" | cut -f1) KB"
    rm -rf "$seeds"
    mkdir -p "$seeds"
    cp "$merged"/* "$seeds/"
    echo "$target seeds: $before -> $(find "$seeds" -type f | wc -l) files, $(du -sk --apparent-size "$seeds" | cut -f1) KB"
    ;;
*)
    echo "usage: campaign.sh build|run|tally|seeds WORK ..." >&2
    exit 2
    ;;
esac
