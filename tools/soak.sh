#!/usr/bin/env bash
# Soak: at least 500 refereed games of Kovrant against stockfish at a very fast control,
# pondering in every other game pair, reusing each engine process for many games. Reports
# illegal moves, crashes, time forfeits and missing bestmoves, which must all be 0, and
# Kovrant's peak resident memory against its Hash setting. Exits non-zero on any fault.
#
#   tools/soak.sh [more runner options]
#
# Settings (environment): ENGINE (default the Release build in build/linux-x64), OPPONENT,
# ELO (1500), GAMES (500), TC (1+0.01), HASH (16), CONCURRENCY (auto),
# RSS_SLACK_MB (64: how far above Hash the peak RSS may go), OUT.
set -euo pipefail
cd "$(dirname "$0")/.."
GAMES=${GAMES:-500}
TC=${TC:-1+0.01}
HASH=${HASH:-16}
RSS_SLACK_MB=${RSS_SLACK_MB:-64}
OUT=${OUT:-build/match-results/soak-$(date +%Y%m%d-%H%M%S)}
status=0
GAMES=$GAMES TC=$TC HASH=$HASH PONDER=half OUT=$OUT tools/match.sh --quiet \
    --max-rss-mb $((HASH + RSS_SLACK_MB)) "$@" || status=$?
[ -f "$OUT/summary.json" ] || { echo "soak: the runner wrote no summary" >&2; exit 1; }
node -e '
const s = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
const f = s.faultCounts.engine;
const other = Object.entries(f).filter(([k]) => !["illegal-move", "crash", "time-forfeit", "missing-bestmove"].includes(k))
    .reduce((a, [, v]) => a + v, 0);
console.log("soak of " + s.engine + ": " + s.games + " games at " + s.tc + ", ponder in half of them");
console.log("  illegal moves     " + (f["illegal-move"] + f["illegal-ponder-move"]));
console.log("  crashes           " + f["crash"]);
console.log("  time forfeits     " + f["time-forfeit"]);
console.log("  missing bestmoves " + f["missing-bestmove"]);
console.log("  other faults      " + other + " (protocol, start-up, quit, memory)");
console.log("  peak RSS          " + s.peakRssMb.engine.toFixed(1) + " MB with Hash " + s.hashMb + " MB");
console.log("  score             " + s.wins + "/" + s.draws + "/" + s.losses + " (W/D/L), Elo " + s.elo.text);
' "$OUT/summary.json"
exit "$status"
