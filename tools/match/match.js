#!/usr/bin/env node
'use strict';
// Refereed games between two UCI engines, played the way a GUI plays them: the runner
// keeps both clocks, sends position and go for every move, ponders with go ponder /
// ponderhit / stop when asked, and checks every move with an independent rules library.
// Any fault of the engine under test (illegal move, crash, missing bestmove, time
// forfeit, output that breaks the protocol) is reported with the game and the engine's
// last lines, and makes the exit status non-zero.

const os = require('os');
const fs = require('fs');
let Chess;
try {
    ({ Chess } = require('chess.js'));
} catch (e) {
    process.stderr.write(`match: chess.js is not installed: run "npm ci --prefix ${__dirname}"\n`);
    process.exit(2);
}
const { Engine, IsWineCommand, MoveText } = require('./engine');
const { Openings, UciOf } = require('./openings');
const { EloEstimate, EloText } = require('./stats');
const { LoadReferee, Chess960Game, Chess960Openings } = require('./chess960');

const Usage = `usage: node match.js --engine CMD --opponent CMD [options]

  --engine CMD             engine under test (e.g. "build/kovrant" or "wine build/kovrant.exe")
  --opponent CMD           its opponent (e.g. /usr/games/stockfish)
  --engine-name NAME, --opponent-name NAME
  --engine-option N=V      UCI option for the engine under test (repeatable; N alone for a button)
  --opponent-option N=V    UCI option for the opponent (repeatable)
  --hash MB                Hash of the engine under test (default: its own default)
  --games N                number of games (default 10); colours alternate, each opening twice
  --tc BASE+INC            seconds per game plus increment per move (default 2+0.05)
  --movetime MS            instead of a clock, every move is "go movetime MS" for both
                           engines; an answer later than MS plus the margin is a forfeit
  --ponder off|on|half     pondering for both engines: never, always, every other game pair
  --concurrency N|auto     games played at once (default auto)
  --margin MS              grace beyond the clock before a move is a time forfeit
                           (default 100, 500 when a command runs under wine)
  --hang-extra MS          further wait before a late answer counts as missing (default 3000)
  --stop-timeout MS        wait for the bestmove after stop (default 2000, 6000 under wine)
  --start-timeout MS       wait for uciok (default 10000, 30000 under wine)
  --max-plies N            adjudicate a draw after N plies (default 400)
  --openings book|random   built-in lines, or random first moves (default book)
  --chess960               Chess960: seeded random start positions, each played twice,
                           UCI_Chess960 set for both engines, refereed by chessops
  --random-plies N         plies of a random opening (default 4)
  --seed N                 seed of the random openings (default: the time)
  --max-rss-mb N           fault when the engine under test's peak RSS is above N MB
  --pgn FILE               write every game as PGN
  --json FILE              write the summary and every fault as JSON
  --quiet                  no line per game

exit status: 0 when no engine faulted, 1 on a fault of the engine under test, 4 on a
fault of the opponent alone (the match says little then), 2 on bad arguments.
`;

function ParseArgs(argv) {
    const o = {
        engine: null, opponent: null, engineName: null, opponentName: null,
        engineOptions: [], opponentOptions: [], hash: null, games: 10, tc: '2+0.05', ponder: 'off',
        concurrency: 'auto', margin: null, hangExtra: 3000, stopTimeout: null, startTimeout: null,
        maxPlies: 400, openings: 'book', randomPlies: 4, seed: Date.now() % 1000000, maxRssMb: null,
        pgn: null, json: null, quiet: false, chess960: false, movetime: null,
    };
    const number = (name, v) => {
        const n = Number(v);
        if (v === undefined || !Number.isFinite(n)) throw new Error(`${name} needs a number`);
        return n;
    };
    for (let i = 0; i < argv.length; i++) {
        const a = argv[i];
        const v = () => {
            if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
            return argv[++i];
        };
        switch (a) {
            case '--engine': o.engine = v(); break;
            case '--opponent': o.opponent = v(); break;
            case '--engine-name': o.engineName = v(); break;
            case '--opponent-name': o.opponentName = v(); break;
            case '--engine-option': o.engineOptions.push(OptionPair(v())); break;
            case '--opponent-option': o.opponentOptions.push(OptionPair(v())); break;
            case '--hash': o.hash = number(a, v()); break;
            case '--games': o.games = number(a, v()); break;
            case '--tc': o.tc = v(); break;
            case '--movetime': o.movetime = number(a, v()); break;
            case '--ponder': o.ponder = v(); break;
            case '--concurrency': o.concurrency = v(); break;
            case '--margin': o.margin = number(a, v()); break;
            case '--hang-extra': o.hangExtra = number(a, v()); break;
            case '--stop-timeout': o.stopTimeout = number(a, v()); break;
            case '--start-timeout': o.startTimeout = number(a, v()); break;
            case '--max-plies': o.maxPlies = number(a, v()); break;
            case '--openings': o.openings = v(); break;
            case '--random-plies': o.randomPlies = number(a, v()); break;
            case '--seed': o.seed = number(a, v()); break;
            case '--max-rss-mb': o.maxRssMb = number(a, v()); break;
            case '--pgn': o.pgn = v(); break;
            case '--json': o.json = v(); break;
            case '--quiet': o.quiet = true; break;
            case '--chess960': o.chess960 = true; break;
            case '--help': case '-h': process.stdout.write(Usage); process.exit(0); break;
            default: throw new Error(`unknown argument ${a}`);
        }
    }
    if (!o.engine || !o.opponent) throw new Error('--engine and --opponent are required');
    if (!['off', 'on', 'half'].includes(o.ponder)) throw new Error('--ponder takes off, on or half');
    if (!['book', 'random'].includes(o.openings)) throw new Error('--openings takes book or random');
    const tc = /^(\d+(?:\.\d+)?)(?:\+(\d+(?:\.\d+)?))?$/.exec(o.tc);
    if (!tc) throw new Error('--tc takes BASE+INC in seconds, e.g. 2+0.05');
    o.baseMs = Math.round(Number(tc[1]) * 1000);
    o.incMs = Math.round(Number(tc[2] || 0) * 1000);
    if (o.movetime !== null) {
        if (!Number.isInteger(o.movetime) || o.movetime < 1) throw new Error('--movetime takes a whole number of ms, 1 or more');
        if (o.ponder !== 'off') throw new Error('--movetime plays without pondering (--ponder off)');
        o.tc = `movetime ${o.movetime}`;
    }
    const wine = IsWineCommand(o.engine) || IsWineCommand(o.opponent);
    if (o.margin === null) o.margin = wine ? 500 : 100;
    if (o.stopTimeout === null) o.stopTimeout = wine ? 6000 : 2000;
    if (o.startTimeout === null) o.startTimeout = wine ? 30000 : 10000;
    o.readyTimeout = wine ? 15000 : 5000;
    if (o.concurrency === 'auto') {
        const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
        const threadsPerGame = o.ponder === 'off' ? 1 : 2;
        o.concurrency = Math.min(4, Math.max(1, Math.floor(cores / (2 * threadsPerGame))));
    } else {
        o.concurrency = number('--concurrency', o.concurrency);
    }
    o.concurrency = Math.max(1, Math.min(o.concurrency, o.games));
    return o;
}

function OptionPair(text) {
    const eq = text.indexOf('=');
    return eq < 0 ? [text, null] : [text.slice(0, eq), text.slice(eq + 1)];
}

function NameOf(command) {
    const words = command.split(/\s+/).map((w) => w.split('/').pop()).filter((w) => w.length > 0 && !/^wine/.test(w) && w !== 'node');
    return (words[0] || command).replace(/\.(exe|js)$/, '');
}

class GameFault extends Error {
    constructor(engine, kind, detail) {
        super(`${kind}: ${detail}`);
        this.engine = engine;
        this.kind = kind;
        this.detail = detail;
    }
}

// A promise that never rejects: { ok } or { err }.
function Settle(promise) {
    return promise.then((ok) => ({ ok }), (err) => ({ err }));
}

// Plays the legal move that a coordinate text names and returns it, or returns null and
// leaves the position alone. A promotion needs its letter, and only a promotion has one.
function PlayMove(chess, text) {
    if (!MoveText.test(text)) return null;
    const promotion = text.length > 4 ? text[4] : undefined;
    let m;
    try {
        m = chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion });
    } catch (e) {
        return null;
    }
    if (m.promotion !== promotion) {
        chess.undo();
        return null;
    }
    return m;
}

// Whether the text names a legal move, the position unchanged.
function IsLegal(chess, text) {
    if (!PlayMove(chess, text)) return false;
    chess.undo();
    return true;
}

function Termination(chess, plies, maxPlies) {
    if (chess.isCheckmate()) return { result: chess.turn() === 'w' ? '0-1' : '1-0', reason: 'checkmate' };
    if (chess.isStalemate()) return { result: '1/2-1/2', reason: 'stalemate' };
    if (chess.isInsufficientMaterial()) return { result: '1/2-1/2', reason: 'insufficient material' };
    if (chess.isThreefoldRepetition()) return { result: '1/2-1/2', reason: 'threefold repetition' };
    if (chess.isDrawByFiftyMoves()) return { result: '1/2-1/2', reason: 'fifty-move rule' };
    if (plies >= maxPlies) return { result: '1/2-1/2', reason: 'move limit (adjudicated draw)' };
    return null;
}

// The game's start: a FEN for a Chess960 game, the start position otherwise.
function PositionLine(moves, fen) {
    const start = fen ? `position fen ${fen}` : 'position startpos';
    return moves.length === 0 ? start : `${start} moves ${moves.join(' ')}`;
}

// A referee for the game: chess.js for standard chess, chessops for Chess960.
function NewBoard(o, fen) {
    if (o.chess960) return new Chess960Game(fen);
    return fen ? new Chess(fen) : new Chess();
}

class Match {
    constructor(o) {
        this.o = o;
        this.engineName = o.engineName || NameOf(o.engine);
        this.opponentName = o.opponentName || NameOf(o.opponent);
        if (this.engineName === this.opponentName) this.opponentName += '-2';
        const pairs = Math.ceil(o.games / 2);
        this.openings = o.chess960 ? Chess960Openings(pairs, o.seed) : Openings(o.openings, pairs, o.seed, o.randomPlies);
        this.next = 0;
        this.results = [];
        this.faults = [];
        this.peakRssKb = { engine: 0, opponent: 0 };
        this.rssAfterGames = [];
        this.ponder = { hits: 0, misses: 0 };
        // How the engine under test used its clock: per move the time it took, the clock
        // it had left after the move, and the depth of its last principal variation.
        this.timeUse = { moves: 0, totalMs: 0, leastLeftMs: null, depthSum: 0 };
        this.startedAt = Date.now();
    }

    EngineSpec(which) {
        const o = this.o;
        const options = which === 'engine' ? o.engineOptions.slice() : o.opponentOptions.slice();
        if (which === 'engine' && o.hash !== null) options.unshift(['Hash', String(o.hash)]);
        if (o.chess960) options.push(['UCI_Chess960', 'true']);
        return {
            name: which === 'engine' ? this.engineName : this.opponentName,
            role: which,
            command: which === 'engine' ? o.engine : o.opponent,
            options,
            startTimeoutMs: o.startTimeout,
            readyTimeoutMs: o.readyTimeout,
        };
    }

    Job(index) {
        const pair = Math.floor(index / 2);
        const ponder = this.o.ponder === 'on' || (this.o.ponder === 'half' && pair % 2 === 1);
        return { index, round: index + 1, opening: this.openings[pair], engineWhite: index % 2 === 0, ponder };
    }

    async Run() {
        const o = this.o;
        process.stdout.write(`match: ${this.engineName} vs ${this.opponentName}, ${o.games} games, tc ${o.tc}, ponder ${o.ponder}, `
            + `${o.concurrency} at once, margin ${o.margin} ms, openings ${o.chess960 ? `chess960 (seed ${o.seed})` : o.openings}${!o.chess960 && o.openings === 'random' ? ` (seed ${o.seed})` : ''}\n`);
        const workers = [];
        for (let w = 0; w < o.concurrency; w++) workers.push(this.Worker(w));
        await Promise.all(workers);
        this.results.sort((a, b) => a.round - b.round);
        return this.Summary();
    }

    async Worker(id) {
        const engine = new Engine(this.EngineSpec('engine'));
        const opponent = new Engine(this.EngineSpec('opponent'));
        engine.role = 'engine';
        opponent.role = 'opponent';
        while (this.next < this.o.games) {
            const job = this.Job(this.next++);
            const record = await this.PlayGame(job, engine, opponent);
            this.results.push(record);
            for (const e of [engine, opponent]) {
                e.SampleMemory();
                this.peakRssKb[e.role] = Math.max(this.peakRssKb[e.role], e.peakRssKb);
            }
            if (engine.Alive()) this.rssAfterGames.push({ round: job.round, worker: id, rssKb: engine.lastRssKb });
            if (!this.o.quiet) this.PrintGame(record);
        }
        for (const e of [engine, opponent]) {
            const problem = await e.Quit(this.o.stopTimeout);
            this.peakRssKb[e.role] = Math.max(this.peakRssKb[e.role], e.peakRssKb);
            if (problem) {
                this.AddFault({ round: null, engine: e.name, role: e.role, kind: 'quit', detail: problem, pgn: '', moves: [], lastLines: e.LastLines() });
            }
        }
        if (this.o.maxRssMb !== null && engine.peakRssKb > this.o.maxRssMb * 1024) {
            this.AddFault({ round: null, engine: engine.name, role: 'engine', kind: 'memory',
                detail: `peak RSS ${(engine.peakRssKb / 1024).toFixed(1)} MB above the allowed ${this.o.maxRssMb} MB`, pgn: '', moves: [], lastLines: [] });
        }
    }

    AddFault(f) {
        this.faults.push(f);
        const out = [];
        out.push(`FAULT ${f.role === 'engine' ? '(engine under test)' : '(opponent)'} ${f.engine}: ${f.kind}: ${f.detail}`);
        if (f.round !== null) {
            out.push(`  game ${f.round}: ${f.white} - ${f.black}, opening ${f.opening}`);
            out.push(`  moves: ${f.moves.join(' ') || '(none)'}`);
            if (f.pgn) out.push('  pgn:', ...f.pgn.split('\n').map((l) => '    ' + l));
        }
        if (f.lastLines.length > 0) {
            out.push(`  last lines of ${f.engine} (seconds since start, >> sent, << received):`);
            for (const l of f.lastLines) out.push('    ' + l);
        }
        process.stdout.write(out.join('\n') + '\n');
    }

    PrintGame(r) {
        const plies = r.moves.length;
        const faultText = r.fault ? `, fault of ${r.fault.engine}: ${r.fault.kind}` : '';
        process.stdout.write(`game ${r.round}/${this.o.games}: ${r.white} - ${r.black} ${r.result} (${r.reason}) ${plies} plies, `
            + `${r.opening}${r.ponder ? ', ponder' : ''}${faultText}\n`);
    }

    async PlayGame(job, engine, opponent) {
        const o = this.o;
        const white = job.engineWhite ? engine : opponent;
        const black = job.engineWhite ? opponent : engine;
        const bySide = { w: white, b: black };
        const start = job.opening.fen;
        const chess = NewBoard(o, start);
        const moves = [];
        const times = [];
        const clocks = { w: o.baseMs, b: o.baseMs };
        const pondering = { w: null, b: null };
        let termination = null;
        let fault = null;
        let phase = 'setup';

        // Under a movetime the clocks are not kept: each move has the movetime alone.
        const Allowed = (side) => (o.movetime !== null ? o.movetime : clocks[side]);
        const Deadline = (side) => Allowed(side) + o.margin;
        const GoWords = () => o.movetime !== null ? `movetime ${o.movetime}` : `wtime ${Math.max(1, Math.round(clocks.w))} btime ${Math.max(1, Math.round(clocks.b))} winc ${o.incMs} binc ${o.incMs}`;
        const TakeProtocolFaults = () => {
            for (const e of [white, black]) {
                if (e.faults.length > 0) {
                    const f = e.faults[0];
                    e.faults = [];
                    throw new GameFault(e, f.kind, f.detail);
                }
            }
        };
        const AnswerFault = (e, r, what) => {
            if (r.err.kind === 'crash') throw new GameFault(e, 'crash', `${r.err.message} (${what})`);
            throw new GameFault(e, 'missing-bestmove', `${r.err.message} (${what})`);
        };
        // Ends a ponder search that the game no longer needs; its answer must still be a
        // legal move of the position it pondered.
        const StopPonder = async (side) => {
            const p = pondering[side];
            pondering[side] = null;
            const e = bySide[side];
            e.Send('stop');
            const r = await Settle(e.WaitForBestmove(o.stopTimeout));
            if (r.err) AnswerFault(e, r, 'after stop of a ponder search');
            TakeProtocolFaults();
            const text = r.ok.line.split(/\s+/)[1];
            const probe = NewBoard(o, p.fen);
            if (!IsLegal(probe, text) && !(probe.moves().length === 0 && (text === '0000' || text === '(none)'))) {
                throw new GameFault(e, 'illegal-move', `"${text}" answering stop of the ponder search on ${p.moves.slice(-2).join(' ')}, in ${p.fen}`);
            }
        };

        try {
            for (const e of [engine, opponent]) {
                if (e.exited !== null && !e.quitting) {
                    e.quitting = true;
                    throw new GameFault(e, 'crash', `${e.ExitText()} between games`);
                }
                if (!e.Alive()) {
                    try {
                        await e.Handshake();
                    } catch (err) {
                        throw new GameFault(e, err.kind === 'crash' ? 'crash' : err.kind, `${err.message} (starting)`);
                    }
                }
            }
            for (const e of [engine, opponent]) {
                e.SetPonder(job.ponder);
                e.Send('ucinewgame');
            }
            for (const e of [engine, opponent]) {
                await e.Ready().catch((err) => {
                    throw new GameFault(e, err.kind === 'crash' ? 'crash' : err.kind, `${err.message} (after ucinewgame)`);
                });
            }
            TakeProtocolFaults();
            for (const u of job.opening.moves) {
                if (!PlayMove(chess, u)) throw new Error(`opening ${job.opening.name}: ${u} is not legal`);
                moves.push(u);
            }
            phase = 'play';

            for (;;) {
                termination = Termination(chess, moves.length, o.maxPlies);
                if (termination) break;
                const side = chess.turn();
                const other = side === 'w' ? 'b' : 'w';
                const mover = bySide[side];
                let answer;
                let t0;
                if (pondering[side] && pondering[side].hit) {
                    ({ answer, t0 } = pondering[side]);
                    pondering[side] = null;
                } else {
                    mover.Send(PositionLine(moves, start));
                    mover.Send(`go ${GoWords()}`);
                    t0 = Date.now();
                    answer = Settle(mover.WaitForBestmove(Deadline(side) + o.hangExtra));
                }
                const clockAtStart = Allowed(side);
                const r = await answer;
                if (r.err) AnswerFault(mover, r, `with ${Math.round(clockAtStart)} ms on its clock`);
                const elapsed = r.ok.at - t0;
                TakeProtocolFaults();
                if (elapsed > clockAtStart + o.margin) {
                    throw new GameFault(mover, 'time-forfeit', `answered after ${elapsed} ms with ${Math.round(clockAtStart)} ms on its clock (margin ${o.margin} ms)`);
                }
                const words = r.ok.line.split(/\s+/);
                const fenBefore = chess.fen();
                if (!PlayMove(chess, words[1])) throw new GameFault(mover, 'illegal-move', `"${words[1]}" in ${fenBefore}`);
                moves.push(words[1]);
                times.push(elapsed);
                if (o.movetime === null) clocks[side] += o.incMs - elapsed;
                if (mover === engine) {
                    const use = this.timeUse;
                    use.moves++;
                    use.totalMs += elapsed;
                    use.depthSum += r.ok.depth || 0;
                    const left = o.movetime !== null ? o.movetime - elapsed : clocks[side] - o.incMs;  // before the increment is added
                    if (use.leastLeftMs === null || left < use.leastLeftMs) use.leastLeftMs = left;
                }

                // The opponent's ponder search: a hit lets it go on with its own clock
                // running, a miss stops it.
                const waiting = pondering[other];
                if (waiting) {
                    const opp = bySide[other];
                    if (waiting.expected === words[1]) {
                        opp.Send('ponderhit');
                        this.ponder.hits++;
                        waiting.hit = true;
                        waiting.t0 = Date.now();
                        waiting.answer = Settle(opp.WaitForBestmove(Deadline(other) + o.hangExtra));
                    } else {
                        this.ponder.misses++;
                        await StopPonder(other);
                    }
                }
                TakeProtocolFaults();

                if (job.ponder && words[2] === 'ponder') {
                    const ahead = NewBoard(o, chess.fen());
                    if (!PlayMove(ahead, words[3])) throw new GameFault(mover, 'illegal-ponder-move', `ponder move "${words[3]}" after ${words[1]}, in ${chess.fen()}`);
                    if (!Termination(chess, moves.length, o.maxPlies) && !Termination(ahead, moves.length + 1, o.maxPlies)) {
                        const line = moves.concat([words[3]]);
                        mover.Send(PositionLine(line, start));
                        mover.Send(`go ponder ${GoWords()}`);
                        pondering[side] = { expected: words[3], hit: false, moves: line, fen: ahead.fen() };
                    }
                }
            }
            for (const side of ['w', 'b']) {
                const p = pondering[side];
                if (p && p.hit) {
                    // The expected move ended the game (a repetition the probe could not
                    // see): the search that ponderhit set going is stopped like any other.
                    pondering[side] = null;
                    bySide[side].Send('stop');
                    const r = await Promise.race([p.answer, new Promise((resolve) => setTimeout(() => resolve(null), o.stopTimeout))]);
                    if (r === null) throw new GameFault(bySide[side], 'missing-bestmove', `no bestmove within ${o.stopTimeout} ms of stop`);
                    if (r.err) AnswerFault(bySide[side], r, 'after stop');
                } else if (p) {
                    await StopPonder(side);
                }
            }
            TakeProtocolFaults();
        } catch (err) {
            if (!(err instanceof GameFault)) throw err;
            const loserSide = err.engine === white ? 'w' : 'b';
            termination = { result: loserSide === 'w' ? '0-1' : '1-0', reason: `${err.kind} by ${err.engine.name}` };
            fault = { engine: err.engine.name, role: err.engine.role, kind: err.kind, detail: err.detail, phase, lastLines: err.engine.LastLines() };
            // An engine that faulted starts afresh for the next game; the other one is
            // brought back to rest, as after a normal game.
            await err.engine.Kill();
            const other = err.engine === white ? black : white;
            if (other.Alive() && other.state !== 'idle') {
                other.Send('stop');
                const r = await Settle(other.WaitForBestmove(o.stopTimeout));
                if (r.err) await other.Kill();
            }
            err.engine.faults = [];
        }

        chess.setHeader('Event', `${this.engineName} vs ${this.opponentName}`);
        chess.setHeader('Site', os.hostname());
        chess.setHeader('Date', new Date(this.startedAt).toISOString().slice(0, 10).replace(/-/g, '.'));
        chess.setHeader('Round', String(job.round));
        chess.setHeader('White', white.name);
        chess.setHeader('Black', black.name);
        chess.setHeader('Result', termination.result);
        chess.setHeader('TimeControl', o.movetime !== null ? '-' : `${o.baseMs / 1000}+${o.incMs / 1000}`);
        chess.setHeader('Opening', job.opening.name);
        chess.setHeader('Termination', termination.reason);
        const pgn = chess.pgn({ maxWidth: 80 });
        const record = {
            round: job.round, white: white.name, black: black.name, engineWhite: job.engineWhite,
            opening: job.opening.name, ponder: job.ponder, result: termination.result, reason: termination.reason,
            moves, times, pgn, fault: fault ? { engine: fault.engine, kind: fault.kind } : null,
        };
        if (fault) {
            this.AddFault({ round: job.round, white: white.name, black: black.name, opening: job.opening.name,
                ...fault, moves, pgn });
        }
        return record;
    }

    Summary() {
        let wins = 0;
        let draws = 0;
        let losses = 0;
        const reasons = {};
        for (const r of this.results) {
            const engineScore = r.result === '1/2-1/2' ? 0.5 : (r.result === '1-0') === r.engineWhite ? 1 : 0;
            if (engineScore === 1) wins++;
            else if (engineScore === 0) losses++;
            else draws++;
            reasons[r.reason] = (reasons[r.reason] || 0) + 1;
        }
        const count = (role, kind) => this.faults.filter((f) => f.role === role && (kind === undefined || f.kind === kind)).length;
        const kinds = ['illegal-move', 'illegal-ponder-move', 'crash', 'time-forfeit', 'missing-bestmove', 'protocol', 'startup', 'no-readyok', 'quit', 'memory'];
        const faultCounts = {};
        for (const role of ['engine', 'opponent']) {
            faultCounts[role] = {};
            for (const k of kinds) faultCounts[role][k] = count(role, k);
        }
        const elo = EloEstimate(wins, draws, losses);
        return {
            engine: this.engineName, opponent: this.opponentName, games: this.results.length, tc: this.o.tc, ponder: this.o.ponder,
            wins, draws, losses, score: wins + draws / 2, elo: { value: elo.elo, error: elo.error, low: elo.low, high: elo.high, text: EloText(elo) },
            terminations: reasons, faultCounts, engineFaults: count('engine'), opponentFaults: count('opponent'),
            ponderHits: this.ponder.hits, ponderMisses: this.ponder.misses,
            hashMb: this.o.hash, peakRssMb: { engine: this.peakRssKb.engine / 1024, opponent: this.peakRssKb.opponent / 1024 },
            timeUse: {
                moves: this.timeUse.moves,
                averageMs: this.timeUse.moves ? this.timeUse.totalMs / this.timeUse.moves : 0,
                leastLeftMs: this.timeUse.leastLeftMs === null ? null : Math.round(this.timeUse.leastLeftMs),
                averageDepth: this.timeUse.moves ? this.timeUse.depthSum / this.timeUse.moves : 0,
            },
            rssAfterGames: this.rssAfterGames, wallSeconds: (Date.now() - this.startedAt) / 1000,
            faults: this.faults, results: this.results,
        };
    }
}

// Resident size of one engine process after its first and after its last game, for the
// process that grew most: a leak shows as growth over a long match.
function RssGrowth(samples) {
    const byWorker = new Map();
    for (const x of samples) {
        if (!byWorker.has(x.worker)) byWorker.set(x.worker, []);
        byWorker.get(x.worker).push(x);
    }
    let best = null;
    for (const list of byWorker.values()) {
        list.sort((a, b) => a.round - b.round);
        const g = { first: list[0].rssKb / 1024, last: list[list.length - 1].rssKb / 1024 };
        if (best === null || g.last - g.first > best.last - best.first) best = g;
    }
    return best;
}

function PrintSummary(s) {
    const out = [];
    out.push(`score of ${s.engine} vs ${s.opponent}: ${s.wins} wins, ${s.draws} draws, ${s.losses} losses `
        + `(W/D/L ${s.wins}/${s.draws}/${s.losses}), ${s.score}/${s.games} = ${(100 * s.score / Math.max(1, s.games)).toFixed(1)}%`);
    out.push(`elo of ${s.engine}: ${s.elo.text}`);
    if (s.ponder !== 'off') out.push(`ponder: ${s.ponderHits} hits, ${s.ponderMisses} misses`);
    out.push(`terminations: ${Object.entries(s.terminations).map(([k, v]) => `${k} ${v}`).join(', ')}`);
    for (const role of ['engine', 'opponent']) {
        const name = role === 'engine' ? s.engine : s.opponent;
        out.push(`faults of ${name}: ${Object.entries(s.faultCounts[role]).map(([k, v]) => `${k} ${v}`).join(', ')}`);
    }
    const hash = s.hashMb === null ? 'its default Hash' : `Hash ${s.hashMb} MB`;
    out.push(`peak RSS of ${s.engine}: ${s.peakRssMb.engine.toFixed(1)} MB with ${hash}; of ${s.opponent}: ${s.peakRssMb.opponent.toFixed(1)} MB`);
    const growth = RssGrowth(s.rssAfterGames);
    if (growth) out.push(`RSS of ${s.engine} after its first game ${growth.first.toFixed(1)} MB, after its last ${growth.last.toFixed(1)} MB (the process that grew most)`);
    if (s.timeUse.moves > 0) {
        out.push(`time use of ${s.engine}: ${s.timeUse.moves} moves, ${s.timeUse.averageMs.toFixed(0)} ms a move on average, `
            + `least clock left ${s.timeUse.leastLeftMs} ms, depth of the last pv ${s.timeUse.averageDepth.toFixed(1)} on average`);
    }
    out.push(`wall time ${s.wallSeconds.toFixed(1)} s`);
    process.stdout.write(out.join('\n') + '\n');
}

async function Main() {
    let o;
    try {
        o = ParseArgs(process.argv.slice(2));
    } catch (e) {
        process.stderr.write(`match: ${e.message}\n${Usage}`);
        process.exit(2);
    }
    if (o.chess960) {
        try {
            await LoadReferee();
        } catch (e) {
            process.stderr.write(`match: chessops is not installed: run "npm ci --prefix ${__dirname}"\n`);
            process.exit(2);
        }
    }
    const match = new Match(o);
    const summary = await match.Run();
    PrintSummary(summary);
    if (o.pgn) fs.writeFileSync(o.pgn, summary.results.map((r) => r.pgn).join('\n\n') + '\n');
    if (o.json) fs.writeFileSync(o.json, JSON.stringify(summary, null, 1) + '\n');
    process.exitCode = summary.engineFaults > 0 ? 1 : summary.opponentFaults > 0 ? 4 : 0;
}

if (require.main === module) {
    Main().catch((e) => {
        process.stderr.write(`match: ${e.stack || e}\n`);
        process.exit(3);
    });
}

module.exports = { Match, ParseArgs, PlayMove, Termination };
