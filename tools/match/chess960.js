'use strict';
// The referee of Chess960 games: the rules of chessops behind the few calls the match
// makes of a chess.js game (move, undo, turn, fen, the game-end tests, headers, PGN).
// Castling is the king's move onto its own rook (e1h1), as UCI_Chess960 engines write it.

const { Random } = require('./openings');

// chessops is an ES module: LoadReferee imports it once before the first game.
let Chess, parseFen, makeFen, parseSquare, makeSquare, makeSanAndPlay;
async function LoadReferee() {
    ({ Chess } = await import('chessops/chess'));
    ({ parseFen, makeFen } = await import('chessops/fen'));
    ({ parseSquare, makeSquare } = await import('chessops/util'));
    ({ makeSanAndPlay } = await import('chessops/san'));
}

const Roles = { q: 'queen', r: 'rook', b: 'bishop', n: 'knight' };
const Letters = { queen: 'q', rook: 'r', bishop: 'b', knight: 'n' };

class Chess960Game {
    constructor(fen) {
        this.startFen = fen;
        this.pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
        this.history = [];  // { pos, san } before each move
        this.keys = [this.Key()];
        this.headers = [];
    }

    Key() {
        return makeFen(this.pos.toSetup(), { epd: true });
    }

    // As chess.js: the move played, or an exception for one that is not legal.
    move({ from, to, promotion }) {
        const move = { from: parseSquare(from), to: parseSquare(to) };
        if (promotion) move.promotion = Roles[promotion];
        if (move.from === undefined || move.to === undefined || (promotion && !move.promotion) || !this.pos.isLegal(move)) {
            throw new Error(`illegal move ${from}${to}${promotion || ''}`);
        }
        const before = this.pos.clone();
        const san = makeSanAndPlay(this.pos, move);
        this.history.push({ pos: before, san });
        this.keys.push(this.Key());
        return { from, to, promotion: move.promotion ? Letters[move.promotion] : undefined, san };
    }

    undo() {
        const last = this.history.pop();
        if (!last) return null;
        this.pos = last.pos;
        this.keys.pop();
        return last;
    }

    turn() { return this.pos.turn === 'white' ? 'w' : 'b'; }
    fen() { return makeFen(this.pos.toSetup()); }
    // The legal moves, as texts; the match only counts them.
    moves() {
        const out = [];
        for (const [from, dests] of this.pos.allDests()) for (const to of dests) out.push(makeSquare(from) + makeSquare(to));
        return out;
    }
    isCheckmate() { return this.pos.isCheckmate(); }
    isStalemate() { return this.pos.isStalemate(); }
    isInsufficientMaterial() { return this.pos.isInsufficientMaterial(); }
    isThreefoldRepetition() {
        const now = this.keys[this.keys.length - 1];
        return this.keys.filter((k) => k === now).length >= 3;
    }
    isDrawByFiftyMoves() { return this.pos.halfmoves >= 100; }

    setHeader(name, value) { this.headers.push([name, value]); }
    pgn({ maxWidth = 80 } = {}) {
        const headers = [...this.headers, ['Variant', 'Chess960'], ['SetUp', '1'], ['FEN', this.startFen]];
        const lines = headers.map(([n, v]) => `[${n} "${v}"]`);
        const words = [];
        const start = Chess.fromSetup(parseFen(this.startFen).unwrap()).unwrap();
        let number = start.fullmoves;
        this.history.forEach((h, i) => {
            if (h.pos.turn === 'white') words.push(`${number}.`);
            else if (i === 0) words.push(`${number}...`);
            words.push(h.san);
            if (h.pos.turn === 'black') number++;
        });
        const result = (this.headers.find(([n]) => n === 'Result') || [null, '*'])[1];
        words.push(result);
        const text = [];
        let line = '';
        for (const w of words) {
            if (line.length > 0 && line.length + 1 + w.length > maxWidth) {
                text.push(line);
                line = w;
            } else {
                line = line.length > 0 ? `${line} ${w}` : w;
            }
        }
        if (line) text.push(line);
        return `${lines.join('\n')}\n\n${text.join('\n')}`;
    }
}

// The back rank of Chess960 start position n (0..959) in the standard numbering: the
// bishops, the queen and the knights by the digits of n, then rook, king, rook in the
// three squares left. 518 is the standard array.
function BackRank(n) {
    const rank = Array(8).fill(null);
    const free = () => rank.map((v, i) => (v ? null : i)).filter((i) => i !== null);
    let x = n;
    rank[(x % 4) * 2 + 1] = 'b';
    x = Math.floor(x / 4);
    rank[(x % 4) * 2] = 'b';
    x = Math.floor(x / 4);
    rank[free()[x % 6]] = 'q';
    x = Math.floor(x / 6);
    const knights = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]][x];
    const left = free();
    rank[left[knights[0]]] = 'n';
    rank[left[knights[1]]] = 'n';
    const [a, k, h] = free();
    rank[a] = 'r';
    rank[k] = 'k';
    rank[h] = 'r';
    return rank.join('');
}

// The FEN of start position n, with its castling field as the rooks' files (HAha).
function StartFen(n) {
    const rank = BackRank(n);
    const files = [...rank].map((p, i) => (p === 'r' ? 'abcdefgh'[i] : null)).filter(Boolean);
    const castling = files.map((f) => f.toUpperCase()).reverse().join('') + files.slice().reverse().join('');
    return `${rank}/pppppppp/8/8/8/8/PPPPPPPP/${rank.toUpperCase()} w ${castling} - 0 1`;
}

// The start positions of count game pairs, drawn from the 960 by a seeded generator.
function Chess960Openings(count, seed) {
    const random = Random(seed);
    const list = [];
    for (let k = 0; k < count; k++) {
        const n = Math.floor(random() * 960);
        list.push({ name: `Chess960 #${n}`, fen: StartFen(n), moves: [] });
    }
    return list;
}

module.exports = { LoadReferee, Chess960Game, Chess960Openings, BackRank, StartFen };
