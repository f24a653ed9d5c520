// position/genmoves.cpp: move generation, all moves or only captures and promotions.
#include "position/genmoves.h"

#include "position/attack.h"
#include "position/castling.h"
#include "position/piecescan.h"
#include "position/sides.h"

namespace {

// What a generation writes: every move, only the captures and promotions, or only the rest.
// (Captures first and the rest only when none cuts off: bench 1.027x nodes/s, -3.9% instructions.)
enum class Kind { All, Captures, Quiets };

// A target is free when it holds no piece of the mover; off-board cells read 0, so
// the 0x88 test has to come first. A capture needs an enemy piece there, which an
// off-board cell never holds, so the captures need no 0x88 test.
template <Side Us, Kind K, int Step>
inline void AddStep(Square from, Move*& out) {
    PositionState& pos = ThisPosition();
    const Square to = Square(from + Step);
    if constexpr (K == Kind::Captures) {
        const Piece cell = pos.board[to];
        if (cell & SideTraits<Us>::Enemy) *out++ = EncodeMove(from, to, cell & TypeMask);
    } else if constexpr (K == Kind::Quiets) {
        if (OnBoard(to) && pos.board[to] == Empty) *out++ = EncodeMove(from, to);
    } else {
        if (!OnBoard(to)) return;
        const Piece cell = pos.board[to];
        if (cell & SideTraits<Us>::Own) return;
        *out++ = EncodeMove(from, to, cell & TypeMask);
    }
}

template <Side Us, Kind K, int Step>
inline void AddRay(Square from, Move*& out) {
    PositionState& pos = ThisPosition();
    if constexpr (K == Kind::Captures) {
        Square to = Square(from + Step);
        while (OnBoard(to) && pos.board[to] == Empty) to = Square(to + Step);
        const Piece cell = pos.board[to];  // 0 when the walk left the board
        if (cell & SideTraits<Us>::Enemy) *out++ = EncodeMove(from, to, cell & TypeMask);
    } else if constexpr (K == Kind::Quiets) {
        for (Square to = Square(from + Step); OnBoard(to) && pos.board[to] == Empty; to = Square(to + Step))
            *out++ = EncodeMove(from, to);
    } else {
        for (Square to = Square(from + Step); OnBoard(to); to = Square(to + Step)) {
            const Piece cell = pos.board[to];
            if (cell & SideTraits<Us>::Own) return;  // own piece: the ray ends, no move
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
    PositionState& pos = ThisPosition();
    // The rook's colour is not examined; the king passes the square its rook ends on.
    using S = SideTraits<Us>;
    if ((state.castling & S::ShortRight) && pos.board[S::ShortRookEnd] == Empty &&
        pos.board[S::ShortEnd] == Empty && TypeOf(pos.board[S::ShortCorner]) == Rook &&
        !IsAttacked(Us, 0, S::KingHome) && !IsAttacked(Us, 0, S::ShortRookEnd) && !IsAttacked(Us, 0, S::ShortEnd))
        *out++ = EncodeMove(S::KingHome, S::ShortEnd);
    // b1 / b8 must be empty but may be attacked: the king never crosses it.
    if ((state.castling & S::LongRight) && pos.board[S::LongRookEnd] == Empty && pos.board[S::LongEnd] == Empty &&
        pos.board[S::LongKnight] == Empty && TypeOf(pos.board[S::LongCorner]) == Rook &&
        !IsAttacked(Us, 0, S::KingHome) && !IsAttacked(Us, 0, S::LongRookEnd) && !IsAttacked(Us, 0, S::LongEnd))
        *out++ = EncodeMove(S::KingHome, S::LongEnd);
}

// Castling from a shuffled back rank, short then long, written as the king taking its
// rook: the rook on its square, every square the two cross or land on empty but for
// them, and no square of the king's walk, its own included, attacked. Where the king
// lands is judged again by the make, once the rook has left the square it shielded.
// Returns the end of the list: the generators' write pointer stays in a register.
template <Side Us>
[[gnu::noinline]] Move* AddChess960Castling(const PlyState& state, Square from, Move* out) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    for (const std::uint8_t right : {S::ShortRight, S::LongRight}) {
        if (!(state.castling & right)) continue;
        const CastlingRoute& route = Chess960.routes[RouteIndex(right)];
        if (route.king != from || pos.board[route.rook] != S::OwnRook) continue;
        bool open = true;
        for (int i = 0; i < route.emptyCount && open; ++i) open = pos.board[route.mustBeEmpty[i]] == Empty;
        for (int i = 0; i < route.pathCount && open; ++i) open = !IsAttacked(Us, 0, route.kingPath[i]);
        if (open) *out++ = EncodeMove(from, route.rook);
    }
    return out;
}

// A pawn's capture along one diagonal: en passant first, then a capture, promoting on
// the last rank. The 0x88 test comes first: from a2, black's -17 lands on 255, which is
// NoSquare and would match an empty en-passant square.
template <Side Us, int Step>
inline void AddPawnDiagonal(Square from, Square ep, Move*& out) {
    constexpr int LastRank = SideTraits<Us>::LastRank;
    const Square to = Square(from + Step);
    if (!OnBoard(to)) return;
    if (to == ep) *out++ = EncodeMove(from, to, Pawn);
    const Piece cell = ThisPosition().board[to];
    if (!(cell & SideTraits<Us>::Enemy)) return;
    if (RankIndex(to) == LastRank)
        AddPromotions(from, to, cell & TypeMask, out);
    else
        *out++ = EncodeMove(from, to, cell & TypeMask);
}

template <Side Us, Kind K>
inline void AddPawnMoves(Square from, Square ep, Move*& out) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    constexpr int Forward = S::Forward;
    constexpr int LastRank = S::LastRank;
    if constexpr (K != Kind::Quiets) {
        AddPawnDiagonal<Us, S::FirstDiagonal>(from, ep, out);
        AddPawnDiagonal<Us, S::SecondDiagonal>(from, ep, out);
    }
    const Square ahead = Square(from + Forward);
    if constexpr (K == Kind::Captures) {
        // Only a promotion: the rank is known before the cell is read.
        if (OnBoard(ahead) && RankIndex(ahead) == LastRank && pos.board[ahead] == Empty)
            AddPromotions(from, ahead, 0, out);
    } else if (OnBoard(ahead) && pos.board[ahead] == Empty) {
        if (RankIndex(ahead) == LastRank) {
            if constexpr (K == Kind::All) AddPromotions(from, ahead, 0, out);
        } else {
            *out++ = EncodeMove(from, ahead);
            const Square twoAhead = Square(ahead + Forward);
            if (RankIndex(ahead) == S::DoubleStepRank && pos.board[twoAhead] == Empty)
                *out++ = EncodeMove(from, twoAhead);
        }
    }
}

// Writes from slot FirstSlot(ply) + start on; moveCount becomes start plus the moves written.
// Shuffled: castling by Chess960's rule, the generators' only difference.
template <Side Us, Kind K, bool Shuffled = false>
void GenerateFor(std::uint8_t ply, int start) {
    PositionState& pos = ThisPosition();
    const PlyState& state = pos.plies[ply];
    Move* const first = &pos.moves.moves[FirstSlot(ply)];
    Move* out = first + start;
    ForEachPieceOf<SideTraits<Us>::Own>(pos.board, [&](const Square from) {
        switch (TypeOf(pos.board[from])) {
            case King:
                if constexpr (K != Kind::Captures) {
                    if constexpr (Shuffled)
                        out = AddChess960Castling<Us>(state, from, out);
                    else if (from == SideTraits<Us>::KingHome)
                        AddCastling<Us>(state, out);
                }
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
    pos.plies[ply].moveCount = std::int32_t(out - first);
}

}  // namespace

template <bool Shuffled>
void GenerateMovesFor(std::uint8_t ply) {
    ThisPosition().plies[ply].side == White ? GenerateFor<White, Kind::All, Shuffled>(ply, 0)
                                            : GenerateFor<Black, Kind::All, Shuffled>(ply, 0);
}

void GenerateCaptures(std::uint8_t ply) {
    ThisPosition().plies[ply].side == White ? GenerateFor<White, Kind::Captures>(ply, 0)
                                            : GenerateFor<Black, Kind::Captures>(ply, 0);
}

template <bool Shuffled>
void AddQuietMovesFor(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const int start = pos.plies[ply].moveCount;
    pos.plies[ply].side == White ? GenerateFor<White, Kind::Quiets, Shuffled>(ply, start)
                                 : GenerateFor<Black, Kind::Quiets, Shuffled>(ply, start);
}

// Both castling rules of each.
template void GenerateMovesFor<false>(std::uint8_t);
template void GenerateMovesFor<true>(std::uint8_t);
template void AddQuietMovesFor<false>(std::uint8_t);
template void AddQuietMovesFor<true>(std::uint8_t);
