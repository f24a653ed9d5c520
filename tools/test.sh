#!/usr/bin/env bash
# Builds every deliverable and runs every test: the one command CI and developers run.
# On a fresh Debian machine it first installs what it needs (as root, with apt-get).
#
# Stages, in order (each prints a banner; the durations come at the end):
#   packages     compilers, GoogleTest, wine, clang, node, stockfish; npm ci for the runner
#   linux-x64    Release with warnings as errors: every test (unit, protocol, games, stress)
#   linux-i386   the 32-bit build: unit and protocol tests
#   windows-x86  the 32-bit Windows .exe: unit tests under wine, then the protocol tests run
#                natively against the .exe under wine (the windows-x86-protocol preset)
#   wine-games   refereed games of the Windows build under wine against stockfish
#   builds-agree TEST's node counts and the bench total are the same on all three builds
#   asan-ubsan   AddressSanitizer and UndefinedBehaviorSanitizer: unit, protocol, stress
#   tsan         ThreadSanitizer: unit, protocol, stress (without the single-threaded
#                deep counts labelled slow)
#   fuzz         the three libFuzzer targets at once, for a bounded time each
#
# Settings (environment): STAGES (the stages to run, default all, e.g. "linux-x64 tsan"),
# JOBS (build and test jobs, 2), FUZZ_SECONDS (per target, 45), WINE_GAMES (4),
# WINE_TC (seconds per game + increment, 8+0.1), SANITIZER_STRESS (stress sequences of
# the sanitizer builds, 100; the Release build plays the stress test's own number),
# KEEP_GOING (1: run the remaining stages after a failure, and fail at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}
FUZZ_SECONDS=${FUZZ_SECONDS:-45}
WINE_GAMES=${WINE_GAMES:-4}
WINE_TC=${WINE_TC:-8+0.1}
SANITIZER_STRESS=${SANITIZER_STRESS:-100}
ALL_STAGES="packages linux-x64 linux-i386 windows-x86 wine-games builds-agree asan-ubsan tsan fuzz"
STAGES=${STAGES:-$ALL_STAGES}
STOCKFISH=/usr/games/stockfish

# -- stage bookkeeping: a banner per stage, and a table of durations at the end, also
# when a stage fails: wall time, and the processor time of everything the stage ran
# (which does not depend on what else the machine is doing).
declare -a DONE=()
current=""
started=0
started_cpu=0
run_start=$(date +%s)
TIMES_FILE=$(mktemp)
cpu_seconds() {  # user + system time of all finished child processes so far
    times >"$TIMES_FILE"  # in this shell: a subshell would know only its own children
    tail -1 "$TIMES_FILE" | awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }'
}
stage_line() {  # sets LINE, not echoed: cpu_seconds must run in this shell
    local cpu
    cpu_seconds >"$TIMES_FILE.cpu"
    cpu=$(<"$TIMES_FILE.cpu")
    LINE=$(printf '%-14s %5d s wall %6d s cpu%s' "$current" $(($(date +%s) - started)) $((cpu - started_cpu)) "$1")
}
stage() {
    finish_stage
    current=$1
    started=$(date +%s)
    cpu_seconds >"$TIMES_FILE.cpu"
    started_cpu=$(<"$TIMES_FILE.cpu")
    printf '\n==================== %s ====================\n' "$current"
}
finish_stage() {
    if [ -n "$current" ]; then
        stage_line ""
        DONE+=("$LINE")
    fi
    current=""
}
summary() {
    local status=$?
    if [ -n "$current" ]; then
        stage_line "  FAILED"
        DONE+=("$LINE")
    fi
    echo
    echo "==================== summary ===================="
    for line in "${DONE[@]}"; do echo "$line"; done
    cpu_seconds >"$TIMES_FILE.cpu"
    printf '%-14s %5d s wall %6d s cpu\n' total $(($(date +%s) - run_start)) "$(<"$TIMES_FILE.cpu")"
    rm -f "$TIMES_FILE" "$TIMES_FILE.cpu"
    [ $status -eq 0 ] && echo "all stages passed" || echo "FAILED (status $status)"
}
trap summary EXIT
wanted() { [[ " $STAGES " == *" $1 "* ]]; }

need_packages() {
    local missing=()
    for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "test.sh: these packages are missing and only root can install them" >&2
        exit 1
    fi
    # wine32 is an i386 package
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ctest on a build with a label expression; sanitizer builds send every report (of the
# runners and of each engine process they start) to files that must stay absent.
run_tests() {
    local preset=$1 timeout=$2
    shift 2
    ctest --preset "$preset" -j "$JOBS" --timeout "$timeout" "$@"
}
sanitizer_logs() { echo "$ROOT/build/$1/sanitizer-reports"; }
check_sanitizer_logs() {
    local dir
    dir=$(sanitizer_logs "$1")
    if compgen -G "$dir/*" >/dev/null; then
        echo "$1: sanitizer reports:"
        for f in "$dir"/*; do echo "--- $f"; head -60 "$f"; done
        return 1
    fi
    echo "$1: no sanitizer report"
}

# The deliverables build with warnings as errors; the sanitizer builds do not, since
# their instrumentation at -O1 makes GCC's flow warnings see ghosts in library code.
configure_and_build() {
    cmake --preset "$1" -DKOVRANT_WERROR="$2" "${@:3}" >/dev/null
    cmake --build --preset "$1" -j "$JOBS"
}

stage_packages() {
    need_packages cmake ninja-build g++ libgtest-dev
    need_packages g++-multilib                              # linux-i386
    need_packages g++-mingw-w64-i686 wine wine32:i386       # windows-x86 and its tests
    need_packages clang libclang-rt-dev                     # fuzz (-fsanitize=fuzzer)
    command -v node >/dev/null || need_packages nodejs     # the match runner and stress test
    command -v npm >/dev/null || need_packages npm
    need_packages stockfish                                 # the opponent in refereed games
    npm ci --prefix tools/match --no-audit --no-fund >/dev/null
}

stage_linux_x64() {
    configure_and_build linux-x64 ON
    run_tests linux-x64 900
}

stage_linux_i386() {
    configure_and_build linux-i386 ON
    readelf -h build/linux-i386/kovrant | grep -q 'Machine:.*80386' || { echo "linux-i386: kovrant is not an i386 program"; exit 1; }
    run_tests linux-i386 900 -L '^(unit|protocol)$'
}

stage_windows_x86() {
    configure_and_build windows-x86 ON
    # One program that runs alone: it may import system DLLs only, none of the toolchain's.
    imports=$(i686-w64-mingw32-objdump -p build/windows-x86/kovrant.exe | awk '/DLL Name:/ {print $3}')
    echo "kovrant.exe imports: $(echo $imports)"
    if echo "$imports" | grep -qiE 'libstdc|libgcc|pthread|mingw'; then
        echo "windows-x86: kovrant.exe needs a toolchain DLL"
        exit 1
    fi
    build/windows-x86/wine-run --init  # the wine prefix, once, before the first test
    run_tests windows-x86 900
    cmake --preset windows-x86-protocol -DKOVRANT_WERROR=ON >/dev/null
    cmake --build --preset windows-x86-protocol -j "$JOBS"
    run_tests windows-x86-protocol 900
}

stage_wine_games() {
    [ -x build/windows-x86/kovrant.exe ] || { echo "wine-games: build the windows-x86 stage first"; exit 1; }
    build/windows-x86/wine-run --init
    # Stockfish weakened, so that the games are real games and end with a result; one game
    # at a time, so that wine's slower start and thread switches never cost a move's time.
    node tools/match/match.js \
        --engine "$ROOT/build/windows-x86/wine-run $ROOT/build/windows-x86/kovrant.exe" --engine-name kovrant-win32 \
        --opponent "$STOCKFISH" --opponent-name stockfish-1500 \
        --opponent-option UCI_LimitStrength=true --opponent-option UCI_Elo=1500 \
        --games "$WINE_GAMES" --tc "$WINE_TC" --ponder half --concurrency 1 \
        --pgn build/windows-x86/wine-games.pgn
}

stage_builds_agree() {
    # Each build counts TEST's tree and runs bench at once; every figure must be equal.
    out=$(mktemp -d)
    declare -A engines=(
        [linux-x64]="build/linux-x64/kovrant"
        [linux-i386]="build/linux-i386/kovrant"
        [windows-x86]="build/windows-x86/wine-run build/windows-x86/kovrant.exe"
    )
    pids=()
    for build in linux-x64 linux-i386 windows-x86; do
        printf 'test\nbench\nquit\n' | timeout 600 ${engines[$build]} >"$out/$build" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    signature=$(tr -d ' \n' <bench/signature 2>/dev/null || true)
    expected_counts="20 400 8902 197281 4865609 119060324"
    for build in linux-x64 linux-i386 windows-x86; do
        counts=$(tr -d '\r' <"$out/$build" | sed -n 's/^Depth=[0-9]* Nodes=\([0-9]*\) .*/\1/p' | xargs)
        bench=$(tr -d '\r' <"$out/$build" | sed -n 's/^Nodes searched: //p')
        echo "$build: TEST nodes $counts; bench $bench"
        [ "$counts" = "$expected_counts" ] || { echo "$build: TEST counts differ from $expected_counts"; exit 1; }
        if [ -n "$signature" ]; then
            [ "$bench" = "$signature" ] || { echo "$build: bench $bench, signature $signature"; exit 1; }
        fi
    done
    rm -rf "$out"
    echo "all three builds agree${signature:+ (bench signature $signature)}"
}

stage_asan_ubsan() {
    configure_and_build asan-ubsan OFF -DKOVRANT_STRESS_SEQUENCES="$SANITIZER_STRESS"
    logs=$(sanitizer_logs asan-ubsan)
    rm -rf "$logs" && mkdir -p "$logs"
    ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1" \
    UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1" \
        run_tests asan-ubsan 1200 -L '^(unit|protocol|stress)$'
    check_sanitizer_logs asan-ubsan
}

stage_tsan() {
    configure_and_build tsan OFF -DKOVRANT_STRESS_SEQUENCES="$SANITIZER_STRESS"
    logs=$(sanitizer_logs tsan)
    rm -rf "$logs" && mkdir -p "$logs"
    # Newer kernels randomise mappings beyond what this ThreadSanitizer knows; without
    # address randomisation it always finds its shadow memory.
    norandom=()
    setarch "$(uname -m)" -R true 2>/dev/null && norandom=(setarch "$(uname -m)" -R)
    # The deep perft and bench counts (label slow) run one thread: ThreadSanitizer has
    # nothing to look at there, and they cost it minutes. Every other test runs.
    TSAN_OPTIONS="log_path=$logs/tsan:halt_on_error=1:second_deadlock_stack=1" \
        "${norandom[@]}" ctest --preset tsan -j "$JOBS" --timeout 1200 -L '^(unit|protocol|stress)$' -LE '^slow$'
    check_sanitizer_logs tsan
}

stage_fuzz() {
    JOBS=$JOBS bash tools/fuzz.sh "$FUZZ_SECONDS"
}

# Runs each stage in a subshell of its own with errexit in force; the first failing
# stage ends the run, unless KEEP_GOING=1, which runs the remaining stages and fails at
# the end.
failed=()
for name in $ALL_STAGES; do
    wanted "$name" || continue
    stage "$name"
    set +e
    (
        set -euo pipefail
        [ "$name" = packages ] || [ -d tools/match/node_modules/chess.js ] ||
            npm ci --prefix tools/match --no-audit --no-fund >/dev/null
        "stage_${name//-/_}"
    )
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        stage_line "  FAILED"
        DONE+=("$LINE")
        current=""
        failed+=("$name")
        [ "${KEEP_GOING:-0}" = 1 ] || exit $status
    fi
done
finish_stage
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed stages: ${failed[*]}"
    exit 1
fi
