// search/sortmoves.cpp: move ordering.
#include "search/sortmoves.h"

Move Killers[MaxListPly + 1][2];
std::int32_t HistoryHits[1537];
std::int32_t HistoryTries[1537];
std::int32_t RootOrder[SlotsPerPly + 1];
std::int32_t RootScores[SlotsPerPly + 1];

namespace {

// Ordering bands, highest first. Captures and promotions land between 32788 and 32851.
constexpr std::int32_t HashMoveScore = 0xC000;
constexpr std::int32_t TacticalBase = 32768 + 16;
constexpr std::int32_t FirstKillerScore = 0x40C8;
constexpr std::int32_t SecondKillerScore = 0x4064;
constexpr std::int32_t HistoryScale = 16384;  // a ratio of 1/1 scores this, just under the killers
constexpr std::int32_t SentinelScore = -32768;
constexpr std::int32_t HistoryHalving = 16384;  // counters are halved on reaching it

void HalveIfFull(int index) {
    if (HistoryTries[index] >= HistoryHalving) {
        HistoryTries[index] = (HistoryTries[index] + 1) / 2;
        HistoryHits[index] = (HistoryHits[index] + 1) / 2;
    }
}

}  // namespace

void OrderMoves(std::uint8_t ply) {
    const int first = FirstSlot(ply);
    const int last = first + PlyStack[ply].moveCount - 1;
    const Move hashMove = PlyStack[ply].hashMove;
    const Move firstKiller = Killers[ply][0];
    const Move secondKiller = Killers[ply][1];
    std::int32_t* const index = MoveStack.orderIndex;
    std::int32_t* const score = MoveStack.orderScore;

    for (int n = first; n <= last; ++n) {
        const Move m = MoveStack.moves[n];
        std::int32_t s;
        if (m == hashMove) {
            s = HashMoveScore;
        } else if (IsTactical(m)) {
            // Most valuable victim, then least valuable attacker, then the promotion piece.
            s = TacticalBase + 10 * (7 - CapturedOf(m)) - (7 - TypeOf(Board[FromOf(m)])) - PromotionOf(m);
        } else if (m == firstKiller) {
            s = FirstKillerScore;
        } else if (m == secondKiller) {
            s = SecondKillerScore;
        } else {
            const int h = HistoryIndex(m);
            s = std::int32_t(std::int64_t(HistoryHits[h]) * HistoryScale / HistoryTries[h]);
        }
        index[n] = n;
        score[n] = s;
    }
    score[last + 1] = SentinelScore;

    // Insertion from the back: a pair only passes strictly higher scores, so equal
    // scores keep generation order, and the sentinel ends every scan.
    for (int k = last - 1; k >= first; --k) {
        const std::int32_t takenIndex = index[k];
        const std::int32_t takenScore = score[k];
        int j = k;
        while (takenScore < score[j + 1]) {
            index[j] = index[j + 1];
            score[j] = score[j + 1];
            ++j;
        }
        index[j] = takenIndex;
        score[j] = takenScore;
    }
}

void SortRootMoves() {
    // An exchange sort, not a stable one: its exact swaps decide the order of equal
    // scores, which the random root scores of a search depend on.
    const int n = PlyStack[0].moveCount;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (RootScores[i] < RootScores[j]) {
                const std::int32_t order = RootOrder[i];
                RootOrder[i] = RootOrder[j];
                RootOrder[j] = order;
                const std::int32_t score = RootScores[i];
                RootScores[i] = RootScores[j];
                RootScores[j] = score;
            }
        }
    }
}

void ClearOrdering() {
    for (int ply = 1; ply <= MaxListPly; ++ply) Killers[ply][0] = Killers[ply][1] = NoMove;
    for (int i = 1; i <= 1536; ++i) HistoryHits[i] = HistoryTries[i] = 1;
}

void AddKiller(Move move, std::uint8_t ply) {
    if (IsTactical(move)) return;
    if (move != Killers[ply][0]) {
        Killers[ply][1] = Killers[ply][0];
        Killers[ply][0] = move;
    }
}

void AddHistoryHit(Move move) {
    if (IsTactical(move)) return;
    const int i = HistoryIndex(move);
    ++HistoryHits[i];
    ++HistoryTries[i];
    HalveIfFull(i);
}

void AddHistoryTry(Move move) {
    if (IsTactical(move)) return;
    const int i = HistoryIndex(move);
    ++HistoryTries[i];
    HalveIfFull(i);
}
