// position/genmoves.cpp: move generation, all moves or only captures and promotions.
#include "position/genmoves.h"

#include "position/attack.h"

namespace {

// What a generation writes: every move, only the captures and promotions, or only the rest.
enum class Kind { All, Captures, Quiets };

template <Side Us>
struct Sides {
    static constexpr Piece Own = Us == White ? WhiteBit : BlackBit;
    static constexpr Piece Enemy = Us == White ? BlackBit : WhiteBit;
};

// A target is free when it holds no piece of the mover; off-board cells read 0, so
// the 0x88 test has to come first. A capture needs an enemy piece there, which an
// off-board cell never holds, so the captures need no 0x88 test.
template <Side Us, Kind K, int Step>
inline void AddStep(Square from, Move*& out) {
    const Square to = Square(from + Step);
    if constexpr (K == Kind::Captures) {
        const Piece cell = Board[to];
        if (cell & Sides<Us>::Enemy) *out++ = EncodeMove(from, to, cell & TypeMask);
    } else if constexpr (K == Kind::Quiets) {
        if (OnBoard(to) && Board[to] == Empty) *out++ = EncodeMove(from, to);
    } else {
        if (!OnBoard(to)) return;
        const Piece cell = Board[to];
        if (cell & Sides<Us>::Own) return;
        *out++ = EncodeMove(from, to, cell & TypeMask);
    }
}

template <Side Us, Kind K, int Step>
inline void AddRay(Square from, Move*& out) {
    if constexpr (K == Kind::Captures) {
        Square to = Square(from + Step);
        while (OnBoard(to) && Board[to] == Empty) to = Square(to + Step);
        const Piece cell = Board[to];  // 0 when the walk left the board
        if (cell & Sides<Us>::Enemy) *out++ = EncodeMove(from, to, cell & TypeMask);
    } else if constexpr (K == Kind::Quiets) {
        for (Square to = Square(from + Step); OnBoard(to) && Board[to] == Empty; to = Square(to + Step))
            *out++ = EncodeMove(from, to);
    } else {
        for (Square to = Square(from + Step); OnBoard(to); to = Square(to + Step)) {
            const Piece cell = Board[to];
            if (cell & Sides<Us>::Own) return;  // own piece: the ray ends, no move
            *out++ = EncodeMove(from, to, cell & TypeMask);
            if (cell != Empty) return;  // a capture ends the ray
        }
    }
}

// The steps and rays of a piece, each unrolled, in the order given: the order is part
// of the generated list.
template <Side Us, Kind K, int... Steps>
inline void AddSteps(Square from, Move*& out) {
    (AddStep<Us, K, Steps>(from, out), ...);
}
template <Side Us, Kind K, int... Steps>
inline void AddRays(Square from, Move*& out) {
    (AddRay<Us, K, Steps>(from, out), ...);
}

template <Side Us, Kind K>
inline void AddRookRays(Square from, Move*& out) {
    AddRays<Us, K, +1, -1, +16, -16>(from, out);
}

template <Side Us, Kind K>
inline void AddBishopRays(Square from, Move*& out) {
    AddRays<Us, K, +15, -15, +17, -17>(from, out);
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

// A pawn's capture along one diagonal: en passant first, then a capture, promoting on
// the last rank. The 0x88 test comes first: from a2, black's -17 lands on 255, which is
// NoSquare and would match an empty en-passant square.
template <Side Us, int Step>
inline void AddPawnDiagonal(Square from, Square ep, Move*& out) {
    constexpr int LastRank = Us == White ? 7 : 0;
    const Square to = Square(from + Step);
    if (!OnBoard(to)) return;
    if (to == ep) *out++ = EncodeMove(from, to, Pawn);
    const Piece cell = Board[to];
    if (!(cell & Sides<Us>::Enemy)) return;
    if (RankIndex(to) == LastRank)
        AddPromotions(from, to, cell & TypeMask, out);
    else
        *out++ = EncodeMove(from, to, cell & TypeMask);
}

template <Side Us, Kind K>
inline void AddPawnMoves(Square from, Square ep, Move*& out) {
    // Black's steps are white's negated, the diagonals tried in the same order.
    constexpr int Forward = Us == White ? 16 : -16;
    constexpr int LastRank = Us == White ? 7 : 0;
    constexpr int DoubleStepRank = Us == White ? 2 : 5;  // the single step's rank
    if constexpr (K != Kind::Quiets) {
        AddPawnDiagonal<Us, Us == White ? 15 : -15>(from, ep, out);
        AddPawnDiagonal<Us, Us == White ? 17 : -17>(from, ep, out);
    }
    const Square ahead = Square(from + Forward);
    if constexpr (K == Kind::Captures) {
        // Only a promotion: the rank is known before the cell is read.
        if (OnBoard(ahead) && RankIndex(ahead) == LastRank && Board[ahead] == Empty)
            AddPromotions(from, ahead, 0, out);
    } else if (OnBoard(ahead) && Board[ahead] == Empty) {
        if (RankIndex(ahead) == LastRank) {
            if constexpr (K == Kind::All) AddPromotions(from, ahead, 0, out);
        } else {
            *out++ = EncodeMove(from, ahead);
            const Square twoAhead = Square(ahead + Forward);
            if (RankIndex(ahead) == DoubleStepRank && Board[twoAhead] == Empty)
                *out++ = EncodeMove(from, twoAhead);
        }
    }
}

// Writes from slot FirstSlot(ply) + start on; moveCount becomes start plus the moves written.
template <Side Us, Kind K>
void GenerateFor(std::uint8_t ply, int start) {
    const PlyState& state = PlyStack[ply];
    Move* const first = &MoveStack.moves[FirstSlot(ply)];
    Move* out = first + start;
    ForEachPieceOf<Sides<Us>::Own>([&](const Square from) {
        switch (TypeOf(Board[from])) {
            case King:
                if constexpr (K != Kind::Captures)
                    if (from == (Us == White ? E1 : E8)) AddCastling<Us>(state, out);
                AddSteps<Us, K, +1, -1, +16, -16, +15, -15, +17, -17>(from, out);
                break;
            case Queen:
                AddRookRays<Us, K>(from, out);
                AddBishopRays<Us, K>(from, out);
                break;
            case Rook: AddRookRays<Us, K>(from, out); break;
            case Bishop: AddBishopRays<Us, K>(from, out); break;
            case Knight: AddSteps<Us, K, +14, -14, +18, -18, +31, -31, +33, -33>(from, out); break;
            case Pawn: AddPawnMoves<Us, K>(from, state.epSquare, out); break;
            default: break;
        }
    });
    PlyStack[ply].moveCount = std::int32_t(out - first);
}

}  // namespace

void GenerateMoves(std::uint8_t ply) {
    PlyStack[ply].side == White ? GenerateFor<White, Kind::All>(ply, 0) : GenerateFor<Black, Kind::All>(ply, 0);
}

void GenerateCaptures(std::uint8_t ply) {
    PlyStack[ply].side == White ? GenerateFor<White, Kind::Captures>(ply, 0)
                                : GenerateFor<Black, Kind::Captures>(ply, 0);
}

void AddQuietMoves(std::uint8_t ply) {
    const int start = PlyStack[ply].moveCount;
    PlyStack[ply].side == White ? GenerateFor<White, Kind::Quiets>(ply, start)
                                : GenerateFor<Black, Kind::Quiets>(ply, start);
}
