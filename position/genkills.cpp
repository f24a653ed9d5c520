// position/genkills.cpp: capture generation.
#include "position/genkills.h"

namespace {

// Only enemy pieces are written; off-board cells read 0 and never match, so single
// steps need no 0x88 test.
template <Side Us, int Step>
inline void AddCapture(Square from, Move*& out) {
    constexpr Piece Enemy = Us == White ? BlackBit : WhiteBit;
    // The cast wraps a negative sum into the off-board cells: a1 (0) with step -33 reads cell 223.
    const Piece cell = Board[Square(from + Step)];
    if (cell & Enemy) *out++ = EncodeMove(from, Square(from + Step), cell & TypeMask);
}

// Walks over empty squares and writes at most one move, the capture of the first piece met; an own
// piece ends the walk with nothing written. A white rook on a1 with a2 to a6 empty and a black
// pawn on a7 stops at 96 and takes it.
template <Side Us, int Step>
inline void AddRayCapture(Square from, Move*& out) {
    constexpr Piece Enemy = Us == White ? BlackBit : WhiteBit;
    Square to = Square(from + Step);
    while (OnBoard(to) && Board[to] == Empty) to = Square(to + Step);
    const Piece cell = Board[to];  // 0 when the walk left the board
    if (cell & Enemy) *out++ = EncodeMove(from, to, cell & TypeMask);
}

// The order of the directions is that of AddRookRays in the full generator; changing it here alone
// would break the shared relative order.
template <Side Us>
inline void AddRookCaptures(Square from, Move*& out) {
    AddRayCapture<Us, +1>(from, out);
    AddRayCapture<Us, -1>(from, out);
    AddRayCapture<Us, +16>(from, out);
    AddRayCapture<Us, -16>(from, out);
}

// A step is 16 per rank plus 1 per file, so +15 goes one rank up and one file towards a, and -15
// the reverse.
template <Side Us>
inline void AddBishopCaptures(Square from, Move*& out) {
    AddRayCapture<Us, +15>(from, out);
    AddRayCapture<Us, -15>(from, out);
    AddRayCapture<Us, +17>(from, out);
    AddRayCapture<Us, -17>(from, out);
}

// Writes four moves, queen first, and moves out past them; captured is 0 for a promotion by a
// plain push.
inline void AddPromotions(Square from, Square to, unsigned captured, Move*& out) {
    out[0] = EncodeMove(from, to, captured, Queen);
    out[1] = EncodeMove(from, to, captured, Rook);
    out[2] = EncodeMove(from, to, captured, Bishop);
    out[3] = EncodeMove(from, to, captured, Knight);
    out += 4;
}

template <Side Us, int Step>
inline void AddPawnCapture(Square from, Square ep, Move*& out) {
    constexpr Piece Enemy = Us == White ? BlackBit : WhiteBit;
    constexpr int LastRank = Us == White ? 7 : 0;
    const Square to = Square(from + Step);
    // The 0x88 test comes first: from a2, black's -17 lands on 255, which is NoSquare.
    if (!OnBoard(to)) return;
    // The pawn taken en passant does not stand on to, so its type is given outright: a white pawn
    // on e5 (68) with step 15 reaches d6 (83) while the victim is on d5. LoadFen keeps an
    // en-passant square only when it is empty, and the enemy test below then adds no second move.
    if (to == ep) *out++ = EncodeMove(from, to, Pawn);
    const Piece cell = Board[to];
    if (!(cell & Enemy)) return;
    if (RankIndex(to) == LastRank)
        AddPromotions(from, to, cell & TypeMask, out);
    else
        *out++ = EncodeMove(from, to, cell & TypeMask);
}

// Both diagonals come before the push, as in AddPawnMoves, and the push is written only when it
// promotes.
template <Side Us>
inline void AddPawnCaptures(Square from, Square ep, Move*& out) {
    constexpr int Forward = Us == White ? 16 : -16;
    constexpr int LastRank = Us == White ? 7 : 0;
    AddPawnCapture<Us, Us == White ? 15 : -15>(from, ep, out);
    AddPawnCapture<Us, Us == White ? 17 : -17>(from, ep, out);
    const Square ahead = Square(from + Forward);
    if (OnBoard(ahead) && RankIndex(ahead) == LastRank && Board[ahead] == Empty) AddPromotions(from, ahead, 0, out);
}

// Fills the ply's slots from FirstSlot on, overwriting the list there. The helpers advance out by
// reference, so the moves lie without gaps in the order of the calls. Whether a move leaves the
// own king attacked is not tested here; MakeMove refuses such a move.
template <Side Us>
void GenerateCapturesFor(std::uint8_t ply) {
    constexpr Piece Own = Us == White ? WhiteBit : BlackBit;
    const Square ep = PlyStack[ply].epSquare;
    Move* const first = &MoveStack.moves[FirstSlot(ply)];
    Move* out = first;
    ForEachPieceOf<Own>([&](const Square from) {
        switch (TypeOf(Board[from])) {
            case King:
                AddCapture<Us, +1>(from, out);
                AddCapture<Us, -1>(from, out);
                AddCapture<Us, +16>(from, out);
                AddCapture<Us, -16>(from, out);
                AddCapture<Us, +15>(from, out);
                AddCapture<Us, -15>(from, out);
                AddCapture<Us, +17>(from, out);
                AddCapture<Us, -17>(from, out);
                break;
            case Queen:
                AddRookCaptures<Us>(from, out);
                AddBishopCaptures<Us>(from, out);
                break;
            case Rook:
                AddRookCaptures<Us>(from, out);
                break;
            case Bishop:
                AddBishopCaptures<Us>(from, out);
                break;
            case Knight:
                // Knight steps are two files and one rank (14, 18) or two ranks and one file (31,
                // 33), each followed by its reverse.
                AddCapture<Us, +14>(from, out);
                AddCapture<Us, -14>(from, out);
                AddCapture<Us, +18>(from, out);
                AddCapture<Us, -18>(from, out);
                AddCapture<Us, +31>(from, out);
                AddCapture<Us, -31>(from, out);
                AddCapture<Us, +33>(from, out);
                AddCapture<Us, -33>(from, out);
                break;
            case Pawn:
                AddPawnCaptures<Us>(from, ep, out);
                break;
            default:
                break;
        }
    });
    // The count is the distance out has moved, 0 when nothing was found.
    PlyStack[ply].moveCount = std::int32_t(out - first);
}

}  // namespace

// The side is tested once here, so that the steps, colour bits and last rank below are
// compile-time constants.
void GenerateCaptures(std::uint8_t ply) {
    PlyStack[ply].side == White ? GenerateCapturesFor<White>(ply) : GenerateCapturesFor<Black>(ply);
}
