#!/usr/bin/env bash
# A longer match of Kovrant against Debian's stockfish at a limited strength, played and
# refereed by tools/match: per-game results, the score, an Elo estimate with its ~95%
# error, and every fault with its game. Exits non-zero on any fault of Kovrant.
#
#   tools/match.sh [more runner options, e.g. --ponder half]
#
# Settings (environment): ENGINE (command of the engine under test; default the Release
# build in build/linux-x64, built when missing), OPPONENT (/usr/games/stockfish),
# ELO (UCI_Elo of stockfish, 1500; 'off' for full strength), GAMES (100), TC (5+0.05),
# PONDER (off), HASH (32), THREADS (the engine's Threads, 1), OPPONENT_NAME (for another
# opponent, e.g. a Kovrant with OPPONENT_THREADS), OPPONENT_THREADS (its Threads; none
# sent when unset), CONCURRENCY (auto; games at a time times threads should stay within
# the free processors), CHESS960 (1: Chess960 games from seeded random start positions,
# UCI_Chess960 set for both engines), MOVETIME (ms: every move "go movetime MOVETIME"
# instead of the clock TC), OUT (where the PGN and JSON go).
set -euo pipefail
cd "$(dirname "$0")/.."
GAMES=${GAMES:-100}
TC=${TC:-5+0.05}
ELO=${ELO:-1500}
PONDER=${PONDER:-off}
HASH=${HASH:-32}
THREADS=${THREADS:-1}
CONCURRENCY=${CONCURRENCY:-auto}
OPPONENT=${OPPONENT:-/usr/games/stockfish}
OUT=${OUT:-build/match-results/match-$(date +%Y%m%d-%H%M%S)}

if [ -z "${ENGINE:-}" ]; then
    if [ ! -x build/linux-x64/kovrant ]; then
        cmake -S . -B build/linux-x64 -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build build/linux-x64 -j "$(nproc)" --target kovrant >/dev/null
    fi
    ENGINE=$PWD/build/linux-x64/kovrant
fi
if [ ! -x "$OPPONENT" ]; then
    echo "match.sh: $OPPONENT is missing (apt-get install stockfish)" >&2
    exit 2
fi
[ -d tools/match/node_modules/chess.js ] && [ -d tools/match/node_modules/chessops ] ||
    npm ci --prefix tools/match --no-audit --no-fund >/dev/null

strength=()
if [ "$ELO" != off ]; then
    strength=(--opponent-option UCI_LimitStrength=true --opponent-option "UCI_Elo=$ELO")
fi
name=stockfish
[ "$ELO" != off ] && name="stockfish-$ELO"
name=${OPPONENT_NAME:-$name}
[ -z "${OPPONENT_THREADS:-}" ] || strength+=(--opponent-option "Threads=$OPPONENT_THREADS")
threads=()
[ "$THREADS" = 1 ] || threads=(--engine-option "Threads=$THREADS")
[ "${CHESS960:-0}" = 1 ] && threads+=(--chess960)
[ -z "${MOVETIME:-}" ] || threads+=(--movetime "$MOVETIME")
mkdir -p "$OUT"
status=0
node tools/match/match.js --engine "$ENGINE" --opponent "$OPPONENT" --opponent-name "$name" \
    "${strength[@]}" "${threads[@]}" --games "$GAMES" --tc "$TC" --ponder "$PONDER" --hash "$HASH" \
    --concurrency "$CONCURRENCY" --pgn "$OUT/games.pgn" --json "$OUT/summary.json" "$@" || status=$?
echo "games and summary: $OUT"
exit "$status"
