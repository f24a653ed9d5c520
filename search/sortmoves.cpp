// search/sortmoves.cpp: move ordering.
#include "search/sortmoves.h"

#include <cstring>

#include "position/genmoves.h"
#include "position/movemake.h"

namespace {

constexpr std::int32_t HistoryHalving = 16384;  // counters are halved on reaching it

// Sort keys: the score above the list offset, inverted so that, of equal scores, the
// move generated first has the higher key. Sorting packed keys, dealt into buckets, and
// the 32-bit ratio division: 9.2% fewer bench instructions, 1.07x nodes/s.
constexpr int OffsetBits = 9;
static_assert(SlotsPerPly <= (1 << OffsetBits), "a ply's list offsets must fit the key");
constexpr std::uint32_t OffsetMask = (1u << OffsetBits) - 1;
constexpr std::uint32_t PackableScores = 1u << (32 - OffsetBits);  // scores 0 up to this pack
static_assert(HashMoveScore < std::int32_t(PackableScores), "every band's score packs");
// Lists this long are dealt into buckets of 1024 score points before the insertion
// pass; shorter ones go straight to it. Everything from the top bucket's floor (the
// captures, promotions and the hash move) shares it.
constexpr int BucketedLength = 12;
constexpr int BucketScoreShift = 10;
constexpr std::uint32_t TopBucket = 17;
constexpr int BucketCount = int(TopBucket) + 1;
// Picks PickMove makes by selection before it sorts the rest of the list.
constexpr int SelectedPicks = 1;
// Hits never outnumber tries, which stay below HistoryHalving: the product fits 32 bits.
static_assert(std::int64_t(HistoryHalving) * HistoryScale <= INT32_MAX, "a ratio's product fits 32 bits");

// Worked out whenever a counter changes, which is far more seldom than a quiet move is
// scored: 1.1% fewer bench instructions, 1.005x nodes/s.
inline std::int32_t ComputeHistoryRatio(const SearchThreadState& t, int i) {
    return t.historyHits[i] * HistoryScale / t.historyTries[i];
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
        return TacticalScore(CapturedOf(m), TypeOf(ThisPosition().board[FromOf(m)]), PromotionOf(m));
    if (m == bands.firstKiller) return FirstKillerScore;
    if (m == bands.secondKiller) return SecondKillerScore;
    return bands.ratios[HistoryIndex(m)];
}

// Writes the moves' keys, moves[0] standing at list position offset.
inline void PackKeys(const Move* moves, int count, const MoveBands& bands, std::uint32_t* keys, int offset = 0) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = std::uint32_t(MoveScore(moves[i], bands));
        keys[i] = (s << OffsetBits) | (OffsetMask - std::uint32_t(offset + i));
    }
}

// Sorts count keys, highest first, through scratch when they are many: deals them into
// score buckets in list order first, so that the insertion pass only sorts inside
// buckets. Both arrays need one entry past count. Returns where the sorted keys are.
inline std::uint32_t* SortKeys(std::uint32_t* keys, int count, std::uint32_t* scratch) {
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

// Writes count sorted keys into ply's slots from k on, as move slots and scores.
inline void UnpackKeys(const std::uint32_t* sorted, int count, int first, int k) {
    PositionState& pos = ThisPosition();
    std::int32_t* const index = pos.moves.orderIndex + k;
    std::int32_t* const score = pos.moves.orderScore + k;
    for (int i = 0; i < count; ++i) {
        index[i] = first + std::int32_t(OffsetMask - (sorted[i] & OffsetMask));
        score[i] = std::int32_t(sorted[i] >> OffsetBits);
    }
}

// Before a ratio changes: the frames without a copy get one of the ratios as they are.
inline void KeepRatiosForOpenFrames() {
    SearchThreadState& t = ThisThread();
    if (t.firstUncopied == t.openFrames) return;
    std::memcpy(t.frameCopies[t.firstUncopied], t.historyRatios, sizeof t.historyRatios);
    for (int f = t.firstUncopied; f < t.openFrames; ++f) t.frameCopyOf[f] = t.firstUncopied;
    t.firstUncopied = t.openFrames;
}

// Halves both counters once the tries reach HistoryHalving; then the ratio again.
void HalveIfFullAndRate(int index) {
    SearchThreadState& t = ThisThread();
    if (t.historyTries[index] >= HistoryHalving) {
        t.historyTries[index] = (t.historyTries[index] + 1) / 2;
        t.historyHits[index] = (t.historyHits[index] + 1) / 2;
    }
    KeepRatiosForOpenFrames();
    t.historyRatios[index] = ComputeHistoryRatio(t, index);
}

// Puts the sentinel after ply's last move and returns the bands its moves are scored in,
// quiet ones by ratios.
inline MoveBands SetUpBands(std::uint8_t ply, const std::int32_t* ratios) {
    PositionState& pos = ThisPosition();
    const SearchThreadState& t = ThisThread();
    pos.moves.orderScore[FirstSlot(ply) + pos.plies[ply].moveCount] = SentinelScore;
    return MoveBands{pos.plies[ply].hashMove, t.killers[ply][0], t.killers[ply][1], ratios};
}

}  // namespace

void OrderMoves(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    SearchThreadState& t = ThisThread();
    const int first = FirstSlot(ply);
    const int count = pos.plies[ply].moveCount;
    const MoveBands bands = SetUpBands(ply, t.historyRatios);
    // keys[i] = score << OffsetBits | (OffsetMask - i): unique, and in descending key
    // order exactly the stable order by score, so any sort of the keys gives it.
    std::uint32_t keys[SlotsPerPly + 1];
    std::uint32_t scratch[SlotsPerPly + 1];
    PackKeys(pos.moves.moves + first, count, bands, keys);
    UnpackKeys(SortKeys(keys, count, scratch), count, first, first);
    t.listOrdered[ply] = true;
}

void ScoreMoves(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    SearchThreadState& t = ThisThread();
    const int first = FirstSlot(ply);
    const int count = pos.plies[ply].moveCount;
    const MoveBands bands = SetUpBands(ply, t.historyRatios);
    // Until picked, a slot's orderScore holds the key of a move not yet placed.
    PackKeys(pos.moves.moves + first, count, bands,
             reinterpret_cast<std::uint32_t*>(pos.moves.orderScore + first));
    t.listOrdered[ply] = false;
}

namespace {

int OpenHistoryFrame() {
    SearchThreadState& t = ThisThread();
    t.frameCopyOf[t.openFrames] = -1;
    return t.openFrames++;
}

// The quiet moves appended from slot from on, scored with the history as it was when
// frame opened (and ply's killers, which only ply's own node changes).
void ScoreQuietMoves(std::uint8_t ply, int from, int frame) {
    PositionState& pos = ThisPosition();
    SearchThreadState& t = ThisThread();
    const int first = FirstSlot(ply);
    const int end = first + pos.plies[ply].moveCount;
    const std::int32_t* const ratios =
        t.frameCopyOf[frame] < 0 ? t.historyRatios : t.frameCopies[t.frameCopyOf[frame]];
    const MoveBands bands = SetUpBands(ply, ratios);
    auto* const keys = reinterpret_cast<std::uint32_t*>(pos.moves.orderScore + from);
    PackKeys(pos.moves.moves + from, end - from, bands, keys, from - first);
    t.listOrdered[ply] = false;
}

}  // namespace

void CloseHistoryFrame() {
    SearchThreadState& t = ThisThread();
    --t.openFrames;
    if (t.firstUncopied > t.openFrames) t.firstUncopied = t.openFrames;
}

// The captures searched before the rest is generated: bench 1.027x nodes/s, 3.9% fewer
// instructions.
void StartPicker(MovePicker& picker, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const Move hashMove = pos.plies[ply].hashMove;
    picker.ply = ply;
    picker.quietsPending = hashMove == NoMove || IsTactical(hashMove);
    if (picker.quietsPending) {
        GenerateCaptures(ply);
        picker.frame = OpenHistoryFrame();
    } else {
        GenerateMoves(ply);
    }
    ScoreMoves(ply);  // ordered as it is used: a cut-off leaves the rest unsorted
    picker.next = FirstSlot(ply);
    picker.last = picker.next + pos.plies[ply].moveCount - 1;
}

void StartQuiescencePicker(MovePicker& picker, std::uint8_t ply) {
    PlyState& node = ThisPosition().plies[ply];
    if (!node.inCheck) {
        GenerateCaptures(ply);
    } else {
        GenerateMoves(ply);
        // Rejected by the make anyway; not ordering them: bench 1.034x nodes/s, 3.0% fewer instructions.
        DropHopelessEvasions(ply);
    }
    node.hashMove = NoMove;
    OrderMoves(ply);
    picker.ply = ply;
    picker.quietsPending = false;
    picker.next = FirstSlot(ply);
    picker.last = picker.next + node.moveCount - 1;
}

bool NextStage(MovePicker& picker) {
    if (!picker.quietsPending) return false;
    picker.quietsPending = false;
    const std::uint8_t ply = picker.ply;
    AddQuietMoves(ply);
    ScoreQuietMoves(ply, picker.next, picker.frame);
    CloseHistoryFrame();
    picker.last = FirstSlot(ply) + ThisPosition().plies[ply].moveCount - 1;
    return picker.next <= picker.last;
}

// Picking as the node goes instead of sorting first: bench 1.036x nodes/s, 1.4% fewer
// instructions.
void PlaceMove(std::uint8_t ply, int k) {
    PositionState& pos = ThisPosition();
    const int first = FirstSlot(ply);
    const int end = first + pos.plies[ply].moveCount;
    auto* const keys = reinterpret_cast<std::uint32_t*>(pos.moves.orderScore);
    if (k - first < SelectedPicks) {
        int best = k;
        for (int j = k + 1; j < end; ++j)
            if (keys[j] > keys[best]) best = j;
        const std::uint32_t key = keys[best];
        keys[best] = keys[k];
        UnpackKeys(&key, 1, first, k);
        return;
    }
    const int count = end - k;
    std::uint32_t rest[SlotsPerPly + 1];
    std::uint32_t scratch[SlotsPerPly + 1];
    for (int i = 0; i < count; ++i) rest[i] = keys[k + i];
    UnpackKeys(SortKeys(rest, count, scratch), count, first, k);
    ThisThread().listOrdered[ply] = true;
}

void SortRootMoves() {
    SearchThreadState& t = ThisThread();
    // An exchange sort, not a stable one: its exact swaps decide the order of equal
    // scores, which the random root scores of a search depend on.
    const int n = PlyStack[0].moveCount;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (t.rootScores[i] < t.rootScores[j]) {
                const std::int32_t order = t.rootOrder[i];
                t.rootOrder[i] = t.rootOrder[j];
                t.rootOrder[j] = order;
                const std::int32_t score = t.rootScores[i];
                t.rootScores[i] = t.rootScores[j];
                t.rootScores[j] = score;
            }
        }
    }
}

void ClearOrdering() {
    SearchThreadState& t = ThisThread();
    for (int ply = 1; ply <= MaxListPly; ++ply) t.killers[ply][0] = t.killers[ply][1] = NoMove;
    KeepRatiosForOpenFrames();
    for (int i = 1; i <= 1536; ++i) {
        t.historyHits[i] = 1;
        t.historyTries[i] = 1;
        t.historyRatios[i] = ComputeHistoryRatio(t, i);
    }
}

void AddKiller(Move move, std::uint8_t ply) {
    SearchThreadState& t = ThisThread();
    if (IsTactical(move)) return;
    if (move != t.killers[ply][0]) {
        t.killers[ply][1] = t.killers[ply][0];
        t.killers[ply][0] = move;
    }
}

void AddHistoryHit(Move move) {
    SearchThreadState& t = ThisThread();
    if (IsTactical(move)) return;
    const int i = HistoryIndex(move);
    ++t.historyHits[i];
    ++t.historyTries[i];
    HalveIfFullAndRate(i);
}

void AddHistoryTry(Move move) {
    if (IsTactical(move)) return;
    const int i = HistoryIndex(move);
    ++ThisThread().historyTries[i];
    HalveIfFullAndRate(i);
}
