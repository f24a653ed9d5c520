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

namespace {

// The first piece along the line from the king, when it is ours, is pinned if the next
// piece beyond it is an enemy slider of the line's kind.
template <Side Us, int Step>
inline std::uint64_t PinOnLine(Square king) {
    constexpr Piece Own = Us == White ? WhiteBit : BlackBit;
    constexpr Piece Them = Us == White ? BlackBit : WhiteBit;
    constexpr bool Straight = Step == 1 || Step == -1 || Step == 16 || Step == -16;
    Square t = Square(king + Step);
    while (OnBoard(t) && Board[t] == Empty) t = Square(t + Step);
    if (!(Board[t] & Own)) return 0;  // off the board (0), empty or an enemy piece
    const Square shield = t;
    t = Square(t + Step);
    while (OnBoard(t) && Board[t] == Empty) t = Square(t + Step);
    const Piece cell = Board[t];
    const bool pins = Straight ? (cell | 1) == (Them | Rook) : cell == (Them | Bishop) || cell == (Them | Queen);
    return pins ? Bit64(shield) : 0;
}

template <Side Us>
std::uint64_t PinnedFor(Square king) {
    return PinOnLine<Us, +1>(king) | PinOnLine<Us, -1>(king) | PinOnLine<Us, +16>(king) |
           PinOnLine<Us, -16>(king) | PinOnLine<Us, +15>(king) | PinOnLine<Us, -15>(king) |
           PinOnLine<Us, +17>(king) | PinOnLine<Us, -17>(king);
}

}  // namespace

std::uint64_t PinnedPieces(Side side, Square king) {
    return side == White ? PinnedFor<White>(king) : PinnedFor<Black>(king);
}
