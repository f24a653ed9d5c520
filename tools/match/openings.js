'use strict';
// Short opening lines in coordinate notation; each is played twice, colours swapped.

const { Chess } = require('chess.js');

const Book = [
    ['Ruy Lopez', 'e2e4 e7e5 g1f3 b8c6 f1b5 a7a6'],
    ['Italian', 'e2e4 e7e5 g1f3 b8c6 f1c4 f8c5'],
    ['Petroff', 'e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4'],
    ['King\'s Gambit', 'e2e4 e7e5 f2f4 e5f4 g1f3 g7g5'],
    ['Vienna', 'e2e4 e7e5 b1c3 g8f6 f2f4 d7d5'],
    ['Sicilian Najdorf', 'e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6'],
    ['Sicilian Kan', 'e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 a7a6'],
    ['Accelerated Dragon', 'e2e4 c7c5 g1f3 b8c6 d2d4 c5d4 f3d4 g7g6'],
    ['Closed Sicilian', 'e2e4 c7c5 b1c3 b8c6 g2g3'],
    ['French', 'e2e4 e7e6 d2d4 d7d5 b1c3 g8f6'],
    ['Caro-Kann Advance', 'e2e4 c7c6 d2d4 d7d5 e4e5 c8f5'],
    ['Scandinavian', 'e2e4 d7d5 e4d5 d8d5 b1c3 d5a5'],
    ['Alekhine', 'e2e4 g8f6 e4e5 f6d5 d2d4 d7d6'],
    ['Pirc', 'e2e4 d7d6 d2d4 g8f6 b1c3 g7g6'],
    ['Queen\'s Gambit Declined', 'd2d4 d7d5 c2c4 e7e6 b1c3 g8f6'],
    ['Queen\'s Gambit Accepted', 'd2d4 d7d5 c2c4 d5c4 g1f3 g8f6'],
    ['Slav', 'd2d4 d7d5 c2c4 c7c6 g1f3 g8f6'],
    ['King\'s Indian', 'd2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6'],
    ['Nimzo-Indian', 'd2d4 g8f6 c2c4 e7e6 b1c3 f8b4'],
    ['Queen\'s Indian', 'd2d4 g8f6 c2c4 e7e6 g1f3 b7b6'],
    ['Gruenfeld Exchange', 'd2d4 g8f6 c2c4 g7g6 b1c3 d7d5 c4d5 f6d5 e2e4 d5c3 b2c3'],
    ['Benoni', 'd2d4 g8f6 c2c4 c7c5 d4d5 e7e6'],
    ['Dutch', 'd2d4 f7f5 g2g3 g8f6 f1g2 g7g6'],
    ['London', 'd2d4 d7d5 c1f4 g8f6 e2e3 c7c5'],
    ['English', 'c2c4 e7e5 b1c3 g8f6 g2g3 d7d5'],
    ['Symmetrical English', 'c2c4 c7c5 g1f3 b8c6 b1c3 g7g6'],
    ['Reti', 'g1f3 d7d5 g2g3 g8f6 f1g2 c7c6'],
    ['Larsen', 'b2b3 e7e5 c1b2 b8c6 e2e3 d7d5'],
].map(([name, moves]) => ({ name, moves: moves.split(' ') }));

// Small seeded generator, so a match's random openings can be played again.
function Random(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function UciOf(m) {
    return m.from + m.to + (m.promotion || '');
}

// n random legal plies from the start, never ending the game.
function RandomLine(random, plies) {
    for (;;) {
        const chess = new Chess();
        const moves = [];
        for (let i = 0; i < plies; i++) {
            const legal = chess.moves({ verbose: true });
            const m = legal[Math.floor(random() * legal.length)];
            chess.move(m);
            moves.push(UciOf(m));
        }
        if (!chess.isGameOver()) return { name: `random ${plies} plies`, moves };
    }
}

// The opening of game pair k.
function Openings(kind, count, seed, plies) {
    const random = Random(seed);
    const list = [];
    for (let k = 0; k < count; k++) {
        if (kind === 'random') list.push(RandomLine(random, plies));
        else list.push(Book[k % Book.length]);
    }
    return list;
}

module.exports = { Book, Openings, Random, UciOf };
