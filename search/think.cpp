// search/think.cpp: iterative deepening, the bestmove line and GO.
#include "search/think.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "base/console.h"
#include "base/random.h"
#include "base/words.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/helpers.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/root.h"
#include "search/sortmoves.h"
#include "search/tablebase.h"
#include "search/threadstate.h"
#include "search/timeman.h"

namespace {

constexpr int MaxDepth = 50;  // deepest iteration
// From this iteration on, a search with a time budget and not pondering deepens no further
// with a single legal move, or once more than SoftLimitShare of its soft limit is spent.
constexpr int EarlyEndDepth = 6;
constexpr double SoftLimitShare = 0.5;
// A search run on the command loop's thread cannot hear STOP or PONDERHIT: one that
// would wait for them gets this movetime instead (ms).
constexpr std::int32_t UnstoppableMoveTime = 1000;

RootLine LastLines[MaxMultiPv + 1];  // the last completed iteration's RootLines

// A best line of one move (a table cut-off at the first reply, a stop) still names the
// reply the table holds for the position after it, when that reply is legal there, so
// that a GUI has a move to ponder on. Board and record 0 are as before. Out of line:
// inlined, its generation and makes moved the move generator's code enough to cost TEST
// about 3 %.
[[gnu::noinline]] void AddPonderReply(PvLine& best) {
    if (best.words[0] != 1) return;
    const Move m = Move(best.words[1]);
    if (!MakeMove(m, 0)) return;
    ProbeEntry(1);
    const Move reply = PlyStack[1].hashMove;
    bool legal = false;
    if (reply != NoMove) {
        GenerateMoves(1);
        const int first = FirstSlot(1);
        for (int slot = first; slot < first + PlyStack[1].moveCount && !legal; ++slot) {
            if (MoveStack().moves[slot] != reply) continue;
            if (!MakeMove(reply, 1)) break;
            UnmakeMove(reply, 1);
            legal = true;
        }
    }
    UnmakeMove(m, 0);
    if (!legal) return;
    best.words[0] = 2;  // the root move is the line's last word
    best.words[2] = std::int32_t(m);
    best.words[1] = std::int32_t(reply);
}

}  // namespace

void StorePv(std::int32_t score, std::uint8_t depth, const PvLine& line) {
    if (std::abs(score) > MateThreshold) return;
    const int n = line.words[0];
    for (int k = n; k >= 1; --k) {
        const std::uint8_t p = std::uint8_t(n - k);
        const Move m = Move(line.words[k]);
        StorePvEntry(p, depth, score, m);
        if (depth > 0) --depth;
        score = -score;
        MakeMove(m, p);
    }
    for (int j = 1; j <= n; ++j) UnmakeMove(Move(line.words[j]), std::uint8_t(n - j));
}

void BeginSearch() {
    StartClock();
    ++SearchGeneration;
    ComputeTimeBudget(Pondering());
    ThisThread().nodes = 0;
    ReplaceDeeperFrom(nullptr);
    ActiveHelpers.store(0, std::memory_order_relaxed);
    LastNps = 0;
    MateWhilePondering = false;
    CompletedDepth = 0;
    ShownFirstLine.words[0] = 0;
    ClearOrdering();
    BeginTablebaseSearch(SearchLimits.tablebases);
}

void SearchThread() {
    // 1-3. Clock, generation, time budget, counters and ordering
    BeginSearch();

    // 4. Root list: legal moves first, in random order; the helpers start on theirs
    if (SearchLimits.helpers) StartHelpers();
    const int legalCount = PrepareRootList(RandomGenerator);

    // 5. Iterative deepening
    const int lines = std::min(std::max(1, int(SearchLimits.multiPv)), legalCount);
    PvLine best;
    best.words[0] = 0;
    PvLine line;
    bool mateProven = false;
    int completedLines = 0;
    const StrengthPlan& strength = SearchLimits.strength;
    for (int d = 1;; ++d) {
        SortRootMoves();
        line.words[0] = 0;
        ThisThread().selDepth = 0;
        std::int32_t s;
        if (lines <= 1) {
            s = SearchRoot(std::uint8_t(d), 0, line);
            if (Stopped()) {
                if (s != -Infinity) best = line;
                break;
            }
        } else {
            const int done = SearchRootLines(std::uint8_t(d), lines);
            if (done < lines) {
                // Stopped: the answer is the line 1 last shown, which holds any new best
                // move this iteration's first pass found.
                best = ShownFirstLine;
                break;
            }
            ReportRootLines(std::uint8_t(d), lines);
            for (int k = 1; k <= lines; ++k) LastLines[k] = RootLines[k];
            line = RootLines[1].line;
            s = RootLines[1].score;
            completedLines = lines;
        }
        StorePv(s, std::uint8_t(d), line);
        const std::int64_t elapsed = ElapsedMs();
        best = line;
        CompletedDepth = d;
        // Under go mate only a mate short enough ends the search: a deeper iteration
        // may still shorten a longer one.
        if (MateLimitReached(s)) mateProven = true;
        if (SearchLimits.mate == 0 ? std::abs(s) > MateThreshold : mateProven) {
            if (!Pondering()) break;
            MateWhilePondering = true;
        }
        if (SearchLimits.depth != 0 && d >= SearchLimits.depth) break;
        if (EndsUnattended()) break;
        // A limited strength deepens no further once its nodes are spent, also while
        // pondering or under go infinite, which then hold the answer as at a depth limit.
        if (strength.active && SearchNodes() >= strength.nodes) break;
        if (d >= EarlyEndDepth && !Pondering()) {
            if (legalCount == 1) break;
            if (TimeBudget > 0 && SoftLimit != 0 && double(elapsed) > SoftLimitShare * double(SoftLimit)) break;
        }
        if (d >= MaxDepth) break;
    }

    // No legal move: the score of the game's end, for the clients that read one.
    if (legalCount == 0) WriteLine(PlyStack[0].inCheck ? "info depth 0 score mate 0" : "info depth 0 score cp 0");

    // A ponder or infinite search that ended by itself answers only when the
    // controller asks: STOP, or PONDERHIT for a ponder search; at once when there is none.
    while (!Stopped() && !Unattended() && (Pondering() || WaitsForController(mateProven))) SleepMs(1);

    // A limited strength plays one of the last completed iteration's lines, not always
    // the best.
    if (strength.active && completedLines > 1) {
        std::int32_t scores[MaxMultiPv];
        for (int k = 1; k <= completedLines; ++k) scores[k - 1] = LastLines[k].score;
        best = LastLines[1 + ChooseLimitedLine(scores, completedLines, strength.noise)].line;
    }

    // 6. Answer, once the helpers have stopped
    StopHelpers();
    if (PonderOption.load(std::memory_order_relaxed)) AddPonderReply(best);
    LineBuffer out;
    BuildBestmove(out, best, legalCount);
    // Raised before the line goes out, so that whatever the controller sends once it has
    // read it finds the search answered (the loop then joins this thread first).
    SearchAnswered.store(true, std::memory_order_relaxed);
    WriteLine(out.View());
}

void GoCommand() {
    SearchLimits.strength = PlanFromOptions();
    SearchLimits.multiPv = std::uint16_t(RootLinesToFind(SearchLimits.strength, MultiPvOption));
    // A strength level is measured on one thread.
    SearchLimits.helpers = ThreadsOption > 1 && !SearchLimits.strength.active;
    SearchLimits.tablebases = true;
    TakeTablebaseOptions();
    StopFlag.store(false, std::memory_order_relaxed);
    SearchAnswered.store(false, std::memory_order_relaxed);
    // The search thread works on the loop's block, the loop waiting meanwhile.
    SearchThreadId = StartThread(SearchThread, &LoopThreadState);
    if (SearchThreadId != 0) return;
    // Without a thread the search runs here, and GO still gets its bestmove. A ponder
    // search is searched as after PONDERHIT, an infinite one as a normal one, and one
    // that only STOP would end gets a fixed movetime.
    Diagnose("go: the search thread could not be started; searching on the command loop's thread");
    PonderSearch.store(false, std::memory_order_relaxed);
    SearchLimits.infinite = false;
    if (!SearchEndsByItself()) {
        SearchLimits.movetime = UnstoppableMoveTime;
        SearchLimits.movetimeGiven = true;
    }
    SearchThread();
}
