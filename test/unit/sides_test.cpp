// position/sides: the per-side rules the generators, the makes and the search share.
#include "position/sides.h"

#include <gtest/gtest.h>

namespace {

// The search extends the answer to a pawn that has just reached its seventh rank: the
// rank's edges, either colour, and other pieces there.
struct SeventhCase {
    Piece cell;
    Square square;
    bool onSeventh;
};

TEST(Sides, PawnOnSeventhIsTheRankBeforePromotion) {
    const SeventhCase cases[] = {
        {WhitePawn, A7, true},  {WhitePawn, H7, true},  {WhitePawn, H6, false},  {WhitePawn, A6, false},
        {WhitePawn, H2, false}, {BlackPawn, A2, true},  {BlackPawn, H2, true},   {BlackPawn, A3, false},
        {BlackPawn, A7, false}, {WhiteRook, A7, false}, {BlackQueen, H2, false}, {Empty, A7, false},
    };
    for (const SeventhCase& c : cases)
        EXPECT_EQ(PawnOnSeventh(c.cell, c.square), c.onSeventh) << int(c.cell) << " on " << SquareNames[c.square];
}

}  // namespace
