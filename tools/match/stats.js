'use strict';
// Score and Elo figures of a match, seen from the engine under test.

// Elo difference that an expected score s (0 < s < 1) stands for.
function EloFromScore(s) {
    return -400 * Math.log10(1 / s - 1);
}

// { score, elo, error, low, high }: the Elo estimate with the half-width of its ~95%
// interval, from the per-game variance of the results (wins 1, draws 0.5, losses 0).
// A score of 0 or 1 has no finite estimate: elo is then -Infinity or Infinity.
function EloEstimate(wins, draws, losses) {
    const n = wins + draws + losses;
    if (n === 0) return { games: 0, score: NaN, elo: NaN, error: NaN, low: NaN, high: NaN };
    const s = (wins + 0.5 * draws) / n;
    const variance = (wins * (1 - s) ** 2 + draws * (0.5 - s) ** 2 + losses * s ** 2) / n;
    const z = 1.959964;
    let lowScore = s - z * Math.sqrt(variance / n);
    let highScore = s + z * Math.sqrt(variance / n);
    if (variance === 0) {
        // Every game had the same result, so the spread of the games says nothing:
        // take the Wilson interval of the score instead.
        const centre = (s + (z * z) / (2 * n)) / (1 + (z * z) / n);
        const half = (z * Math.sqrt((s * (1 - s)) / n + (z * z) / (4 * n * n))) / (1 + (z * z) / n);
        lowScore = centre - half;
        highScore = centre + half;
    }
    const elo = s <= 0 ? -Infinity : s >= 1 ? Infinity : EloFromScore(s);
    const low = lowScore <= 1e-12 ? -Infinity : EloFromScore(lowScore);
    const high = highScore >= 1 - 1e-12 ? Infinity : EloFromScore(highScore);
    const error = Number.isFinite(low) && Number.isFinite(high) ? (high - low) / 2 : NaN;
    return { games: n, score: s, elo, error, low, high };
}

function Signed(x) {
    if (x === Infinity) return '+inf';
    if (x === -Infinity) return '-inf';
    return (x >= 0 ? '+' : '') + x.toFixed(1);
}

function EloText(e) {
    if (!(e.games > 0)) return 'no games';
    const interval = `95% interval ${Signed(e.low)} to ${Signed(e.high)}`;
    if (!Number.isFinite(e.elo)) return `${Signed(e.elo)} (every game ${e.elo > 0 ? 'won' : 'lost'}), ${interval}`;
    if (!Number.isFinite(e.error)) return `${Signed(e.elo)}, ${interval} (too few games for an error bar)`;
    return `${Signed(e.elo)} +/- ${e.error.toFixed(1)} (${interval})`;
}

module.exports = { EloFromScore, EloEstimate, EloText };
