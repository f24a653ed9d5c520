// position/movemake.h: playing moves on the Board into the next PlyStack record.
#pragma once
#include "position/board.h"
#include "position/castling.h"

// The makes, the unmake, KeyAfter, GivesCheck and the leaf judgement each come twice:
// for standard chess and for Chess960's castling (Shuffled), chosen by WithCastlingRule
// in the inline functions below. Callers use the functions without a suffix.
template <bool Shuffled>
bool MakeMoveFor(Move move, std::uint8_t ply);
template <bool Shuffled>
bool MakeMoveFor(Move move, std::uint8_t ply, bool moverInCheck);
template <bool Shuffled>
bool MakeQuiescenceMoveFor(Move move, std::uint8_t ply);
template <bool Shuffled>
std::uint64_t KeyAfterFor(Move move, std::uint8_t ply);
struct MoveGuard;
template <bool Shuffled>
bool IsLegalLeafMoveFor(Move move, std::uint8_t ply, const MoveGuard& guard);
template <bool Shuffled>
bool GivesCheckFor(Move move, std::uint8_t ply);
template <bool Shuffled>
void UnmakeMoveFor(Move move, std::uint8_t ply);

// Each make plays move from record ply into record ply + 1 and returns true when the
// mover's king is not attacked afterwards; otherwise the Board is already restored and
// record ply + 1 is meaningless. None writes moveCount, inCheck, the hash fields or
// mateThreat of record ply + 1.
inline bool MakeMove(Move move, std::uint8_t ply) {  // everything, keys and the clock included
    return WithCastlingRule([&](auto shuffled) { return MakeMoveFor<shuffled>(move, ply); });
}
// No key, castling, halfMoves or lastMove; no epSquare.
inline bool MakeQuiescenceMove(Move move, std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return MakeQuiescenceMoveFor<shuffled>(move, ply); });
}
// A mover out of check can be exposed only along the line from its king through the
// square the move leaves (unless the king moves or it takes en passant), and a make that
// knows so looks along that line alone; a mover in check whose move lands off every line
// and knight's jump from its king stays in check. MakeQuiescenceMove trusts inCheck of
// record ply, which the quiescence search sets for every record it makes moves from; this
// MakeMove is told whether the mover is in check before the move, and must be told right.
inline bool MakeMove(Move move, std::uint8_t ply, bool moverInCheck) {
    return WithCastlingRule([&](auto shuffled) { return MakeMoveFor<shuffled>(move, ply, moverInCheck); });
}

// The key MakeMove would give record ply + 1, read off the Board before the move, so
// that the table slot of a move still to be played can be fetched early.
inline std::uint64_t KeyAfter(Move move, std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return KeyAfterFor<shuffled>(move, ply); });
}

// What perft's leaf judgement needs to judge the moves of record ply without looking
// for attackers: a king out of check is exposed only by a king move, an en-passant
// capture or a pinned piece leaving its line. Good while the Board and record ply are
// unchanged, so one guard serves all the leaves of a perft node.
struct MoveGuard {
    std::uint64_t pinned;  // Bit64 squares of the mover's pinned pieces
    Square king;           // the mover's king
    bool inCheck;          // every move of a king in check gets the full attack test
};
MoveGuard GuardMoves(std::uint8_t ply);
// Whether move of record ply is legal, judged with the guard of ply, the Board left as
// it is: a move the guard judges is never played, any other is made by the leaf make
// (side and king squares only) and taken back. Perft counts its leaves so. Writes
// record ply + 1's side and king squares when it makes the move, nothing else there.
// (Guarding the search's makes the same way measured no gain: its nodes make few moves.)
// Perft picks its version once a node instead (position/tests).
inline bool IsLegalLeafMove(Move move, std::uint8_t ply, const MoveGuard& guard) {
    return WithCastlingRule([&](auto shuffled) { return IsLegalLeafMoveFor<shuffled>(move, ply, guard); });
}

// After a legal make of move at ply (full or quiescence): true when it checks the
// enemy king, the IsAttacked answer for the side to move at ply + 1. Looks only at the
// piece on the target and the line through the square left, so it relies on that king
// not having been attacked before the move, as in every position reached by play.
inline bool GivesCheck(Move move, std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return GivesCheckFor<shuffled>(move, ply); });
}

// What a move of record ply whose side is not in check would be, judged on the Board
// without the make, for the pruning that drops a legal move unless it checks: Illegal,
// Silent (legal and no check), or Unsure (it checks, or it is a king move or en passant,
// which only the make judges). The Board is left as it was.
enum class MoveProbe : std::uint8_t { Illegal, Silent, Unsure };
MoveProbe ProbeMove(Move move, std::uint8_t ply);

// For a side to move in check: drops from ply's list, keeping the order of the rest and
// setting moveCount, every move that the makes would reject as unable to help, because
// it is not by the king, not en passant, and neither takes the one checker nor steps
// between it and the king.
void DropHopelessEvasions(std::uint8_t ply);

// The null move: record ply + 1 becomes record ply with the other side to move, no
// en-passant square, its key changed to match and the clock one ply on (a pass undoes
// nothing either). The Board is untouched, so there is nothing to unmake. Writes what
// CopyPlyState writes and no more.
void MakeNullMove(std::uint8_t ply);

// Restores the Board after a make at ply; record ply must be unchanged since.
inline void UnmakeMove(Move move, std::uint8_t ply) {
    return WithCastlingRule([&](auto shuffled) { return UnmakeMoveFor<shuffled>(move, ply); });
}
// Copies side, castling, epSquare, halfMoves, key, pawnKey, material, king and queen
// squares and lastMove from record source to record target.
void CopyPlyState(std::uint8_t source, std::uint8_t target);
