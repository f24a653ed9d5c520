// position/attack: which squares the other side attacks.
#include "position/attack.h"

#include <gtest/gtest.h>

#include "position_fixture.h"

namespace {

// Checks the attack queries against positions given as FEN strings. Each test loads its position
// first, because the queries take no board argument and work on the shared position and the
// records of PlyStack. One table asks whether a single square is attacked, a second compares the
// check flag and pin mask of the side to move, and a third compares the squares on which a check
// can be answered. The row's name labels a failure and also becomes the suffix of the generated
// test name.
struct AttackCase {
    // Used as the test name suffix, so GoogleTest needs it to be unique within the table and made
    // of letters, digits or underscores.
    const char* name;
    const char* fen;
    // Independent of the side to move in the FEN: OwnPawnDoesNotAttack asks about White although
    // Black is to move.
    Side side;      // whose square is examined
    Square square;  // NoSquare: that side's king
    bool attacked;
};

class Attacks : public FreshPosition, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(Attacks, AnswerAsTheBoardShows) {
    const AttackCase& c = GetParam();
    // Must precede the query, which sees only the position loaded last.
    Load(c.fen);
    // The 0 selects PlyStack[0], whose king square is used when the row gives NoSquare.
    EXPECT_EQ(IsAttacked(c.side, 0, c.square), c.attacked) << c.name;
}

// Most rows come in pairs, one attacked and one just out of reach. In KingBlocksTheRayBehindIt the
// rook on d1 looks up the d-file but its own king on d3 stops it, and that king is two ranks from
// d5, so the answer is false. In EnemyRookBlocksDiagonal the rook on c3 shuts off the bishop on e5
// from a1 without attacking a1 itself.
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

// The board stays the same for both calls. Record 0 has the king on e1, which the rook on a1
// reaches through b1, c1 and d1; record 3 is made to say h8, which neither the rook nor the king
// on e8 reaches.
TEST_F(FreshPosition, NoSquareReadsTheKingOfTheGivenRecord) {
    Load("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    PlyStack[3].kingSquare[White] = H8;  // only the record decides which square is examined
    EXPECT_TRUE(IsAttacked(White, 0, NoSquare));
    EXPECT_FALSE(IsAttacked(White, 3, NoSquare));
}

struct PinCase {
    const char* name;
    const char* fen;
    bool inCheck;
    // One bit per pinned piece of the side to move. A piece counts even if it could still move
    // along the pin line, as the rook on e4 facing the rook on e8 does.
    std::uint64_t pinned;  // meaningful only out of check
};

class Pins : public FreshPosition, public ::testing::WithParamInterface<PinCase> {};

TEST_P(Pins, CheckAsIsAttackedAndEveryPinOfTheFourLines) {
    const PinCase& c = GetParam();
    Load(c.fen);
    const Side side = Side(PlyStack[0].side);
    // Starts with all bits set, a value no row expects, so a call that left the mask unwritten out
    // of check would fail the comparison below.
    std::uint64_t pinned = ~std::uint64_t(0);
    EXPECT_EQ(InCheckWithPins(side, PlyStack[0].kingSquare[side], pinned), c.inCheck) << c.name;
    // The two functions must agree on check for the same king, so a change to one has to be
    // matched in the other.
    EXPECT_EQ(IsAttacked(side, 0, NoSquare), c.inCheck) << c.name;
    // Rows in check carry 0 only as a filler, and the mask is not compared for them.
    if (!c.inCheck) {
        EXPECT_EQ(pinned, c.pinned) << c.name;
    }
}

// In FourLines each of the four pinned pieces stands alone between the king on e1 and a slider: e4
// before e8, c3 before a5, f2 before h4 and c1 before a1. FourLinesBlack is the same position with
// ranks mirrored and colours swapped, which catches a direction or colour handled for one side
// only.
INSTANTIATE_TEST_SUITE_P(Attack, Pins,
                         ::testing::Values(
                             // Rook on a file, knight and pawn on diagonals, queen on a rank.
                             PinCase{"FourLines", "4r2k/8/8/b7/4R2q/2N5/5P2/r1Q1K3 w - - 0 1", false,
                                     Bit64(E4) | Bit64(C3) | Bit64(F2) | Bit64(C1)},
                             PinCase{"FourLinesBlack", "R1q1k3/5p2/2n5/4r2Q/B7/8/8/4R2K b - - 0 1", false,
                                     Bit64(E5) | Bit64(C6) | Bit64(F7) | Bit64(C8)},
                             // Two pieces between, an enemy piece between, a slider of the wrong kind: no pin.
                             PinCase{"NoPins", "4r2k/8/8/b7/4R3/2n5/4NP1r/4K3 w - - 0 1", false, 0},
                             PinCase{"CheckByKnight", "7k/8/8/8/8/3n4/8/4K3 w - - 0 1", true, 0},
                             PinCase{"CheckByPawn", "7k/8/8/8/8/8/3p4/4K3 w - - 0 1", true, 0},
                             PinCase{"CheckThroughTheOtherLines", "7k/8/8/8/8/8/8/1q2K2r w - - 0 1", true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct AnswerCase {
    const char* name;
    const char* fen;
    // Zero covers two different situations, no check and two checkers at once, so the mask alone
    // can't tell them apart.
    std::uint64_t squares;
};

class CheckAnswers : public FreshPosition, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CheckAnswers, AreTheCheckerAndTheSquaresBetween) {
    const AnswerCase& c = GetParam();
    Load(c.fen);
    // The king examined is that of the side to move, so the w or b field of the FEN decides which
    // king a row is about.
    const Side side = Side(PlyStack[0].side);
    EXPECT_EQ(CheckAnswerSquares(side, PlyStack[0].kingSquare[side]), c.squares) << c.name;
}

// The checker's own square is in the mask and the king's is not: a bishop on b2 checking f6 gives
// b2, c3, d4 and e5. Knight, pawn and adjacent queen leave nothing to block, so only their own
// square remains. In TwoCheckers the rook on e8 and the bishop on b4 both hit e1, and no single
// capture or block meets both, hence 0.
INSTANTIATE_TEST_SUITE_P(Attack, CheckAnswers,
                         ::testing::Values(AnswerCase{"RookOnTheFile", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1",
                                                      Bit64(E2) | Bit64(E3) | Bit64(E4) | Bit64(E5) | Bit64(E6) |
                                                          Bit64(E7) | Bit64(E8)},
                                           AnswerCase{"BishopAlongsideBlack", "8/8/5k2/8/8/8/1B6/K7 b - - 0 1",
                                                      Bit64(B2) | Bit64(C3) | Bit64(D4) | Bit64(E5)},
                                           AnswerCase{"QueenNextToTheKing", "7k/8/8/8/8/8/4q3/4K3 w - - 0 1",
                                                      Bit64(E2)},
                                           AnswerCase{"Knight", "7k/8/8/8/8/3n4/8/4K3 w - - 0 1", Bit64(D3)},
                                           AnswerCase{"Pawn", "7k/8/8/8/8/8/3p4/4K3 w - - 0 1", Bit64(D2)},
                                           AnswerCase{"TwoCheckers", "4r1k1/8/8/8/1b6/8/8/R3K2R w KQ - 0 1", 0},
                                           AnswerCase{"NoCheck", StartFen, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
