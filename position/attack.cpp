// position/attack.cpp: attack detection on the bare Board.
#include "position/attack.h"

namespace {

// Off-board cells hold 0, so a cell read one step off the edge never matches an
// attacker; only the ray walks need the 0x88 test to know where to stop.
template <Side Us, int Step>
inline bool RookLine(Square s) {
    constexpr Piece Them = Us == White ? BlackBit : WhiteBit;
    Square t = Square(s + Step);
    Piece cell = Board[t];
    if (cell == (Them | King)) return true;
    while (cell == Empty && OnBoard(t)) {
        t = Square(t + Step);
        cell = Board[t];
    }
    return (cell | 1) == (Them | Rook);  // a rook or a queen
}

template <Side Us, int Step>
inline bool BishopLine(Square s) {
    constexpr Piece Them = Us == White ? BlackBit : WhiteBit;
    // A pawn attacks towards the side it moves: black pawns strike downwards.
    constexpr bool PawnStrikesHere = Us == White ? Step > 0 : Step < 0;
    Square t = Square(s + Step);
    Piece cell = Board[t];
    if (cell == (Them | King)) return true;
    if (PawnStrikesHere && cell == (Them | Pawn)) return true;
    while (cell == Empty && OnBoard(t)) {
        t = Square(t + Step);
        cell = Board[t];
    }
    return cell == (Them | Bishop) || cell == (Them | Queen);
}

template <Side Us>
bool AttackedFor(Square s) {
    constexpr Piece TheirKnight = (Us == White ? BlackBit : WhiteBit) | Knight;
    const bool byKnight = (Board[Square(s + 14)] == TheirKnight) | (Board[Square(s - 14)] == TheirKnight) |
                          (Board[Square(s + 18)] == TheirKnight) | (Board[Square(s - 18)] == TheirKnight) |
                          (Board[Square(s + 31)] == TheirKnight) | (Board[Square(s - 31)] == TheirKnight) |
                          (Board[Square(s + 33)] == TheirKnight) | (Board[Square(s - 33)] == TheirKnight);
    if (byKnight) return true;
    return RookLine<Us, +1>(s) || RookLine<Us, -1>(s) || RookLine<Us, +16>(s) || RookLine<Us, -16>(s) ||
           BishopLine<Us, +15>(s) || BishopLine<Us, -15>(s) || BishopLine<Us, +17>(s) ||
           BishopLine<Us, -17>(s);
}

}  // namespace

bool IsAttacked(Side side, std::uint8_t ply, Square square) {
    if (square == NoSquare) square = PlyStack[ply].kingSquare[side];
    return side == White ? AttackedFor<White>(square) : AttackedFor<Black>(square);
}
