#!/usr/bin/env bash
# Speed of the Release build, as medians of several runs: TEST's depth 6 time and leaves
# per second, perft 5 of the Kiwipete middlegame in leaves per second, bench's nodes per second (and its node total, the signature), and the time
# to finish depth 10 from the start position and from two middlegames.
#
#   tools/bench.sh [-n RUNS]                  the engine ENGINE (default build/linux-x64/kovrant)
#   tools/bench.sh [-n RUNS] COMMIT           that commit, built in a temporary worktree
#   tools/bench.sh [-n RUNS] COMMIT COMMIT2   both side by side, and the ratio second/first
#
# Two builds are measured in the same run, alternating at each group of figures, so that a
# change in the machine's load hits both alike. RUNS defaults to 5 (at least 5 for the figures of a commit).
# Builds use Release flags, -j2 (JOBS), in a scratch directory (WORK, removed at exit).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
if [ "${1:-}" = "-n" ]; then
    runs=$2
    shift 2
fi
[ "$runs" -ge 1 ] 2>/dev/null || { echo "bench.sh: RUNS must be a positive number" >&2; exit 2; }
[ $# -le 2 ] || { echo "usage: tools/bench.sh [-n RUNS] [COMMIT [COMMIT2]]" >&2; exit 2; }

START_FEN="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MIDDLE1_FEN="r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
MIDDLE2_FEN="r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"
KIWIPETE_FEN="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

work=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/kovrant-bench.XXXXXX")}
cleanup() {
    rm -rf "$work"
    git worktree prune  # forgets the worktrees made under $work
}
trap cleanup EXIT

# Builds a commit's engine in a worktree of its own; prints the binary's path.
build_commit() {
    local commit=$1 sha tree
    sha=$(git rev-parse --verify --short "$commit^{commit}")
    tree="$work/$sha"
    if [ ! -x "$tree/build/kovrant" ]; then
        git worktree add --detach "$tree" "$sha" >/dev/null 2>&1
        echo "building $commit ($sha)" >&2
        cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release -DKOVRANT_TESTS=OFF >"$tree/configure.log" 2>&1 ||
            { cat "$tree/configure.log" >&2; exit 1; }
        cmake --build "$tree/build" -j "${JOBS:-2}" --target kovrant >"$tree/build.log" 2>&1 ||
            { tail -30 "$tree/build.log" >&2; exit 1; }
    fi
    echo "$tree/build/kovrant"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Every run of an engine is kept on one processor (BENCH_CPU, default 1) when taskset is
# there: moving between processors made the same build's bench vary by a fifth.
pin=()
if command -v taskset >/dev/null && taskset -c "${BENCH_CPU:-1}" true 2>/dev/null; then
    pin=(taskset -c "${BENCH_CPU:-1}")
fi
run_engine() { "${pin[@]}" "$@"; }

# One measurement of a group of figures (test, kiwipete, bench or depth10) for one
# engine, appended to its result file as lines "<figure> <value>".
measure() {
    local engine=$1 out=$2 group=$3 line start
    case $group in
        test) measure_test "$engine" "$out" ;;
        kiwipete) measure_kiwipete "$engine" "$out" ;;
        bench) measure_bench "$engine" "$out" ;;
        depth10) measure_depth10 "$engine" "$out" ;;
    esac
}
measure_test() {
    local engine=$1 out=$2 line
    line=$(printf 'test\nquit\n' | run_engine "$engine" 2>/dev/null | grep '^Depth=6 ' || true)
    if [ -n "$line" ]; then
        # The Windows build may print a decimal comma; this script reads the Linux one.
        echo "test_s $(sed 's/.* Time=\([^ ]*\).*/\1/' <<<"$line")" >>"$out"
        echo "test_lps $(sed 's/.* NPS=\([^ ]*\).*/\1/' <<<"$line")" >>"$out"
    fi
}
measure_kiwipete() {
    local engine=$1 out=$2 line start
    start=$(now_ms)
    line=$(printf 'position fen %s\nperft 5\nquit\n' "$KIWIPETE_FEN" | run_engine "$engine" 2>/dev/null |
        sed -n 's/^Nodes searched: //p' || true)
    if [ -n "$line" ]; then
        echo "kiwipete_lps $(awk -v n="$line" -v ms=$(($(now_ms) - start)) 'BEGIN { printf "%.0f", n / (ms > 0 ? ms : 1) * 1000 }')" >>"$out"
    fi
}
measure_bench() {
    local engine=$1 out=$2 line
    line=$(printf 'bench\nquit\n' | run_engine "$engine" 2>/dev/null | grep -E '^Nodes( searched|/second):' || true)
    if [ -n "$line" ]; then
        echo "bench_nps $(sed -n 's/^Nodes\/second: //p' <<<"$line")" >>"$out"
        echo "bench_nodes $(sed -n 's/^Nodes searched: //p' <<<"$line")" >>"$out"
    fi
}
measure_depth10() {
    local engine=$1 out=$2 name fen start
    for name in start middle1 middle2; do
        case $name in
            start) fen=$START_FEN ;;
            middle1) fen=$MIDDLE1_FEN ;;
            middle2) fen=$MIDDLE2_FEN ;;
        esac
        # At the end of its input the engine finishes a depth-limited search, answers and exits.
        start=$(now_ms)
        if ! printf 'position fen %s\ngo depth 10\n' "$fen" | run_engine "$engine" >/dev/null 2>&1; then
            echo "bench.sh: $engine failed the depth 10 search of $name" >&2
            continue
        fi
        echo "d10_${name}_s $(awk -v ms=$(($(now_ms) - start)) 'BEGIN { printf "%.3f", ms / 1000 }')" >>"$out"
    done
}

# The median of a figure in a result file, or "-" when it was never measured.
median() {
    { grep "^$1 " "$2" 2>/dev/null || true; } | awk '{ print $2 }' | sort -g |
        awk '{ v[NR] = $1 }
             END {
                 if (NR == 0) { print "-"; exit }
                 m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                 printf(m >= 1000 ? "%.0f\n" : "%.3f\n", m)
             }'
}

engines=()
labels=()
if [ $# -eq 0 ]; then
    engines+=("${ENGINE:-build/linux-x64/kovrant}")
    labels+=("${ENGINE:-build/linux-x64/kovrant}")
    [ -x "${engines[0]}" ] || { echo "bench.sh: no engine at ${engines[0]} (build it, or set ENGINE)" >&2; exit 1; }
else
    for commit in "$@"; do
        engines+=("$(build_commit "$commit")")
        labels+=("$commit ($(git rev-parse --short "$commit^{commit}"))")
    done
fi

for ((run = 1; run <= runs; run++)); do
    echo "run $run of $runs" >&2
    # The engines take turns at each group, so that a slower spell of the machine
    # falls on both.
    for group in test kiwipete bench depth10; do
        for i in "${!engines[@]}"; do measure "${engines[$i]}" "$work/results.$i" "$group"; done
    done
done

figures=(test_s test_lps kiwipete_lps bench_nps bench_nodes d10_start_s d10_middle1_s d10_middle2_s)
declare -A titles=(
    [test_s]="TEST depth 6 (s)" [test_lps]="TEST depth 6 leaves/s" [kiwipete_lps]="Kiwipete perft 5 leaves/s" [bench_nps]="bench nodes/s"
    [bench_nodes]="bench nodes (signature)" [d10_start_s]="depth 10, start (s)"
    [d10_middle1_s]="depth 10, middlegame 1 (s)" [d10_middle2_s]="depth 10, middlegame 2 (s)")

echo "medians of $runs runs"
if [ ${#engines[@]} -eq 1 ]; then
    printf '%-28s %s\n' "" "${labels[0]}"
    for f in "${figures[@]}"; do printf '%-28s %s\n' "${titles[$f]}" "$(median "$f" "$work/results.0")"; done
else
    printf '%-28s %-22s %-22s %s\n' "" "${labels[0]}" "${labels[1]}" "second/first"
    for f in "${figures[@]}"; do
        a=$(median "$f" "$work/results.0")
        b=$(median "$f" "$work/results.1")
        ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (a == "-" || b == "-" || a == 0) print "-"; else printf "%.3f", b / a }')
        printf '%-28s %-22s %-22s %s\n' "${titles[$f]}" "$a" "$b" "$ratio"
    done
fi
