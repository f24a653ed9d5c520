#!/usr/bin/env bash
# Calibration of the strength levels: each level of Kovrant (UCI_LimitStrength on, UCI_Elo
# at the level) plays the stockfish package at the same UCI_Elo, refereed by tools/match,
# same openings, colours swapped. The levels' matches run side by side; at the end a
# table gives per level the games, W/D/L, the score and Kovrant's Elo difference with its
# ~95% error.
#
#   tools/strength.sh [LEVEL ...]            default: 1350 1550 1750 1950 2150
#
# Settings (environment): ENGINE (default the Release build in build/linux-x64), GAMES
# (per level, 100), TC (10+0.1), CONCURRENCY (games at once per level, 2), OUT.
set -euo pipefail
cd "$(dirname "$0")/.."
GAMES=${GAMES:-100}
TC=${TC:-10+0.1}
CONCURRENCY=${CONCURRENCY:-2}
OUT=${OUT:-build/match-results/strength-$(date +%Y%m%d-%H%M%S)}
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1350 1550 1750 1950 2150)
mkdir -p "$OUT"
pids=()
for level in "${levels[@]}"; do
    GAMES=$GAMES TC=$TC ELO=$level CONCURRENCY=$CONCURRENCY OUT="$OUT/level-$level" tools/match.sh --quiet \
        --engine-name "kovrant-$level" --engine-option UCI_LimitStrength=true --engine-option "UCI_Elo=$level" \
        >"$OUT/level-$level.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
printf '%-6s %6s %12s %7s  %s\n' level games W/D/L score "Elo difference (95%)"
for level in "${levels[@]}"; do
    node -e '
        const s = require(process.argv[1]);
        const pct = (100 * s.score / Math.max(1, s.games)).toFixed(1);
        console.log(`${process.argv[2].padEnd(6)} ${String(s.games).padStart(6)} ${`${s.wins}/${s.draws}/${s.losses}`.padStart(12)} ${pct.padStart(6)}%  ${s.elo.text}`);
    ' "$PWD/$OUT/level-$level/summary.json" "$level" || status=1
done
echo "games and logs: $OUT"
exit "$status"
