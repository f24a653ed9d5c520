// search/sortmoves.h: move ordering, killers and history.
#pragma once
#include <cstdint>

#include "position/board.h"

// Ordering tables, search thread only (TEST resets them too).
extern Move Killers[MaxListPly + 1][2];  // [ply 1..50][first, second]; [0] unused
extern std::int32_t HistoryHits[1537];   // [HistoryIndex 1..1536]; [0] unused
extern std::int32_t HistoryTries[1537];
extern std::int32_t HistoryRatios[1537];          // hits * 16384 / tries, kept with the counters
extern std::int32_t RootOrder[SlotsPerPly + 1];   // [1..300] slots of ply 0's list
extern std::int32_t RootScores[SlotsPerPly + 1];  // [1..300] their scores
// Whether ply's list is already in its whole order (PickMove only reads it then).
extern bool ListOrdered[MaxListPly + 1];

// 12 * destination + PieceIndex of the piece on the from square (Board read now).
inline int HistoryIndex(Move m) { return 12 * ToOf(m) + PieceIndex(Board[FromOf(m)]); }

// Scores and stably sorts ply's generated moves into orderIndex / orderScore, highest
// first, with the sentinel -32768 after the last.
void OrderMoves(std::uint8_t ply);
// The same order, found lazily for a node that often stops after its first moves:
// ScoreMoves(ply) scores ply's generated moves and writes the sentinel; then
// PickMove(ply, k), called for k = FirstSlot(ply), FirstSlot(ply) + 1, ... in turn,
// fills orderIndex[k] and orderScore[k] as OrderMoves would and returns that move.
// The first picks select the best of the rest; after them the rest is sorted at once.
void ScoreMoves(std::uint8_t ply);
// The same order for a node that searches its captures and promotions before it
// generates the rest, which the order allows while every history ratio is at most 1/1
// (HistoryWithinScale; counters set from outside can break it): OpenHistoryFrame before
// the first child search, then, with the quiet moves appended from slot from on,
// ScoreQuietMoves(ply, from, frame) scores them with the history as it was when the
// frame opened (and ply's killers, which only ply's own node changes), and PickMove goes
// on from from; CloseHistoryFrame closes the innermost frame, once its moves are scored
// or the node is done.
extern bool HistoryWithinScale;
int OpenHistoryFrame();
void ScoreQuietMoves(std::uint8_t ply, int from, int frame);
void CloseHistoryFrame();
// PickMove's work while ply's list is not yet in order.
void PlaceMove(std::uint8_t ply, int k);
inline Move PickMove(std::uint8_t ply, int k) {
    if (!ListOrdered[ply]) PlaceMove(ply, k);
    return MoveStack.moves[MoveStack.orderIndex[k]];
}
// Exchange-sorts RootOrder / RootScores[1..moveCount(0)] by score, highest first.
void SortRootMoves();
// Killers to 0, history counters to 1.
void ClearOrdering();
void AddKiller(Move move, std::uint8_t ply);
void AddHistoryHit(Move move);
void AddHistoryTry(Move move);
// Sets one index's counters (tries >= 1) and its ratio.
void SetHistory(int index, std::int32_t hits, std::int32_t tries);
