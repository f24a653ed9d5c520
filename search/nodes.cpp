// search/nodes.cpp: quiescence, alpha-beta and the root search.
#include "search/nodes.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "eval/eval.h"
#include "hash/hash.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/movemake.h"
#include "position/sides.h"
#include "search/control.h"
#include "search/report.h"
#include "search/sortmoves.h"
#include "search/timeman.h"

std::int64_t NodeCount = 0;
std::int64_t LastNps = 0;
RootLine RootLines[MaxMultiPv + 1];
PvLine ShownFirstLine;

namespace {

constexpr std::int64_t PollInterval = 100000;  // nodes between two progress reports
// Nodes between two looks at the clock for the time limit. 100000 nodes are ~0.1 s here
// and longer than the budgets of a nearly spent clock, which then drained the clock and
// lost on time; 1024 nodes are well under a millisecond.
constexpr std::int64_t ClockInterval = 1024;
constexpr std::int32_t NoFutilityBase = 100000;
// Plies without a capture or pawn move after which a position is drawn.
constexpr int FiftyMoveClock = 100;

// Root moves a pass of the root search leaves out: with several lines, each pass after
// the first finds the best of the moves the earlier passes of the iteration did not
// take. Indexed by the move's slot number in ply 0's list (RootOrder's values).
bool RootExcluded[SlotsPerPly + 1];
int RootExcludedCount = 0;
// The root search runs as a pass of a several-line iteration: the iteration reports its
// lines once they are all found, and line 1's pass only its new best moves at once.
bool SeveralLines = false;

// Futility margins by remaining depth 1..3, in centipawns.
constexpr std::int32_t FutilityMargin[4] = {0, 100, 400, 1200};

// History ratios (out of 16384) under which a quiet move is pruned or reduced.
constexpr std::int32_t HistoryPruneShallow = 3276;  // depth 1 to 3
constexpr std::int32_t HistoryPruneDepth4 = 2457;
constexpr std::int32_t ReduceRatio = 9830;
constexpr std::int32_t ReduceTwiceRatio = 4915;  // from depth 8

// One node more; at every PollInterval-th node the poll decides whether to stop and
// reports, and in between every ClockInterval-th node looks at the time limit alone.
inline bool CountNodeAndPoll() {
    ++NodeCount;
    if ((NodeCount & (ClockInterval - 1)) != 0 && NodeCount % PollInterval != 0) return false;
    return NodeCount % PollInterval == 0 ? PollStop() : TimeIsUp(ElapsedMs());
}

// line = child line with move appended as the new last word. A line never grows past
// its capacity: the node at MaxListPly adds nothing, so the root's line holds at most
// MaxListPly moves.
inline void ExtendLine(PvLine& line, const PvLine& child, Move move) {
    const int n = std::min(child.words[0], PvCapacity - 1);
    for (int w = 1; w <= n; ++w) line.words[w] = child.words[w];
    line.words[n + 1] = std::int32_t(move);
    line.words[0] = n + 1;
}

// The previous move took a piece worth as much as the one move takes, and that piece
// was more than a pawn.
inline bool IsRecapture(Move previous, Move move) {
    const PieceType taken = CapturedOf(previous);
    return taken != NoPiece && taken != Pawn && PieceValue[taken] == PieceValue[CapturedOf(move)];
}

// The opponent's last move brought a pawn to its seventh rank.
inline bool PawnReachedSeventh(Move previous) {
    const Square to = ToOf(previous);
    return PawnOnSeventh(Board[to], to);
}

// The most a capture or promotion can bring a quiescence node whose stand pat put the
// base at its score plus a margin.
inline std::int32_t DeltaEstimate(std::int32_t deltaBase, Move m) {
    std::int32_t estimate = deltaBase + PieceValue[CapturedOf(m)];
    if (PromotionOf(m) != NoPiece) estimate += PieceValue[PromotionOf(m)] - PieceValue[Pawn];
    return estimate;
}

inline bool InCheckAfterMove(Move move, std::uint8_t ply) {
    PlyState& next = PlyStack[ply + 1];
    next.inCheck = GivesCheck(move, ply);
    return next.inCheck;
}

}  // namespace

// Kept out of line: the nodes that call it pay only for the call.
[[gnu::cold]] bool PollStop() {
    const std::int64_t elapsed = ElapsedMs();
    if (TimeIsUp(elapsed)) return true;
    if (elapsed != 0) {
        LastNps = NodesPerSecond(NodeCount, elapsed);
        ReportSpeed(NodeCount, elapsed, LastNps);
    }
    return false;
}

bool IsRepetition(std::uint8_t ply) {
    const PlyState& node = PlyStack[ply];
    const std::uint64_t key = node.key;
    // No position before the last capture or pawn move can recur: the look-back ends
    // halfMoves plies back, on the plies and then in the history, whose newest key is
    // the game position, ply plies back.
    const int reach = node.halfMoves;
    int seen = 0;
    for (int i = ply - 1; i >= std::max(1, ply - reach); --i)
        if (PlyStack[i].key == key && ++seen >= 2) return true;
    for (int i = GameHistory.count; i >= std::max(1, GameHistory.count - (reach - ply)); --i)
        if (GameHistory.keys[i] == key && ++seen >= 2) return true;
    return false;
}

namespace {

// The side to move at ply is in check without a legal move. Rewrites ply's move list.
[[gnu::cold]] bool IsCheckmated(std::uint8_t ply) {
    const PlyState& node = PlyStack[ply];
    if (!node.inCheck) return false;
    GenerateMoves(ply);
    const int first = FirstSlot(ply);
    for (int slot = first; slot < first + node.moveCount; ++slot) {
        const Move m = MoveStack.moves[slot];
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

std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::uint8_t ply) {
    const bool nullWindow = beta - alpha == 1;

    // 1. Node poll
    if (CountNodeAndPoll()) return beta;
    // The last ply with a move list evaluates instead of generating.
    if (ply >= MaxListPly) return Evaluate(ply, alpha, beta);

    PlyState& node = PlyStack[ply];
    // 2-3. Stand pat, or all evasions when in check
    std::int32_t best = -Infinity;
    std::int32_t deltaBase = NoFutilityBase;
    if (!node.inCheck) {
        best = Evaluate(ply, alpha, beta);
        if (best > alpha) alpha = best;
        if (best >= beta) return best;
        deltaBase = best + 50;
        GenerateCaptures(ply);
    } else {
        GenerateMoves(ply);
        DropHopelessEvasions(ply);  // rejected by the make anyway; no need to order them
    }

    // 4. Order: no hash move here
    node.hashMove = NoMove;
    OrderMoves(ply);

    // 5. Moves
    const int first = FirstSlot(ply);
    const int last = first + node.moveCount - 1;
    int legalCount = 0;
    for (int k = first; k <= last; ++k) {
        const Move m = MoveStack.moves[MoveStack.orderIndex[k]];

        // Delta pruning: a legal move that does not check and cannot lift alpha. Most
        // are judged on the board without the make.
        const bool deltaPrunable = nullWindow && !node.inCheck && alpha >= DeltaEstimate(deltaBase, m);
        if (deltaPrunable) {
            const MoveProbe probe = ProbeMove(m, ply);
            if (probe == MoveProbe::Illegal) continue;
            if (probe == MoveProbe::Silent) {
                ++legalCount;
                best = std::max(best, DeltaEstimate(deltaBase, m));
                continue;
            }
        }

        if (!MakeQuiescenceMove(m, ply)) continue;
        ++legalCount;
        PrefetchPawnEntry(PlyStack[ply + 1].pawnKey);  // the child's stand pat reads it
        const bool givesCheck = InCheckAfterMove(m, ply);
        if (deltaPrunable && !givesCheck) {
            best = std::max(best, DeltaEstimate(deltaBase, m));
            UnmakeMove(m, ply);
            continue;
        }

        const std::int32_t score = -Quiesce(-beta, -alpha, std::uint8_t(ply + 1));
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
    PlyState& next = PlyStack[ply + 1];
    next.inCheck = false;
    if (depth > 4) PrefetchEntry(next.key);

    // 5.2 Reduced search with null moves off below
    local.words[0] = 0;
    std::int32_t nullScore =
        -AlphaBeta(-beta, -beta + 1, std::uint8_t(std::max(depth - 4, 0)), std::uint8_t(ply + 1), false, local);

    // 5.3 Fail high, verified in thin endings
    if (nullScore >= beta) {
        const bool verify = node.material[White] < 1000 && node.material[Black] < 1000 && depth > 5;
        std::int32_t result = nullScore;
        if (verify) {
            local.words[0] = 0;
            result = AlphaBeta(alpha, beta, std::uint8_t(depth - 5), ply, false, local);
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

// 7.3 A move searched one ply deeper: under a mate threat, a recapture, a check, a
// promotion, or the answer to a pawn that has just reached its seventh rank.
inline bool Extends(const PlyState& node, Move previous, Move m, bool givesCheck) {
    return node.mateThreat || IsRecapture(previous, m) || givesCheck || PawnReachedSeventh(previous) ||
           PromotionOf(m) != NoPiece;
}

// 7.5 A quiet move whose history ratio h is too poor to be searched at this depth.
inline bool HistoryPrunes(std::uint8_t depth, std::int32_t h) {
    return depth <= 4 && h < (depth <= 3 ? HistoryPruneShallow : HistoryPruneDepth4);
}

// 7.6 The depth of a late quiet move with a poor history ratio h: one ply less, two
// from depth 8 when the ratio is poorer still.
inline int ReducedDepth(int newDepth, std::uint8_t depth, std::int32_t h) {
    --newDepth;
    if (depth >= 8 && h < ReduceTwiceRatio) --newDepth;
    return newDepth < 0 ? 0 : newDepth;
}

// 7.7-7.8 The principal-variation search of a move just made, for the node's window
// alpha..beta: the full window first when asked, otherwise a null window and the full
// one again when the move beats alpha; a reduced move that beats alpha is searched one
// ply deeper. local gets the child's line.
inline std::int32_t SearchMadeMove(std::int32_t alpha, std::int32_t beta, int newDepth, std::uint8_t child,
                                   bool nullAllowed, bool fullWindowFirst, bool reduced, PvLine& local) {
    local.words[0] = 0;
    std::int32_t score;
    if (fullWindowFirst) {
        score = -AlphaBeta(-beta, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
    } else {
        score = -AlphaBeta(-alpha - 1, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
        if (score > alpha) {
            local.words[0] = 0;
            score = -AlphaBeta(-beta, -alpha, std::uint8_t(newDepth), child, nullAllowed, local);
        }
    }
    if (reduced && score > alpha) {
        local.words[0] = 0;
        score = -AlphaBeta(-beta, -alpha, std::uint8_t(newDepth + 1), child, nullAllowed, local);
    }
    return score;
}

// 9. The best move becomes a killer; a quiet one that cut off earns a history hit, and
// every move tried before it a try.
inline void TeachOrdering(Move bestMove, bool cutOff, std::uint8_t ply, int first, int bestPosition) {
    AddKiller(bestMove, ply);
    if (cutOff && IsQuiet(bestMove)) {
        for (int k = first; k < bestPosition; ++k) AddHistoryTry(MoveStack.moves[MoveStack.orderIndex[k]]);
        AddHistoryHit(bestMove);
    }
}

}  // namespace

std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::uint8_t depth, std::uint8_t ply,
                       bool nullAllowed, PvLine& line) {
    // 1. Horizon: the quiescence search, unless the clock has drawn the position already
    if (depth == 0) {
        if (nullAllowed && PlyStack[ply].halfMoves >= FiftyMoveClock) return ClockDrawScore(ply);
        return Quiesce(alpha, beta, ply);
    }

    // 2. Node poll
    if (CountNodeAndPoll()) return beta;

    // 3. Draws: a hundred plies without a capture or pawn move (unless they end in mate),
    // or a repetition. Neither is looked for below a null move; at the horizon (step 1)
    // only the clock is.
    if (nullAllowed) {
        if (PlyStack[ply].halfMoves >= FiftyMoveClock) return ClockDrawScore(ply);
        if (IsRepetition(ply)) return 0;
    }

    // The last ply with a move list (and a killer slot) evaluates instead of searching.
    if (ply >= MaxListPly) return Evaluate(ply, alpha, beta);

    PlyState& node = PlyStack[ply];
    const bool nullWindow = beta - alpha == 1;
    PvLine local;

    // 4. Table cut-off, at null-window nodes only
    ProbeEntry(ply);
    if (nullWindow && TableCutsOff(node, depth, alpha, beta)) return node.hashScore;

    // 5. Null move
    // The conditions are tested in this order: the evaluation fills the pawn table, and
    // a colliding pawn key later reads whatever the table holds.
    if (nullAllowed && !node.inCheck && nullWindow && std::abs(beta) < MateThreshold && depth >= 2 &&
        (depth <= 4 || Evaluate(ply, alpha, beta) >= beta) && !node.mateThreat) {
        std::int32_t score;
        if (NullMoveCutsOff(node, alpha, beta, depth, ply, local, score)) return score;
    }

    // 6. Internal iterative deepening at PV nodes without a hash move
    if (node.hashMove == NoMove && depth > 3 && !nullWindow) {
        local.words[0] = 0;
        const std::int32_t r = AlphaBeta(alpha, beta, std::uint8_t(depth - 2), ply, nullAllowed, local);
        if (r <= alpha) AlphaBeta(-Infinity, beta, std::uint8_t(depth - 2), ply, nullAllowed, local);
        node.hashMove = local.words[0] != 0 ? Move(local.words[local.words[0]]) : NoMove;
    }

    // 7. Move loop
    std::int32_t best = -Infinity;
    std::int32_t futilityBase = NoFutilityBase;
    // The captures and promotions come before every other move but a quiet hash move:
    // without one, they are generated and searched first, and the rest of the list only
    // when none of them cut off.
    const bool capturesFirst = (node.hashMove == NoMove || IsTactical(node.hashMove)) && HistoryWithinScale;
    int frame = 0;
    if (capturesFirst) {
        GenerateCaptures(ply);
        frame = OpenHistoryFrame();
    } else {
        GenerateMoves(ply);
    }
    ScoreMoves(ply);  // ordered as it is used: a cut-off leaves the rest unsorted
    node.hashBound = UpperBound;
    int legalCount = 0;
    Move bestMove = NoMove;
    int bestPosition = 0;
    bool ranToEnd = true;
    bool quietsPending = capturesFirst;

    const int first = FirstSlot(ply);
    int last = first + node.moveCount - 1;
    const Move firstKiller = Killers[ply][0];
    const Move secondKiller = Killers[ply][1];
    const Move previous = node.lastMove;
    const std::uint8_t childDepth = std::uint8_t(depth - 1);
    // A plain quiet move here is extended only when it checks or when the opponent's
    // pawn has just reached its seventh rank; the pruning below drops the others.
    const bool quietPrunable = nullWindow && !node.inCheck && !PawnReachedSeventh(previous);

    for (int k = first;; ++k) {
        if (k > last) {
            if (!quietsPending) break;
            quietsPending = false;
            AddQuietMoves(ply);
            ScoreQuietMoves(ply, k, frame);
            CloseHistoryFrame();
            last = first + node.moveCount - 1;
            if (k > last) break;
        }
        const Move m = PickMove(ply, k);
        const bool plainQuiet = IsQuiet(m) && m != firstKiller && m != secondKiller && !node.mateThreat;

        // 7.1 Futility base, once, from the position before the move
        if (depth <= 3 && nullWindow && !node.inCheck && plainQuiet && futilityBase == NoFutilityBase)
            futilityBase = FutilityMargin[depth] + Evaluate(ply, alpha, beta);

        // 7.4-7.5 decided before the make where the board alone can judge the move
        const std::int32_t h = MoveStack.orderScore[k];
        if (quietPrunable && plainQuiet) {
            const bool futile = depth <= 3 && alpha >= futilityBase;
            if (futile || HistoryPrunes(depth, h)) {
                const MoveProbe probe = ProbeMove(m, ply);
                if (probe == MoveProbe::Illegal) continue;
                if (probe == MoveProbe::Silent) {
                    ++legalCount;
                    if (futile) best = std::max(best, futilityBase);
                    continue;
                }
            }
        }

        // The next move's child will probe the table too: fetch its slot while this one
        // is searched.
        if (depth > 1 && k < last) PrefetchEntry(KeyAfter(PickMove(ply, k + 1), ply));

        // 7.2 Make
        if (!MakeMove(m, ply, node.inCheck)) continue;
        ++legalCount;
        // The child probes the table, or at the horizon evaluates: fetch its slot early.
        if (depth > 1)
            PrefetchEntry(PlyStack[ply + 1].key);
        else
            PrefetchPawnEntry(PlyStack[ply + 1].pawnKey);

        // 7.3 Extensions: one ply at most
        const bool givesCheck = InCheckAfterMove(m, ply);
        const bool extended = Extends(node, previous, m, givesCheck);
        int newDepth = extended ? depth : childDepth;
        const bool prunable = nullWindow && !node.inCheck && !givesCheck && !extended && plainQuiet;

        // 7.4 Futility pruning
        if (prunable && depth <= 3 && alpha >= futilityBase) {
            if (best < futilityBase) best = futilityBase;
            UnmakeMove(m, ply);
            continue;
        }

        // 7.5 History pruning; the hash move's 49152 keeps it out of this and of 7.6
        if (prunable && HistoryPrunes(depth, h)) {
            UnmakeMove(m, ply);
            continue;
        }

        // 7.6 Late-move reduction
        const bool reduced = prunable && depth >= 3 && legalCount >= 3 && h < ReduceRatio;
        if (reduced) newDepth = ReducedDepth(newDepth, depth, h);

        // 7.7-7.8 Principal-variation search, a reduced move that beats alpha one ply deeper
        const std::int32_t score = SearchMadeMove(alpha, beta, newDepth, std::uint8_t(ply + 1), nullAllowed,
                                                  nullWindow || legalCount == 1, reduced, local);

        // 7.9 Unmake
        UnmakeMove(m, ply);

        // 7.10 Stop: this move's score means nothing
        if (Stopped()) {
            ranToEnd = false;
            break;
        }

        // 7.11 Best, alpha, cut-off
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            ExtendLine(line, local, m);
            bestMove = m;
            bestPosition = k;
            node.hashBound = ExactBound;
            if (score >= beta) {
                node.hashBound = LowerBound;
                ranToEnd = false;
                break;
            }
        }
    }

    if (quietsPending) CloseHistoryFrame();  // a capture cut off, or the stop came

    // 8. Mate and stalemate; pruned moves count as legal
    if (ranToEnd) {
        if (legalCount == 0) best = node.inCheck ? ply - MateScore : 0;
        // Every legal move fell to history pruning: a fail-low, not a mate.
        else if (best == -Infinity)
            return alpha;
    }

    // 9. Teach killers and history, store
    if (bestMove != NoMove) TeachOrdering(bestMove, best >= beta, ply, first, bestPosition);
    // A node the stop interrupted (here or below, also in its internal deepening) has not
    // searched the depth it would claim.
    if (!Stopped()) StoreEntry(depth, ply, best, bestMove);
    return best;
}

std::int32_t SearchRoot(std::uint8_t depth, std::uint8_t ply, PvLine& line) {
    // 1. The root counts itself but does not poll
    ++NodeCount;
    std::int32_t best = -Infinity;
    int legalCount = 0;
    Move bestMove = NoMove;
    PlyState& root = PlyStack[ply];
    root.hashBound = UpperBound;
    PvLine local;

    // 2. Root moves in RootOrder
    const int count = root.moveCount;
    for (int i = 1; i <= count; ++i) {
        if (RootExcludedCount != 0 && RootExcluded[RootOrder[i]]) continue;
        const Move m = MoveStack.moves[RootOrder[i]];
        if (!MakeMove(m, ply, root.inCheck)) {
            RootScores[i] = -Infinity;
            continue;
        }
        ++legalCount;
        if (LastNps != 0) ReportCurrentMove(depth, legalCount, m);

        // Root extensions add up
        int newDepth = depth - 1;
        if (IsRecapture(root.lastMove, m)) ++newDepth;
        if (PromotionOf(m) != NoPiece) ++newDepth;
        if (InCheckAfterMove(m, ply)) ++newDepth;

        const std::int32_t score =
            SearchMadeMove(best, Infinity, newDepth, std::uint8_t(ply + 1), true, legalCount == 1, false, local);
        UnmakeMove(m, ply);

        if (Stopped()) return best;

        RootScores[i] = score;
        if (score > best) {
            root.hashBound = ExactBound;
            bestMove = m;
            best = score;
            ExtendLine(line, local, m);
            if (!SeveralLines) {
                ReportBestLine(depth, score, line);
            } else if (RootExcludedCount == 0 && m != FirstMoveOf(ShownFirstLine)) {
                // Line 1 has a new move: shown before the pass ends, so that a stop
                // from here on answers what the controller last saw as line 1.
                ReportBestLine(depth, score, line, 1);
                ShownFirstLine = line;
            }
        }
    }

    // 3. No legal move
    if (legalCount == 0) best = root.inCheck ? 0 - MateScore : 0;

    // 4. Store, unless moves were left out: the best of some moves is not the root's
    if (RootExcludedCount == 0) StoreEntry(depth, ply, best, bestMove);
    return best;
}

int SearchRootLines(std::uint8_t depth, int lines) {
    SeveralLines = true;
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
        for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
            if (MoveStack.moves[RootOrder[i]] == m) {
                RootExcluded[RootOrder[i]] = true;
                ++RootExcludedCount;
                break;
            }
        }
    }
    for (int i = 1; i <= SlotsPerPly; ++i) RootExcluded[i] = false;
    RootExcludedCount = 0;
    SeveralLines = false;
    std::stable_sort(RootLines + 1, RootLines + 1 + done,
                     [](const RootLine& a, const RootLine& b) { return a.score > b.score; });
    return done;
}

void ReportRootLines(std::uint8_t depth, int lines) {
    for (int k = 1; k <= lines; ++k) ReportBestLine(depth, RootLines[k].score, RootLines[k].line, k);
    ShownFirstLine = RootLines[1].line;
}
