// search/sortmoves.cpp: move ordering.
#include "search/sortmoves.h"

#include <cstring>

Move Killers[MaxListPly + 1][2];
std::int32_t HistoryHits[1537];
std::int32_t HistoryTries[1537];
std::int32_t HistoryRatios[1537];
std::int32_t RootOrder[SlotsPerPly + 1];
std::int32_t RootScores[SlotsPerPly + 1];
bool ListOrdered[MaxListPly + 1];
bool HistoryWithinScale = true;

namespace {

// Ordering bands, highest first. Captures and promotions land between 32788 and 32851.
constexpr std::int32_t HashMoveScore = 0xC000;
constexpr std::int32_t TacticalBase = 32768 + 16;
constexpr std::int32_t FirstKillerScore = 0x40C8;
constexpr std::int32_t SecondKillerScore = 0x4064;
constexpr std::int32_t HistoryScale = 16384;  // a ratio of 1/1 scores this, just under the killers
constexpr std::int32_t SentinelScore = -32768;
constexpr std::int32_t HistoryHalving = 16384;  // counters are halved on reaching it

// Sort keys: the score above the list offset, inverted so that, of equal scores, the
// move generated first has the higher key.
constexpr int OffsetBits = 9;
static_assert(SlotsPerPly <= (1 << OffsetBits), "a ply's list offsets must fit the key");
constexpr std::uint32_t OffsetMask = (1u << OffsetBits) - 1;
constexpr std::uint32_t PackableScores = 1u << (32 - OffsetBits);  // scores 0 up to this pack
// Lists this long are dealt into buckets of 1024 score points before the insertion
// pass; shorter ones go straight to it. Everything from the top bucket's floor (the
// captures, promotions and the hash move) shares it.
constexpr int BucketedLength = 12;
constexpr int BucketScoreShift = 10;
constexpr std::uint32_t TopBucket = 17;
constexpr int BucketCount = int(TopBucket) + 1;
// Picks PickMove makes by selection before it sorts the rest of the list.
constexpr int SelectedPicks = 1;
// Hits below this keep hits * HistoryScale within 32 bits.
constexpr std::uint32_t NarrowHits = 1u << 17;

// Worked out whenever a counter changes, which is far more seldom than a quiet move is
// scored.
inline std::int32_t ComputeHistoryRatio(int i) {
    const std::int32_t hits = HistoryHits[i];
    const std::int32_t tries = HistoryTries[i];
    // The same quotient as in 64 bits, with the cheaper division.
    if (std::uint32_t(hits) < NarrowHits) return hits * HistoryScale / tries;
    return std::int32_t(std::int64_t(hits) * HistoryScale / tries);
}

// Insertion from the back, highest key first; keys[count] must be below every key
// (0 is: a key's offset part is never 0).
inline void InsertionSortKeys(std::uint32_t* keys, int count) {
    keys[count] = 0;
    for (int k = count - 2; k >= 0; --k) {
        const std::uint32_t taken = keys[k];
        int j = k;
        while (taken < keys[j + 1]) {
            keys[j] = keys[j + 1];
            ++j;
        }
        keys[j] = taken;
    }
}

// What a node's ordering compares its moves with.
struct MoveBands {
    Move hashMove;
    Move firstKiller;
    Move secondKiller;
    const std::int32_t* ratios;  // the history ratios quiet moves are scored with
};

inline std::int32_t MoveScore(Move m, const MoveBands& bands) {
    if (m == bands.hashMove) return HashMoveScore;
    // Most valuable victim, then least valuable attacker, then the promotion piece.
    if (IsTactical(m))
        return TacticalBase + 10 * (7 - CapturedOf(m)) - (7 - TypeOf(Board[FromOf(m)])) - PromotionOf(m);
    if (m == bands.firstKiller) return FirstKillerScore;
    if (m == bands.secondKiller) return SecondKillerScore;
    return bands.ratios[HistoryIndex(m)];
}

// Writes the moves' keys, moves[0] being the list's move number offset, and with Deal
// each one's bucket (0 the highest) and the bucket sizes into sizes[0..]. Returns every
// score ored together: below PackableScores when all of them packed.
template <bool Deal>
inline std::uint32_t PackKeys(const Move* moves, int count, const MoveBands& bands, std::uint32_t* keys,
                              std::uint8_t* bucket, int* sizes, int offset = 0) {
    std::uint32_t spread = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = std::uint32_t(MoveScore(moves[i], bands));
        spread |= s;
        keys[i] = (s << OffsetBits) | (OffsetMask - std::uint32_t(offset + i));
        if constexpr (Deal) {
            const std::uint32_t b = s >> BucketScoreShift;
            const std::uint8_t top = std::uint8_t(TopBucket - (b < TopBucket ? b : TopBucket));
            bucket[i] = top;
            ++sizes[top];
        }
    }
    return spread;
}

// A score outside the packable range (only counters written from outside can make
// one): insertion from the back on the index / score pairs themselves. A pair only
// passes strictly higher scores, so equal scores keep generation order, and the
// sentinel after the last ends every scan.
void SortUnpackable(int first, int count, const MoveBands& bands) {
    std::int32_t* const index = MoveStack.orderIndex;
    std::int32_t* const score = MoveStack.orderScore;
    const int last = first + count - 1;
    for (int n = first; n <= last; ++n) {
        index[n] = n;
        score[n] = MoveScore(MoveStack.moves[n], bands);
    }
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

// Sorts count keys, highest first, through scratch when they are many: deals them into
// score buckets in list order first, so that the insertion pass only sorts inside
// buckets. Both arrays need one entry past count. Returns where the sorted keys are.
std::uint32_t* SortKeys(std::uint32_t* keys, int count, std::uint32_t* scratch) {
    if (count >= BucketedLength) {
        int start[BucketCount + 1] = {};
        for (int i = 0; i < count; ++i) {
            const std::uint32_t b = keys[i] >> (OffsetBits + BucketScoreShift);
            ++start[1 + (TopBucket - (b < TopBucket ? b : TopBucket))];
        }
        for (int b = 1; b < BucketCount; ++b) start[b] += start[b - 1];
        for (int i = 0; i < count; ++i) {
            const std::uint32_t b = keys[i] >> (OffsetBits + BucketScoreShift);
            scratch[start[TopBucket - (b < TopBucket ? b : TopBucket)]++] = keys[i];
        }
        keys = scratch;
    }
    InsertionSortKeys(keys, count);
    return keys;
}

// Open frames of the nodes whose quiet moves are still to be scored, innermost last.
// Frames from FirstUncopied on have seen no change since they opened and read the
// ratios themselves; each earlier one reads the copy FrameCopyOf names, taken at the
// first change after it opened and shared by the frames open then. A copy is taken over
// only once every frame reading it has closed.
constexpr int MaxFrames = MaxListPly + 1;
std::int32_t FrameCopies[MaxFrames][1537];
int FrameCopyOf[MaxFrames];
int OpenFrames = 0;
int FirstUncopied = 0;

// Before a ratio changes: the frames without a copy get one of the ratios as they are.
inline void KeepRatiosForOpenFrames() {
    if (FirstUncopied == OpenFrames) return;
    std::memcpy(FrameCopies[FirstUncopied], HistoryRatios, sizeof HistoryRatios);
    for (int f = FirstUncopied; f < OpenFrames; ++f) FrameCopyOf[f] = FirstUncopied;
    FirstUncopied = OpenFrames;
}

// Halves both counters once the tries reach HistoryHalving; then the ratio again.
void HalveIfFullAndRate(int index) {
    if (HistoryTries[index] >= HistoryHalving) {
        HistoryTries[index] = (HistoryTries[index] + 1) / 2;
        HistoryHits[index] = (HistoryHits[index] + 1) / 2;
    }
    KeepRatiosForOpenFrames();
    HistoryRatios[index] = ComputeHistoryRatio(index);
}

}  // namespace

void OrderMoves(std::uint8_t ply) {
    const int first = FirstSlot(ply);
    const int count = PlyStack[ply].moveCount;
    const MoveBands bands{PlyStack[ply].hashMove, Killers[ply][0], Killers[ply][1], HistoryRatios};
    const Move* const moves = MoveStack.moves + first;
    MoveStack.orderScore[first + count] = SentinelScore;

    // keys[i] = score << OffsetBits | (OffsetMask - i): unique, and in descending key
    // order exactly the stable order by score, so any sort of the keys gives it.
    std::uint32_t keys[SlotsPerPly + 1];
    std::uint32_t* sorted = keys;
    std::uint32_t dealt[SlotsPerPly + 1];
    if (count < BucketedLength) {
        if (PackKeys<false>(moves, count, bands, keys, nullptr, nullptr) >= PackableScores) {
            SortUnpackable(first, count, bands);
            return;
        }
    } else {
        // Deal the keys into score buckets, highest first and in list order within
        // each, so that the insertion pass below only sorts inside buckets.
        std::uint8_t bucket[SlotsPerPly];
        int start[BucketCount + 1] = {};
        if (PackKeys<true>(moves, count, bands, keys, bucket, start + 1) >= PackableScores) {
            SortUnpackable(first, count, bands);
            return;
        }
        for (int b = 1; b < BucketCount; ++b) start[b] += start[b - 1];
        for (int i = 0; i < count; ++i) dealt[start[bucket[i]]++] = keys[i];
        sorted = dealt;
    }
    InsertionSortKeys(sorted, count);

    std::int32_t* const index = MoveStack.orderIndex + first;
    std::int32_t* const score = MoveStack.orderScore + first;
    for (int i = 0; i < count; ++i) {
        index[i] = first + std::int32_t(OffsetMask - (sorted[i] & OffsetMask));
        score[i] = std::int32_t(sorted[i] >> OffsetBits);
    }
}

void ScoreMoves(std::uint8_t ply) {
    const int first = FirstSlot(ply);
    const int count = PlyStack[ply].moveCount;
    const MoveBands bands{PlyStack[ply].hashMove, Killers[ply][0], Killers[ply][1], HistoryRatios};
    MoveStack.orderScore[first + count] = SentinelScore;
    // Until picked, a slot's orderScore holds the key of a move not yet placed.
    auto* const keys = reinterpret_cast<std::uint32_t*>(MoveStack.orderScore + first);
    ListOrdered[ply] = false;
    if (PackKeys<false>(MoveStack.moves + first, count, bands, keys, nullptr, nullptr) >= PackableScores) {
        SortUnpackable(first, count, bands);
        ListOrdered[ply] = true;
    }
}

int OpenHistoryFrame() {
    FrameCopyOf[OpenFrames] = -1;
    return OpenFrames++;
}

void CloseHistoryFrame() {
    --OpenFrames;
    if (FirstUncopied > OpenFrames) FirstUncopied = OpenFrames;
}

void ScoreQuietMoves(std::uint8_t ply, int from, int frame) {
    const int first = FirstSlot(ply);
    const int end = first + PlyStack[ply].moveCount;
    const std::int32_t* const ratios = FrameCopyOf[frame] < 0 ? HistoryRatios : FrameCopies[FrameCopyOf[frame]];
    const MoveBands bands{PlyStack[ply].hashMove, Killers[ply][0], Killers[ply][1], ratios};
    MoveStack.orderScore[end] = SentinelScore;
    // Ratios of at most 1/1 always pack (the caller's HistoryWithinScale).
    auto* const keys = reinterpret_cast<std::uint32_t*>(MoveStack.orderScore + from);
    PackKeys<false>(MoveStack.moves + from, end - from, bands, keys, nullptr, nullptr, from - first);
    ListOrdered[ply] = false;
}

void PlaceMove(std::uint8_t ply, int k) {
    std::int32_t* const index = MoveStack.orderIndex;
    std::int32_t* const score = MoveStack.orderScore;
    const int first = FirstSlot(ply);
    const int end = first + PlyStack[ply].moveCount;
    auto* const keys = reinterpret_cast<std::uint32_t*>(score);
    if (k - first < SelectedPicks) {
        int best = k;
        for (int j = k + 1; j < end; ++j)
            if (keys[j] > keys[best]) best = j;
        const std::uint32_t key = keys[best];
        keys[best] = keys[k];
        index[k] = first + std::int32_t(OffsetMask - (key & OffsetMask));
        score[k] = std::int32_t(key >> OffsetBits);
        return;
    }
    const int count = end - k;
    std::uint32_t rest[SlotsPerPly + 1];
    std::uint32_t scratch[SlotsPerPly + 1];
    for (int i = 0; i < count; ++i) rest[i] = keys[k + i];
    const std::uint32_t* const sorted = SortKeys(rest, count, scratch);
    for (int i = 0; i < count; ++i) {
        index[k + i] = first + std::int32_t(OffsetMask - (sorted[i] & OffsetMask));
        score[k + i] = std::int32_t(sorted[i] >> OffsetBits);
    }
    ListOrdered[ply] = true;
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
    for (int i = 1; i <= 1536; ++i) SetHistory(i, 1, 1);
    HistoryWithinScale = true;
}

void SetHistory(int index, std::int32_t hits, std::int32_t tries) {
    KeepRatiosForOpenFrames();
    if (hits > tries) HistoryWithinScale = false;
    HistoryHits[index] = hits;
    HistoryTries[index] = tries;
    HistoryRatios[index] = ComputeHistoryRatio(index);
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
    HalveIfFullAndRate(i);
}

void AddHistoryTry(Move move) {
    if (IsTactical(move)) return;
    const int i = HistoryIndex(move);
    ++HistoryTries[i];
    HalveIfFullAndRate(i);
}
