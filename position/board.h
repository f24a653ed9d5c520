// position/board.h: squares, pieces, moves, the one board and the per-ply state.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/platform.h"

// Squares are 0x88 numbers: rank * 16 + file. Arithmetic on them wraps modulo 256,
// so a step off any edge gives a value with 0x88 set.
using Square = std::uint8_t;
constexpr Square NoSquare = 255;  // no en-passant square, no tracked queen, "the king" for IsAttacked
constexpr bool OnBoard(unsigned s) { return (s & 0x88) == 0; }
constexpr int RankIndex(Square s) { return s >> 4; }

// clang-format off
enum : Square {
    A1 = 0x00, B1, C1, D1, E1, F1, G1, H1,
    A2 = 0x10, B2, C2, D2, E2, F2, G2, H2,
    A3 = 0x20, B3, C3, D3, E3, F3, G3, H3,
    A4 = 0x30, B4, C4, D4, E4, F4, G4, H4,
    A5 = 0x40, B5, C5, D5, E5, F5, G5, H5,
    A6 = 0x50, B6, C6, D6, E6, F6, G6, H6,
    A7 = 0x60, B7, C7, D7, E7, F7, G7, H7,
    A8 = 0x70, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

enum Side : std::uint8_t { White = 0, Black = 1 };
constexpr Side Opponent(Side s) { return Side(s ^ 1); }

enum PieceType : std::uint8_t { NoPiece = 0, King = 1, Queen = 2, Rook = 3, Bishop = 4, Knight = 5, Pawn = 6 };

// A cell: colour bit ORed with the PieceType; 0 is empty. No other bit is ever set.
using Piece = std::uint8_t;
constexpr Piece Empty = 0;
constexpr Piece WhiteBit = 0x40;
constexpr Piece BlackBit = 0x80;
constexpr Piece TypeMask = 7;
constexpr Piece WhiteKing = 0x41, WhiteQueen = 0x42, WhiteRook = 0x43, WhiteBishop = 0x44, WhiteKnight = 0x45,
                WhitePawn = 0x46;
constexpr Piece BlackKing = 0x81, BlackQueen = 0x82, BlackRook = 0x83, BlackBishop = 0x84, BlackKnight = 0x85,
                BlackPawn = 0x86;
constexpr Piece ColourBit(Side s) { return s == White ? WhiteBit : BlackBit; }
constexpr PieceType TypeOf(Piece cell) { return PieceType(cell & TypeMask); }

// Key-table row of a cell: 1..6 white, 7..12 black, 0 empty.
constexpr int PieceIndex(Piece cell) { return (cell & TypeMask) + (cell >> 7) * 6; }

// Centipawn values by PieceType; the king's is the search's "infinite" material.
inline constexpr std::int32_t PieceValue[7] = {0, 100000, 1200, 600, 400, 400, 100};

// A move is one word: byte 0 from, byte 1 to, byte 2 captured type (6 for en passant),
// byte 3 promotion type. No flag bits: castling is a king's two-square step.
using Move = std::uint32_t;
constexpr Move NoMove = 0;
constexpr Move TacticalFloor = 0x10000;  // a move at or above it captures or promotes
constexpr Move EncodeMove(Square from, Square to, unsigned captured = 0, unsigned promotion = 0) {
    return Move(from) | Move(to) << 8 | Move(captured) << 16 | Move(promotion) << 24;
}
constexpr Square FromOf(Move m) { return Square(m); }
constexpr Square ToOf(Move m) { return Square(m >> 8); }
constexpr PieceType CapturedOf(Move m) { return PieceType((m >> 16) & 0xFF); }
constexpr PieceType PromotionOf(Move m) { return PieceType(m >> 24); }
constexpr bool IsTactical(Move m) { return m >= TacticalFloor; }
constexpr bool IsQuiet(Move m) { return m < TacticalFloor; }
static_assert(sizeof(Move) == 4);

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
inline PositionState& ThisPosition() { return *static_cast<PositionState*>(ThreadBlock()); }

// Every function that works on a position, the hot paths' included, reaches it through
// ThisPosition(): the block pointer of the calling thread, which each thread that searches
// sets when it starts (the platform's SetThreadBlock).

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

// Calls visit(square) for each square of board whose cell has the colour bit Colour, in the
// generators' scan order a1, b1, ... h8. A rank's cells are read a machine word at a
// time (the whole rank on 64-bit targets, half of it on 32-bit ones), so empty squares
// and the other side's pieces cost nothing; visit must not change the Board. Always
// inlined: each generator's loop is then one function, as the generators measure best.
// (Rank words: perft 5 -16% instructions; half-rank words on 32-bit targets: i386 perft
// -4.5%; a scan not inlined: the full generator 5% more instructions.)
template <Piece Colour, class Visit>
[[gnu::always_inline]] inline void ForEachPieceOf(const Piece* board, Visit&& visit) {
    static_assert(std::endian::native == std::endian::little, "a word holds its lowest file in its low byte");
    using Word = std::conditional_t<sizeof(void*) >= 8, std::uint64_t, std::uint32_t>;
    constexpr Word ColourBits = Word(0x0101010101010101ull) * Colour;
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; file += int(sizeof(Word))) {
            Word cells;
            std::memcpy(&cells, &board[rank * 16 + file], sizeof cells);
            for (Word marks = cells & ColourBits; marks != 0; marks &= marks - 1)
                visit(Square(rank * 16 + file + (std::countr_zero(marks) >> 3)));
        }
    }
}

// clang-format off
inline constexpr char SquareNames[128][3] = {
    "a1","b1","c1","d1","e1","f1","g1","h1","**","**","**","**","**","**","**","**",
    "a2","b2","c2","d2","e2","f2","g2","h2","**","**","**","**","**","**","**","**",
    "a3","b3","c3","d3","e3","f3","g3","h3","**","**","**","**","**","**","**","**",
    "a4","b4","c4","d4","e4","f4","g4","h4","**","**","**","**","**","**","**","**",
    "a5","b5","c5","d5","e5","f5","g5","h5","**","**","**","**","**","**","**","**",
    "a6","b6","c6","d6","e6","f6","g6","h6","**","**","**","**","**","**","**","**",
    "a7","b7","c7","d7","e7","f7","g7","h7","**","**","**","**","**","**","**","**",
    "a8","b8","c8","d8","e8","f8","g8","h8","**","**","**","**","**","**","**","**",
};
// clang-format on
inline constexpr char PieceLetters[2][8] = {".KQRBNP", ".kqrbnp"};  // [0] white, [1] black and empty
inline constexpr const char* PromotionLetters = PieceLetters[1];

// Writes the move's text (e2e4, e7e8q) into out, NUL-terminated; returns its length (4 or 5).
int MoveText(Move m, char out[6]);
