#!/usr/bin/env bash
# Builds every deliverable and runs every test: the one command CI and developers run.
# On a fresh Debian machine it first installs what it needs (as root, with apt-get).
#
# Stages, in order (each prints a banner; the durations come at the end):
#   packages     compilers, GoogleTest, wine, clang, clang-format, node, stockfish; npm ci
#                for the runner
#   format       every tracked .cpp and .h file is as clang-format writes it (tools/format.sh)
#   linux-x64    Release with warnings as errors: every test (unit, protocol, games, stress);
#                its release archive, unpacked in an empty folder and started from there;
#                the root Makefile's build from a clean clone, whose bench gives the signature
#   linux-i386   the 32-bit build: unit and protocol tests; its archive, as for linux-x64
#   windows-x86  the 32-bit Windows .exe: unit tests under wine, then the protocol tests run
#                natively against the .exe under wine (the windows-x86-protocol preset); its
#                archive, started under wine from where it is unpacked
#   windows-x64  the same for the 64-bit Windows .exe, under wine's 64-bit loader
#   wine-games   refereed games of each unpacked Windows archive's program under wine
#   builds-agree TEST's node counts and the bench total are the same for the programs of
#                the four archives, each run from where it was unpacked, and each Linux
#                one plays a short refereed game from there
#   asan-ubsan   AddressSanitizer and UndefinedBehaviorSanitizer: unit, protocol, stress
#   tsan         ThreadSanitizer: unit, protocol, stress (without the single-threaded
#                deep counts labelled slow), then protocol and stress again with every
#                engine the tests start searching on four threads
#   fuzz         the three libFuzzer targets at once, for a bounded time each
#
# The run ends with the stages' durations, a line for each failed stage saying why, and
# as its very last line the test cases of every stage that ran: ctest's tests, refereed
# games, fuzz targets and this script's own checks, "N passed, N failed", with ", N
# skipped" when some were (disabled tests). A failed stage still ends with that line and
# the run with a non-zero status.
#
# Settings (environment): STAGES (the stages to run, default all, e.g. "linux-x64 tsan"),
# JOBS (build and test jobs, 2), FUZZ_SECONDS (per target, 45), WINE_GAMES (4 a program),
# WINE_TC (seconds per game + increment, 8+0.1), ARCHIVE_TC (the Linux archives' short
# game, 1+0.02), SANITIZER_STRESS (stress sequences of the sanitizer builds, 100; the
# Release build plays the stress test's own number), KEEP_GOING (1: run the remaining
# stages after a failure, and fail at the end), BENCH_BY (how the Makefile check runs
# bench, see MAKE_BENCH_BY below).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}
FUZZ_SECONDS=${FUZZ_SECONDS:-45}
WINE_GAMES=${WINE_GAMES:-4}
WINE_TC=${WINE_TC:-8+0.1}
ARCHIVE_TC=${ARCHIVE_TC:-1+0.02}
SANITIZER_STRESS=${SANITIZER_STRESS:-100}
ALL_STAGES="packages format linux-x64 linux-i386 windows-x86 windows-x64 wine-games builds-agree asan-ubsan tsan fuzz"
STAGES=${STAGES:-$ALL_STAGES}
STOCKFISH=/usr/games/stockfish
# How the Makefile check runs bench: "argument" runs "EXE bench" as testing frameworks
# do; "stdin" writes "bench" to the program's standard input instead.
MAKE_BENCH_BY=${BENCH_BY:-argument}

# -- stage bookkeeping: a banner per stage, and a table of durations at the end, also
# when a stage fails: wall time, and the processor time of everything the stage ran
# (which does not depend on what else the machine is doing).
declare -a DONE=()
current=""
started=0
started_cpu=0
run_start=$(date +%s)
TIMES_FILE=$(mktemp)
# Test cases and failure reasons, written by the stages' subshells: COUNTS has a line
# "passed failed skipped stage what" per ctest run, game match, fuzz target or check;
# reason.<stage> the one line that says why a stage failed.
RESULTS_DIR=$(mktemp -d)
COUNTS=$RESULTS_DIR/counts
touch "$COUNTS"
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
    for name in $ALL_STAGES; do
        [ ! -f "$RESULTS_DIR/reason.$name" ] || cat "$RESULTS_DIR/reason.$name"
    done
    [ $status -ne 0 ] || echo "all stages passed"
    awk '{ p += $1; f += $2; s += $3 }
         END { printf "%d passed, %d failed", p, f; if (s > 0) printf ", %d skipped", s; printf "\n" }' "$COUNTS"
    rm -rf "$RESULTS_DIR"
}
trap summary EXIT
wanted() { [[ " $STAGES " == *" $1 "* ]]; }

# Inside a stage: counts test cases, and ends the stage with the line that says why.
count_cases() { echo "$1 $2 $3 $current $4" >>"$COUNTS"; }  # passed failed skipped what
stage_error() {
    echo "$current: $*" | tee -a "$RESULTS_DIR/reason.$current"
    exit 1
}
check_passed() { count_cases 1 0 0 "$1"; }
check_failed() {  # what, why
    count_cases 0 1 0 "$1"
    stage_error "$2"
}
# A failing command that gave no reason of its own is the reason (the ERR trap).
failed_command() {
    [ -f "$RESULTS_DIR/reason.$current" ] ||
        echo "$current: \"$2\" failed with status $1" >"$RESULTS_DIR/reason.$current"
}

need_packages() {
    local missing=()
    for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        stage_error "missing packages ${missing[*]}, and only root can install them"
    fi
    # wine32 is an i386 package
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ||
        stage_error "dpkg --add-architecture i386 failed"
    apt-get update -qq || stage_error "apt-get update failed"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        stage_error "apt-get could not install ${missing[*]}"
}

# ctest on a build with a label expression; sanitizer builds send every report (of the
# runners and of each engine process they start) to files that must stay absent.
run_tests() {
    local preset=$1 timeout=$2
    shift 2
    run_ctest ctest --preset "$preset" -j "$JOBS" --timeout "$timeout" "$@"
}
# The tests of a Windows build, under wine. Now and then a program under wine ends at once
# and writes nothing, before any of its own code has run (a start-up fault of wine's, seen
# about once in a few thousand starts; the same tests on the Linux builds never do it). A
# test that failed so runs once more, alone; a test that failed after writing anything,
# or fails again, fails the stage.
run_wine_tests() {  # preset timeout
    run_ctest --rerun-silent "$ROOT/build/$1/Testing/Temporary/LastTest.log" \
        ctest --preset "$1" -j "$JOBS" --timeout "$2"
}
# The names of the failed tests of a ctest log whose program wrote nothing.
silent_failures() {  # LastTest.log
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); empty = 0; seen = 0 }
         /^Output:$/ { seen = 1; next }
         seen == 1 { seen = 2; next }
         seen == 2 { empty = ($0 == "<end of output>"); seen = 0 }
         /^Test Failed\.$/ { if (empty) print name }' "$1"
}
# Runs a ctest command line (with whatever wraps it), fails on an empty selection, and
# counts its test cases from its JUnit report.
junit_attribute() {  # name file: a number of the report's testsuite element
    head -c 4000 "$2" | tr '\n\t' '  ' | sed -n "s/.*<testsuite[^>]* $1=\"\([0-9]*\)\".*/\1/p"
}
# With --rerun-silent LOG (the run's LastTest.log), when every failed test's program wrote
# nothing, those tests run once more and their second run counts instead.
run_ctest() {
    local report status=0 tests failures disabled skipped silent_log="" silent
    if [ "$1" = --rerun-silent ]; then
        silent_log=$2
        shift 2
    fi
    report=$(mktemp "$RESULTS_DIR/ctest.XXXXXX")
    "$@" --no-tests=error --output-junit "$report" || status=$?
    [ -s "$report" ] || stage_error "ctest wrote no results (status $status): $*"
    tests=$(junit_attribute tests "$report")
    failures=$(junit_attribute failures "$report")
    disabled=$(junit_attribute disabled "$report")
    skipped=$(junit_attribute skipped "$report")
    if [ -n "$silent_log" ] && [ "$failures" -gt 0 ]; then
        silent=$(silent_failures "$silent_log")
        if [ "$(grep -c . <<<"$silent")" -eq "$failures" ]; then
            count_cases $((tests - failures - disabled - skipped)) 0 $((disabled + skipped)) "ctest"
            echo "$current: $failures test programs ended under wine without writing anything; once more:"
            echo "$silent" | sed 's/^/    /'
            run_ctest "$@" --rerun-failed
            return
        fi
    fi
    count_cases $((tests - failures - disabled - skipped)) "$failures" $((disabled + skipped)) "ctest"
    [ "$tests" -gt 0 ] || stage_error "no test matched: $*"
    [ "$failures" -eq 0 ] || stage_error "$failures of $tests tests failed: $*"
    [ $status -eq 0 ] || stage_error "ctest ended with status $status: $*"
}
sanitizer_logs() { echo "$ROOT/build/$1/sanitizer-reports"; }
check_sanitizer_logs() {
    local dir
    dir=$(sanitizer_logs "$1")
    if compgen -G "$dir/*" >/dev/null; then
        echo "$1: sanitizer reports:"
        for f in "$dir"/*; do echo "--- $f"; head -60 "$f"; done
        check_failed "sanitizer reports" "$(ls "$dir" | wc -l) sanitizer reports in $dir"
    fi
    check_passed "sanitizer reports"
    echo "$1: no sanitizer report"
}

# Refereed games: plays them with tools/match and counts each game as a test case, a game
# with a fault of the engine under test as a failed one.
play_games() {  # what, games, then match.js arguments
    local what=$1 games=$2 report status=0 counts
    shift 2
    report=$(mktemp "$RESULTS_DIR/games.XXXXXX")
    node "$ROOT/tools/match/match.js" --games "$games" --json "$report" "$@" || status=$?
    counts="0 $games"
    if [ -s "$report" ]; then
        counts=$(node -e '
            const s = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
            const faulted = new Set(s.faults.filter((f) => f.role === "engine").map((f) => String(f.round)));
            const played = Math.max(s.games, Number(process.argv[2]));
            const failed = Math.min(played, faulted.size);
            console.log(played - failed, failed);' "$report" "$games")
    fi
    count_cases "${counts% *}" "${counts#* }" 0 "$what"
    case $status in
        0) ;;
        1) stage_error "$what: ${counts#* } of $games games with a fault of kovrant" ;;
        4) stage_error "$what: the opponent faulted" ;;
        *) stage_error "$what: the match runner ended with status $status" ;;
    esac
}

# The release archive of a preset's build: made with cpack, unpacked in an empty folder,
# and its program started from there. Later stages run the unpacked program.
archive_name() { sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$ROOT/build/$1/CPackConfig.cmake" 2>/dev/null; }
archive_folder() { echo "$ROOT/build/$1/unpacked/$(archive_name "$1")"; }
archive_program() {
    case $1 in
        windows-*) echo "$(archive_folder "$1")/bin/kovrant.exe" ;;
        *) echo "$(archive_folder "$1")/bin/kovrant" ;;
    esac
}
archive_check() {  # preset, then the words that start a program of it (the emulator)
    local preset=$1 name archive listing program reply version
    shift
    cpack --preset "$preset" >/dev/null || check_failed "archive" "cpack --preset $preset failed"
    name=$(archive_name "$preset")
    archive=$(ls "build/$preset/$name".* 2>/dev/null | head -1)
    [ -n "$name" ] && [ -f "$archive" ] || check_failed "archive" "no archive $name in build/$preset"
    rm -rf "build/$preset/unpacked"
    mkdir -p "build/$preset/unpacked"
    (cd "build/$preset/unpacked" && cmake -E tar xf "$ROOT/$archive") || check_failed "archive" "$archive does not unpack"
    listing=$(cd "build/$preset/unpacked" && find . -type f | sort | xargs)
    program=$(archive_program "$preset")
    [ "$listing" = "./$name/bin/$(basename "$program") ./$name/share/doc/kovrant/README.md" ] ||
        check_failed "archive" "$archive holds $listing"
    reply=$(cd "$(archive_folder "$preset")" && printf 'uci\nquit\n' | timeout 60 "$@" "$program" | tr -d '\r')
    version=${name#kovrant-}
    version=${version%-"$preset"}
    if ! grep -qx "id name Kovrant v $version" <<<"$reply" || [ "$(tail -1 <<<"$reply")" != uciok ]; then
        check_failed "archive" "the program of $archive answers uci with: $(echo $reply)"
    fi
    check_passed "archive"
    echo "$preset: $archive unpacks to the program and README.md; the program answers uci from there"
}

# Testing frameworks build with the root Makefile from a fresh clone, run bench and read
# its last "Nodes searched" and "Nodes second" lines after turning every character that
# is neither a letter, a digit nor a space into a space.
run_bench() {  # program
    case $MAKE_BENCH_BY in
        stdin) printf 'bench\nquit\n' | "$1" ;;
        *) "$1" bench ;;
    esac
}
make_line_check() {
    local work commit nodes nps signature
    work=$(mktemp -d)
    commit=$(git rev-parse HEAD)
    git clone --quiet --no-checkout "$ROOT" "$work/clone" && git -C "$work/clone" checkout --quiet "$commit" ||
        check_failed "make line" "a clean clone of $commit failed"
    if ! make -C "$work/clone" -j"$JOBS" EXE="$work/bin/kovrant-make" CXX="${CXX:-g++}" >"$work/make.log" 2>&1; then
        tail -30 "$work/make.log"
        check_failed "make line" "make -j$JOBS EXE=... CXX=${CXX:-g++} failed in a clean clone of $commit"
    fi
    run_bench "$work/bin/kovrant-make" | tr -c 'A-Za-z0-9 \n' ' ' >"$work/bench"
    nodes=$(awk '$1 == "Nodes" && $2 == "searched" { n = $NF } END { print n }' "$work/bench")
    nps=$(awk '$1 == "Nodes" && $2 == "second" { n = $NF } END { print n }' "$work/bench")
    signature=$(tr -d ' \n' <bench/signature)
    rm -rf "$work"
    [ "$nodes" = "$signature" ] && [[ "$nps" =~ ^[1-9][0-9]*$ ]] ||
        check_failed "make line" "the Makefile's program reads as $nodes nodes at $nps nodes/second; signature $signature"
    check_passed "make line"
    echo "make line: a clean clone builds with make; bench reads as $nodes nodes (the signature) at $nps nodes/second"
}

# The deliverables build with warnings as errors; the sanitizer builds do not, since
# their instrumentation at -O1 makes GCC's flow warnings see ghosts in library code.
configure_and_build() {
    cmake --preset "$1" -DKOVRANT_WERROR="$2" "${@:3}" >/dev/null || stage_error "configure of preset $1 failed"
    cmake --build --preset "$1" -j "$JOBS" || stage_error "build of preset $1 failed"
}

# Fathom's own source, from Debian's source package, for the Windows programs to compile in
# (build/fathom, the folder their presets name). The package sources of this machine gain
# their source entries for it, naming the same hosts as their binary ones.
fetch_fathom_source() {
    [ -f build/fathom/src/tbprobe.c ] && return 0
    local sources=/etc/apt/sources.list.d/debian.sources work
    if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
        [ "$(id -u)" -eq 0 ] || stage_error "the source entries of $sources are off, and only root can turn them on"
        sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources" || stage_error "could not add deb-src to $sources"
        apt-get update -qq || stage_error "apt-get update failed"
    fi
    work=$(mktemp -d)
    (cd "$work" && apt-get source -qq fathom >/dev/null 2>&1) || {
        rm -rf "$work"
        stage_error "apt-get source fathom failed"
    }
    mkdir -p build
    rm -rf build/fathom
    mv "$work"/fathom-*/ build/fathom && rm -rf "$work"
    [ -f build/fathom/src/tbprobe.c ] || stage_error "Debian's fathom source has no src/tbprobe.c"
}

stage_packages() {
    need_packages cmake ninja-build g++ libgtest-dev
    need_packages libfathom-dev libfathom-dev:i386 dpkg-dev  # Syzygy tables: the Linux builds, the source for Windows
    need_packages g++-multilib                              # linux-i386
    need_packages g++-mingw-w64-i686 wine wine32:i386       # windows-x86 and its tests
    need_packages g++-mingw-w64-x86-64 wine64               # windows-x64 and its tests
    need_packages clang libclang-rt-dev                     # fuzz (-fsanitize=fuzzer)
    need_packages clang-format                              # format
    command -v node >/dev/null || need_packages nodejs     # the match runner and stress test
    command -v npm >/dev/null || need_packages npm
    need_packages stockfish                                 # the opponent in refereed games
    fetch_fathom_source
    npm ci --prefix tools/match --no-audit --no-fund >/dev/null || stage_error "npm ci in tools/match failed"
}

stage_format() {
    local out status=0
    out=$(bash tools/format.sh --check 2>&1) || status=$?
    echo "$out"
    [ $status -eq 0 ] || check_failed "format" "$(tail -1 <<<"$out" | sed 's/^format: //')"
    check_passed "format"
}

stage_linux_x64() {
    configure_and_build linux-x64 ON
    run_tests linux-x64 900
    archive_check linux-x64
    make_line_check
}

stage_linux_i386() {
    configure_and_build linux-i386 ON
    readelf -h build/linux-i386/kovrant | grep -q 'Machine:.*80386' ||
        check_failed "i386 program" "build/linux-i386/kovrant is not an i386 program"
    check_passed "i386 program"
    run_tests linux-i386 900 -L '^(unit|protocol)$'
    archive_check linux-i386
}

# The Windows programs, one preset each: its toolchain's prefix, the object format of
# its .exe, and the name it plays under.
WINDOWS_BUILDS="windows-x86 windows-x64"
declare -A MINGW=([windows-x86]=i686-w64-mingw32 [windows-x64]=x86_64-w64-mingw32)
declare -A PE_FORMAT=([windows-x86]=pei-i386 [windows-x64]=pei-x86-64)
declare -A PLAYER=([windows-x86]=kovrant-win32 [windows-x64]=kovrant-win64)

windows_stage() {  # preset
    local preset=$1 exe=build/$1/kovrant.exe headers imports
    configure_and_build "$preset" ON
    # A program of the system's width that may use all of its address (without the large-
    # address flag Windows keeps any program below 2 GB), and that runs alone: it may
    # import system DLLs only, none of the toolchain's.
    headers=$("${MINGW[$preset]}-objdump" -f -p "$exe")
    grep -q "file format ${PE_FORMAT[$preset]}\$" <<<"$headers" ||
        check_failed "exe headers" "$exe is not a ${PE_FORMAT[$preset]} program"
    grep -q "large address aware" <<<"$headers" || check_failed "exe headers" "$exe is not large-address aware"
    check_passed "exe headers"
    imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
    echo "kovrant.exe (${PE_FORMAT[$preset]}) imports: $(echo $imports)"
    if echo "$imports" | grep -qiE 'libstdc|libgcc|pthread|mingw'; then
        check_failed "exe imports" "kovrant.exe needs a toolchain DLL: $(echo $imports)"
    fi
    check_passed "exe imports"
    "build/$preset/wine-run" --init  # the wine prefix, once, before the first test
    run_wine_tests "$preset" 900
    configure_and_build "$preset-protocol" ON
    # Again, for the server may have gone while the runner was built: one that starts
    # while two tests start their engines can give wine's services the standard error of
    # one of them, whose test then waits for the server's end.
    "build/$preset/wine-run" --init
    run_wine_tests "$preset-protocol" 900
    archive_check "$preset" "$ROOT/build/$preset/wine-run"
}
stage_windows_x86() { windows_stage windows-x86; }
stage_windows_x64() { windows_stage windows-x64; }

stage_wine_games() {
    local preset program
    for preset in $WINDOWS_BUILDS; do
        [ -f "$(archive_program "$preset")" ] || stage_error "no unpacked $preset archive: run the $preset stage first"
    done
    # Stockfish weakened, so that the games are real games and end with a result; one game
    # at a time, so that wine's slower start and thread switches never cost a move's time.
    # Each program plays from the folder its archive was unpacked in.
    for preset in $WINDOWS_BUILDS; do
        program=$(archive_program "$preset")
        "build/$preset/wine-run" --init
        (
            cd "$(archive_folder "$preset")"
            play_games "$preset wine games" "$WINE_GAMES" \
                --engine "$ROOT/build/$preset/wine-run $program" --engine-name "${PLAYER[$preset]}" \
                --opponent "$STOCKFISH" --opponent-name stockfish-1500 \
                --opponent-option UCI_LimitStrength=true --opponent-option UCI_Elo=1500 \
                --tc "$WINE_TC" --ponder half --concurrency 1 \
                --pgn "$ROOT/build/$preset/wine-games.pgn"
        )
    done
}

stage_builds_agree() {
    # The program of each build's archive, started from the folder it was unpacked in,
    # counts TEST's tree and runs bench at once; every figure must be equal.
    local out build pids=() signature expected_counts counts bench
    out=$(mktemp -d)
    declare -A engines=(
        [linux-x64]="$(archive_program linux-x64)"
        [linux-i386]="$(archive_program linux-i386)"
    )
    for build in $WINDOWS_BUILDS; do engines[$build]="$ROOT/build/$build/wine-run $(archive_program $build)"; done
    for build in linux-x64 linux-i386 $WINDOWS_BUILDS; do
        [ -f "$(archive_program $build)" ] || stage_error "no unpacked $build archive: run the $build stage first"
    done
    for build in linux-x64 linux-i386 $WINDOWS_BUILDS; do
        (cd "$(archive_folder $build)" && printf 'test\nbench\nquit\n' | timeout 600 ${engines[$build]}) >"$out/$build" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
    signature=$(tr -d ' \n' <bench/signature 2>/dev/null || true)
    expected_counts="20 400 8902 197281 4865609 119060324"
    for build in linux-x64 linux-i386 $WINDOWS_BUILDS; do
        counts=$(tr -d '\r' <"$out/$build" | sed -n 's/^Depth=[0-9]* Nodes=\([0-9]*\) .*/\1/p' | xargs)
        bench=$(tr -d '\r' <"$out/$build" | sed -n 's/^Nodes searched: //p')
        echo "$build: TEST nodes $counts; bench $bench"
        [ "$counts" = "$expected_counts" ] || check_failed "$build agrees" "$build: TEST counts $counts, not $expected_counts"
        if [ -n "$signature" ]; then
            [ "$bench" = "$signature" ] || check_failed "$build agrees" "$build: bench $bench, signature $signature"
        fi
        check_passed "$build agrees"
    done
    rm -rf "$out"
    echo "all four builds agree${signature:+ (bench signature $signature)}"
    # A short game of each Linux archive's program from its folder; the Windows one plays
    # its games in wine-games. Two at once: each keeps one processor busy at most.
    pids=()
    for build in linux-x64 linux-i386; do
        (
            cd "$(archive_folder $build)"
            play_games "$build archive game" 1 --engine "$(archive_program $build)" --engine-name "kovrant-$build" \
                --opponent "$STOCKFISH" --opponent-name stockfish-1500 \
                --opponent-option UCI_LimitStrength=true --opponent-option UCI_Elo=1500 \
                --tc "$ARCHIVE_TC" --concurrency 1 --quiet
        ) &
        pids+=($!)
    done
    local status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    [ $status -eq 0 ] || exit 1
}

stage_asan_ubsan() {
    configure_and_build asan-ubsan OFF -DKOVRANT_STRESS_SEQUENCES="$SANITIZER_STRESS" \
        -DKOVRANT_STRESS_THREADS_SEQUENCES="$SANITIZER_STRESS"
    logs=$(sanitizer_logs asan-ubsan)
    rm -rf "$logs" && mkdir -p "$logs"
    ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1" \
    UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1" \
        run_tests asan-ubsan 1200 -L '^(unit|protocol|stress)$'
    check_sanitizer_logs asan-ubsan
}

stage_tsan() {
    configure_and_build tsan OFF -DKOVRANT_STRESS_SEQUENCES="$SANITIZER_STRESS" \
        -DKOVRANT_STRESS_THREADS_SEQUENCES="$SANITIZER_STRESS"
    logs=$(sanitizer_logs tsan)
    rm -rf "$logs" && mkdir -p "$logs"
    # Newer kernels randomise mappings beyond what this ThreadSanitizer knows; without
    # address randomisation it always finds its shadow memory.
    norandom=()
    setarch "$(uname -m)" -R true 2>/dev/null && norandom=(setarch "$(uname -m)" -R)
    # The deep perft and bench counts (label slow) run one thread: ThreadSanitizer has
    # nothing to look at there, and they cost it minutes. Every other test runs.
    TSAN_OPTIONS="log_path=$logs/tsan:halt_on_error=1:second_deadlock_stack=1" \
        run_ctest "${norandom[@]}" ctest --preset tsan -j "$JOBS" --timeout 1200 -L '^(unit|protocol|stress)$' -LE '^slow$'
    # Again with helpers in every engine: the protocol harness and the stress test set
    # Threads 4 first (stress_threads has its own eight already). The tests that hold for
    # one thread only skip themselves. Only the families that search: the ones that load
    # positions, read options or evaluate would run the same code twice.
    KOVRANT_TEST_THREADS=4 TSAN_OPTIONS="log_path=$logs/tsan:halt_on_error=1:second_deadlock_stack=1" \
        run_ctest "${norandom[@]}" ctest --preset tsan -j "$JOBS" --timeout 1200 -L '^(protocol|stress)$' -LE '^slow$' \
        -R '^(Search|Controls|Lines|BadInput/(GoNumber|UnsearchableFen)|Position/HashOption|stress_sequences$)' -E '^stress_threads$'
    check_sanitizer_logs tsan
}

stage_fuzz() {
    local status=0 results=$RESULTS_DIR/fuzz-results p f k what target failed
    JOBS=$JOBS RESULTS=$results bash tools/fuzz.sh "$FUZZ_SECONDS" || status=$?
    touch "$results"
    while read -r p f k what target; do count_cases "$p" "$f" "$k" "$what $target"; done <"$results"
    failed=$(awk '$2 > 0 { printf " %s", $5 }' "$results")
    [ $status -eq 0 ] || stage_error "${failed:+fuzz targets that failed:$failed}${failed:-tools/fuzz.sh ended with status $status before its targets ran}"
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
        set -Eeuo pipefail
        trap 'failed_command $? "$BASH_COMMAND"' ERR
        [ "$name" = packages ] || { [ -d tools/match/node_modules/chess.js ] && [ -d tools/match/node_modules/chessops ]; } ||
            npm ci --prefix tools/match --no-audit --no-fund >/dev/null || stage_error "npm ci in tools/match failed"
        "stage_${name//-/_}"
    )
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        [ -f "$RESULTS_DIR/reason.$name" ] || echo "$name: failed with status $status" >"$RESULTS_DIR/reason.$name"
        stage_line "  FAILED"
        DONE+=("$LINE")
        current=""
        failed+=("$name")
        [ "${KEEP_GOING:-0}" = 1 ] || exit $status
    fi
done
finish_stage
[ ${#failed[@]} -eq 0 ] || exit 1
