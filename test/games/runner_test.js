#!/usr/bin/env node
'use strict';
// Shows that the match runner catches each kind of engine fault, and that it passes
// fair games: it runs tools/match/match.js on the fake engine (or stockfish) and checks
// the exit status, the fault kinds and the report of one case.
//
//   node runner_test.js CASE [STOCKFISH]

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.join(__dirname, '../..');
const matchDir = path.join(root, 'tools/match');
const fake = (mode, after) => `node ${path.join(__dirname, 'fake_engine.js')} ${mode}${after !== undefined ? ' ' + after : ''}`;
const stockfish = process.argv[3] || '/usr/games/stockfish';
const limited = ['UCI_LimitStrength=true', 'UCI_Elo=1500'];

// name: [engine, opponent, extra arguments, the fault the engine under test must show
// (null: none), the opponent's fault (null: none)]
const FakeGame = ['--games', '2', '--tc', '3+0.05', '--max-plies', '60'];
const Cases = {
    'fair-fakes': [fake('random'), fake('random'), ['--games', '4', '--tc', '3+0.05', '--max-plies', '80', '--ponder', 'half'], null, null],
    'fair-stockfish': [stockfish, stockfish, ['--games', '2', '--tc', '1+0.01', '--ponder', 'on', '--hash', '16',
        ...limited.flatMap((o) => ['--engine-option', o, '--opponent-option', o])], null, null],
    'illegal-move': [fake('illegal'), fake('random'), FakeGame, 'illegal-move', null],
    'crash': [fake('crash'), fake('random'), FakeGame, 'crash', null],
    'missing-bestmove': [fake('hang'), fake('random'), ['--games', '1', '--tc', '1+0.01', '--hang-extra', '500'], 'missing-bestmove', null],
    'time-forfeit': [fake('slow'), fake('random'), ['--games', '1', '--tc', '1+0.01'], 'time-forfeit', null],
    'garbage-line': [fake('garbage'), fake('random'), FakeGame, 'protocol', null],
    'early-ponder-bestmove': [fake('early-ponder'), fake('random'), [...FakeGame, '--ponder', 'on'], 'protocol', null],
    'illegal-ponder-move': [fake('bad-ponder'), fake('random'), [...FakeGame, '--ponder', 'on'], 'illegal-ponder-move', null],
    'deaf-to-stop': [fake('deaf-stop'), fake('random'), [...FakeGame, '--games', '1', '--ponder', 'on', '--stop-timeout', '500'], 'missing-bestmove', null],
    'no-uciok': [fake('no-uciok'), fake('random'), ['--games', '1', '--start-timeout', '1000'], 'startup', null],
    'quit-ignored': [fake('quit-hang'), fake('random'), ['--games', '1', '--stop-timeout', '500', '--max-plies', '20'], 'quit', null],
    'exit-between-games': [fake('exit-idle', 1), fake('random'), ['--games', '2', '--max-plies', '20', '--concurrency', '1'], 'crash', null],
    'opponent-fault': [fake('random'), fake('illegal'), FakeGame, null, 'illegal-move'],
    'opponent-missing': [fake('random'), '/nonexistent/engine', ['--games', '1'], null, 'crash'],
};

function Fail(message, output) {
    process.stderr.write(`FAILED: ${message}\n`);
    if (output) process.stderr.write(`--- runner output ---\n${output}\n`);
    process.exit(1);
}

// The Elo figures of a few score lines, worked by hand: 70% is +147.2 Elo, and the
// spread of 60/20/20 gives a 95% interval of 0.7 -/+ 0.0831 in score.
function EloFigures() {
    const { EloEstimate } = require(path.join(matchDir, 'stats.js'));
    const near = (x, want, what) => {
        if (!(Math.abs(x - want) < 0.1)) Fail(`${what}: ${x}, expected ${want}`);
    };
    const e = EloEstimate(60, 20, 20);
    near(e.elo, 147.2, 'Elo of 60/20/20');
    near(e.low, 86.2, 'low end of 60/20/20');
    near(e.high, 218.3, 'high end of 60/20/20');
    near(EloEstimate(30, 40, 30).elo, 0, 'Elo of an even score');
    near(EloEstimate(30, 40, 30).error, 53.2, 'error of 30/40/30');
    near(EloEstimate(20, 60, 20).error, 43.3, 'error of 20/60/20: draws narrow it');
    const sweep = EloEstimate(20, 0, 0);
    if (sweep.elo !== Infinity || !(sweep.low > 250 && sweep.low < 320)) Fail(`a sweep of 20 games: ${JSON.stringify(sweep)}`);
    if (EloEstimate(0, 0, 0).games !== 0) Fail('no games must give no estimate');
    process.stdout.write('elo-figures: ok\n');
}

function Main() {
    const name = process.argv[2];
    if (name === 'elo-figures') return EloFigures();
    const c = Cases[name];
    if (!c) Fail(`unknown case "${name}"; cases: ${Object.keys(Cases).join(', ')}`);
    if (!fs.existsSync(path.join(matchDir, 'node_modules/chess.js'))) {
        Fail(`chess.js is not installed: run "npm ci --prefix ${matchDir}" first`);
    }
    const [engine, opponent, extra, engineFault, opponentFault] = c;
    if ((engine === stockfish || opponent === stockfish) && !fs.existsSync(stockfish)) {
        Fail(`${stockfish} is missing: install Debian's stockfish`);
    }
    const json = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'match-')), 'summary.json');
    const r = spawnSync(process.execPath, [path.join(matchDir, 'match.js'), '--engine', engine, '--opponent', opponent,
        '--concurrency', '2', '--json', json, ...extra], { encoding: 'utf8', timeout: 240000 });
    const output = (r.stdout || '') + (r.stderr || '');
    process.stdout.write(output);
    if (r.error) Fail(`the runner did not finish: ${r.error.message}`, output);
    if (!fs.existsSync(json)) Fail(`the runner wrote no summary (status ${r.status})`, output);
    const s = JSON.parse(fs.readFileSync(json, 'utf8'));
    const kinds = (role) => s.faults.filter((f) => f.role === role).map((f) => f.kind);

    const wantStatus = engineFault ? 1 : opponentFault ? 4 : 0;
    if (r.status !== wantStatus) Fail(`exit status ${r.status}, expected ${wantStatus}`);
    for (const [role, want] of [['engine', engineFault], ['opponent', opponentFault]]) {
        const got = kinds(role);
        if (want === null && got.length > 0) Fail(`unexpected ${role} faults: ${got.join(', ')}`);
        if (want !== null && got[0] !== want) Fail(`${role} faults ${got.join(', ') || 'none'}, expected ${want} first`);
    }
    for (const f of s.faults) {
        if (f.lastLines.length === 0) Fail(`the ${f.kind} report has no engine lines`);
        if (f.round !== null && !f.pgn.includes('[Termination')) Fail(`the ${f.kind} report has no PGN`);
        if (f.phase === 'play' && f.moves.length === 0) Fail(`the ${f.kind} report has no moves`);
    }
    if (engineFault && !output.includes(`FAULT (engine under test)`)) Fail('no FAULT line in the output');
    if (s.results.length !== Number(extra[extra.lastIndexOf('--games') + 1])) Fail(`${s.results.length} games recorded`);
    for (const g of s.results) {
        if (!['1-0', '0-1', '1/2-1/2'].includes(g.result)) Fail(`game ${g.round} has result ${g.result}`);
    }
    if (name === 'fair-stockfish') {
        if (s.ponderHits === 0 || s.ponderMisses === 0) Fail(`ponder hits ${s.ponderHits}, misses ${s.ponderMisses}: both paths must be used`);
        if (!s.results.every((g) => g.moves.length > 20)) Fail('a game of stockfish against itself ended too soon');
    }
    if (s.wins + s.draws + s.losses !== s.results.length) Fail('the score does not add up to the games');
    process.stdout.write(`${name}: ok\n`);
}

Main();
