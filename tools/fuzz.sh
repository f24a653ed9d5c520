#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from the
# seed corpus in test/fuzz/corpus (copied, so the repository's seeds stay as they are).
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
BUILD=build/fuzz
cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DKOVRANT_FUZZ=ON -DKOVRANT_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target command_fuzz fen_fuzz moves_fuzz
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
pids=()
for target in command fen moves; do
    mkdir -p "$WORK/$target" "$WORK/$target-artifacts"
    cp test/fuzz/corpus/$target/* "$WORK/$target/"
    ( "$BUILD/test/fuzz/${target}_fuzz" -max_total_time="$SECONDS_PER_TARGET" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$WORK/$target-artifacts/" "$WORK/$target" >"$WORK/$target.log" 2>&1 ) &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    target=$(echo command fen moves | cut -d' ' -f$((i + 1)))
    if wait "${pids[$i]}"; then
        runs=$(grep -Eo 'Done [0-9]+ runs' "$WORK/$target.log" | tail -1 || true)
        echo "fuzz $target: clean (${runs:-no run count})"
    else
        echo "fuzz $target: FAILED"; tail -40 "$WORK/$target.log"
        for f in "$WORK/$target-artifacts"/*; do [ -f "$f" ] && { echo "input:"; od -c "$f" | head -20; }; done
        status=1
    fi
done
exit $status
