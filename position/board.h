// position/board.h: the one board and its ply records: the position each thread works on.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "position/move.h"

// Castling rights bits of PlyState::castling.
constexpr std::uint8_t WhiteShort = 1, WhiteLong = 2, BlackShort = 4, BlackLong = 8;

// bound codes of PlyState::hashBound and TableEntry::bound
constexpr std::uint8_t NoBound = 0, UpperBound = 1, ExactBound = 2, LowerBound = 3;

// One record per ply. The position's fields (marked "make") are written into record
// ply + 1 by the make of a move from record ply, copied whole by CopyPlyState and set for
// record 0 by LoadFen. MakeMove writes them all; MakeQuiescenceMove all but castling,
// halfMoves, key and lastMove (epSquare always NoSquare); the leaf makes side and the
// king squares alone. The other fields (marked
// "node") are no make's: the search of the record's own node sets each before it reads
// it, and a made record keeps whatever its last node left there.
struct PlyState {
    std::uint8_t side;         // make: side to move, a Side
    std::uint8_t castling;     // make: rights bits 1, 2, 4, 8
    Square epSquare;           // make: square passed by a double step, or NoSquare
    std::uint16_t halfMoves;   // make: plies since the last capture or pawn move (full make only)
    std::uint64_t key;         // make: Zobrist key of the position
    std::uint32_t pawnKey;     // make: key of the pawn structure
    std::int32_t material[2];  // make: non-king PieceValue sums, white then black
    Square kingSquare[2];      // make
    Square queenSquare[2];     // make: one queen per side, or NoSquare
    std::int32_t moveCount;    // node: moves written by the last generation at this ply
    Move lastMove;             // make: the move that produced this record (full make only)
    bool inCheck;              // node: side to move is in check; set by the parent from GivesCheck
                               // before the node runs (false after the null move), at the root
                               // by the driver and LoadFen
    Move hashMove;             // node: best-move hint from ProbeEntry or internal deepening
    std::uint8_t hashBound;    // node: NoBound, UpperBound, ExactBound, LowerBound: ProbeEntry's,
                               // then the node's result for StoreEntry
    std::int32_t hashScore;    // node: ProbeEntry's, read only on a hit
    std::uint8_t hashDepth;    // node: ProbeEntry's, read only on a hit
    bool mateThreat;           // node: the null move found a mate against the side to move
                               // (ProbeEntry's first)
};

// Capacities. Records 0..200; move lists for plies 0..50 at 300 slots each, numbered
// from 1 (slot 0 unused), with one slot past ply 50's last for the ordering sentinel.
constexpr int PlyStackSize = 201;
constexpr int MaxListPly = 50;  // deepest ply that may generate, order or hold killers
constexpr int SlotsPerPly = 300;
constexpr int MoveSlots = (MaxListPly + 1) * SlotsPerPly + 2;
constexpr int FirstSlot(int ply) { return ply * SlotsPerPly + 1; }

struct MoveStackArrays {
    Move moves[MoveSlots];               // written by the generators only
    std::int32_t orderIndex[MoveSlots];  // slot numbers in search order (sortmoves)
    std::int32_t orderScore[MoveSlots];  // their ordering scores, highest first
};

// The position being worked on: the board shows the deepest made ply; record 0 is the
// game position. Each thread that searches has its own, at the start of its block (the
// platform's ThreadBlock). The command loop's is the game position; the search thread
// works on that same one while the loop waits, and each helper on a copy of record 0
// and the board taken at GO. It starts on a cache line, and the records after the
// board's 256 cells do too, so that a record of the 32-bit Windows program, 64 bytes
// there, fills one line instead of straddling two (bench 1.02x there).
struct alignas(64) PositionState {
    Piece board[256];  // 0x88 cells; the 192 off-board cells always hold 0
    PlyState plies[PlyStackSize];
    MoveStackArrays moves;
};
// Every function that works on a position, the hot paths' included, reaches it here: the
// block pointer of the calling thread, which each thread that searches sets when it
// starts (the platform's SetThreadBlock), and whose block begins with its position.
inline PositionState& ThisPosition() { return *static_cast<PositionState*>(ThreadBlock()); }

// Board[s], PlyStack[ply] and MoveStack() name the calling thread's own.
struct ThreadBoard {
    Piece& operator[](unsigned s) const { return ThisPosition().board[s]; }
};
struct ThreadPlyStack {
    PlyState& operator[](unsigned ply) const { return ThisPosition().plies[ply]; }
};
inline constexpr ThreadBoard Board{};
inline constexpr ThreadPlyStack PlyStack{};
inline MoveStackArrays& MoveStack() { return ThisPosition().moves; }
