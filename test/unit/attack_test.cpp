// position/attack: which squares the other side attacks.
#include "position/attack.h"

#include <gtest/gtest.h>

#include "position_fixture.h"

namespace {

struct AttackCase {
    const char* name;
    const char* fen;
    Side side;      // whose square is examined
    Square square;  // NoSquare: that side's king
    bool attacked;
};

class Attacks : public FreshPosition, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(Attacks, AnswerAsTheBoardShows) {
    const AttackCase& c = GetParam();
    Load(c.fen);
    EXPECT_EQ(IsAttacked(c.side, 0, c.square), c.attacked) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Attack, Attacks,
    ::testing::Values(
        AttackCase{"KingAdjacent", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", White, D4, true},
        AttackCase{"KingTwoAway", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", White, D2, false},
        AttackCase{"KingAdjacentAlongRank", "8/8/8/8/8/8/8/K1k1r3 w - - 0 1", White, B1, true},
        AttackCase{"KingBlocksTheRayBehindIt", "7K/8/8/8/8/3k4/8/3r4 w - - 0 1", White, D5, false},
        AttackCase{"BlackPawnStrikesDown", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", White, E4, true},
        AttackCase{"BlackPawnStrikesDownLeft", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", White, C4, true},
        AttackCase{"BlackPawnNotAhead", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", White, D4, false},
        AttackCase{"BlackPawnNotBackwards", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", White, E6, false},
        AttackCase{"WhitePawnStrikesUp", "4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", Black, E5, true},
        AttackCase{"WhitePawnStrikesUpLeft", "4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", Black, C5, true},
        AttackCase{"WhitePawnNotBackwards", "4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", Black, C3, false},
        AttackCase{"OwnPawnDoesNotAttack", "4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", White, E5, false},
        AttackCase{"KnightFromA1WrapsOffBoard", "4k3/8/8/8/8/8/8/n3K3 w - - 0 1", White, B3, true},
        AttackCase{"KnightNoWrapAcrossEdge", "4k3/8/8/8/8/8/8/4K2n w - - 0 1", White, A2, false},
        AttackCase{"KnightEightSquares", "4k3/8/8/3n4/8/8/8/4K3 w - - 0 1", White, F6, true},
        AttackCase{"RookAlongFile", "3rk3/8/8/8/8/8/8/3K4 w - - 0 1", White, NoSquare, true},
        AttackCase{"RookBlockedByOwnPiece", "3rk3/8/8/3P4/8/8/8/3K4 w - - 0 1", White, NoSquare, false},
        AttackCase{"RookNotDiagonally", "4k3/8/8/8/8/8/1r6/K7 w - - 0 1", White, NoSquare, false},
        AttackCase{"BishopNotOrthogonally", "4k3/8/8/8/8/8/b7/K7 w - - 0 1", White, NoSquare, false},
        AttackCase{"BishopFromAfar", "4k3/8/8/4b3/8/8/8/K7 w - - 0 1", White, NoSquare, true},
        AttackCase{"EnemyRookBlocksDiagonal", "4k3/8/8/4b3/8/2r5/8/K7 w - - 0 1", White, NoSquare, false},
        AttackCase{"QueenBothWays", "4k3/8/8/8/8/8/8/K6q w - - 0 1", White, NoSquare, true},
        AttackCase{"QueenDiagonal", "4k3/8/8/8/8/8/6q1/7K w - - 0 1", White, H2, true},
        AttackCase{"EdgeWalkStops", "4k3/8/8/8/8/8/8/r6K w - - 0 1", White, G2, false},
        AttackCase{"BlackKingByWhiteQueen", "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1", Black, NoSquare, true},
        AttackCase{"ContentOfSquareIgnored", "4k3/8/8/8/8/8/8/r2N2K1 w - - 0 1", Black, D1, false},
        AttackCase{"SquareHoldingOwnPieceStillAttacked", "4k3/8/8/8/8/8/8/r2N2K1 w - - 0 1", White, D1, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FreshPosition, NoSquareReadsTheKingOfTheGivenRecord) {
    Load("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    PlyStack[3].kingSquare[White] = H8;  // only the record decides which square is examined
    EXPECT_TRUE(IsAttacked(White, 0, NoSquare));
    EXPECT_FALSE(IsAttacked(White, 3, NoSquare));
}

}  // namespace
