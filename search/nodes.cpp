// search/nodes.cpp: quiescence and alpha-beta, with the node poll and the draw tests.
#include "search/nodes.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "eval/eval.h"
#include "hash/hash.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "position/sides.h"
#include "search/control.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/tablebase.h"
#include "search/threadstate.h"
#include "search/timeman.h"

namespace {

constexpr std::int64_t PollInterval = 100000;  // nodes between two progress reports
// Nodes between two looks at the clock for the time limit. 100000 nodes are ~0.1 s here
// and longer than the budgets of a nearly spent clock, which then drained the clock and
// lost on time; 1024 nodes are well under a millisecond.
constexpr std::int64_t ClockInterval = 1024;
// Both are multiples of this power of two, so a node count that is not needs neither
// test: the 32-bit targets then skip the 64-bit remainder, a library call there, on
// all but one node in 32.
constexpr std::int64_t PollStep = 32;
static_assert(PollInterval % PollStep == 0 && ClockInterval % PollStep == 0 && (PollStep & (PollStep - 1)) == 0);
constexpr std::int32_t NoFutilityBase = 100000;
// Plies without a capture or pawn move after which a position is drawn.
constexpr int FiftyMoveClock = 100;

// Futility margins by remaining depth 1..3, in centipawns.
constexpr std::int32_t FutilityMargin[4] = {0, 100, 400, 1200};
constexpr std::uint8_t FutilityDepth = 3;  // the deepest node futility pruning drops moves at

// The quiescence search's stand pat plus this margin (centipawns), plus what a capture
// takes, is the most the capture is thought to bring: below alpha it is pruned.
constexpr std::int32_t DeltaMargin = 50;

// The null move: tried from NullMoveMinDepth on, the pass searched NullMoveReduction
// plies shallower; up to NullMoveEvalDepth without asking whether the node's evaluation
// reaches beta.
constexpr std::uint8_t NullMoveMinDepth = 2;
constexpr std::uint8_t NullMoveReduction = 4;
constexpr std::uint8_t NullMoveEvalDepth = 4;
// A null-move fail high is verified by a search VerifyReduction plies shallower, from
// beyond VerifyMinDepth, when both sides have less material than ThinMaterial.
constexpr std::uint8_t VerifyReduction = 5;
constexpr std::uint8_t VerifyMinDepth = 5;
constexpr std::int32_t ThinMaterial = 1000;

// Internal iterative deepening: a PV node without a hash move, deeper than
// DeepeningMinDepth, first searches DeepeningReduction plies shallower for one.
constexpr std::uint8_t DeepeningMinDepth = 3;
constexpr std::uint8_t DeepeningReduction = 2;

// History ratios (HistoryScale being 1/1) under which a quiet move is pruned or reduced.
constexpr std::int32_t HistoryPruneShallow = 3276;  // depth 1 to HistoryPruneShallowDepth
constexpr std::int32_t HistoryPruneDepth4 = 2457;   // beyond it, up to HistoryPruneDepth
constexpr std::int32_t ReduceRatio = 9830;
constexpr std::int32_t ReduceTwiceRatio = 4915;       // from depth 8
constexpr std::uint8_t HistoryPruneShallowDepth = 3;  // the deepest node HistoryPruneShallow holds at
constexpr std::uint8_t HistoryPruneDepth = 4;         // the deepest node history pruning drops moves at

// Late-move reduction: from ReduceMinDepth on, a quiet move is reduced once
// ReduceAfterMoves legal moves have been counted (itself included); from
// ReduceTwiceDepth on, a poorer ratio takes a second ply.
constexpr std::uint8_t ReduceMinDepth = 3;
constexpr int ReduceAfterMoves = 3;
constexpr std::uint8_t ReduceTwiceDepth = 8;

std::int32_t AlphaBetaNode(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                           bool nullAllowed, PvLine& line);

// A helper's poll: it publishes its count for the search thread's reports and limits.
[[gnu::cold]] bool PublishNodes(SearchThreadState& t) {
    t.sharedNodes.store(t.nodes, std::memory_order_relaxed);
    return false;
}

// One node more, at ply (the deepest ply yet is kept for the reports); at every
// PollInterval-th node the poll decides whether to stop and reports, and in between
// every ClockInterval-th node looks at the time limit alone. A helper only publishes
// its count there, and stops when the search thread raises StopFlag.
inline bool CountNodeAndPoll(std::uint8_t ply) {
    SearchThreadState& t = ThisThread();
    const std::int64_t nodes = ++t.nodes;
    if (ply > t.selDepth) t.selDepth = ply;
    if ((nodes & (PollStep - 1)) != 0) return false;
    if ((nodes & (ClockInterval - 1)) != 0 && nodes % PollInterval != 0) return false;
    if (!t.reports) return PublishNodes(t);
    return nodes % PollInterval == 0 ? PollStop() : TimeIsUp(ElapsedMs());
}

// The opponent's last move brought a pawn to its seventh rank.
inline bool PawnReachedSeventh(Move previous) {
    const Square to = ToOf(previous);
    return PawnOnSeventh(ThisPosition().board[to], to);
}

// The most a capture or promotion can bring a quiescence node whose stand pat put the
// base at its score plus a margin.
inline std::int32_t DeltaEstimate(std::int32_t deltaBase, Move m) {
    std::int32_t estimate = deltaBase + PieceValue[CapturedOf(m)];
    if (PromotionOf(m) != NoPiece) estimate += PieceValue[PromotionOf(m)] - PieceValue[Pawn];
    return estimate;
}

// What becomes of a move before its make. A move that pruning may drop (delta pruning
// in the quiescence search, futility and history pruning in alpha-beta) is dropped
// when it is legal and gives no check, and counts as a legal move then. ProbeMove
// judges most such moves on the board alone; the rest are made and judged again once
// the make has found whether they check. Judged on the board instead of by a make taken
// back: bench 1.019x nodes/s, 1.2% fewer instructions.
enum class MoveFate : std::uint8_t { Search, Skip, Drop, JudgeAfterMake };
inline MoveFate FateBeforeMake(bool droppable, Move m, std::uint8_t ply) {
    if (!droppable) return MoveFate::Search;
    const MoveProbe probe = ProbeMove(m, ply);
    if (probe == MoveProbe::Illegal) return MoveFate::Skip;
    return probe == MoveProbe::Silent ? MoveFate::Drop : MoveFate::JudgeAfterMake;
}
// After the make of a move FateBeforeMake could not judge: whether it is dropped.
inline bool DropsAfterMake(MoveFate fate, bool givesCheck) {
    return fate == MoveFate::JudgeAfterMake && !givesCheck;
}

}  // namespace

// Kept out of line: the nodes that call it pay only for the call (inlined, the poll and
// the clock check cost 1.5% of bench speed).
[[gnu::cold]] bool PollStop() {
    const std::int64_t elapsed = ElapsedMs();
    if (TimeIsUp(elapsed)) return true;
    if (elapsed != 0) {
        const std::int64_t nodes = SearchNodes();
        LastNps = NodesPerSecond(nodes, elapsed);
        ReportSpeed(nodes, elapsed, LastNps);
    }
    return false;
}

bool IsRepetition(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const PlyState& node = pos.plies[ply];
    const std::uint64_t key = node.key;
    // No position before the last capture or pawn move can recur: the look-back ends
    // halfMoves plies back, on the plies and then in the history, whose newest key is
    // the game position, ply plies back.
    const int reach = node.halfMoves;
    int seen = 0;
    for (int i = ply - 1; i >= std::max(1, ply - reach); --i)
        if (pos.plies[i].key == key && ++seen >= 2) return true;
    for (int i = GameHistory.count; i >= std::max(1, GameHistory.count - (reach - ply)); --i)
        if (GameHistory.keys[i] == key && ++seen >= 2) return true;
    return false;
}

namespace {

// The side to move at ply is in check without a legal move. Rewrites ply's move list.
[[gnu::cold]] bool IsCheckmated(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const PlyState& node = pos.plies[ply];
    if (!node.inCheck) return false;
    GenerateMoves(ply);
    const int first = FirstSlot(ply);
    for (int slot = first; slot < first + node.moveCount; ++slot) {
        const Move m = pos.moves.moves[slot];
        if (MakeMove(m, ply, true)) {
            UnmakeMove(m, ply);
            return false;
        }
    }
    return true;
}

// A position whose clock has run out is drawn, unless its side to move is mated.
inline std::int32_t ClockDrawScore(std::uint8_t ply) { return IsCheckmated(ply) ? ply - MateScore : 0; }

}  // namespace

namespace {

std::int32_t QuiesceNode(std::int32_t alpha, std::int32_t beta, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const bool nullWindow = beta - alpha == 1;

    // 1. Node poll
    if (CountNodeAndPoll(ply)) return beta;
    // The last ply with a move list evaluates instead of generating.
    if (ply >= MaxListPly) return Evaluate(ply, alpha, beta);

    PlyState& node = pos.plies[ply];
    // 2-3. Stand pat, unless in check
    std::int32_t best = -Infinity;
    std::int32_t deltaBase = NoFutilityBase;
    if (!node.inCheck) {
        best = Evaluate(ply, alpha, beta);
        if (best > alpha) alpha = best;
        if (best >= beta) return best;
        deltaBase = best + DeltaMargin;
    }

    // 4. The captures and promotions in order, or every evasion that can help; no hash move
    MovePicker picker;
    StartQuiescencePicker(picker, ply);

    // 5. Moves
    int legalCount = 0;
    Move m;
    while ((m = NextMove(picker)) != NoMove) {
        // 5.1 Delta pruning: a move that cannot lift alpha, judged on the board where it can be
        const bool droppable = nullWindow && !node.inCheck && alpha >= DeltaEstimate(deltaBase, m);
        const MoveFate fate = FateBeforeMake(droppable, m, ply);
        if (fate == MoveFate::Skip) continue;
        if (fate == MoveFate::Drop) {
            ++legalCount;
            best = std::max(best, DeltaEstimate(deltaBase, m));
            continue;
        }

        // 5.2 Make
        if (!MakeQuiescenceMove(m, ply)) continue;
        ++legalCount;
        // The child's stand pat reads it; with the alpha-beta fetches, bench 1.02x-1.07x nodes/s.
        PrefetchPawnEntry(pos.plies[ply + 1].pawnKey);

        // 5.3 Delta pruning of the moves the board could not judge
        const bool givesCheck = InCheckAfterMove(m, ply);
        if (DropsAfterMake(fate, givesCheck)) {
            best = std::max(best, DeltaEstimate(deltaBase, m));
            UnmakeMove(m, ply);
            continue;
        }

        // 5.4 Search, unmake, stop, best and cut-off
        const std::int32_t score = -QuiesceNode(-beta, -alpha, std::uint8_t(ply + 1));
        UnmakeMove(m, ply);
        if (Stopped()) return best;
        if (score > best) best = score;
        if (score > alpha) alpha = score;
        if (score >= beta) return score;
    }

    // 6. Checkmate; a quiet position keeps its stand pat
    if (node.inCheck && legalCount == 0) best = ply - MateScore;
    return best;
}

}  // namespace

std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::uint8_t ply) {
    return QuiesceNode(alpha, beta, ply);
}

namespace {

// 4. An entry deep enough for this node that settles its null window.
inline bool TableCutsOff(const PlyState& node, std::uint8_t depth, std::int32_t alpha, std::int32_t beta) {
    if (node.hashBound == NoBound || depth > node.hashDepth) return false;
    return (node.hashBound == UpperBound && alpha >= node.hashScore) || node.hashBound == ExactBound ||
           (node.hashBound == LowerBound && beta <= node.hashScore);
}

// 5. The null move of a node that may pass: true, with its score, when passing still
// fails high (verified in thin endings); otherwise it may mark a mate threat.
inline bool NullMoveCutsOff(PlyState& node, std::int32_t alpha, std::int32_t beta, std::uint8_t depth,
                            std::uint8_t ply, PvLine& local, std::int32_t& score) {
    // 5.1 Pass: the other side moves in the same position, without en passant.
    MakeNullMove(ply);
    PlyState& next = ThisPosition().plies[ply + 1];
    next.inCheck = false;
    if (depth > NullMoveReduction) PrefetchEntry(next.key);  // the pass probes the table

    // 5.2 Reduced search with null moves off below
    local.words[0] = 0;
    std::int32_t nullScore =
        -AlphaBetaNode(-beta, -beta + 1, std::uint8_t(std::max(depth - NullMoveReduction, 0)),
                       std::uint8_t(ply + 1), false, local);

    // 5.3 Fail high, verified in thin endings
    if (nullScore >= beta) {
        const bool verify =
            node.material[White] < ThinMaterial && node.material[Black] < ThinMaterial && depth > VerifyMinDepth;
        std::int32_t result = nullScore;
        if (verify) {
            local.words[0] = 0;
            result = AlphaBetaNode(alpha, beta, std::uint8_t(depth - VerifyReduction), ply, false, local);
        }
        if (!verify || result >= beta) {
            node.hashBound = LowerBound;
            // A fail high that the stop cut short proves nothing: keep it out of the table.
            if (!Stopped()) StoreEntry(depth, ply, result, node.hashMove);
            score = result;
            return true;
        }
        nullScore = result;
    }

    // 5.4 Passing gets us mated: mark the threat
    if (nullScore < -MateThreshold) node.mateThreat = true;
    return false;
}

// 6. A shallower search of the node for a move to search first: the window's, and the
// full one below beta when that fails low. The move its line begins with, if any.
inline Move DeepenForHashMove(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                              bool nullAllowed, PvLine& local) {
    const std::uint8_t shallower = std::uint8_t(depth - DeepeningReduction);
    local.words[0] = 0;
    const std::int32_t r = AlphaBetaNode(alpha, beta, shallower, ply, nullAllowed, local);
    if (r <= alpha && !Stopped()) AlphaBetaNode(-Infinity, beta, shallower, ply, nullAllowed, local);
    return local.words[0] != 0 ? Move(local.words[local.words[0]]) : NoMove;
}

// 7.3 A quiet move whose history ratio h is too poor to be searched at this depth.
inline bool HistoryPrunes(std::uint8_t depth, std::int32_t h) {
    return depth <= HistoryPruneDepth &&
           h < (depth <= HistoryPruneShallowDepth ? HistoryPruneShallow : HistoryPruneDepth4);
}

// 7.4 The next move's child will probe the table too: its slot is fetched while the current
// move is searched (bench 1.017x nodes/s).
inline void PrefetchNextMovesSlot(const MovePicker& picker, std::uint8_t ply) {
    const Move after = PeekNextMove(picker);
    if (after != NoMove) PrefetchEntry(KeyAfter(after, ply));
}

// 7.4 The child of a move just made probes the table, or at the horizon evaluates: its
// slot is fetched at once (bench 1.02x-1.07x nodes/s).
inline void PrefetchChildsSlot(std::uint8_t depth, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    if (depth > 1)
        PrefetchEntry(pos.plies[ply + 1].key);
    else
        PrefetchPawnEntry(pos.plies[ply + 1].pawnKey);
}

// 7.5 A move searched one ply deeper: under a mate threat, a recapture, a check, a
// promotion, or the answer to a pawn that has just reached its seventh rank.
inline bool Extends(const PlyState& node, Move previous, Move m, bool givesCheck) {
    return node.mateThreat || IsRecapture(previous, m) || givesCheck || PawnReachedSeventh(previous) ||
           PromotionOf(m) != NoPiece;
}

// 7.7 The depth of a late quiet move with a poor history ratio h: one ply less, two
// from depth 8 when the ratio is poorer still.
inline int ReducedDepth(int newDepth, std::uint8_t depth, std::int32_t h) {
    --newDepth;
    if (depth >= ReduceTwiceDepth && h < ReduceTwiceRatio) --newDepth;
    return newDepth < 0 ? 0 : newDepth;
}

// 7.8-7.9 The principal-variation search of a move just made, for the node's window
// alpha..beta: the full window first when asked, otherwise a null window and the full
// one again when the move beats alpha; a reduced move that beats alpha is searched one
// ply deeper. local gets the child's line.
inline std::int32_t SearchMadeMove(std::int32_t alpha, std::int32_t beta, int newDepth, std::uint8_t child,
                                   bool nullAllowed, bool fullWindowFirst, bool reduced, PvLine& local) {
    local.words[0] = 0;
    std::int32_t score;
    if (fullWindowFirst) {
        score = -AlphaBetaNode(-beta, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
    } else {
        score = -AlphaBetaNode(-alpha - 1, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
        if (score > alpha) {
            local.words[0] = 0;
            score = -AlphaBetaNode(-beta, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
        }
    }
    if (reduced && score > alpha) {
        local.words[0] = 0;
        score = -AlphaBetaNode(-beta, -alpha, std::uint8_t(newDepth + 1), child, nullAllowed, local);
    }
    return score;
}

// 9. The best move becomes a killer; a quiet one that cut off earns a history hit, and
// every move tried before it a try.
inline void TeachOrdering(Move bestMove, bool cutOff, std::uint8_t ply, int first, int bestPosition) {
    PositionState& pos = ThisPosition();
    AddKiller(bestMove, ply);
    if (cutOff && IsQuiet(bestMove)) {
        for (int k = first; k < bestPosition; ++k) AddHistoryTry(pos.moves.moves[pos.moves.orderIndex[k]]);
        AddHistoryHit(bestMove);
    }
}

}  // namespace

namespace {

std::int32_t AlphaBetaNode(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                           bool nullAllowed, PvLine& line) {
    // 1. Horizon: the quiescence search, unless the clock has drawn the position already
    if (depth == 0) {
        if (nullAllowed && ThisPosition().plies[ply].halfMoves >= FiftyMoveClock) return ClockDrawScore(ply);
        return QuiesceNode(alpha, beta, ply);
    }

    // 2. Node poll
    if (CountNodeAndPoll(ply)) return beta;

    // 3. Draws: a hundred plies without a capture or pawn move (unless they end in mate),
    // or a repetition. Neither is looked for below a null move; at the horizon (step 1)
    // only the clock is.
    if (nullAllowed) {
        if (ThisPosition().plies[ply].halfMoves >= FiftyMoveClock) return ClockDrawScore(ply);
        if (IsRepetition(ply)) return 0;
    }

    // The last ply with a move list (and a killer slot) evaluates instead of searching.
    if (ply >= MaxListPly) return Evaluate(ply, alpha, beta);

    PlyState& node = ThisPosition().plies[ply];
    const bool nullWindow = beta - alpha == 1;
    PvLine local;

    // 4. Table cut-off, at null-window nodes only
    ProbeEntry(ply);
    if (nullWindow && TableCutsOff(node, depth, alpha, beta)) return node.hashScore;

    // 4a. Endgame tables: a draw is exact, a win or loss a bound that settles the node
    // when it lies outside the window; inside it, a win is the least the node scores
    // and a loss the most
    std::int32_t tableFloor = -Infinity;
    std::int32_t tableCeiling = Infinity;
    if (MayProbe(node, depth)) {
        std::int32_t score;
        std::uint8_t bound;
        if (ProbeNode(ThisPosition(), ply, score, bound)) {
            if (bound == ExactBound || (bound == LowerBound && score >= beta) ||
                (bound == UpperBound && score <= alpha)) {
                node.hashBound = bound;
                StoreEntry(depth, ply, score, NoMove);
                return score;
            }
            if (bound == LowerBound) {
                tableFloor = score;
                alpha = std::max(alpha, score);
            } else {
                tableCeiling = score;
            }
        }
    }

    // 5. Null move
    // The conditions are tested in this order: the evaluation fills the pawn table, and
    // a colliding pawn key later reads whatever the table holds.
    if (nullAllowed && !node.inCheck && nullWindow && std::abs(beta) < MateThreshold &&
        depth >= NullMoveMinDepth && (depth <= NullMoveEvalDepth || Evaluate(ply, alpha, beta) >= beta) &&
        !node.mateThreat) {
        std::int32_t score;
        if (NullMoveCutsOff(node, alpha, beta, depth, ply, local, score)) return score;
    }

    // 6. Internal iterative deepening at PV nodes without a hash move
    // A stop met there ends the node at once: whatever it would search now counts for
    // nothing, and at full windows each level's deepening and first move would search
    // again what the stop cut short, twice as much a ply (a stop at depth 30 of an ending
    // was answered minutes later).
    if (node.hashMove == NoMove && depth > DeepeningMinDepth && !nullWindow) {
        node.hashMove = DeepenForHashMove(alpha, beta, depth, ply, nullAllowed, local);
        if (Stopped()) return alpha;
    }

    // 7. Move loop: the picker's moves, the captures and promotions first without a
    // quiet hash move
    std::int32_t best = tableFloor;
    std::int32_t futilityBase = NoFutilityBase;
    MovePicker picker;
    StartPicker(picker, ply);
    node.hashBound = UpperBound;
    int legalCount = 0;
    Move bestMove = NoMove;
    int bestSlot = 0;
    bool ranToEnd = true;

    const Move firstKiller = ThisThread().killers[ply][0];
    const Move secondKiller = ThisThread().killers[ply][1];
    const Move previous = node.lastMove;
    const std::uint8_t childDepth = std::uint8_t(depth - 1);
    // A plain quiet move here is extended only when it checks or when the opponent's
    // pawn has just reached its seventh rank; the pruning below drops the others.
    const bool quietPrunable = nullWindow && !node.inCheck && !PawnReachedSeventh(previous);

    // 7.1 Next move, in the picker's order
    Move m;
    while ((m = NextMove(picker)) != NoMove) {
        const bool plainQuiet = IsQuiet(m) && m != firstKiller && m != secondKiller && !node.mateThreat;
        // The hash move's HashMoveScore keeps it clear of history pruning and reduction.
        const std::int32_t h = PickedScore(picker);

        // 7.2 Futility base, once, from the position before the move
        if (depth <= FutilityDepth && nullWindow && !node.inCheck && plainQuiet && futilityBase == NoFutilityBase)
            futilityBase = FutilityMargin[depth] + Evaluate(ply, alpha, beta);

        // 7.3 Futility and history pruning, judged on the board where it can be; a
        // futile move scores the futility base
        const bool futile = quietPrunable && plainQuiet && depth <= FutilityDepth && alpha >= futilityBase;
        const bool droppable = quietPrunable && plainQuiet && (futile || HistoryPrunes(depth, h));
        const std::int32_t dropScore = futile ? futilityBase : -Infinity;
        const MoveFate fate = FateBeforeMake(droppable, m, ply);
        if (fate == MoveFate::Skip) continue;
        if (fate == MoveFate::Drop) {
            ++legalCount;
            best = std::max(best, dropScore);
            continue;
        }

        // 7.4 Make, the table slots of the next move's child and of this one fetched early
        if (depth > 1) PrefetchNextMovesSlot(picker, ply);
        if (!MakeMove(m, ply, node.inCheck)) continue;
        ++legalCount;
        PrefetchChildsSlot(depth, ply);

        // 7.5 Extensions: one ply at most
        const bool givesCheck = InCheckAfterMove(m, ply);
        const bool extended = Extends(node, previous, m, givesCheck);
        int newDepth = extended ? depth : childDepth;

        // 7.6 Futility and history pruning of the moves the board could not judge
        if (DropsAfterMake(fate, givesCheck)) {
            best = std::max(best, dropScore);
            UnmakeMove(m, ply);
            continue;
        }

        // 7.7 Late-move reduction
        const bool prunable = nullWindow && !node.inCheck && !givesCheck && !extended && plainQuiet;
        const bool reduced =
            prunable && depth >= ReduceMinDepth && legalCount >= ReduceAfterMoves && h < ReduceRatio;
        if (reduced) newDepth = ReducedDepth(newDepth, depth, h);

        // 7.8-7.9 Principal-variation search, a reduced move that beats alpha one ply deeper
        const std::int32_t score = SearchMadeMove(alpha, beta, newDepth, std::uint8_t(ply + 1), nullAllowed,
                                                  nullWindow || legalCount == 1, reduced, local);

        // 7.10 Unmake
        UnmakeMove(m, ply);

        // 7.11 Stop: this move's score means nothing
        if (Stopped()) {
            ranToEnd = false;
            break;
        }

        // 7.12 Best, alpha, cut-off
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            ExtendLine(line, local, m);
            bestMove = m;
            bestSlot = PickedSlot(picker);
            node.hashBound = ExactBound;
            if (score >= beta) {
                node.hashBound = LowerBound;
                ranToEnd = false;
                break;
            }
        }
    }
    EndPicker(picker);  // a capture cut off, or the stop came: its history frame closes

    // 8. Mate and stalemate; pruned moves count as legal
    if (ranToEnd) {
        if (legalCount == 0) best = node.inCheck ? ply - MateScore : 0;
        // Every legal move fell to history pruning: a fail-low, not a mate.
        else if (best == -Infinity)
            return alpha;
    }

    best = std::min(best, tableCeiling);

    // 9. Teach killers and history, store
    if (bestMove != NoMove) TeachOrdering(bestMove, best >= beta, ply, FirstSlot(ply), bestSlot);
    // A node the stop interrupted (here or below, also in its internal deepening) has not
    // searched the depth it would claim.
    if (!Stopped()) StoreEntry(depth, ply, best, bestMove);
    return best;
}

}  // namespace

std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                       bool nullAllowed, PvLine& line) {
    return AlphaBetaNode(alpha, beta, depth, ply, nullAllowed, line);
}

std::int32_t SearchChild(std::int32_t alpha, std::int32_t beta, int newDepth, std::uint8_t child,
                         bool fullWindowFirst, PvLine& line) {
    return SearchMadeMove(alpha, beta, newDepth, child, true, fullWindowFirst, false, line);
}
