#!/usr/bin/env bash
# How the search scales with threads, on the bench positions: nodes per second at a fixed
# movetime, and the time to finish a fixed depth, for each thread count, with the
# ratios to one thread (geometric means over the positions). The engine is kept on as
# many processors as it has threads (taskset, from FIRST_CPU on): a count beyond the free
# processors measures nothing but the machine.
#
#   tools/scaling.sh [THREADS...]     default 1 2 4 8
#
# Settings (environment): ENGINE (default build/linux-x64/kovrant), MOVETIME (ms per
# position for the speed, 2000), DEPTH (the fixed depth, 14; 0 leaves it out), HASH (64),
# POSITIONS (how many of the bench positions, from the first; default all), FIRST_CPU (0).
set -euo pipefail
cd "$(dirname "$0")/.."
ENGINE=${ENGINE:-build/linux-x64/kovrant}
MOVETIME=${MOVETIME:-2000}
DEPTH=${DEPTH:-14}
HASH=${HASH:-64}
FIRST_CPU=${FIRST_CPU:-0}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8)
mapfile -t fens < <(sed -n 's/^{"\([^"]*\)", [0-9]*},.*/\1/p' bench/positions.inc)
[ -z "${POSITIONS:-}" ] || fens=("${fens[@]:0:$POSITIONS}")

# One search of a fresh engine: the last "info ... nodes N time T" line's N and T, and the
# wall time in ms from go to bestmove. Prints "nodes time wall".
search() {
    local threads=$1 fen=$2 go=$3 cpus
    cpus="$FIRST_CPU-$((FIRST_CPU + threads - 1))"
    {
        echo "setoption name Threads value $threads"
        echo "setoption name Hash value $HASH"
        echo "isready"
        echo "position fen $fen"
        echo "go $go"
        sleep 0.2
        # The engine ends with the end of input once it has answered.
    } | taskset -c "$cpus" "$ENGINE" 2>/dev/null | awk -v go="$go" '
        function now() { "date +%s%N" | getline t; close("date +%s%N"); return t / 1e6 }
        /^readyok/ { start = now() }
        / nodes [0-9]+ time [0-9]+/ {
            for (i = 1; i < NF; i++) { if ($i == "nodes") n = $(i + 1); if ($i == "time") t = $(i + 1) }
        }
        /^bestmove/ { printf "%d %d %d\n", n, t, now() - start; exit }'
}

declare -A nps ttd
for threads in "${counts[@]}"; do
    lognps=0
    logttd=0
    for fen in "${fens[@]}"; do
        read -r n t _ < <(search "$threads" "$fen" "movetime $MOVETIME")
        lognps=$(awk -v a="$lognps" -v n="$n" -v t="$t" 'BEGIN { printf "%.9f", a + log(n * 1000 / t) }')
        if [ "$DEPTH" -gt 0 ]; then
            read -r _ _ w < <(search "$threads" "$fen" "depth $DEPTH")
            logttd=$(awk -v a="$logttd" -v w="$w" 'BEGIN { printf "%.9f", a + log(w < 1 ? 1 : w) }')
        fi
    done
    nps[$threads]=$(awk -v a="$lognps" -v k="${#fens[@]}" 'BEGIN { printf "%.0f", exp(a / k) }')
    ttd[$threads]=$(awk -v a="$logttd" -v k="${#fens[@]}" 'BEGIN { printf "%.0f", exp(a / k) }')
    echo "threads $threads: nodes/s ${nps[$threads]}, time to depth $DEPTH ${ttd[$threads]} ms (geometric means of ${#fens[@]} positions)" >&2
done
base=${counts[0]}
printf "%-8s %12s %8s %14s %8s\n" threads nodes/s ratio "depth $DEPTH ms" speedup
for threads in "${counts[@]}"; do
    awk -v t="$threads" -v n="${nps[$threads]}" -v n1="${nps[$base]}" -v d="${ttd[$threads]}" -v d1="${ttd[$base]}" \
        'BEGIN { printf "%-8s %12d %8.2f %14d %8.2f\n", t, n, n / n1, d, (d > 0 ? d1 / d : 0) }'
done
