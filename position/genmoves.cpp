// position/genmoves.cpp: full move generation.
#include "position/genmoves.h"

#include "position/attack.h"

namespace {

template <Side Us>
struct Sides {
    static constexpr Piece Own = Us == White ? WhiteBit : BlackBit;
    static constexpr Piece Enemy = Us == White ? BlackBit : WhiteBit;
};

// A target is free when it holds no piece of the mover; off-board cells read 0, so
// the 0x88 test has to come first.
template <Side Us, int Step>
inline void AddStep(Square from, Move*& out) {
    const Square to = Square(from + Step);
    if (!OnBoard(to)) return;
    const Piece cell = Board[to];
    if (cell & Sides<Us>::Own) return;
    *out++ = EncodeMove(from, to, cell & TypeMask);
}

template <Side Us, int Step>
inline void AddRay(Square from, Move*& out) {
    for (Square to = Square(from + Step); OnBoard(to); to = Square(to + Step)) {
        const Piece cell = Board[to];
        if (cell & Sides<Us>::Own) return;  // own piece: the ray ends, no move
        *out++ = EncodeMove(from, to, cell & TypeMask);
        if (cell != Empty) return;  // a capture ends the ray
    }
}

template <Side Us>
inline void AddRookRays(Square from, Move*& out) {
    AddRay<Us, +1>(from, out);
    AddRay<Us, -1>(from, out);
    AddRay<Us, +16>(from, out);
    AddRay<Us, -16>(from, out);
}

template <Side Us>
inline void AddBishopRays(Square from, Move*& out) {
    AddRay<Us, +15>(from, out);
    AddRay<Us, -15>(from, out);
    AddRay<Us, +17>(from, out);
    AddRay<Us, -17>(from, out);
}

inline void AddPromotions(Square from, Square to, unsigned captured, Move*& out) {
    out[0] = EncodeMove(from, to, captured, Queen);
    out[1] = EncodeMove(from, to, captured, Rook);
    out[2] = EncodeMove(from, to, captured, Bishop);
    out[3] = EncodeMove(from, to, captured, Knight);
    out += 4;
}

template <Side Us>
inline void AddCastling(const PlyState& state, Move*& out) {
    // Castling squares mirror by rank; the rook's colour is not examined.
    constexpr Square KingHome = Us == White ? E1 : E8;
    constexpr Square ShortPass = Us == White ? F1 : F8, ShortEnd = Us == White ? G1 : G8;
    constexpr Square ShortCorner = Us == White ? H1 : H8;
    constexpr Square LongPass = Us == White ? D1 : D8, LongEnd = Us == White ? C1 : C8;
    constexpr Square LongKnight = Us == White ? B1 : B8, LongCorner = Us == White ? A1 : A8;
    constexpr std::uint8_t ShortRight = Us == White ? WhiteShort : BlackShort;
    constexpr std::uint8_t LongRight = Us == White ? WhiteLong : BlackLong;
    if ((state.castling & ShortRight) && Board[ShortPass] == Empty && Board[ShortEnd] == Empty &&
        TypeOf(Board[ShortCorner]) == Rook && !IsAttacked(Us, 0, KingHome) && !IsAttacked(Us, 0, ShortPass) &&
        !IsAttacked(Us, 0, ShortEnd))
        *out++ = EncodeMove(KingHome, ShortEnd);
    // b1 / b8 must be empty but may be attacked: the king never crosses it.
    if ((state.castling & LongRight) && Board[LongPass] == Empty && Board[LongEnd] == Empty &&
        Board[LongKnight] == Empty && TypeOf(Board[LongCorner]) == Rook && !IsAttacked(Us, 0, KingHome) &&
        !IsAttacked(Us, 0, LongPass) && !IsAttacked(Us, 0, LongEnd))
        *out++ = EncodeMove(KingHome, LongEnd);
}

template <Side Us>
inline void AddPawnMoves(Square from, Square ep, Move*& out) {
    // Black's steps are white's negated, the diagonals tried in the same order.
    constexpr int Forward = Us == White ? 16 : -16;
    constexpr int FirstDiagonal = Us == White ? 15 : -15;
    constexpr int SecondDiagonal = Us == White ? 17 : -17;
    constexpr int LastRank = Us == White ? 7 : 0;
    constexpr int DoubleStepRank = Us == White ? 2 : 5;  // the single step's rank
    const Square left = Square(from + FirstDiagonal);
    if (OnBoard(left)) {
        if (left == ep) *out++ = EncodeMove(from, left, Pawn);
        if (Board[left] & Sides<Us>::Enemy) {
            if (RankIndex(left) == LastRank)
                AddPromotions(from, left, Board[left] & TypeMask, out);
            else
                *out++ = EncodeMove(from, left, Board[left] & TypeMask);
        }
    }
    const Square right = Square(from + SecondDiagonal);
    if (OnBoard(right)) {
        if (right == ep) *out++ = EncodeMove(from, right, Pawn);
        if (Board[right] & Sides<Us>::Enemy) {
            if (RankIndex(right) == LastRank)
                AddPromotions(from, right, Board[right] & TypeMask, out);
            else
                *out++ = EncodeMove(from, right, Board[right] & TypeMask);
        }
    }
    const Square ahead = Square(from + Forward);
    if (OnBoard(ahead) && Board[ahead] == Empty) {
        if (RankIndex(ahead) == LastRank) {
            AddPromotions(from, ahead, 0, out);
        } else {
            *out++ = EncodeMove(from, ahead);
            const Square twoAhead = Square(ahead + Forward);
            if (RankIndex(ahead) == DoubleStepRank && Board[twoAhead] == Empty)
                *out++ = EncodeMove(from, twoAhead);
        }
    }
}

template <Side Us>
void GenerateFor(std::uint8_t ply) {
    const PlyState& state = PlyStack[ply];
    Move* const first = &MoveStack.moves[FirstSlot(ply)];
    Move* out = first;
    ForEachPieceOf<Sides<Us>::Own>([&](const Square from) {
        switch (TypeOf(Board[from])) {
            case King:
                if (from == (Us == White ? E1 : E8)) AddCastling<Us>(state, out);
                AddStep<Us, +1>(from, out);
                AddStep<Us, -1>(from, out);
                AddStep<Us, +16>(from, out);
                AddStep<Us, -16>(from, out);
                AddStep<Us, +15>(from, out);
                AddStep<Us, -15>(from, out);
                AddStep<Us, +17>(from, out);
                AddStep<Us, -17>(from, out);
                break;
            case Queen:
                AddRookRays<Us>(from, out);
                AddBishopRays<Us>(from, out);
                break;
            case Rook:
                AddRookRays<Us>(from, out);
                break;
            case Bishop:
                AddBishopRays<Us>(from, out);
                break;
            case Knight:
                AddStep<Us, +14>(from, out);
                AddStep<Us, -14>(from, out);
                AddStep<Us, +18>(from, out);
                AddStep<Us, -18>(from, out);
                AddStep<Us, +31>(from, out);
                AddStep<Us, -31>(from, out);
                AddStep<Us, +33>(from, out);
                AddStep<Us, -33>(from, out);
                break;
            case Pawn:
                AddPawnMoves<Us>(from, state.epSquare, out);
                break;
            default:
                break;
        }
    });
    PlyStack[ply].moveCount = std::int32_t(out - first);
}

}  // namespace

void GenerateMoves(std::uint8_t ply) {
    PlyStack[ply].side == White ? GenerateFor<White>(ply) : GenerateFor<Black>(ply);
}
