// eval/param: the evaluation tables and the computed square geometry.
#include "eval/param.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks the evaluation's constant tables and the square geometry against expected values. Squares
// are numbered rank * 16 + file in tables of 128 entries, so half of every row of sixteen lies off
// the board. The fixture fills the computed tables ahead of each test, and the tests then only
// read them. Named squares fix the orientation and the exceptions, while loops over the board
// compare mirrored squares or apply a rule to find a value in the wrong place.
struct NamedTable {
    const char* name;
    const std::int8_t* values;
};

// The name goes into the failure message. A new square table has to be listed here for its padding
// to be checked; SquareColour has a loop of its own.
const NamedTable SquareTables[] = {
    {"KingMiddlePst", KingMiddlePst},
    {"KingEndPst", KingEndPst},
    {"QueenPst", QueenPst},
    {"RookPst", RookPst},
    {"BishopPst", BishopPst},
    {"KnightPst", KnightPst},
    {"PawnPst", PawnPst},
    {"MateCornerDark", MateCornerDark},
    {"MateCornerLight", MateCornerLight},
};

// Flips the three file bits and leaves the rank alone: E4 is 0x34 and becomes D4, 0x33. Applying
// it twice gives the first square back.
constexpr Square FileMirror(Square s) { return Square(s ^ 7); }

}  // namespace

class ParamTest : public ::testing::Test {
protected:
    void SetUp() override { InitSquareTables(); }
};

// A rank entered with seven or nine values shifts every later square; the padding
// entries then stop being zero.
TEST_F(ParamTest, OffBoardEntriesOfEverySquareTableAreZero) {
    for (const NamedTable& table : SquareTables) {
        for (int s = 0; s < 128; ++s) {
            // Files 8 to 15 of each row are padding: 8 to 15, 24 to 31, and so on up to 127.
            if (OnBoard(s)) continue;
            EXPECT_EQ(table.values[s], 0) << table.name << " at " << s;
        }
    }
    for (int s = 0; s < 128; ++s) {
        if (OnBoard(s)) continue;
        EXPECT_EQ(SquareColour[s], 0) << s;
    }
}

TEST_F(ParamTest, TablesAreOrientedWithTheWhiteBackRankFirst) {
    EXPECT_EQ(KnightPst[A1], -45);
    EXPECT_EQ(KnightPst[B1], -14);
    EXPECT_EQ(KnightPst[A7], -30);
    EXPECT_EQ(KnightPst[D6], 24);
    // D2 and D7 swap under a rank flip, so a pawn table entered from rank eight downwards would
    // read 30 here instead of -15.
    EXPECT_EQ(PawnPst[D2], -15);
    EXPECT_EQ(PawnPst[D3], 0);
    EXPECT_EQ(PawnPst[C3], 8);
    EXPECT_EQ(PawnPst[D7], 30);
    EXPECT_EQ(QueenPst[A8], -15);
    EXPECT_EQ(QueenPst[A4], -2);
    EXPECT_EQ(QueenPst[C1], 8);
    EXPECT_EQ(BishopPst[B2], 6);
    EXPECT_EQ(BishopPst[C6], 7);
    EXPECT_EQ(KingMiddlePst[G1], 30);
    EXPECT_EQ(KingMiddlePst[E4], -40);
}

TEST_F(ParamTest, PrintedIrregularitiesAreKept) {
    EXPECT_EQ(KingEndPst[H3], 8);
    EXPECT_EQ(KingEndPst[H6], 8);
    EXPECT_EQ(KingEndPst[A3], 6);
    EXPECT_EQ(KingEndPst[A6], 6);
    // KingMiddlePst takes no part in the mirror comparison below, because its wings differ: D1
    // holds -30 but E1 -20.
    EXPECT_EQ(KingMiddlePst[D1], -30);
    EXPECT_EQ(KingMiddlePst[E1], -20);
    EXPECT_EQ(KingMiddlePst[F1], -30);
    EXPECT_EQ(KingMiddlePst[F2], -25);
    EXPECT_EQ(KingMiddlePst[G2], 0);
    EXPECT_EQ(KingMiddlePst[H2], 10);
    EXPECT_EQ(BishopPst[B8], -10);
    EXPECT_EQ(BishopPst[G8], -5);
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(PawnPst[A8 + file], 99) << file;
        EXPECT_EQ(PawnPst[A1 + file], 0) << file;
    }
}

// Outside the printed irregularities the tables are symmetric, so a value entered on
// the wrong square shows up against its mirror.
TEST_F(ParamTest, TablesAreSymmetricBetweenTheWingsOutsideThePrintedIrregularities) {
    for (int s = 0; s < 128; ++s) {
        if (!OnBoard(s)) continue;
        const Square m = FileMirror(Square(s));
        EXPECT_EQ(QueenPst[s], QueenPst[m]) << s;
        EXPECT_EQ(RookPst[s], RookPst[m]) << s;
        EXPECT_EQ(KnightPst[s], KnightPst[m]) << s;
        EXPECT_EQ(PawnPst[s], PawnPst[m]) << s;
        // The two corner tables mirror each other, not themselves: light H1 and dark A1 both hold
        // 100.
        EXPECT_EQ(MateCornerLight[s], MateCornerDark[m]) << s;
        // Index 7 is rank eight, where B8 holds -10 and G8 -5.
        if (RankOf[s] != 7) {
            EXPECT_EQ(BishopPst[s], BishopPst[m]) << s;
        }
        // Indexes 2 and 5 are ranks three and six, where the a-file holds 6 and the h-file 8.
        if (RankOf[s] != 2 && RankOf[s] != 5) {
            EXPECT_EQ(KingEndPst[s], KingEndPst[m]) << s;
        }
        // XOR with 0x70 flips the rank bits: A3, 0x20, becomes A6, 0x50. This symmetry holds on
        // the irregular ranks too, so no rank is skipped.
        EXPECT_EQ(KingEndPst[s], KingEndPst[s ^ 0x70]) << s;
        EXPECT_EQ(RookPst[s], RookPst[s ^ 0x70]) << s;
    }
}

// A black piece is valued on the square White would see from the other side: D7 is read as D2 and
// gives -15, while White's squares stay unchanged.
TEST_F(ParamTest, BlackReadsTheTablesThroughTheRankMirror) {
    EXPECT_EQ(RookPst[Relative<Black>(D8)], 8);
    EXPECT_EQ(KnightPst[Relative<Black>(A8)], -45);
    EXPECT_EQ(PawnPst[Relative<Black>(D7)], -15);
    EXPECT_EQ(PawnPst[Relative<Black>(E2)], 30);
    EXPECT_EQ(KingMiddlePst[Relative<Black>(G8)], 30);
    EXPECT_EQ(Relative<White>(D7), D7);
    // RelativeRank takes a rank index, not a square: A7 has index 6, which for Black becomes 7 - 6
    // = 1.
    EXPECT_EQ(RelativeRank<Black>(RankOf[A7]), 1);
    EXPECT_EQ(RelativeRank<White>(RankOf[A7]), 6);
}

TEST_F(ParamTest, CornerTablesPeakInTheirCorners) {
    EXPECT_EQ(MateCornerDark[A1], 100);
    EXPECT_EQ(MateCornerDark[H8], 100);
    EXPECT_EQ(MateCornerDark[A8], 20);
    EXPECT_EQ(MateCornerDark[H1], 20);
    EXPECT_EQ(MateCornerLight[H1], 100);
    EXPECT_EQ(MateCornerLight[A8], 100);
    EXPECT_EQ(MateCornerLight[A1], 20);
    EXPECT_EQ(MateCornerLight[H8], 20);
    EXPECT_EQ(MateCornerDark[E4], 20);
    EXPECT_EQ(MateCornerLight[E5], 20);
}

TEST_F(ParamTest, SquareColourMarksTheDarkSquares) {
    EXPECT_EQ(SquareColour[A1], 1);
    EXPECT_EQ(SquareColour[C1], 1);
    EXPECT_EQ(SquareColour[B2], 1);
    EXPECT_EQ(SquareColour[H8], 1);
    EXPECT_EQ(SquareColour[H1], 0);
    EXPECT_EQ(SquareColour[A8], 0);
    for (int s = 0; s < 128; ++s) {
        if (!OnBoard(s)) continue;
        // Named squares fix which colour is 1; this rule covers the rest. A1 gives 0 + 0, even and
        // dark; H1 gives 7 + 0, odd and light.
        EXPECT_EQ(SquareColour[s], (FileOf[s] + RankOf[s]) % 2 == 0 ? 1 : 0) << s;
    }
}

TEST_F(ParamTest, PerRankAndPerFileTables) {
    // The shield and passed values also fix the direction of the index; the doubled and isolated
    // rows read the same from both ends.
    const int shield[8] = {0, 0, 10, 20, 30, 35, 25, 0};
    const int doubled[8] = {8, 7, 6, 6, 6, 6, 7, 8};
    const int isolated[8] = {13, 13, 15, 17, 17, 15, 13, 13};
    const int passed[8] = {0, 10, 20, 30, 50, 70, 100, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ShieldPenalty[i], shield[i]) << i;
        EXPECT_EQ(DoubledPenalty[i], doubled[i]) << i;
        EXPECT_EQ(IsolatedPenalty[i], isolated[i]) << i;
        EXPECT_EQ(PassedBonus[i], passed[i]) << i;
    }
}

TEST_F(ParamTest, FileAndRankOfEveryOnBoardSquare) {
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const Square s = Square(rank * 16 + file);
            EXPECT_EQ(FileOf[s], file) << int(s);
            EXPECT_EQ(RankOf[s], rank) << int(s);
        }
}

TEST_F(ParamTest, DistanceNamedCases) {
    // Distance is the straight-line length with the fraction dropped: seven files and seven ranks
    // give sqrt 98 = 9.9, hence 9.
    EXPECT_EQ(Distance[A1][H8], 9);
    EXPECT_EQ(Distance[H8][A1], 9);
    EXPECT_EQ(Distance[E4][E4], 0);
    EXPECT_EQ(Distance[G1][F3], 2);
    EXPECT_EQ(Distance[B1][C3], 2);
    EXPECT_EQ(Distance[D4][E5], 1);
    EXPECT_EQ(Distance[A1][H1], 7);
    EXPECT_EQ(Distance[E1][E8], 7);
    EXPECT_EQ(Distance[A1][E5], 5);  // sqrt 32 = 5.66, truncated
}

// Every pair of squares against the truncated-root table by file and rank difference.
TEST_F(ParamTest, DistanceOfEveryPairFollowsTheDifferences) {
    // Rows are rank differences and columns file differences. Three and four give exactly 5; three
    // and three give sqrt 18 = 4.24, hence 4.
    const int byDifference[8][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 2, 3, 4, 5, 6, 7}, {2, 2, 2, 3, 4, 5, 6, 7}, {3, 3, 3, 4, 5, 5, 6, 7},
        {4, 4, 4, 5, 5, 6, 7, 8}, {5, 5, 5, 5, 6, 7, 7, 8}, {6, 6, 6, 6, 7, 7, 8, 9}, {7, 7, 7, 7, 8, 8, 9, 9},
    };
    for (int a = 0; a < 128; ++a) {
        if (!OnBoard(a)) continue;
        for (int b = 0; b < 128; ++b) {
            if (!OnBoard(b)) continue;
            const int df = std::abs((a & 7) - (b & 7));
            const int dr = std::abs((a >> 4) - (b >> 4));
            // ASSERT stops at the first mismatch, so a wrong formula gives one message instead of
            // up to 4096.
            ASSERT_EQ(Distance[a][b], byDifference[dr][df]) << a << " " << b;
        }
    }
}
