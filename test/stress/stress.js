'use strict';
// Stress test of the real engine binary: thousands of quick command sequences of the kinds
// a GUI sends at awkward moments (stop right after go, ponderhit, isready during a search,
// a new position or option while a search runs, quit or end of input in mid-search, quit
// during TEST). Every GO must get exactly one bestmove, in order; every bestmove, its
// ponder move and every principal variation must be legal in the position searched, as
// chess.js (an independent rules library) judges; the engine must never hang, die by a
// signal or write a line that is no UCI reply.
//
//   node test/stress/stress.js [--engine "command words"] [--sequences N] [--seed S]
//                              [--threads N] [--hash MB] [--verbose]
//
// The engine command defaults to KOVRANT_ENGINE, then to build/linux-x64/kovrant; it is
// split at spaces (double quotes group words), so "wine build-win32/kovrant.exe" works.
// --threads and --hash set the Threads and Hash options of every engine process before
// its first sequence (Threads defaults to KOVRANT_TEST_THREADS, then 1; Hash to the
// engine's own default). With more than one thread, the sequences also change Threads
// between searches and during them.
// Exits 0 when every sequence passed, 1 on any fault, 2 on a usage error.

const path = require('path');
const { spawn } = require('child_process');

const MatchDir = path.join(__dirname, '..', '..', 'tools', 'match');
let Chess;
try {
    ({ Chess } = require(path.join(MatchDir, 'node_modules', 'chess.js')));
} catch (e) {
    console.error('stress: chess.js is missing (npm ci --prefix tools/match)');
    process.exit(2);
}
const { SplitCommand, IsWineCommand, LineProblem } = require(path.join(MatchDir, 'engine.js'));

// ---------------------------------------------------------------------------------------
// Settings

function ParseArgs(argv) {
    const args = {
        engine: process.env.KOVRANT_ENGINE || path.join(__dirname, '..', '..', 'build', 'linux-x64', 'kovrant'),
        sequences: 300,
        seed: Date.now() % 1000000007,
        threads: Number(process.env.KOVRANT_TEST_THREADS || 1),
        hash: null,
        verbose: false,
    };
    for (let i = 0; i < argv.length; i++) {
        const a = argv[i];
        const value = () => {
            if (i + 1 >= argv.length) Usage(`${a} needs a value`);
            return argv[++i];
        };
        if (a === '--engine') args.engine = value();
        else if (a === '--sequences') args.sequences = Number(value());
        else if (a === '--seed') args.seed = Number(value());
        else if (a === '--threads') args.threads = Number(value());
        else if (a === '--hash') args.hash = Number(value());
        else if (a === '--verbose') args.verbose = true;
        else Usage(`unknown argument ${a}`);
    }
    if (!Number.isInteger(args.sequences) || args.sequences < 1) Usage('--sequences needs a positive integer');
    if (!Number.isInteger(args.seed)) Usage('--seed needs an integer');
    if (!Number.isInteger(args.threads) || args.threads < 1 || args.threads > 256) Usage('--threads takes 1 to 256');
    if (args.hash !== null && (!Number.isInteger(args.hash) || args.hash < 1)) Usage('--hash needs a positive integer');
    return args;
}

function Usage(problem) {
    console.error(`stress: ${problem}`);
    console.error('usage: node test/stress/stress.js [--engine "command"] [--sequences N] [--seed S] ' +
        '[--threads N] [--hash MB] [--verbose]');
    process.exit(2);
}

// A small seeded generator, so that a failing run can be repeated with its seed (the
// timing of the engine's answers still differs from run to run).
function Random(seed) {
    let s = seed >>> 0;
    const next = () => {
        s = (s + 0x6d2b79f5) >>> 0;
        let t = s;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    return {
        Below: (n) => Math.floor(next() * n),
        Between: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
        Chance: (p) => next() < p,
        Pick: (list) => list[Math.floor(next() * list.length)],
    };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------------------------------
// Positions: a few start points with something special about them, then a random walk of
// legal moves from there, so most searches start somewhere new.

const StartFen = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const BaseFens = [
    StartFen,
    'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',  // castling, pins, captures
    'rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3',         // en passant
    'n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1',                              // promotions on both sides
    '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1',                           // few pieces, deep quickly
    '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1',                                      // a pawn ending
    '7k/8/8/8/8/8/8/K7 w - - 0 1',                                          // bare kings: depth runs out
    '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1',                                    // mate in one
    'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3',        // side to move is mated
    '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1',                                       // side to move is stalemated
    'k7/2K5/8/8/8/8/8/1R6 b - - 0 1',                                       // one legal move
];

function UciOf(move) {
    return move.from + move.to + (move.promotion || '');
}

// A position to search: the command that sets it up and the FEN chess.js sees.
function MakePosition(rng, extraMoves) {
    const base = rng.Chance(0.4) ? StartFen : rng.Pick(BaseFens);
    const game = new Chess(base);
    const played = [];
    const walk = rng.Chance(0.15) ? 0 : rng.Between(1, 30);
    for (let i = 0; i < walk + (extraMoves || 0); i++) {
        const moves = game.moves({ verbose: true });
        if (moves.length === 0) break;
        const move = rng.Pick(moves);
        game.move(move);
        played.push(UciOf(move));
    }
    let command = base === StartFen && rng.Chance(0.7) ? 'position startpos' : `position fen ${base}`;
    if (played.length > 0) command += ' moves ' + played.join(' ');
    return { command, fen: game.fen(), legal: game.moves().length };
}

// A position, then (for pondering) the move the GUI expects the opponent to play.
function MakePonderPosition(rng) {
    for (;;) {
        const position = MakePosition(rng);
        const game = new Chess(position.fen);
        const moves = game.moves({ verbose: true });
        if (moves.length === 0) continue;
        const move = rng.Pick(moves);
        game.move(move);
        const words = position.command.includes(' moves ') ? ' ' : ' moves ';
        return { command: position.command + words + UciOf(move), fen: game.fen(), legal: game.moves().length };
    }
}

// ---------------------------------------------------------------------------------------
// The engine process

class Fault extends Error {
    constructor(kind, message) {
        super(message);
        this.kind = kind;
    }
}

class EngineProcess {
    constructor(command, log) {
        this.command = command;
        this.log = log;
        this.lines = [];
        this.stderr = '';
        this.partial = '';
        this.exited = null;
        this.closed = false;
        this.waiters = [];
        this.searches = [];      // one record per GO sent, in order
        this.answered = 0;       // bestmoves received
        this.readyoks = 0;
        this.problems = [];      // faults found while reading the output
        this.ponderOption = true;
        this.inputClosed = false;
        this.quitSent = false;
        this.transcript = [];
        const words = SplitCommand(command);
        this.proc = spawn(words[0], words.slice(1), { stdio: ['pipe', 'pipe', 'pipe'] });
        this.proc.stdin.on('error', () => {});
        this.proc.on('error', (e) => {
            this.closed = true;
            this.OnExit(null, null, e.message);
        });
        this.proc.on('exit', (code, signal) => this.OnExit(code, signal, null));
        this.proc.on('close', () => {
            this.closed = true;  // its output is all read
            this.Wake();
        });
        this.proc.stdout.setEncoding('latin1');
        this.proc.stdout.on('data', (chunk) => this.OnData(chunk));
        this.proc.stderr.setEncoding('latin1');
        this.proc.stderr.on('data', (chunk) => {
            this.stderr += chunk;
            if (this.stderr.length > 100000) this.stderr = this.stderr.slice(-50000);
            this.Wake();
        });
    }

    Record(direction, text) {
        this.transcript.push(`${direction} ${text.length > 200 ? text.slice(0, 200) + '...' : text}`);
        if (this.transcript.length > 60) this.transcript.shift();
        if (this.log) console.log(`${direction} ${text}`);
    }

    Send(text) {
        if (this.inputClosed) throw new Fault('harness', `send after end of input: ${text}`);
        for (const line of text.split('\n')) this.Record('>>', line);
        this.proc.stdin.write(text + '\n');
    }

    // A GO for the position given; mustWait: the search may not answer before STOP (or,
    // pondering, PONDERHIT) has been sent.
    Go(position, words, mustWait) {
        this.searches.push({ fen: position.fen, legal: position.legal, go: words, mustWait, released: !mustWait,
            ponderOption: this.ponderOption, answer: null });
        this.Send(`go ${words}`);
    }

    // STOP or PONDERHIT sent: every search so far may answer now.
    Release() {
        for (const s of this.searches) s.released = true;
    }

    CloseInput() {
        this.inputClosed = true;
        this.Record('>>', '(end of input)');
        this.proc.stdin.end();
    }

    OnData(chunk) {
        this.partial += chunk;
        let at;
        while ((at = this.partial.search(/\r?\n/)) >= 0) {
            const line = this.partial.slice(0, at);
            this.partial = this.partial.slice(this.partial[at] === '\r' ? at + 2 : at + 1);
            this.OnLine(line);
        }
        if (this.partial.length > (1 << 20)) {
            this.problems.push(new Fault('protocol', 'an output line of over a megabyte'));
            this.partial = '';
        }
    }

    OnLine(line) {
        this.Record('<<', line);
        this.lines.push(line);
        if (line === 'uciok') this.uciok = true;
        if (!this.uciok) {
            // the banner and the identity lines
        } else if (/^Depth=\d+ Nodes=\d+ Time=\S+ NPS=\S+$/.test(line)) {
            if (this.searches.length > this.answered) this.problems.push(new Fault('protocol', 'a TEST report line during a search'));
        } else {
            const problem = LineProblem(line);
            if (problem) this.problems.push(new Fault('protocol', `${problem}: "${line}"`));
            const words = line.split(' ').filter((w) => w !== '');
            if (words[0] === 'bestmove') this.OnBestmove(words, line);
            else if (words[0] === 'readyok') this.readyoks++;
            else if (words[0] === 'info') this.OnInfo(words, line);
        }
        this.Wake();
    }

    OnBestmove(words, line) {
        const search = this.searches[this.answered];
        if (!search) {
            this.problems.push(new Fault('extra-bestmove', `a bestmove without a GO: "${line}"`));
            return;
        }
        this.answered++;
        search.answer = line;
        if (!search.released)
            this.problems.push(new Fault('early-bestmove', `"${line}" before stop or ponderhit, for go ${search.go}`));
        const game = new Chess(search.fen);
        const move = words[1];
        if (move === '0000' || move === '(none)') {
            if (search.legal !== 0)
                this.problems.push(new Fault('illegal-move', `"${line}" in ${search.fen}, which has legal moves`));
            return;
        }
        if (!PlayUci(game, move)) {
            this.problems.push(new Fault('illegal-move', `"${line}" is illegal in ${search.fen}`));
            return;
        }
        if (words[2] === 'ponder') {
            if (!search.ponderOption)
                this.problems.push(new Fault('protocol', `"${line}" names a ponder move with the Ponder option off`));
            if (!PlayUci(game, words[3]))
                this.problems.push(new Fault('illegal-move', `ponder move of "${line}" is illegal after it in ${search.fen}`));
        }
    }

    OnInfo(words, line) {
        const at = words.indexOf('pv');
        if (at < 0) return;
        const search = this.searches[this.answered];
        if (!search) {
            this.problems.push(new Fault('protocol', `an info line without a search: "${line}"`));
            return;
        }
        if (!PvIsLegal(new Chess(search.fen), words.slice(at + 1)))
            this.problems.push(new Fault('illegal-pv', `"${line}" is no legal line in ${search.fen}`));
    }

    OnExit(code, signal, error) {
        if (this.exited) return;
        this.exited = { code, signal, error };
        this.Record('!!', error ? `process error: ${error}` : `exit ${signal ? 'by signal ' + signal : 'status ' + code}`);
        this.Wake();
    }

    Wake() {
        const waiters = this.waiters;
        this.waiters = [];
        for (const w of waiters) w();
    }

    // Resolves once test() holds; a Fault of the kind given when timeoutMs passes first.
    WaitUntil(test, timeoutMs, kind, what) {
        return new Promise((resolve, reject) => {
            let timer = null;
            const check = () => {
                if (this.problems.length > 0) {
                    clearTimeout(timer);
                    reject(this.problems[0]);
                } else if (test()) {
                    clearTimeout(timer);
                    resolve();
                } else if (this.exited && !this.quitSent && !this.inputClosed) {
                    clearTimeout(timer);
                    reject(this.DeathFault('while waiting for ' + what));
                } else if (this.exited && this.closed && !test()) {
                    clearTimeout(timer);
                    reject(new Fault(kind, `the engine ended while waiting for ${what}`));
                } else {
                    this.waiters.push(check);
                }
            };
            timer = setTimeout(() => {
                this.waiters = this.waiters.filter((w) => w !== check);
                reject(new Fault(kind, `no ${what} within ${timeoutMs} ms`));
            }, timeoutMs);
            check();
        });
    }

    DeathFault(when) {
        const e = this.exited;
        if (e.error) return new Fault('crash', `process error ${e.error} ${when}`);
        if (e.signal) return new Fault('crash', `died by signal ${e.signal} ${when}`);
        return new Fault('crash', `exited with status ${e.code} unasked ${when}`);
    }

    // Every search so far answered.
    WaitAnswered(timeoutMs) {
        const want = this.searches.length;
        return this.WaitUntil(() => this.answered >= want, timeoutMs, 'missing-bestmove',
            `bestmove for go ${this.searches[want - 1] ? this.searches[want - 1].go : ''}`);
    }

    // ISREADY answered; when it comes, at least answeredFirst searches must have answered.
    async Ready(timeoutMs, answeredFirst) {
        const want = this.readyoks + 1;
        this.Send('isready');
        await this.WaitUntil(() => this.readyoks >= want, timeoutMs, 'hang', 'readyok');
        if (answeredFirst !== undefined && this.answered < answeredFirst)
            throw new Fault('order', 'readyok came before the bestmove of the search that the command before it had to stop');
    }

    WaitExit(timeoutMs) {
        return this.WaitUntil(() => this.exited !== null, timeoutMs, 'hang', 'end of the process');
    }

    CheckCleanExit(status = 0) {
        const e = this.exited;
        if (e.error || e.signal || e.code !== status) throw this.DeathFault(`at its end (status ${status} expected)`);
    }

    Kill() {
        if (!this.exited) this.proc.kill('SIGKILL');
    }
}

// Info lines write a promotion without its letter: the line is legal when some choice of
// the promoted pieces makes every move of it legal.
function PvIsLegal(game, moves) {
    if (moves.length === 0) return true;
    const [move, ...more] = moves;
    const tries = move.length === 4 ? [move, move + 'q', move + 'r', move + 'b', move + 'n'] : [move];
    for (const text of tries) {
        if (!PlayUci(game, text)) continue;
        const legal = PvIsLegal(game, more);
        game.undo();
        if (legal) return true;
    }
    return false;
}

function PlayUci(game, text) {
    if (!/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(text || '')) return false;
    try {
        game.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
        return true;
    } catch (e) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The sequences. Each starts with the engine idle and every earlier GO answered, and
// leaves it so, or ends the process (then the next sequence starts a new one).

// A search that ends by itself, quickly.
function QuickLimit(rng) {
    switch (rng.Below(6)) {
        case 0: return `depth ${rng.Between(1, 4)}`;
        case 1: return `movetime ${rng.Between(1, 40)}`;
        case 2: return `wtime ${rng.Between(0, 1500)} btime ${rng.Between(0, 1500)}`;
        case 3: return `wtime ${rng.Between(50, 1000)} btime ${rng.Between(50, 1000)} winc ${rng.Between(0, 30)} binc ${rng.Between(0, 30)} movestogo ${rng.Between(1, 40)}`;
        case 4: return `wtime ${rng.Between(-100, 100)} btime ${rng.Between(-100, 100)}`;
        default: return `depth ${rng.Between(1, 3)} movetime ${rng.Between(5, 60)}`;
    }
}

// A search that would run for a long time unless stopped; mustWait when it may not answer
// before STOP at all.
function LongLimit(rng) {
    switch (rng.Below(4)) {
        case 0: return { words: 'infinite', mustWait: true };
        case 1: return { words: `movetime ${rng.Between(20000, 60000)}`, mustWait: false };
        case 2: return { words: `wtime ${rng.Between(300000, 900000)} btime ${rng.Between(300000, 900000)}`, mustWait: false };
        default: return { words: '', mustWait: false };  // a bare go searches until told, or a mate
    }
}

function PonderClock(rng) {
    return `wtime ${rng.Between(100, 3000)} btime ${rng.Between(100, 3000)} winc ${rng.Between(0, 20)} binc ${rng.Between(0, 20)}`;
}

const Sequences = {
    // go, then stop at once or a little later.
    async 'go-stop'(e, rng, t) {
        const position = SetPosition(e, MakePosition(rng));
        const limit = LongLimit(rng);
        e.Go(position, limit.words, limit.mustWait);
        await sleep(rng.Pick([0, 0, 1, 3, 10, 30]));
        e.Release();
        e.Send('stop');
        await e.WaitAnswered(t.answer);
    },

    // a search that ends by itself.
    async 'go-ends'(e, rng, t) {
        e.Go(SetPosition(e, MakePosition(rng)), QuickLimit(rng), false);
        await e.WaitAnswered(t.search);
    },

    // go ponder, then ponderhit (the search goes on under the clock) and maybe stop.
    async 'ponderhit'(e, rng, t) {
        const position = SetPosition(e, MakePonderPosition(rng));
        e.Go(position, `ponder ${PonderClock(rng)}`, true);
        await sleep(rng.Pick([0, 1, 5, 20, 50]));
        e.Release();
        e.Send('ponderhit');
        if (rng.Chance(0.3)) {
            await sleep(rng.Pick([0, 2, 10]));
            e.Send('stop');
        }
        await e.WaitAnswered(t.search);
    },

    // go ponder, then stop: the expected move was not played.
    async 'ponder-stop'(e, rng, t) {
        const position = SetPosition(e, MakePonderPosition(rng));
        e.Go(position, `ponder ${PonderClock(rng)}`, true);
        await sleep(rng.Pick([0, 1, 5, 20]));
        e.Release();
        e.Send('stop');
        await e.WaitAnswered(t.answer);
    },

    // isready during a search is answered at once, and the search goes on.
    async 'go-isready'(e, rng, t) {
        e.Go(SetPosition(e, MakePosition(rng)), rng.Pick(['infinite', 'ponder wtime 60000 btime 60000', 'ponder', 'ponder depth 2']), true);
        await sleep(rng.Pick([0, 2, 10]));
        await e.Ready(t.ready);
        if (e.answered >= e.searches.length) throw new Fault('early-bestmove', 'a search that waits for stop answered');
        e.Release();
        e.Send('stop');
        await e.WaitAnswered(t.answer);
    },

    // a command that needs the engine idle arrives during a search: the engine stops the
    // search and writes its bestmove before it obeys the command.
    async 'go-then-command'(e, rng, t, args) {
        const limit = LongLimit(rng);
        e.Go(SetPosition(e, MakePosition(rng)), limit.words, limit.mustWait);
        await sleep(rng.Pick([0, 1, 5, 20]));
        e.Release();  // the command stops the search as STOP would
        const stopped = e.searches.length;
        switch (rng.Below(args.threads > 1 ? 6 : 5)) {
            case 0:
                SetPosition(e, MakePosition(rng));
                break;
            case 1:
                e.Send('ucinewgame');
                e.lastPosition = { fen: StartFen, legal: 20 };
                break;
            case 2:
                e.Send(`setoption name Hash value ${rng.Pick([1, 4, 8, 16, 32, 33, 64])}`);
                break;
            case 3:
                e.Send('setoption name Clear Hash');
                break;
            case 5:
                e.Send(`setoption name Threads value ${ThreadsChoice(rng, args)}`);
                break;
            default: {
                // GO itself: the old search answers, then the new one runs.
                e.Go(e.lastPosition, QuickLimit(rng), false);
                break;
            }
        }
        await e.Ready(t.answer, stopped);
        e.Go(e.lastPosition, `depth ${rng.Between(1, 3)}`, false);
        await e.WaitAnswered(t.search);
    },

    // several searches started and stopped without waiting between them.
    async 'burst'(e, rng, t) {
        const position = SetPosition(e, MakePosition(rng));
        const count = rng.Between(2, 8);
        const text = [];
        for (let i = 0; i < count; i++) {
            const limit = rng.Chance(0.5) ? { words: 'infinite', mustWait: true } : { words: QuickLimit(rng), mustWait: false };
            e.searches.push({ fen: position.fen, legal: position.legal, go: limit.words, mustWait: false, released: true,
                ponderOption: e.ponderOption, answer: null });
            text.push(`go ${limit.words}`);
            if (limit.mustWait || rng.Chance(0.5)) text.push('stop');
        }
        if (text[text.length - 1] !== 'stop') text.push('stop');
        e.Send(text.join('\n'));
        await e.WaitAnswered(t.answer * 2);
    },

    // go, then quit: the process ends at once with status 0.
    async 'go-quit'(e, rng, t) {
        const limit = rng.Chance(0.5) ? LongLimit(rng) : { words: QuickLimit(rng), mustWait: false };
        e.Go(SetPosition(e, MakePosition(rng)), limit.words, limit.mustWait);
        await sleep(rng.Pick([0, 1, 5, 20]));
        e.Release();  // a search near its end may still answer before the quit
        e.quitSent = true;
        e.Send(rng.Pick(['quit', 'quit', 'QUIT', 'exit']));
        await e.WaitExit(t.exit);
        e.CheckCleanExit();
        e.searches.length = e.answered;  // the search that quit cut short owes no bestmove
    },

    // end of input during a search: the search answers, then the process ends with 0.
    async 'eof-search'(e, rng, t) {
        let position;
        let words;
        if (rng.Chance(0.3)) {
            position = MakePonderPosition(rng);
            words = `ponder ${PonderClock(rng)}`;
        } else {
            // a search under a long clock would rightly think on after the end of input
            position = MakePosition(rng);
            words = rng.Pick(['infinite', '', QuickLimit(rng)]);
        }
        SetPosition(e, position);
        e.Go(position, words, false);
        await sleep(rng.Pick([0, 1, 5, 20]));
        e.CloseInput();
        await e.WaitExit(t.search);
        e.CheckCleanExit();
        if (e.answered !== e.searches.length) throw new Fault('missing-bestmove', `no bestmove for go ${words} at end of input`);
    },

    // a POSITION that cannot be set up arrives during a search: the search answers first,
    // then the engine names the input on standard error and ends with status 1.
    async 'go-then-refused'(e, rng, t) {
        const limit = LongLimit(rng);
        e.Go(SetPosition(e, MakePosition(rng)), limit.words, limit.mustWait);
        await sleep(rng.Pick([0, 1, 5, 20]));
        e.Release();
        e.quitSent = true;  // the end is expected
        e.Send(rng.Pick(['position startpos moves e2e5', 'position startpos moves e2e4 e7e5 zz',
            'position fen 8/8/8/8/8/8/8/8 w - - 0 1', 'position fen 4k3/8/8/8/8/8/8/r3K3 b - - 0 1',
            'position fen 4k3/8/8/8/8/8/8/4K4 w - - 0 1']));
        await e.WaitExit(t.answer);
        e.CheckCleanExit(1);
        if (e.answered !== e.searches.length)
            throw new Fault('missing-bestmove', 'the search stopped by a refused position did not answer');
        // (wine writes lines of its own there, which are not the engine's, and an earlier
        // sequence's refused board command left its own line)
        const own = () => e.stderr.split('\n').filter((l) => l !== '' && !/^[0-9a-f]{4}:(err|fixme|warn|trace):/.test(l) &&
            !/^kovrant: (test|perft|bench|eval): refused while a search runs/.test(l));
        await e.WaitUntil(() => own().length > 0 && e.stderr.endsWith('\n'), t.exit, 'protocol', 'the diagnostic on standard error');
        if (own().length !== 1 || !own()[0].startsWith('kovrant: position: '))
            throw new Fault('protocol', `standard error is not one diagnostic line: ${JSON.stringify(own())}`);
    },

    // TEST, then quit (or end of input): TEST runs to its end, its report comes whole and
    // the process ends with status 0.
    async 'test-quit'(e, rng, t) {
        e.Send('test');
        if (rng.Chance(0.5)) {
            e.quitSent = true;
            e.Send('quit');
        } else {
            e.CloseInput();
        }
        await e.WaitExit(t.test);
        e.CheckCleanExit();
        const report = e.lines.filter((l) => /^Depth=\d/.test(l));
        if (report.length !== 6 || !report[5].startsWith('Depth=6 Nodes=119060324 '))
            throw new Fault('protocol', `TEST report cut short at the end: ${JSON.stringify(report)}`);
    },

    // TEST during a search is refused; the search is not disturbed.
    async 'test-during-search'(e, rng, t) {
        e.Go(SetPosition(e, MakePosition(rng)), 'infinite', true);
        const command = rng.Pick(['test', 'perft 3', 'bench', 'eval']);
        const said = e.stderr.split(`kovrant: ${command.split(' ')[0]}: refused while a search runs`).length;
        e.Send(command);
        await e.Ready(t.ready);
        await e.WaitUntil(() => e.stderr.split(`kovrant: ${command.split(' ')[0]}: refused while a search runs`).length > said,
            t.ready, 'protocol', `the refusal of ${command} on standard error`);
        e.Release();
        e.Send('stop');
        await e.WaitAnswered(t.answer);
    },

    // stop and ponderhit with no search running change nothing; the next search works.
    async 'idle-flags'(e, rng, t) {
        e.Send(rng.Pick(['stop', 'ponderhit', 'stop\nponderhit', 'ponderhit\nstop']));
        e.Go(SetPosition(e, MakePosition(rng)), `depth ${rng.Between(1, 3)}`, false);
        await e.WaitAnswered(t.search);
    },

    // a new pool of helpers between searches, larger or smaller, and GO at once or after
    // ISREADY.
    async 'threads-option'(e, rng, t, args) {
        e.Send(`setoption name Threads value ${ThreadsChoice(rng, args)}`);
        if (rng.Chance(0.5)) await e.Ready(t.ready);
        e.Go(SetPosition(e, MakePosition(rng)), rng.Chance(0.5) ? QuickLimit(rng) : `depth ${rng.Between(1, 4)}`, false);
        await e.WaitAnswered(t.search);
    },

    // the Ponder option decides whether a bestmove names a ponder move.
    async 'ponder-option'(e, rng, t) {
        const on = rng.Chance(0.5);
        e.Send(`setoption name Ponder value ${on ? 'true' : 'false'}`);
        e.ponderOption = on;
        e.Go(SetPosition(e, MakePosition(rng)), `depth ${rng.Between(2, 4)}`, false);
        await e.WaitAnswered(t.search);
    },
};

// A Threads value for the sequences that change it: one thread, two, or the run's.
function ThreadsChoice(rng, args) {
    return rng.Pick([1, 2, args.threads, args.threads]);
}

// Sends the position's command; the engine record keeps it as the one GO searches.
function SetPosition(e, position) {
    e.Send(position.command);
    e.lastPosition = position;
    return position;
}

// Weights of the sequences; the ones that end the process or run TEST cost a restart or
// seconds, so they come less often.
const Weights = [
    ['go-stop', 16], ['go-ends', 12], ['ponderhit', 10], ['ponder-stop', 8], ['go-isready', 8],
    ['go-then-command', 14], ['burst', 8], ['go-quit', 5], ['eof-search', 5], ['go-then-refused', 3], ['test-during-search', 3],
    ['idle-flags', 3], ['ponder-option', 4],
];
// With helpers, the pool is also replaced between searches.
const ThreadsWeights = [...Weights, ['threads-option', 6]];

function PickSequence(rng, args) {
    const weights = args.threads > 1 ? ThreadsWeights : Weights;
    const total = weights.reduce((a, [, w]) => a + w, 0);
    let r = rng.Below(total);
    for (const [name, w] of weights) {
        if (r < w) return name;
        r -= w;
    }
    return weights[0][0];
}

// ---------------------------------------------------------------------------------------

async function Main() {
    const args = ParseArgs(process.argv.slice(2));
    const rng = Random(args.seed);
    const slow = IsWineCommand(args.engine) ? 4 : 1;
    // Generous bounds: a loaded machine or a sanitizer build is slow, a hang is forever.
    const t = { answer: 15000 * slow, search: 30000 * slow, ready: 10000 * slow, exit: 10000 * slow,
        test: 180000 * slow, start: 20000 * slow };
    // TEST takes seconds: one run of it per 500 sequences, the first half way through.
    const testAt = new Set();
    for (let i = Math.floor(args.sequences / 2); i < args.sequences; i += 500) testAt.add(i);

    const counts = {};
    const spent = {};
    let gos = 0;
    let bestmoves = 0;
    let processes = 0;
    let engine = null;
    const started = Date.now();
    let fault = null;
    let current = '';

    const Start = async () => {
        engine = new EngineProcess(args.engine, args.verbose);
        engine.lastPosition = { fen: StartFen, legal: 20 };
        processes++;
        engine.Send('uci');
        await engine.WaitUntil(() => engine.lines.includes('uciok'), t.start, 'start-up', 'uciok');
        if (args.threads !== 1) engine.Send(`setoption name Threads value ${args.threads}`);
        if (args.hash !== null) engine.Send(`setoption name Hash value ${args.hash}`);
        await engine.Ready(t.start);
    };
    const Retire = () => {
        gos += engine.searches.length;
        bestmoves += engine.answered;
    };

    try {
        await Start();
        for (let i = 0; i < args.sequences; i++) {
            if (!engine || engine.exited) {
                Retire();
                current = `the start of engine process ${processes + 1}, before sequence ${i + 1}`;
                await Start();
            }
            const name = testAt.has(i) ? 'test-quit' : PickSequence(rng, args);
            current = `sequence ${i + 1} (${name})`;
            counts[name] = (counts[name] || 0) + 1;
            const begun = Date.now();
            await Sequences[name](engine, rng, t, args);
            spent[name] = (spent[name] || 0) + Date.now() - begun;
            if (engine.problems.length > 0) throw engine.problems[0];
        }
        current = 'the final quit';
        if (!engine.exited) {
            await engine.Ready(t.ready);
            engine.quitSent = true;
            engine.Send('quit');
            await engine.WaitExit(t.exit);
            engine.CheckCleanExit();
        }
        if (engine.problems.length > 0) throw engine.problems[0];
        if (engine.answered !== engine.searches.length)
            throw new Fault('missing-bestmove', `${engine.searches.length - engine.answered} GO without a bestmove`);
        Retire();
    } catch (e) {
        fault = e instanceof Fault ? e : new Fault('harness', e.stack || String(e));
    }

    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const kinds = Object.entries(counts).map(([k, v]) => `${k} ${v} (${(spent[k] / 1000).toFixed(1)} s)`).join(', ');
    if (fault) {
        console.log(`stress: FAILED in ${current}: ${fault.kind}: ${fault.message}`);
        const again = (args.threads !== 1 ? ` --threads ${args.threads}` : '') + (args.hash !== null ? ` --hash ${args.hash}` : '');
        console.log(`  engine: ${args.engine}; repeat with --seed ${args.seed}${again}`);
        if (engine) {
            console.log('  last lines (>> sent, << received):');
            for (const l of engine.transcript) console.log('    ' + l);
            if (engine.stderr) console.log('  standard error:\n    ' + engine.stderr.trim().split('\n').slice(-10).join('\n    '));
            engine.Kill();
        }
        process.exit(1);
    }
    const options = (args.threads !== 1 ? `, Threads ${args.threads}` : '') + (args.hash !== null ? `, Hash ${args.hash}` : '');
    console.log(`stress: ${args.sequences} sequences passed in ${seconds} s (seed ${args.seed}${options}), ` +
        `${gos} GO commands, ${bestmoves} bestmoves, ${processes} engine processes`);
    console.log(`  ${kinds}`);
    process.exit(0);
}

Main();
