'use strict';
// One UCI engine as a GUI sees it: a child process on pipes, its output read line by
// line and checked against the protocol, its last lines kept for fault reports.

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const MoveText = /^[a-h][1-8][a-h][1-8][qrbn]?$/;
const TranscriptLines = 40;
const MaxLineBytes = 1 << 20;

// Words of a command line; double quotes group words that hold spaces.
function SplitCommand(text) {
    const words = [];
    const re = /"([^"]*)"|(\S+)/g;
    let m;
    while ((m = re.exec(text)) !== null) words.push(m[1] !== undefined ? m[1] : m[2]);
    return words;
}

// Whether the command runs a Windows program (under wine, directly or through a wrapper
// script): such an engine starts slowly and answers with more delay.
function IsWineCommand(text) {
    return SplitCommand(text).some((w) => /^wine/.test(path.basename(w)) || /\.exe$/i.test(w));
}

// The info keywords that take one integer.
const InfoNumbers = new Set(['depth', 'seldepth', 'time', 'nodes', 'multipv', 'currmovenumber',
    'hashfull', 'nps', 'tbhits', 'sbhits', 'cpuload']);
const InfoMoveLists = new Set(['pv', 'refutation', 'currline']);
const IsInteger = (w) => w !== undefined && /^-?\d+$/.test(w);
const IsMoveWord = (w) => w !== undefined && (MoveText.test(w) || w === '0000');

// Why an info line breaks the protocol, or null when it is well formed.
function InfoProblem(words) {
    if (words.length < 2) return 'info line without fields';
    for (let i = 1; i < words.length;) {
        const key = words[i++];
        if (key === 'string') return null;  // free text up to the end of the line
        if (InfoNumbers.has(key)) {
            if (!IsInteger(words[i])) return `info ${key} without an integer`;
            i++;
        } else if (key === 'score') {
            const kind = words[i++];
            if (kind !== 'cp' && kind !== 'mate') return 'info score without cp or mate';
            if (!IsInteger(words[i])) return `info score ${kind} without an integer`;
            i++;
            while (words[i] === 'lowerbound' || words[i] === 'upperbound') i++;
            if (words[i] === 'wdl') {
                if (![1, 2, 3].every((k) => IsInteger(words[i + k]))) return 'info score wdl without three integers';
                i += 4;
            }
        } else if (key === 'currmove') {
            if (!IsMoveWord(words[i])) return 'info currmove without a move';
            i++;
        } else if (InfoMoveLists.has(key)) {
            if (key === 'currline' && IsInteger(words[i])) i++;  // the cpu number
            if (!IsMoveWord(words[i])) return `info ${key} without a move`;
            while (i < words.length && IsMoveWord(words[i])) i++;
        } else {
            return `unknown info field "${key}"`;
        }
    }
    return null;
}

// Why a line that arrives after uciok breaks the protocol, or null.
function LineProblem(line) {
    if (/[\x00-\x08\x0b-\x1f\x7f]/.test(line)) return 'control characters in a line';
    const words = line.split(/[ \t]+/).filter((w) => w.length > 0);
    if (words.length === 0) return null;
    switch (words[0]) {
        case 'info': return InfoProblem(words);
        case 'bestmove':
            if (words.length === 2 && (IsMoveWord(words[1]) || words[1] === '(none)')) return null;
            if (words.length === 4 && IsMoveWord(words[1]) && words[2] === 'ponder' && IsMoveWord(words[3])) return null;
            return 'malformed bestmove line';
        case 'readyok': case 'uciok':
            return words.length === 1 ? null : `malformed ${words[0]} line`;
        case 'id': case 'option': case 'copyprotection': case 'registration':
            return null;
        default:
            return 'a line that is no UCI reply';
    }
}

class EngineError extends Error {
    constructor(kind, message) {
        super(message);
        this.kind = kind;
    }
}

class Engine {
    // spec: { name, command, options: [[name, value], ...], startTimeoutMs, readyTimeoutMs }
    constructor(spec) {
        this.spec = spec;
        this.name = spec.name;
        this.proc = null;
        this.transcript = [];
        this.stderrTail = '';
        this.faults = [];        // protocol faults seen in the output, taken by the game loop
        this.waiters = [];
        this.exited = null;      // { code, signal } once the process has ended
        this.quitting = false;
        this.state = 'idle';     // idle | thinking | pondering | stopping
        this.ponderSetting = null;
        this.afterUciok = false;
        this.peakRssKb = 0;
        this.lastRssKb = 0;
        this.pid = null;
        this.started = 0;
    }

    Alive() {
        return this.proc !== null && this.exited === null;
    }

    Record(direction, text) {
        if (direction === '>>' && text.startsWith('position ')) {
            // The game's move list is in the report already; the last moves place the line.
            const words = text.split(' ');
            const at = words.indexOf('moves');
            if (at >= 0 && words.length - at - 1 > 6) {
                text = `${words.slice(0, at + 1).join(' ')} [${words.length - at - 1} moves, the last: ${words.slice(-6).join(' ')}]`;
            }
        }
        const t = ((Date.now() - this.started) / 1000).toFixed(3);
        this.transcript.push(`${t} ${direction} ${text}`);
        if (this.transcript.length > TranscriptLines) this.transcript.shift();
    }

    LastLines() {
        const lines = this.transcript.slice();
        if (this.stderrTail.trim().length > 0) {
            lines.push('stderr:');
            for (const l of this.stderrTail.trim().split('\n').slice(-10)) lines.push('  ' + l);
        }
        return lines;
    }

    Start() {
        const words = SplitCommand(this.spec.command);
        this.started = Date.now();
        this.exited = null;
        this.quitting = false;
        this.afterUciok = false;
        this.state = 'idle';
        this.ponderSetting = null;
        this.faults = [];
        this.transcript = [];
        this.stderrTail = '';
        let proc;
        try {
            proc = spawn(words[0], words.slice(1), { stdio: ['pipe', 'pipe', 'pipe'], cwd: this.spec.cwd });
        } catch (e) {
            throw new EngineError('crash', `cannot start "${this.spec.command}": ${e.message}`);
        }
        this.proc = proc;
        this.pid = proc.pid;
        let pending = '';
        proc.stdout.on('data', (chunk) => {
            pending += chunk.toString('latin1');
            let nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                let line = pending.slice(0, nl);
                pending = pending.slice(nl + 1);
                if (line.endsWith('\r')) line = line.slice(0, -1);
                this.OnLine(line);
            }
            if (pending.length > MaxLineBytes) {
                this.Fault('protocol', `a line of more than ${MaxLineBytes} bytes`);
                pending = '';
            }
        });
        proc.stderr.on('data', (chunk) => {
            this.stderrTail = (this.stderrTail + chunk.toString('latin1')).slice(-4000);
        });
        proc.stdin.on('error', () => {});  // a dead engine shows itself through its exit
        proc.on('error', (e) => {
            this.Record('!!', `process error: ${e.message}`);
            this.OnExit(null, null, e.message);
        });
        proc.on('exit', (code, signal) => {
            if (pending.length > 0) this.Record('<<', pending + '   [no line end]');
            pending = '';
            this.OnExit(code, signal);
        });
    }

    OnExit(code, signal, error) {
        if (this.exited !== null) return;
        this.exited = { code, signal, error };
        this.Record('!!', signal ? `exited by signal ${signal}` : `exited with status ${code}`);
        const waiters = this.waiters;
        this.waiters = [];
        for (const w of waiters) {
            clearTimeout(w.timer);
            w.reject(new EngineError('crash', this.ExitText()));
        }
    }

    ExitText() {
        if (!this.exited) return 'running';
        if (this.exited.error) return `process error: ${this.exited.error}`;
        if (this.exited.signal) return `killed by signal ${this.exited.signal}`;
        return `exited with status ${this.exited.code}`;
    }

    Fault(kind, detail) {
        this.faults.push({ kind, detail });
        this.Record('!!', `${kind}: ${detail}`);
    }

    OnLine(line) {
        this.Record('<<', line);
        if (this.afterUciok) {
            const problem = LineProblem(line);
            if (problem) this.Fault('protocol', `${problem}: "${line.slice(0, 200)}"`);
        }
        if (line.startsWith('info ') && line.includes(' pv ')) {
            const m = /\bdepth (\d+)/.exec(line);
            if (m) this.lastPvDepth = Number(m[1]);
        }
        if (line.startsWith('bestmove')) {
            if (this.state === 'idle') this.Fault('protocol', `bestmove without a search: "${line}"`);
            else if (this.state === 'pondering') this.Fault('protocol', `bestmove during a ponder search before ponderhit or stop: "${line}"`);
            this.state = 'idle';
        }
        if (line === 'uciok') this.afterUciok = true;
        for (let i = 0; i < this.waiters.length; i++) {
            const w = this.waiters[i];
            if (w.match(line)) {
                this.waiters.splice(i, 1);
                clearTimeout(w.timer);
                w.resolve({ line, at: Date.now(), depth: this.lastPvDepth });
                break;
            }
        }
    }

    Send(line) {
        this.Record('>>', line);
        if (!this.Alive()) return;
        if (line.startsWith('go')) {
            this.state = line.includes(' ponder') || line === 'go ponder' ? 'pondering' : 'thinking';
            this.lastPvDepth = 0;  // the depth of the last principal variation of this search
        }
        else if (line === 'ponderhit' && this.state === 'pondering') this.state = 'thinking';
        else if (line === 'stop' && this.state !== 'idle') this.state = 'stopping';
        this.proc.stdin.write(line + '\n');
    }

    // Resolves with { line, at } for the first later line that match accepts; rejects
    // with kind 'timeout' or 'crash'.
    WaitFor(match, timeoutMs, what) {
        return new Promise((resolve, reject) => {
            if (!this.Alive()) {
                reject(new EngineError('crash', this.ExitText()));
                return;
            }
            const w = { match, resolve, reject, timer: null };
            w.timer = setTimeout(() => {
                this.waiters = this.waiters.filter((x) => x !== w);
                reject(new EngineError('timeout', `no ${what} within ${timeoutMs} ms`));
            }, Math.max(1, timeoutMs));
            this.waiters.push(w);
        });
    }

    WaitForBestmove(timeoutMs) {
        return this.WaitFor((l) => l.startsWith('bestmove'), timeoutMs, 'bestmove');
    }

    async Handshake() {
        this.Start();
        this.Send('uci');
        await this.WaitFor((l) => l === 'uciok', this.spec.startTimeoutMs, 'uciok').catch((e) => {
            throw new EngineError(e.kind === 'timeout' ? 'startup' : e.kind, e.message);
        });
        for (const [name, value] of this.spec.options) {
            this.Send(value === null ? `setoption name ${name}` : `setoption name ${name} value ${value}`);
        }
        await this.Ready();
    }

    async Ready() {
        this.Send('isready');
        await this.WaitFor((l) => l === 'readyok', this.spec.readyTimeoutMs, 'readyok').catch((e) => {
            throw new EngineError(e.kind === 'timeout' ? 'no-readyok' : e.kind, e.message);
        });
    }

    SetPonder(on) {
        if (this.ponderSetting === on) return;
        this.Send(`setoption name Ponder value ${on ? 'true' : 'false'}`);
        this.ponderSetting = on;
    }

    SampleMemory() {
        if (!this.Alive()) return;
        try {
            const status = fs.readFileSync(`/proc/${this.pid}/status`, 'utf8');
            const hwm = /VmHWM:\s+(\d+)/.exec(status);
            const rss = /VmRSS:\s+(\d+)/.exec(status);
            if (hwm) this.peakRssKb = Math.max(this.peakRssKb, Number(hwm[1]));
            if (rss) this.lastRssKb = Number(rss[1]);
        } catch (e) {
            // gone between the check and the read; nothing to sample
        }
    }

    // Sends quit and waits for the exit; returns a fault text when the engine did not end
    // cleanly, else null. The process is killed if it outstays the timeout.
    async Quit(timeoutMs) {
        if (!this.Alive()) return this.exited !== null && !this.quitting ? `had ended before quit: ${this.ExitText()}` : null;
        this.SampleMemory();
        this.quitting = true;
        this.Send('quit');
        const done = new Promise((resolve) => this.proc.once('exit', resolve));
        const timer = new Promise((resolve) => setTimeout(() => resolve('timeout'), timeoutMs));
        const r = this.exited ? null : await Promise.race([done, timer]);
        if (r === 'timeout' && this.exited === null) {
            await this.Kill();
            return `did not exit within ${timeoutMs} ms of quit`;
        }
        if (this.exited && (this.exited.signal || this.exited.code !== 0)) return `quit ended it badly: ${this.ExitText()}`;
        return null;
    }

    // Ends the process at once; resolves when it has gone.
    async Kill() {
        if (!this.Alive()) return;
        this.quitting = true;
        const gone = new Promise((resolve) => this.proc.once('exit', resolve));
        try {
            this.proc.kill('SIGKILL');
        } catch (e) {
            return;
        }
        await gone;
    }
}

module.exports = { Engine, EngineError, SplitCommand, IsWineCommand, LineProblem, MoveText };
