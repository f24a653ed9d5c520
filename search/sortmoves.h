// search/sortmoves.h: move ordering, the move picker, killers and history.
#pragma once
#include <cstdint>

#include "position/board.h"
#include "search/threadstate.h"

// The ordering tables are each thread's own, in its block (search/threadstate.h).
// Ordering bands, highest first: the hash move; the captures and promotions, most
// valuable victim, then least valuable attacker, then the promotion piece; the first and
// the second killer; any other quiet move by its history ratio, which the counters keep
// from 0 to HistoryScale (hits never outnumber tries). The sentinel follows a list's last move.
constexpr std::int32_t HashMoveScore = 0xC000;
constexpr std::int32_t TacticalBase = 32768 + 16;
constexpr std::int32_t FirstKillerScore = 0x40C8;
constexpr std::int32_t SecondKillerScore = 0x4064;
constexpr std::int32_t HistoryScale = 16384;  // a ratio of 1/1 scores this, just under the killers
constexpr std::int32_t SentinelScore = -32768;
constexpr std::int32_t TacticalScore(int captured, int mover, int promotion) {
    return TacticalBase + 10 * (7 - captured) - (7 - mover) - promotion;
}
// The picker's stages rely on this order: a node that takes its captures and promotions
// before it generates its other moves finds them in the same order as the whole list
// sorted, since no quiet move but the hash move outranks any of them, whatever the pieces.
static_assert(HashMoveScore > TacticalScore(NoPiece, Pawn, NoPiece), "the hash move comes first");
static_assert(TacticalScore(Pawn, King, Knight) > FirstKillerScore, "captures come before the killers");
static_assert(FirstKillerScore > SecondKillerScore && SecondKillerScore > HistoryScale,
              "the killers come before every history ratio");
static_assert(SentinelScore < 0, "the sentinel is below every move");

// 12 * destination + PieceIndex of the piece on the from square (Board read now).
inline int HistoryIndex(Move m) { return 12 * ToOf(m) + PieceIndex(ThisPosition().board[FromOf(m)]); }

// Scores and stably sorts ply's generated moves into orderIndex / orderScore, highest
// first, with the sentinel after the last; the list is then in order for PickMove.
void OrderMoves(std::uint8_t ply);
// The same order, found lazily for a node that often stops after its first moves:
// ScoreMoves(ply) scores ply's generated moves and writes the sentinel; then
// PickMove(ply, k), called for k = FirstSlot(ply), FirstSlot(ply) + 1, ... in turn,
// fills orderIndex[k] and orderScore[k] as OrderMoves would and returns that move.
// The first picks select the best of the rest; after them the rest is sorted at once.
void ScoreMoves(std::uint8_t ply);
// PickMove's work while ply's list is not yet in order; out of line, with the ordered
// list's read inline: bench 1.028x nodes/s, 0.8% fewer instructions.
void PlaceMove(std::uint8_t ply, int k);
inline Move PickMove(std::uint8_t ply, int k) {
    if (!ThisThread().listOrdered[ply]) PlaceMove(ply, k);
    const MoveStackArrays& moves = ThisPosition().moves;
    return moves.moves[moves.orderIndex[k]];
}

// The moves of one node in search order, one at a time. An alpha-beta node without a
// quiet hash move generates its captures and promotions alone and takes them first,
// and generates the rest only when those are spent; the rest is scored with the
// history as it stood when the node started (a history frame), whatever its children
// taught meanwhile, so that the order is the whole list's. A quiescence node has one
// stage, sorted at once.
struct MovePicker {
    std::uint8_t ply;
    bool quietsPending;  // the quiet moves are still to be generated, their frame open
    int frame;           // that history frame
    int next;            // slot of the next move to take
    int last;            // last slot of the moves generated so far
};
// Generates and scores ply's first stage; reads PlyStack[ply].hashMove.
void StartPicker(MovePicker& picker, std::uint8_t ply);
// A quiescence node's moves: its captures and promotions, or in check every move that
// can help; no hash move (PlyStack[ply].hashMove set to NoMove).
void StartQuiescencePicker(MovePicker& picker, std::uint8_t ply);
// Once the stage is spent: appends and scores the quiet moves if they are pending; false
// when no move is left.
bool NextStage(MovePicker& picker);
// The next move; NoMove at the end.
inline Move NextMove(MovePicker& picker) {
    if (picker.next > picker.last && !NextStage(picker)) return NoMove;
    return PickMove(picker.ply, picker.next++);
}
// The slot of the move NextMove gave last, and its ordering score.
inline int PickedSlot(const MovePicker& picker) { return picker.next - 1; }
inline std::int32_t PickedScore(const MovePicker& picker) {
    return ThisPosition().moves.orderScore[picker.next - 1];
}
// The move NextMove gives next when the current stage holds one; NoMove otherwise.
inline Move PeekNextMove(const MovePicker& picker) {
    return picker.next <= picker.last ? PickMove(picker.ply, picker.next) : NoMove;
}
// Closes the history frame of a node that stops before its quiet moves.
void CloseHistoryFrame();
inline void EndPicker(MovePicker& picker) {
    if (!picker.quietsPending) return;
    picker.quietsPending = false;
    CloseHistoryFrame();
}

// Exchange-sorts RootOrder / RootScores[1..moveCount(0)] by score, highest first.
void SortRootMoves();
// Killers to 0, history counters to 1.
void ClearOrdering();
void AddKiller(Move move, std::uint8_t ply);
void AddHistoryHit(Move move);
void AddHistoryTry(Move move);
