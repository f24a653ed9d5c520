// position/attack.cpp: attack detection on the bare Board.
#include "position/attack.h"

#include "position/sides.h"

namespace {

// Off-board cells hold 0, so a cell read one step off the edge never matches an
// attacker; only the ray walks need the 0x88 test to know where to stop.
template <int Step>
constexpr bool StraightStep = Step == 1 || Step == -1 || Step == 16 || Step == -16;

// True when cell holds an enemy slider that moves along this line.
template <Side Us, int Step>
constexpr bool SlidesAlong(Piece cell) {
    constexpr Piece Enemy = SideTraits<Us>::Enemy;
    return StraightStep<Step> ? (cell | 1) == (Enemy | Rook)
                              : cell == (Enemy | Bishop) || cell == (Enemy | Queen);
}

// Walks the line from s: true when its first piece attacks s (an adjacent king, or a
// pawn striking along it, or a slider of the line's kind); t and cell end on that piece
// (a 0 cell off the board).
template <Side Us, int Step>
inline bool LineAttack(Square s, Square& t, Piece& cell) {
    PositionState& pos = ThisPosition();
    using S = SideTraits<Us>;
    // A pawn attacks towards the side it moves: black pawns strike downwards.
    constexpr bool PawnStrikesHere = !StraightStep<Step> && (Us == White ? Step > 0 : Step < 0);
    t = Square(s + Step);
    cell = pos.board[t];
    if (cell == (S::Enemy | King)) return true;
    if (PawnStrikesHere && cell == S::EnemyPawn) return true;
    while (cell == Empty && OnBoard(t)) {
        t = Square(t + Step);
        cell = pos.board[t];
    }
    return SlidesAlong<Us, Step>(cell);
}

template <Side Us, int Step>
inline bool AttackedAlong(Square s) {
    Square t;
    Piece cell;
    return LineAttack<Us, Step>(s, t, cell);
}

// An enemy knight a jump away from s; off-board cells hold 0 and never match.
template <Side Us>
inline bool KnightAttacks(Square s) {
    PositionState& pos = ThisPosition();
    constexpr Piece TheirKnight = SideTraits<Us>::EnemyKnight;
    return (pos.board[Square(s + 14)] == TheirKnight) | (pos.board[Square(s - 14)] == TheirKnight) |
           (pos.board[Square(s + 18)] == TheirKnight) | (pos.board[Square(s - 18)] == TheirKnight) |
           (pos.board[Square(s + 31)] == TheirKnight) | (pos.board[Square(s - 31)] == TheirKnight) |
           (pos.board[Square(s + 33)] == TheirKnight) | (pos.board[Square(s - 33)] == TheirKnight);
}

template <Side Us>
bool AttackedFor(Square s) {
    if (KnightAttacks<Us>(s)) return true;
    return AttackedAlong<Us, +1>(s) || AttackedAlong<Us, -1>(s) || AttackedAlong<Us, +16>(s) ||
           AttackedAlong<Us, -16>(s) || AttackedAlong<Us, +15>(s) || AttackedAlong<Us, -15>(s) ||
           AttackedAlong<Us, +17>(s) || AttackedAlong<Us, -17>(s);
}

}  // namespace

bool IsAttacked(Side side, std::uint8_t ply, Square square) {
    if (square == NoSquare) square = ThisPosition().plies[ply].kingSquare[side];
    return side == White ? AttackedFor<White>(square) : AttackedFor<Black>(square);
}

namespace {

// One line from the king: an attacker on it gives check; otherwise, when its first piece
// is ours and the next one beyond is an enemy slider of the line's kind, that piece is
// pinned. The attack test is LineAttack, IsAttacked's own, so the check answer is the same.
// (Check and pins in one walk: perft 5 -3.6% instructions against two.)
template <Side Us, int Step>
inline bool CheckOrPinOnLine(Square king, std::uint64_t& pinned) {
    constexpr Piece Own = SideTraits<Us>::Own;
    Square t;
    Piece cell;
    if (LineAttack<Us, Step>(king, t, cell)) return true;
    if (cell & Own) {  // off the board the walk ends on a 0 cell
        const Square shield = t;
        do {
            t = Square(t + Step);
            cell = ThisPosition().board[t];
        } while (cell == Empty && OnBoard(t));
        if (SlidesAlong<Us, Step>(cell)) pinned |= Bit64(shield);
    }
    return false;
}

template <Side Us>
bool CheckOrPinsFor(Square king, std::uint64_t& pinned) {
    const bool byKnight = KnightAttacks<Us>(king);
    pinned = 0;
    return byKnight || CheckOrPinOnLine<Us, +1>(king, pinned) || CheckOrPinOnLine<Us, -1>(king, pinned) ||
           CheckOrPinOnLine<Us, +16>(king, pinned) || CheckOrPinOnLine<Us, -16>(king, pinned) ||
           CheckOrPinOnLine<Us, +15>(king, pinned) || CheckOrPinOnLine<Us, -15>(king, pinned) ||
           CheckOrPinOnLine<Us, +17>(king, pinned) || CheckOrPinOnLine<Us, -17>(king, pinned);
}

}  // namespace

bool InCheckWithPins(Side side, Square king, std::uint64_t& pinned) {
    return side == White ? CheckOrPinsFor<White>(king, pinned) : CheckOrPinsFor<Black>(king, pinned);
}

namespace {

// Adds the line from the king to its first piece when that piece checks along it. (The
// answer squares let the quiescence search drop hopeless evasions: bench 0.933x instructions.)
template <Side Us, int Step>
inline void AddCheckLine(Square king, std::uint64_t& squares, int& checkers) {
    Square t;
    Piece cell;
    if (!LineAttack<Us, Step>(king, t, cell)) return;
    ++checkers;
    for (Square s = Square(king + Step); s != t; s = Square(s + Step)) squares |= Bit64(s);
    squares |= Bit64(t);
}

template <Side Us>
std::uint64_t CheckAnswersFor(Square king) {
    constexpr Piece TheirKnight = SideTraits<Us>::EnemyKnight;
    std::uint64_t squares = 0;
    int checkers = 0;
    for (const int jump : {14, -14, 18, -18, 31, -31, 33, -33}) {
        const Square s = Square(king + jump);
        if (ThisPosition().board[s] == TheirKnight) {
            ++checkers;
            squares |= Bit64(s);
        }
    }
    AddCheckLine<Us, +1>(king, squares, checkers);
    AddCheckLine<Us, -1>(king, squares, checkers);
    AddCheckLine<Us, +16>(king, squares, checkers);
    AddCheckLine<Us, -16>(king, squares, checkers);
    AddCheckLine<Us, +15>(king, squares, checkers);
    AddCheckLine<Us, -15>(king, squares, checkers);
    AddCheckLine<Us, +17>(king, squares, checkers);
    AddCheckLine<Us, -17>(king, squares, checkers);
    return checkers == 1 ? squares : 0;
}

}  // namespace

std::uint64_t CheckAnswerSquares(Side side, Square king) {
    return side == White ? CheckAnswersFor<White>(king) : CheckAnswersFor<Black>(king);
}
