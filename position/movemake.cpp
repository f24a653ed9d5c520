// position/movemake.cpp: make and unmake.
#include "position/movemake.h"

#include "position/attack.h"
#include "position/castling.h"
#include "position/keys.h"
#include "position/sides.h"

namespace {

// What a make maintains: the leaf make (perft's last ply) the side and king squares
// only, the quiescence make no key, castling, halfMoves or lastMove, the full make all.
enum class MakeLevel { Leaf, Quiescence, Full };

constexpr int CastleKeyOf(std::uint8_t right) {
    return right == WhiteShort ? 1 : right == WhiteLong ? 2 : right == BlackShort ? 3 : 4;
}

// Clears one castling right, xoring its key when it was set.
template <std::uint8_t Right>
inline void DropRight(std::uint8_t& castling, std::uint64_t& key) {
    if (castling & Right) {
        castling &= std::uint8_t(~Right);
        key ^= CastleKeys[CastleKeyOf(Right)];
    }
}

// Shuffled back ranks: a move from or onto a right's rook square, by either side, takes
// that right (the rook moves or is captured); the king's own move takes both of its
// rights elsewhere. The rights and key go in and out by value: a key whose address a
// call took would live in memory through the whole make.
struct RightsAndKey {
    std::uint8_t castling;
    std::uint64_t key;
};
[[gnu::noinline]] RightsAndKey DropChess960Rights(Square from, Square to, RightsAndKey state) {
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t right = std::uint8_t(1 << i);
        const Square rook = Chess960.routes[i].rook;
        if ((state.castling & right) && (rook == from || rook == to)) {
            state.castling &= std::uint8_t(~right);
            state.key ^= CastleKeys[i + 1];
        }
    }
    return state;
}

// The key change of castling by route: the king and the rook each to their end.
template <Side Us>
inline std::uint64_t Chess960CastlingKeys(const CastlingRoute& route) {
    constexpr int KingIndex = PieceIndex(SideTraits<Us>::Own | King);
    constexpr int RookIndex = PieceIndex(SideTraits<Us>::OwnRook);
    return PieceKeys[KingIndex][route.king] ^ PieceKeys[KingIndex][route.kingEnd] ^
           PieceKeys[RookIndex][route.rook] ^ PieceKeys[RookIndex][route.rookEnd];
}

// Castling by route on the Board, and back. Both squares are emptied before either piece
// lands, as the king may land where the rook stood or the rook where the king did.
template <Side Us>
inline void PlaceChess960Castling(const CastlingRoute& route) {
    PositionState& pos = ThisPosition();
    pos.board[route.king] = Empty;
    pos.board[route.rook] = Empty;
    pos.board[route.kingEnd] = SideTraits<Us>::Own | King;
    pos.board[route.rookEnd] = SideTraits<Us>::OwnRook;
}
template <Side Us>
inline void TakeBackChess960Castling(const CastlingRoute& route) {
    PositionState& pos = ThisPosition();
    pos.board[route.kingEnd] = Empty;
    pos.board[route.rookEnd] = Empty;
    pos.board[route.king] = SideTraits<Us>::Own | King;
    pos.board[route.rook] = SideTraits<Us>::OwnRook;
}

// Moves the castling rook on the Board for a king step between exactly the castling
// squares; returns the key change (0 unless asked for).
template <Side Us, bool WithKey>
inline std::uint64_t MoveCastlingRook(Square from, Square to) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    if (!S::IsCastling(from, to)) return 0;
    const RookWalk rook = S::CastlingRook(to);
    std::uint64_t change = 0;
    if constexpr (WithKey) {
        const int index = PieceIndex(pos.board[rook.corner]);
        change = PieceKeys[index][rook.corner] ^ PieceKeys[index][rook.end];
    }
    pos.board[rook.end] = pos.board[rook.corner];
    pos.board[rook.corner] = Empty;
    return change;
}

// A king out of check is exposed by a move of one of its pieces (not the king, not en
// passant) only when that piece is pinned and leaves its line: what the move puts on
// its target can only block or take an attacker.
inline bool Unpinned(const MoveGuard& guard, Square from, Square to) {
    return !(guard.pinned & Bit64(from)) || LineStep(guard.king, to) == LineStep(guard.king, from);
}

// Each make, unmake and check test comes twice: for standard chess, with no trace of
// Chess960, and for a game whose castling is Chess960's (Shuffled); the header's inline
// functions pick one by Chess960.on. (A test of Chess960.on inside the standard code and
// its out-of-line calls: bench 1.2% more instructions.)
template <Side Us, bool Shuffled>
void UnmakeFor(Move move, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const Square from = FromOf(move), to = ToOf(move);
    const unsigned captured = CapturedOf(move);
    const unsigned promotion = PromotionOf(move);
    if constexpr (Shuffled) {
        if (const std::uint8_t right = CastlingRightOf(pos.plies[ply], Us, from, to)) {
            TakeBackChess960Castling<Us>(Chess960.routes[RouteIndex(right)]);
            return;
        }
    }
    const Piece moved = pos.board[to];
    if (moved == (S::Own | King) && S::IsCastling(from, to)) {
        const RookWalk rook = S::CastlingRook(to);
        pos.board[rook.corner] = pos.board[rook.end];
        pos.board[rook.end] = Empty;
    }
    unsigned restored = captured;
    if (IsEnPassant(move, moved, pos.plies[ply].epSquare)) {
        pos.board[S::Victim(to)] = S::EnemyPawn;
        restored = 0;
    }
    pos.board[from] = promotion != 0 ? S::OwnPawn : moved;
    pos.board[to] = restored != 0 ? Piece(S::Enemy | restored) : Empty;
}

// The legality test of a make whose mover was not in check, made neither by the king nor
// en passant: the move emptied from and filled only its target, so the one new attack
// the king can meet is a slider on the line from the king through from. Other attacks
// were absent before and only lose lines or attackers. (This line test, with GivesCheck's,
// took bench from 26.87G to 24.26G instructions, -9.7%.)
template <Side Us>
inline bool ExposedThrough(Square king, Square from) {
    const int step = LineStep(king, from);
    return step != 0 && SliderAlong<SideTraits<Us>::Enemy>(king, step);
}

// What a make knows of its mover's king before the move; Unknown gives the full attack test.
enum class KingState { Unknown, InCheck, OutOfCheck };

// A king in check stays attacked after a move of another piece (not en passant) whose
// target is neither on a line from the king nor a knight's jump away: such a move can
// neither take the checker nor step between it and the king. (bench -1.5% instructions)
inline bool CannotEvade(Square king, Square to) { return LineStep(king, to) == 0 && !IsKnightJump(to - king); }

// What a king's move from..to was to the Chess960 make: no castling, or castling made
// (legal) or taken back (illegal).
enum class Castled : std::uint8_t { No, Legal, Illegal };

// The rest of a make whose king steps from..to, when that castles from a shuffled back
// rank: everything the make writes before its switch is written, key holding the change
// of the move's squares alone. The king's arrival is always judged by the full attack test.
template <Side Us, MakeLevel Level>
[[gnu::noinline]] Castled MakeChess960Castling(Square from, Square to, std::uint8_t ply, std::uint64_t key) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const PlyState& prev = pos.plies[ply];
    PlyState& next = pos.plies[ply + 1];
    const std::uint8_t right = CastlingRightOf(prev, Us, from, to);
    if (right == 0) return Castled::No;
    const CastlingRoute& route = Chess960.routes[RouteIndex(right)];
    if constexpr (Level == MakeLevel::Full) {
        constexpr int KingIndex = PieceIndex(S::Own | King);
        key ^= PieceKeys[KingIndex][route.king] ^ PieceKeys[KingIndex][route.rook];  // the squares' change undone
        key ^= Chess960CastlingKeys<Us>(route);
        DropRight<S::ShortRight>(next.castling, key);
        DropRight<S::LongRight>(next.castling, key);
        next.key = key ^ EpKeys[NoSquare];
    }
    if constexpr (Level != MakeLevel::Leaf) next.pawnKey = prev.pawnKey;
    next.kingSquare[Us] = route.kingEnd;
    PlaceChess960Castling<Us>(route);
    if (IsAttacked(Us, std::uint8_t(ply + 1), NoSquare)) {
        TakeBackChess960Castling<Us>(route);
        return Castled::Illegal;
    }
    return Castled::Legal;
}

template <Side Us, MakeLevel Level, bool Shuffled>
bool MakeFor(Move move, std::uint8_t ply, KingState before = KingState::Unknown) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const PlyState& prev = pos.plies[ply];
    PlyState& next = pos.plies[ply + 1];
    const Square from = FromOf(move), to = ToOf(move);
    const unsigned captured = CapturedOf(move);
    const unsigned promotion = PromotionOf(move);
    const Square ep = prev.epSquare;
    const Piece moved = pos.board[from];

    next.side = S::Them;
    next.kingSquare[White] = prev.kingSquare[White];
    next.kingSquare[Black] = prev.kingSquare[Black];
    if constexpr (Level != MakeLevel::Leaf) {
        next.epSquare = NoSquare;
        next.material[White] = prev.material[White];
        next.material[Black] = prev.material[Black];
        next.queenSquare[White] = prev.queenSquare[White];
        next.queenSquare[Black] = prev.queenSquare[Black];
    }
    if constexpr (Level == MakeLevel::Full) {
        next.castling = prev.castling;
        next.lastMove = move;
        // A capture or a pawn move can never be undone: the clock starts again.
        next.halfMoves = captured != 0 || TypeOf(moved) == Pawn ? 0 : std::uint16_t(prev.halfMoves + 1);
    }

    std::uint64_t key = 0;
    std::uint32_t pawnKey = 0;
    if constexpr (Level == MakeLevel::Full) {
        const int index = PieceIndex(moved);
        key = prev.key ^ PieceKeys[index][from] ^ EpKeys[ep] ^ SideKey;
        if (promotion == 0) key ^= PieceKeys[index][to];
    }
    if constexpr (Level != MakeLevel::Leaf) {
        pawnKey = prev.pawnKey;
        if (captured != 0) {
            const Piece victim = pos.board[to];
            if constexpr (Level == MakeLevel::Full) {
                if (victim == Empty)  // en passant: the victim stands behind the target
                    key ^= PieceKeys[PieceIndex(pos.board[S::Victim(ep)])][S::Victim(ep)];
                else
                    key ^= PieceKeys[PieceIndex(victim)][to];
            }
            if (victim == S::EnemyPawn) pawnKey ^= PawnKeys[S::EnemyPawnRow][to];
        }
    }

    switch (TypeOf(moved)) {
        case King:
            if constexpr (Shuffled) {
                const Castled castled = MakeChess960Castling<Us, Level>(from, to, ply, key);
                if (castled != Castled::No) return castled == Castled::Legal;
            }
            if constexpr (Level == MakeLevel::Full) {
                key ^= MoveCastlingRook<Us, true>(from, to);
                DropRight<S::ShortRight>(next.castling, key);
                DropRight<S::LongRight>(next.castling, key);
            } else {
                MoveCastlingRook<Us, false>(from, to);
            }
            next.kingSquare[Us] = to;
            break;
        case Queen:
            if constexpr (Level != MakeLevel::Leaf) next.queenSquare[Us] = to;
            break;
        case Rook:
            if constexpr (Level == MakeLevel::Full) {
                if constexpr (!Shuffled) {
                    if (from == S::ShortCorner) DropRight<S::ShortRight>(next.castling, key);
                    if (from == S::LongCorner) DropRight<S::LongRight>(next.castling, key);
                }
            }
            break;
        case Pawn:
            if constexpr (Level != MakeLevel::Leaf) {
                pawnKey ^= PawnKeys[S::OwnPawnRow][from];
                if (promotion == 0) pawnKey ^= PawnKeys[S::OwnPawnRow][to];
            }
            if constexpr (Level == MakeLevel::Full) {
                // The neighbours of the target may be off-board cells, which hold 0.
                if (to == Square(from + 2 * S::Forward) &&
                    (pos.board[Square(to + 1)] == S::EnemyPawn || pos.board[Square(to - 1)] == S::EnemyPawn))
                    next.epSquare = Square(from + S::Forward);
            }
            if (IsEnPassant(move, moved, ep)) {
                pos.board[S::Victim(ep)] = Empty;
                if constexpr (Level != MakeLevel::Leaf) pawnKey ^= PawnKeys[S::EnemyPawnRow][S::Victim(ep)];
            }
            // A new queen is tracked when its side has none on the board; a second queen
            // stays untracked, as the evaluation knows at most one per side.
            if constexpr (Level != MakeLevel::Leaf) {
                if (promotion == Queen && next.queenSquare[Us] == NoSquare) next.queenSquare[Us] = to;
            }
            break;
        default: break;
    }

    if constexpr (Level == MakeLevel::Full) {
        if constexpr (Shuffled) {
            const RightsAndKey after = DropChess960Rights(from, to, {next.castling, key});
            next.castling = after.castling;
            key = after.key;
        } else {
            // A rook captured on its corner takes its right with it, whoever captures.
            if (to == S::TheirShortCorner) DropRight<S::TheirShortRight>(next.castling, key);
            if (to == S::TheirLongCorner) DropRight<S::TheirLongRight>(next.castling, key);
        }
    }
    // The quiescence make keeps no rights, and from its records no castling is ever
    // played: there the shuffled rules, which read the rights, see none.
    if constexpr (Level == MakeLevel::Quiescence && Shuffled) next.castling = 0;

    if constexpr (Level != MakeLevel::Leaf) {
        if (captured != 0) {
            next.material[S::Them] -= PieceValue[captured];
            if (to == next.queenSquare[S::Them]) next.queenSquare[S::Them] = NoSquare;
        }
        if (promotion != 0) next.material[Us] += PieceValue[promotion] - PieceValue[Pawn];
    }

    pos.board[to] = promotion != 0 ? Piece(S::Own | promotion) : moved;
    pos.board[from] = Empty;

    if constexpr (Level == MakeLevel::Full) {
        if (promotion != 0) key ^= PieceKeys[PieceIndex(pos.board[to])][to];
        next.key = key ^ EpKeys[next.epSquare];
    }
    if constexpr (Level != MakeLevel::Leaf) next.pawnKey = pawnKey;

    const Square king = next.kingSquare[Us];
    bool exposed;
    if (before == KingState::Unknown || TypeOf(moved) == King || IsEnPassant(move, moved, ep))
        exposed = IsAttacked(Us, std::uint8_t(ply + 1), NoSquare);
    else if (before == KingState::OutOfCheck)
        exposed = ExposedThrough<Us>(king, from);
    else
        exposed = CannotEvade(king, to) || IsAttacked(Us, std::uint8_t(ply + 1), NoSquare);
    if (exposed) {
        UnmakeFor<Us, Shuffled>(move, ply);
        return false;
    }
    return true;
}

template <bool Shuffled>
inline bool MakeFullFor(Move move, std::uint8_t ply, KingState before) {
    return ThisPosition().plies[ply].side == White ? MakeFor<White, MakeLevel::Full, Shuffled>(move, ply, before)
                                                   : MakeFor<Black, MakeLevel::Full, Shuffled>(move, ply, before);
}

template <bool Shuffled>
inline bool MakeQuiescenceFor(Move move, std::uint8_t ply) {
    const PlyState& state = ThisPosition().plies[ply];
    const KingState before = state.inCheck ? KingState::InCheck : KingState::OutOfCheck;
    return state.side == White ? MakeFor<White, MakeLevel::Quiescence, Shuffled>(move, ply, before)
                               : MakeFor<Black, MakeLevel::Quiescence, Shuffled>(move, ply, before);
}

inline KingState KingStateOf(bool moverInCheck) {
    return moverInCheck ? KingState::InCheck : KingState::OutOfCheck;
}

}  // namespace

template <bool Shuffled>
bool MakeMoveFor(Move move, std::uint8_t ply) {
    return MakeFullFor<Shuffled>(move, ply, KingState::Unknown);
}
template <bool Shuffled>
bool MakeMoveFor(Move move, std::uint8_t ply, bool moverInCheck) {
    return MakeFullFor<Shuffled>(move, ply, KingStateOf(moverInCheck));
}
template <bool Shuffled>
bool MakeQuiescenceMoveFor(Move move, std::uint8_t ply) {
    return MakeQuiescenceFor<Shuffled>(move, ply);
}
template <bool Shuffled>
void UnmakeMoveFor(Move move, std::uint8_t ply) {
    ThisPosition().plies[ply].side == White ? UnmakeFor<White, Shuffled>(move, ply)
                                            : UnmakeFor<Black, Shuffled>(move, ply);
}

namespace {

// KeyAfter of a king's move from..to that castles from a shuffled back rank, from key,
// which holds the change of the move's squares alone; 0 for any other move.
template <Side Us>
[[gnu::noinline]] std::uint64_t KeyAfterChess960Castling(Square from, Square to, std::uint8_t ply,
                                                         std::uint64_t key) {
    using S = SideTraits<Us>;
    const std::uint8_t right = CastlingRightOf(ThisPosition().plies[ply], Us, from, to);
    if (right == 0) return 0;
    constexpr int KingIndex = PieceIndex(S::Own | King);
    key ^= PieceKeys[KingIndex][from] ^ PieceKeys[KingIndex][to];  // the squares' change undone
    key ^= Chess960CastlingKeys<Us>(Chess960.routes[RouteIndex(right)]);
    std::uint8_t castling = ThisPosition().plies[ply].castling;
    DropRight<S::ShortRight>(castling, key);
    DropRight<S::LongRight>(castling, key);
    return key ^ EpKeys[NoSquare];
}

// The full make's key changes, worked out on the Board before the move. The make keeps
// its own copy, woven into its Board writes: a make that took its key from here measured
// 1.5% slower on bench. (The early fetch it serves: bench 1.017x nodes/s.)
template <Side Us, bool Shuffled>
std::uint64_t KeyAfterFor(Move move, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const PlyState& prev = pos.plies[ply];
    const Square from = FromOf(move), to = ToOf(move);
    const unsigned promotion = PromotionOf(move);
    const Square ep = prev.epSquare;
    const Piece moved = pos.board[from];
    const int index = PieceIndex(moved);
    std::uint64_t key = prev.key ^ PieceKeys[index][from] ^ EpKeys[ep] ^ SideKey;
    key ^= promotion == 0 ? PieceKeys[index][to] : PieceKeys[PieceIndex(Piece(S::Own | promotion))][to];
    if (CapturedOf(move) != 0) {
        const Piece victim = pos.board[to];
        if (victim == Empty)  // en passant: the victim stands behind the target
            key ^= PieceKeys[PieceIndex(pos.board[S::Victim(ep)])][S::Victim(ep)];
        else
            key ^= PieceKeys[PieceIndex(victim)][to];
    }
    std::uint8_t castling = prev.castling;
    Square epAfter = NoSquare;
    switch (TypeOf(moved)) {
        case King:
            if constexpr (Shuffled) {
                if (const std::uint64_t after = KeyAfterChess960Castling<Us>(from, to, ply, key)) return after;
            }
            if (S::IsCastling(from, to)) {
                const RookWalk rook = S::CastlingRook(to);
                const int rookIndex = PieceIndex(pos.board[rook.corner]);
                key ^= PieceKeys[rookIndex][rook.corner] ^ PieceKeys[rookIndex][rook.end];
            }
            DropRight<S::ShortRight>(castling, key);
            DropRight<S::LongRight>(castling, key);
            break;
        case Rook:
            if constexpr (!Shuffled) {
                if (from == S::ShortCorner) DropRight<S::ShortRight>(castling, key);
                if (from == S::LongCorner) DropRight<S::LongRight>(castling, key);
            }
            break;
        case Pawn:
            if (to == Square(from + 2 * S::Forward) &&
                (pos.board[Square(to + 1)] == S::EnemyPawn || pos.board[Square(to - 1)] == S::EnemyPawn))
                epAfter = Square(from + S::Forward);
            break;
        default: break;
    }
    if constexpr (Shuffled) {
        key = DropChess960Rights(from, to, {castling, key}).key;
    } else {
        if (to == S::TheirShortCorner) DropRight<S::TheirShortRight>(castling, key);
        if (to == S::TheirLongCorner) DropRight<S::TheirLongRight>(castling, key);
    }
    return key ^ EpKeys[epAfter];
}

}  // namespace

template <bool Shuffled>
std::uint64_t KeyAfterFor(Move move, std::uint8_t ply) {
    return ThisPosition().plies[ply].side == White ? KeyAfterFor<White, Shuffled>(move, ply)
                                                   : KeyAfterFor<Black, Shuffled>(move, ply);
}

MoveGuard GuardMoves(std::uint8_t ply) {
    const PlyState& state = ThisPosition().plies[ply];
    const Side side = Side(state.side);
    MoveGuard guard;
    guard.king = state.kingSquare[side];
    guard.inCheck = InCheckWithPins(side, guard.king, guard.pinned);
    return guard;
}

namespace {

// What the guard cannot judge: a king in check, a king move, en passant.
template <Side Us>
inline bool GuardCannotJudge(Move move, std::uint8_t ply, const MoveGuard& guard, Piece moved) {
    using S = SideTraits<Us>;
    return guard.inCheck || moved == (S::Own | King) ||
           IsEnPassant(move, moved, ThisPosition().plies[ply].epSquare);
}

// What the guard cannot judge is made by the leaf make and taken back; any other move
// is judged by its pin, without the make. (The guard took perft 5 from 2.29G to 1.57G
// instructions, -32%; leaving the judged moves unplayed took TEST from 2.38 s to 1.50 s.)
template <Side Us, bool Shuffled>
inline bool IsLegalLeafFor(Move move, std::uint8_t ply, const MoveGuard& guard) {
    const Square from = FromOf(move), to = ToOf(move);
    const Piece moved = ThisPosition().board[from];
    if (GuardCannotJudge<Us>(move, ply, guard, moved)) {
        if (!MakeFor<Us, MakeLevel::Leaf, Shuffled>(move, ply)) return false;
        UnmakeFor<Us, Shuffled>(move, ply);
        return true;
    }
    return Unpinned(guard, from, to);
}

}  // namespace

namespace {

// Walks from a along step to the first piece; true when it stands on b.
inline bool ClearLine(Square a, Square b, int step) {
    Square t = Square(a + step);
    while (t != b && ThisPosition().board[t] == Empty && OnBoard(t)) t = Square(t + step);
    return t == b;
}

// Whether the piece that has just gone from from to to checks the enemy king on king:
// by itself, or by uncovering a slider behind the square it left. Not for castling or en
// passant, which change a second square. (A king step looks only at the line it leaves:
// bench -2.3% instructions.)
template <Side Us>
bool ChecksFrom(Square from, Square to, Square king) {
    using S = SideTraits<Us>;
    const Piece moved = ThisPosition().board[to];
    const int step = LineStep(to, king);
    const bool straight = step == 1 || step == -1 || step == 16 || step == -16;
    switch (TypeOf(moved)) {
        case Pawn:
            if (king == Square(to + S::Forward - 1) || king == Square(to + S::Forward + 1)) return true;
            break;
        case Knight:
            if (IsKnightJump(king - to)) return true;
            break;
        case Queen:
            if (step != 0 && ClearLine(to, king, step)) return true;
            break;
        case Rook:
            if (straight && ClearLine(to, king, step)) return true;
            break;
        case Bishop:
            if (step != 0 && !straight && ClearLine(to, king, step)) return true;
            break;
        default:  // a king never checks by itself
            break;
    }
    // A slider uncovered behind the square left.
    const int open = LineStep(king, from);
    return open != 0 && SliderAlong<S::Own>(king, open);
}

template <Side Us, bool Shuffled>
bool GivesCheckFor(Move move, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const Square from = FromOf(move), to = ToOf(move);
    const Square king = pos.plies[ply + 1].kingSquare[S::Them];
    const Piece moved = pos.board[to];
    // Castling also moves a rook, en passant empties a second square.
    bool castling;
    if constexpr (Shuffled)
        castling = CastlingRightOf(pos.plies[ply], Us, from, to) != 0;
    else
        castling = TypeOf(moved) == King && S::IsCastling(from, to);
    if (castling || IsEnPassant(move, moved, pos.plies[ply].epSquare))
        return IsAttacked(S::Them, std::uint8_t(ply + 1), NoSquare);
    return ChecksFrom<Us>(from, to, king);
}

// The probe moves the piece on the Board alone, judges, and puts both cells back. (bench
// 1.019x nodes/s, -1.2% instructions, against a make taken back)
template <Side Us>
MoveProbe ProbeMoveFor(Move move, std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    const PlyState& state = pos.plies[ply];
    const Square from = FromOf(move), to = ToOf(move);
    const Piece moved = pos.board[from];
    if (TypeOf(moved) == King || IsEnPassant(move, moved, state.epSquare)) return MoveProbe::Unsure;
    const Piece victim = pos.board[to];
    const unsigned promotion = PromotionOf(move);
    pos.board[to] = promotion != 0 ? Piece(S::Own | promotion) : moved;
    pos.board[from] = Empty;
    MoveProbe result = MoveProbe::Silent;
    if (ExposedThrough<Us>(state.kingSquare[Us], from))
        result = MoveProbe::Illegal;
    else if (ChecksFrom<Us>(from, to, state.kingSquare[S::Them]))
        result = MoveProbe::Unsure;
    pos.board[from] = moved;
    pos.board[to] = victim;
    return result;
}

}  // namespace

template <bool Shuffled>
bool GivesCheckFor(Move move, std::uint8_t ply) {
    return ThisPosition().plies[ply].side == White ? GivesCheckFor<White, Shuffled>(move, ply)
                                                   : GivesCheckFor<Black, Shuffled>(move, ply);
}

MoveProbe ProbeMove(Move move, std::uint8_t ply) {
    return ThisPosition().plies[ply].side == White ? ProbeMoveFor<White>(move, ply)
                                                   : ProbeMoveFor<Black>(move, ply);
}

template <bool Shuffled>
bool IsLegalLeafMoveFor(Move move, std::uint8_t ply, const MoveGuard& guard) {
    return ThisPosition().plies[ply].side == White ? IsLegalLeafFor<White, Shuffled>(move, ply, guard)
                                                   : IsLegalLeafFor<Black, Shuffled>(move, ply, guard);
}

// Dropped before the ordering, not rejected by the makes: bench 1.034x nodes/s.
void DropHopelessEvasions(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    PlyState& state = pos.plies[ply];
    const Square king = state.kingSquare[state.side];
    const Square ep = state.epSquare;
    const std::uint64_t answers = CheckAnswerSquares(Side(state.side), king);
    Move* const first = &pos.moves.moves[FirstSlot(ply)];
    Move* const end = first + state.moveCount;
    Move* out = first;
    for (const Move* m = first; m != end; ++m) {
        const Square from = FromOf(*m), to = ToOf(*m);
        if (from == king || IsEnPassant(*m, pos.board[from], ep) || (answers & Bit64(to))) *out++ = *m;
    }
    state.moveCount = std::int32_t(out - first);
}

void MakeNullMove(std::uint8_t ply) {
    PositionState& pos = ThisPosition();
    const PlyState& node = pos.plies[ply];
    CopyPlyState(ply, std::uint8_t(ply + 1));
    PlyState& next = pos.plies[ply + 1];
    next.side = std::uint8_t(1 - node.side);
    next.key = node.key ^ EpKeys[node.epSquare] ^ EpKeys[NoSquare] ^ SideKey;
    next.epSquare = NoSquare;
    next.halfMoves = std::uint16_t(node.halfMoves + 1);
}

void CopyPlyState(std::uint8_t source, std::uint8_t target) {
    PositionState& pos = ThisPosition();
    const PlyState& from = pos.plies[source];
    PlyState& to = pos.plies[target];
    to.side = from.side;
    to.castling = from.castling;
    to.epSquare = from.epSquare;
    to.halfMoves = from.halfMoves;
    to.key = from.key;
    to.pawnKey = from.pawnKey;
    to.material[White] = from.material[White];
    to.material[Black] = from.material[Black];
    to.kingSquare[White] = from.kingSquare[White];
    to.kingSquare[Black] = from.kingSquare[Black];
    to.queenSquare[White] = from.queenSquare[White];
    to.queenSquare[Black] = from.queenSquare[Black];
    to.lastMove = from.lastMove;
}

// Both castling rules of each.
#define KOVRANT_MAKES_FOR(Shuffled)                                    \
    template bool MakeMoveFor<Shuffled>(Move, std::uint8_t);           \
    template bool MakeMoveFor<Shuffled>(Move, std::uint8_t, bool);     \
    template bool MakeQuiescenceMoveFor<Shuffled>(Move, std::uint8_t); \
    template void UnmakeMoveFor<Shuffled>(Move, std::uint8_t);         \
    template std::uint64_t KeyAfterFor<Shuffled>(Move, std::uint8_t);  \
    template bool GivesCheckFor<Shuffled>(Move, std::uint8_t);         \
    template bool IsLegalLeafMoveFor<Shuffled>(Move, std::uint8_t, const MoveGuard&);
KOVRANT_MAKES_FOR(false)
KOVRANT_MAKES_FOR(true)
#undef KOVRANT_MAKES_FOR
