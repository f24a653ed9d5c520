#!/usr/bin/env node
'use strict';
// A tiny UCI engine that plays random legal moves and, on request, one kind of fault,
// so that the match runner can be shown to catch it.
//
//   node fake_engine.js MODE [AFTER]
//
// MODE is one of: random (plays fair), illegal, crash, hang, slow, garbage, early-ponder,
// bad-ponder, deaf-stop, no-uciok, quit-hang, exit-idle. The fault comes at the search
// for its AFTER-th move (default 3); before it the engine plays fair.

const path = require('path');
const { createRequire } = require('module');
const { Chess } = createRequire(path.join(__dirname, '../../tools/match/package.json'))('chess.js');

const mode = process.argv[2] || 'random';
const after = Number(process.argv[3] || 3);
let chess = new Chess();
let searches = 0;
let pending = null;  // the held answer of a ponder search: a function that writes it
let ponderOption = false;
let seed = 12345;

function Random(n) {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed % n;
}

function Write(line) {
    process.stdout.write(line + '\n');
}

const Uci = (m) => m.from + m.to + (m.promotion || '');

// The position of the last position command, kept so that the next one, which
// usually adds a move or two, replays only what is new.
let played = [];
let playedBase = '';

function Position(words) {
    const i = words.indexOf('moves');
    const base = words.slice(1, i < 0 ? undefined : i).join(' ');
    const list = i < 0 ? [] : words.slice(i + 1);
    let keep = 0;
    if (base === playedBase) {
        while (keep < played.length && keep < list.length && played[keep] === list[keep]) keep++;
    }
    if (base !== playedBase || keep < played.length - 2) {
        chess = words[1] === 'fen' ? new Chess(base.slice(4)) : new Chess();
        keep = 0;
    } else {
        for (let k = played.length; k > keep; k--) chess.undo();
    }
    for (const u of list.slice(keep)) chess.move({ from: u.slice(0, 2), to: u.slice(2, 4), promotion: u[4] });
    played = list;
    playedBase = base;
}

function IllegalMove() {
    const legal = new Set(chess.moves({ verbose: true }).map(Uci));
    const files = 'abcdefgh';
    for (const f of files) {
        for (let r = 1; r <= 8; r++) {
            const from = f + r;
            const piece = chess.get(from);
            if (!piece || piece.color !== chess.turn()) continue;
            for (const g of files) {
                for (let q = 1; q <= 8; q++) {
                    const u = from + g + q;
                    if (g + q !== from && !legal.has(u)) return u;
                }
            }
        }
    }
    return 'a1a2';
}

// The answer to a search: the move to play and the reply expected.
function Answer() {
    const legal = chess.moves({ verbose: true });
    if (legal.length === 0) return 'bestmove 0000';
    const m = legal[Random(legal.length)];
    let text = 'bestmove ' + Uci(m);
    if (ponderOption) {
        chess.move(m);
        const replies = chess.moves({ verbose: true });
        chess.undo();
        if (replies.length > 0) text += ' ponder ' + Uci(replies[Random(replies.length)]);
    }
    return text;
}

function Go(words) {
    searches++;
    const ponder = words.includes('ponder');
    const faulty = searches >= after;
    const side = chess.turn() === 'w' ? 'wtime' : 'btime';
    const clock = Number(words[words.indexOf(side) + 1] || 1000);
    if (faulty && mode === 'crash') process.kill(process.pid, 'SIGSEGV');
    if (faulty && mode === 'hang') return;
    let text = Answer();
    if (faulty && mode === 'illegal' && !ponder) text = 'bestmove ' + IllegalMove();
    if (faulty && mode === 'bad-ponder' && !ponder) text = text.split(' ').slice(0, 2).join(' ') + ' ponder ' + IllegalMove();
    if (faulty && mode === 'garbage') Write('info depth 3 nodes 1200 scbestmove e2e4');
    if (ponder) {
        if (faulty && mode === 'early-ponder') {
            Write(text);
            return;
        }
        pending = () => Write(text);
        return;
    }
    if (faulty && mode === 'slow') {
        setTimeout(() => Write(text), clock + 600);
        return;
    }
    Write('info depth 1 nodes 20 score cp 0 pv ' + text.split(' ')[1]);
    Write(text);
}

let buffer = '';
process.stdin.on('data', (chunk) => {
    buffer += chunk.toString();
    let nl;
    while ((nl = buffer.indexOf('\n')) >= 0) {
        const line = buffer.slice(0, nl).trim();
        buffer = buffer.slice(nl + 1);
        Command(line);
    }
});
process.stdin.on('end', () => process.exit(0));

function Command(line) {
    const words = line.split(/\s+/);
    switch (words[0]) {
        case 'uci':
            Write('id name fake-' + mode);
            Write('option name Ponder type check default false');
            if (mode !== 'no-uciok') Write('uciok');
            break;
        case 'setoption':
            if (words[2] === 'Ponder') ponderOption = words[4] === 'true';
            break;
        case 'isready': Write('readyok'); break;
        case 'ucinewgame':
            chess = new Chess();
            played = [];
            playedBase = '';
            if (mode === 'exit-idle' && searches >= after) process.exit(0);
            break;
        case 'position': Position(words); break;
        case 'go': Go(words); break;
        case 'ponderhit':
        case 'stop':
            if (pending && !(mode === 'deaf-stop' && words[0] === 'stop' && searches >= after)) pending();
            pending = null;
            break;
        case 'quit':
            if (mode !== 'quit-hang') process.exit(0);
            break;
        default: break;
    }
}
