// search/root.cpp: the root list and the root search, one line or several.
#include "search/root.h"

#include <algorithm>

#include "base/random.h"
#include "hash/hash.h"
#include "position/attack.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/tablebase.h"
#include "search/threadstate.h"

RootLine RootLines[MaxMultiPv + 1];
PvLine ShownFirstLine;

namespace {
// The first iteration's root order is random: each legal move draws a score below this.
constexpr std::uint32_t RootDrawRange = 1001;
constexpr std::int32_t IllegalRootScore = -1000;
}  // namespace

int PrepareRootList(std::mt19937& generator) {
    PositionState& pos = ThisPosition();
    SearchThreadState& t = ThisThread();
    PlyState& root = pos.plies[0];
    GenerateMoves(0);
    int legalCount = 0;
    for (int i = 1; i <= root.moveCount; ++i) {
        const Move m = pos.moves.moves[FirstSlot(0) + i - 1];
        t.rootOrder[i] = i;
        t.rootScores[i] = IllegalRootScore;
        if (MakeMove(m, 0)) {
            UnmakeMove(m, 0);
            const std::int32_t draw = std::int32_t(RandomBelow(generator, RootDrawRange));
            // A move searchmoves leaves out sorts behind the searched ones, as an illegal one.
            if (!RootMoveAllowed(m) || !RootTableAllows(i)) continue;
            ++legalCount;
            t.rootScores[i] = draw;
        }
    }
    SortRootMoves();
    root.moveCount = legalCount;
    root.inCheck = IsAttacked(Side(root.side), 0, NoSquare);
    return legalCount;
}

std::int32_t SearchRoot(std::uint8_t depth, std::uint8_t ply, PvLine& line) {
    PositionState& pos = ThisPosition();
    // 1. The root counts itself but does not poll
    SearchThreadState& t = ThisThread();
    ++t.nodes;
    std::int32_t best = -Infinity;
    int legalCount = 0;
    Move bestMove = NoMove;
    PlyState& root = pos.plies[ply];
    root.hashBound = UpperBound;
    PvLine local;

    // 2. Root moves in RootOrder
    const int count = root.moveCount;
    for (int i = 1; i <= count; ++i) {
        if (t.rootExcludedCount != 0 && t.rootExcluded[t.rootOrder[i]]) continue;
        const Move m = pos.moves.moves[t.rootOrder[i]];
        if (!MakeMove(m, ply, root.inCheck)) {
            t.rootScores[i] = -Infinity;
            continue;
        }
        ++legalCount;
        if (t.reports && LastNps != 0) ReportCurrentMove(depth, legalCount, m);

        // Root extensions add up
        int newDepth = depth - 1;
        if (IsRecapture(root.lastMove, m)) ++newDepth;
        if (PromotionOf(m) != NoPiece) ++newDepth;
        if (InCheckAfterMove(m, ply)) ++newDepth;

        const std::int32_t score =
            SearchChild(best, Infinity, newDepth, std::uint8_t(ply + 1), legalCount == 1, local);
        UnmakeMove(m, ply);

        if (Stopped()) return best;

        t.rootScores[i] = score;
        if (score > best) {
            root.hashBound = ExactBound;
            bestMove = m;
            best = score;
            ExtendLine(line, local, m);
            if (t.reports) {
                if (!t.severalLines) {
                    ReportBestLine(depth, score, line);
                } else if (t.rootExcludedCount == 0 && m != FirstMoveOf(ShownFirstLine)) {
                    // Line 1 has a new move: shown before the pass ends, so that a stop
                    // from here on answers what the controller last saw as line 1.
                    ReportBestLine(depth, score, line, 1);
                    ShownFirstLine = line;
                }
            }
        }
    }

    // 3. No legal move
    if (legalCount == 0) best = root.inCheck ? 0 - MateScore : 0;

    // 4. Store, unless moves were left out: the best of some moves is not the root's
    if (t.rootExcludedCount == 0) StoreEntry(depth, ply, best, bestMove);
    return best;
}

int SearchRootLines(std::uint8_t depth, int lines) {
    PositionState& pos = ThisPosition();
    SearchThreadState& t = ThisThread();
    t.severalLines = true;
    int done = 0;
    for (int k = 1; k <= lines; ++k) {
        RootLine& slot = RootLines[k];
        slot.line.words[0] = 0;
        slot.score = SearchRoot(depth, 0, slot.line);
        if (Stopped() || slot.line.words[0] == 0) break;
        done = k;
        // Its move sits out the later passes, keeping the score this pass gave it, so
        // that the next iteration sorts the taken moves by their own scores.
        const Move m = Move(slot.line.words[slot.line.words[0]]);
        for (int i = 1; i <= pos.plies[0].moveCount; ++i) {
            if (pos.moves.moves[t.rootOrder[i]] == m) {
                t.rootExcluded[t.rootOrder[i]] = true;
                ++t.rootExcludedCount;
                break;
            }
        }
    }
    for (int i = 1; i <= SlotsPerPly; ++i) t.rootExcluded[i] = false;
    t.rootExcludedCount = 0;
    t.severalLines = false;
    std::stable_sort(RootLines + 1, RootLines + 1 + done,
                     [](const RootLine& a, const RootLine& b) { return a.score > b.score; });
    return done;
}

void ReportRootLines(std::uint8_t depth, int lines) {
    for (int k = 1; k <= lines; ++k) ReportBestLine(depth, RootLines[k].score, RootLines[k].line, k);
    ShownFirstLine = RootLines[1].line;
}
