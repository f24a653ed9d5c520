// position/sides.h: what differs between white and black, written once: the per-side
// constants of SideTraits, and the small rules the generators, the makes, the attack
// tests, the evaluation and the search share.
#pragma once
#include <cstdint>

#include "position/board.h"

// Where castling takes the rook: from its corner to the square the king has passed.
struct RookWalk {
    Square corner;
    Square end;
};

// The constants of side Us. They come from the behaviour, not from one geometric rule:
// black's pawn steps are white's negated, its diagonals tried in the same order, while
// the castling squares mirror by rank.
template <Side Us>
struct SideTraits {
    static constexpr Side Them = Opponent(Us);
    static constexpr Piece Own = ColourBit(Us);  // the colour bit of our pieces
    static constexpr Piece Enemy = ColourBit(Them);
    static constexpr Piece OwnPawn = Own | Pawn;
    static constexpr Piece OwnRook = Own | Rook;
    static constexpr Piece EnemyPawn = Enemy | Pawn;
    static constexpr Piece EnemyKnight = Enemy | Knight;
    static constexpr int OwnPawnRow = Us == White ? 1 : 2;  // PawnKeys row
    static constexpr int EnemyPawnRow = Us == White ? 2 : 1;
    static constexpr int Sign = Us == White ? 1 : -1;  // of our terms in a score from white's point of view

    // Pawns: the step forward, the two diagonals in the order they are tried, the rank a
    // single step must reach for the double step, and the rank a pawn promotes on.
    static constexpr int Forward = Us == White ? 16 : -16;
    static constexpr int FirstDiagonal = Us == White ? 15 : -15;
    static constexpr int SecondDiagonal = Us == White ? 17 : -17;
    static constexpr int DoubleStepRank = Us == White ? 2 : 5;
    static constexpr int LastRank = Us == White ? 7 : 0;
    // The victim of an en-passant capture onto ep: the pawn that double-stepped past it.
    static constexpr Square Victim(Square ep) { return Square(ep - Forward); }
    // A pawn of ours on s has reached its seventh rank (beyond it a pawn has promoted).
    static constexpr bool PastSixthRank(Square s) { return Us == White ? s >= A7 : s <= H2; }
    // Rank a is further up the board than rank b, as we advance.
    static constexpr bool Ahead(int a, int b) { return Us == White ? a > b : a < b; }

    // Castling: the king's home and ends, the rooks' corners and ends (the king passes the
    // rook's end on its way), the square beside the long corner that must be empty but
    // may be attacked, and the rights; then the enemy's corners and rights, which a
    // capture there takes away.
    static constexpr Square KingHome = Us == White ? E1 : E8;
    static constexpr Square ShortEnd = Us == White ? G1 : G8;
    static constexpr Square LongEnd = Us == White ? C1 : C8;
    static constexpr Square ShortCorner = Us == White ? H1 : H8;
    static constexpr Square ShortRookEnd = Us == White ? F1 : F8;
    static constexpr Square LongCorner = Us == White ? A1 : A8;
    static constexpr Square LongRookEnd = Us == White ? D1 : D8;
    static constexpr Square LongKnight = Us == White ? B1 : B8;
    static constexpr std::uint8_t ShortRight = Us == White ? WhiteShort : BlackShort;
    static constexpr std::uint8_t LongRight = Us == White ? WhiteLong : BlackLong;
    static constexpr Square TheirShortCorner = Us == White ? H8 : H1;
    static constexpr Square TheirLongCorner = Us == White ? A8 : A1;
    static constexpr std::uint8_t TheirShortRight = Us == White ? BlackShort : WhiteShort;
    static constexpr std::uint8_t TheirLongRight = Us == White ? BlackLong : WhiteLong;
    // A king's step from..to castles when it goes between exactly the castling squares.
    static constexpr bool IsCastling(Square from, Square to) {
        return from == KingHome && (to == ShortEnd || to == LongEnd);
    }
    // The rook that goes with a castling king stepping to kingEnd.
    static constexpr RookWalk CastlingRook(Square kingEnd) {
        return kingEnd == ShortEnd ? RookWalk{ShortCorner, ShortRookEnd} : RookWalk{LongCorner, LongRookEnd};
    }
};

// The square whose white table entry a piece of side Us on s reads: black sees the
// tables through the rank mirror (same file, rank 9 minus the rank).
template <Side Us>
constexpr Square Relative(Square s) {
    return Us == White ? s : Square(s ^ 0x70);
}
// Rank index 0..7 counted from Us's own back rank.
template <Side Us>
constexpr int RelativeRank(int rank) {
    return Us == White ? rank : 7 - rank;
}

// A move is en passant when a pawn makes it capturing onto the en-passant square ep,
// which is always empty; moved is the pawn, read before the make or on the target after
// it (where a promoted piece would stand, though no promotion lands on ep). The target is
// tested first, as it is almost never ep: with the pawn test first perft 5 took 2.9% more
// instructions.
constexpr bool IsEnPassant(Move move, Piece moved, Square ep) {
    return ToOf(move) == ep && CapturedOf(move) != 0 && TypeOf(moved) == Pawn;
}

// A pawn on square s, of the colour of cell, stands on its seventh rank: the pawn the
// opponent's last move brought there when cell is what stands on its target.
constexpr bool PawnOnSeventh(Piece cell, Square s) {
    return (cell == WhitePawn && SideTraits<White>::PastSixthRank(s)) ||
           (cell == BlackPawn && SideTraits<Black>::PastSixthRank(s));
}
