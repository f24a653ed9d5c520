#!/usr/bin/env bash
# Soak: at least 500 refereed games of Kovrant against stockfish at a very fast control,
# pondering in every other game pair. The games are played in batches (each batch reuses
# its engine processes for all its games); after every batch the running totals are
# printed and written to OUT/totals.json, so a soak cut short still says how far it got.
# Reports games, illegal moves, crashes, time forfeits and missing bestmoves of Kovrant,
# which must all be 0, its other faults, its peak resident memory against its Hash
# setting, and the rate of play. Exits non-zero on any fault of Kovrant.
#
#   tools/soak.sh [more runner options]
#
# Settings (environment): ENGINE (default the Release build in build/linux-x64), OPPONENT,
# ELO (1500), GAMES (500), BATCH (50 games per batch), TC (1+0.01), HASH (16),
# THREADS (the engine's Threads, 1), CONCURRENCY (1: the games of a batch one at a
# time), SEED (first batch's random openings; default the time), RSS_SLACK_MB (64: how
# far above Hash the peak RSS may go), OUT.
set -euo pipefail
cd "$(dirname "$0")/.."
GAMES=${GAMES:-500}
BATCH=${BATCH:-50}
TC=${TC:-1+0.01}
HASH=${HASH:-16}
CONCURRENCY=${CONCURRENCY:-1}
SEED=${SEED:-$(( $(date +%s) % 100000 ))}
RSS_SLACK_MB=${RSS_SLACK_MB:-64}
OUT=${OUT:-build/match-results/soak-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$OUT"
start=$(date +%s)
status=0
played=0
batch=0
while [ "$played" -lt "$GAMES" ]; do
    batch=$((batch + 1))
    count=$((GAMES - played < BATCH ? GAMES - played : BATCH))
    dir="$OUT/batch-$(printf %03d "$batch")"
    # Random openings, a new seed per batch: every batch plays other games.
    GAMES=$count TC=$TC HASH=$HASH PONDER=half CONCURRENCY=$CONCURRENCY OUT=$dir tools/match.sh --quiet \
        --openings random --seed $((SEED + batch)) --max-rss-mb $((HASH + RSS_SLACK_MB)) "$@" \
        >"$dir.log" 2>&1 || status=1
    if [ ! -f "$dir/summary.json" ]; then
        echo "soak: batch $batch wrote no summary; its log:" >&2
        tail -30 "$dir.log" >&2
        exit 1
    fi
    played=$((played + count))
    node -e '
const fs = require("fs");
const [out, seconds] = [process.argv[1], Number(process.argv[2])];
const batches = fs.readdirSync(out).filter((d) => /^batch-\d+$/.test(d)).sort()
    .map((d) => `${out}/${d}/summary.json`).filter((f) => fs.existsSync(f))
    .map((f) => JSON.parse(fs.readFileSync(f, "utf8")));
const t = { games: 0, wins: 0, draws: 0, losses: 0, faults: {}, peakRssMb: 0, ponderHits: 0, ponderMisses: 0 };
for (const s of batches) {
    for (const k of ["games", "wins", "draws", "losses", "ponderHits", "ponderMisses"]) t[k] += s[k];
    for (const [k, v] of Object.entries(s.faultCounts.engine)) t.faults[k] = (t.faults[k] || 0) + v;
    t.peakRssMb = Math.max(t.peakRssMb, s.peakRssMb.engine);
}
const s0 = batches[0];
const f = t.faults;
const main = ["illegal-move", "illegal-ponder-move", "crash", "time-forfeit", "missing-bestmove"];
const other = Object.entries(f).filter(([k]) => !main.includes(k)).reduce((a, [, v]) => a + v, 0);
const rate = t.games / Math.max(1, seconds) * 60;
const lines = [
    `soak of ${s0.engine} vs ${s0.opponent}: ${t.games} games at ${s0.tc} in ${batches.length} batches, ponder in half of them`,
    `  illegal moves     ${f["illegal-move"] + f["illegal-ponder-move"]}`,
    `  crashes           ${f["crash"]}`,
    `  time forfeits     ${f["time-forfeit"]}`,
    `  missing bestmoves ${f["missing-bestmove"]}`,
    `  other faults      ${other} (protocol ${f["protocol"]}, start-up ${f["startup"]}, readyok ${f["no-readyok"]}, quit ${f["quit"]}, memory ${f["memory"]})`,
    `  peak RSS          ${t.peakRssMb.toFixed(1)} MB with Hash ${s0.hashMb} MB`,
    `  ponder            ${t.ponderHits} hits, ${t.ponderMisses} misses`,
    `  score             ${t.wins}/${t.draws}/${t.losses} (W/D/L)`,
    `  rate              ${rate.toFixed(1)} games per minute, ${seconds} s so far`,
];
console.log(lines.join("\n"));
fs.writeFileSync(`${out}/totals.json`, JSON.stringify({ ...t, batches: batches.length, seconds, tc: s0.tc,
    hashMb: s0.hashMb, engine: s0.engine, opponent: s0.opponent }, null, 2) + "\n");
' "$OUT" $(( $(date +%s) - start ))
    [ "$status" -eq 0 ] || echo "soak: batch $batch had faults; see $dir.log and $dir/summary.json" >&2
done
echo "soak results: $OUT"
exit "$status"
