#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset) and runs the three of them at
# once, each for a bounded time from the seed corpus in test/fuzz/corpus (copied, so the
# repository's seeds stay as they are). A crash, a leak or a hang stops its target, prints
# the offending input and fails the run.
#
#   tools/fuzz.sh [seconds per target, default 60]
#
# Settings (environment): JOBS (build jobs, 2), KEEP (a directory to keep the grown corpora
# and any crash inputs in, instead of a temporary one), RESULTS (a file that gets one line
# per target, "1 0 0 fuzz <target>" when it ran clean and "0 1 0 fuzz <target>" when not:
# passed, failed and skipped counts, as tools/test.sh adds them up).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
JOBS=${JOBS:-2}
TARGETS=(command fen moves)
BUILD=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
if [ -n "${KEEP:-}" ]; then
    WORK=$KEEP
    mkdir -p "$WORK"
else
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
fi
pids=()
for target in "${TARGETS[@]}"; do
    mkdir -p "$WORK/$target" "$WORK/$target-artifacts"
    cp test/fuzz/corpus/$target/* "$WORK/$target/"
    # -timeout: one input that takes this long is a hang; -rss_limit_mb: the tables of
    # the largest Hash the targets allow, and the sanitizers' shadow memory. A target that
    # outlives its time by minutes (stuck at its exit, say) is ended and fails.
    timeout --kill-after=10 $((SECONDS_PER_TARGET + 180)) "$BUILD/test/fuzz/${target}_fuzz" -max_total_time="$SECONDS_PER_TARGET" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$WORK/$target-artifacts/" "$WORK/$target" \
        >"$WORK/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    target=${TARGETS[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -aEo 'stat::number_of_executed_units: *[0-9]+' "$WORK/$target.log" | grep -Eo '[0-9]+$' || true)
        corpus=$(ls "$WORK/$target" | wc -l)
        echo "fuzz $target: clean, ${runs:-?} executions in ${SECONDS_PER_TARGET} s, corpus $corpus inputs"
        [ -z "${RESULTS:-}" ] || echo "1 0 0 fuzz $target" >>"$RESULTS"
    else
        echo "fuzz $target: FAILED"
        [ -z "${RESULTS:-}" ] || echo "0 1 0 fuzz $target" >>"$RESULTS"
        tail -60 "$WORK/$target.log"
        for f in "$WORK/$target-artifacts"/*; do
            [ -f "$f" ] || continue
            echo "input $(basename "$f"):"
            od -c "$f" | head -20
        done
        status=1
    fi
done
exit $status
