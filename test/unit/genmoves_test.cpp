// position/genmoves: every pseudo-legal move in its fixed order, and the
// captures and promotions among them.
#include "position/genmoves.h"

#include <gtest/gtest.h>

#include <vector>

#include "position_fixture.h"

namespace {

// Generates moves for positions loaded from FEN and compares them as text, so the order of the
// list is tested along with its content. Load fills the board and record 0; a generator then
// writes to MoveStack from FirstSlot(0) and sets moveCount, and MoveListText or From turns those
// slots into words. The list stays in place after a helper returns, which some tests use to look
// at the encoded moves. GenerateCaptures followed by AddQuietMoves must yield the same moves as
// GenerateMoves, in two parts.
class Generation : public FreshPosition {
protected:
    static std::string Full(const char* fen) {
        Load(fen);
        GenerateMoves(0);
        return MoveListText(0);
    }
    static std::string Captures(const char* fen) {
        Load(fen);
        GenerateCaptures(0);
        return MoveListText(0);
    }
    // The moves of the full list that start on from, in list order.
    static std::string From(const char* fen, Square from) {
        Load(fen);
        GenerateMoves(0);
        std::string out;
        for (int slot = FirstSlot(0); slot < FirstSlot(0) + PlyStack[0].moveCount; ++slot) {
            if (FromOf(MoveStack().moves[slot]) != from) continue;
            // Room for five characters, as in "b7b8q", and the terminating zero.
            char text[6];
            MoveText(MoveStack().moves[slot], text);
            if (!out.empty()) out += ' ';
            out += text;
        }
        return out;
    }
    static bool Lists(const std::string& list, const std::string& move) {
        // The spaces around both strings make the search match whole moves, including the first
        // and last, so "b7b8" is not found inside "b7b8q".
        return (" " + list + " ").find(" " + move + " ") != std::string::npos;
    }
};

// Pieces come in order of square number, from a1 upwards. White's knights on rank 1 therefore
// precede the pawns on rank 2, while Black's pawns on rank 7 precede the knights on rank 8.
TEST_F(Generation, StartPositionOrder) {
    EXPECT_EQ(Full(StartFen),
              "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 "
              "h2h4");
    EXPECT_EQ(PlyStack[0].moveCount, 20);
    Load("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    GenerateMoves(0);
    EXPECT_EQ(MoveListText(0),
              "a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5 b8c6 b8a6 g8h6 "
              "g8f6");
}

TEST_F(Generation, PieceDirectionsInTheirFixedOrder) {
    // Rays +1, -1, +16, -16, +15, -15, +17, -17, nearer targets first; a capture ends a ray.
    EXPECT_EQ(From("4k3/8/8/8/8/2p5/8/Q3K3 w - - 0 1", A1),
              "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b2 a1c3");
    // The knight's steps are +14, -14, +18, -18, +31, -31, +33 and -33: d4 is 51, so the first
    // target is 65, b5, and the second is 37, f3.
    EXPECT_EQ(From("4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", D4), "d4b5 d4f3 d4f5 d4b3 d4c6 d4e2 d4e6 d4c2");
    EXPECT_EQ(From("4k3/8/8/8/3B4/8/8/4K3 w - - 0 1", D4),
              "d4c5 d4b6 d4a7 d4e3 d4f2 d4g1 d4e5 d4f6 d4g7 d4h8 d4c3 d4b2 d4a1");
    // The king uses the ray directions one step at a time; from e1 the downward ones leave the
    // board, and five moves remain.
    EXPECT_EQ(From("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", E1), "e1f1 e1d1 e1e2 e1d2 e1f2");
    EXPECT_EQ(From("4k3/8/8/8/8/8/8/N3K3 w - - 0 1", A1), "a1c2 a1b3");
}

// A knight on e3 stops both steps, even though e4 is free behind it. On e4 it stops the double
// step alone.
TEST_F(Generation, BlockedSingleStepMeansNoDoubleStep) {
    EXPECT_EQ(From("4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", E2), "");
    EXPECT_EQ(From("4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", E2), "e2e3");
    EXPECT_EQ(From("4k3/4p3/4N3/8/8/8/8/4K3 b - - 0 1", E7), "");
}

// Captures come before the push, and each target yields four moves. White takes towards a8 (+15)
// before c8 (+17); Black mirrors this with c1 (-15) before a1 (-17).
TEST_F(Generation, PromotionsQueenRookBishopKnightCapturesFirst) {
    EXPECT_EQ(From("n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", B7),
              "b7a8q b7a8r b7a8b b7a8n b7c8q b7c8r b7c8b b7c8n b7b8q b7b8r b7b8b b7b8n");
    Load("n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    GenerateCaptures(0);
    // The third argument is the kind of piece captured and the fourth the kind promoted to.
    EXPECT_EQ(MoveStack().moves[FirstSlot(0)], EncodeMove(B7, A8, Knight, Queen));
    EXPECT_EQ(From("4k3/8/8/8/8/8/1p6/R1N1K3 b - - 0 1", B2),
              "b2c1q b2c1r b2c1b b2c1n b2a1q b2a1r b2a1b b2a1n b2b1q b2b1r b2b1b b2b1n");
}

TEST_F(Generation, EnPassantOnlyFromTheRecordedSquare) {
    const char* withEp = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
    EXPECT_EQ(From(withEp, E5), "e5d6 e5e6");
    // The move records a captured pawn although d6 is empty, because the pawn taken stands on d5.
    EXPECT_EQ(MoveStack().moves[FirstSlot(0) + 5], EncodeMove(E5, D6, Pawn));  // after five king moves
    EXPECT_EQ(From("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", E5), "e5e6");
    EXPECT_EQ(From("4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", E5), "e5f6 e5e6");
    // Black, and a square on the other side of the pawn.
    EXPECT_EQ(From("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", E4), "e4d3 e4e3");
}

// Without a test that the target is on the board, the wrapped square would equal the empty
// en-passant field and add a capture that does not exist. Both generators are checked.
TEST_F(Generation, BlackPawnOnA2NeverTakesTowardNoSquare) {
    // a2 - 17 is 255, the value of "no en-passant square".
    EXPECT_EQ(From("4k3/8/8/8/8/8/p7/4K3 b - - 0 1", A2), "a2a1q a2a1r a2a1b a2a1n");
    EXPECT_EQ(Captures("4k3/8/8/8/8/8/p7/4K3 b - - 0 1"), "a2a1q a2a1r a2a1b a2a1n");
}

struct CastlingCase {
    const char* name;
    const char* fen;
    bool kingSide;
    bool queenSide;
};
class Castling : public Generation, public ::testing::WithParamInterface<CastlingCase> {};

// Castling is fully checked during generation, unlike moves in general, which are pseudo-legal
// here: the king may not start on, cross or reach an attacked square.
TEST_P(Castling, NeedsRightEmptySquaresRookAndSafeKingPath) {
    const CastlingCase& c = GetParam();
    const std::string list = Full(c.fen);
    const bool white = PlyStack[0].side == White;
    EXPECT_EQ(Lists(list, white ? "e1g1" : "e8g8"), c.kingSide) << c.name << ": " << list;
    EXPECT_EQ(Lists(list, white ? "e1c1" : "e8c8"), c.queenSide) << c.name << ": " << list;
    if (c.kingSide && c.queenSide) {
        // Castling comes before the king's steps, king side first.
        const std::string kingMoves = From(c.fen, white ? E1 : E8);
        // Nine characters are two moves of four and the space between them.
        EXPECT_EQ(kingMoves.substr(0, 9), white ? "e1g1 e1c1" : "e8g8 e8c8") << c.name;
    }
}

// The king's path is e1, f1, g1 or e1, d1, c1, so an attack on one of these forbids that side, and
// the rook on e2 forbids both. b1 is crossed by the rook alone: it may be attacked but must be
// empty. A right in the FEN is not enough by itself, as the rows without a corner rook or with the
// king on f1 show.
INSTANTIATE_TEST_SUITE_P(
    Generation, Castling,
    ::testing::Values(
        CastlingCase{"BothFree", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        CastlingCase{"BlackBothFree", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},
        CastlingCase{"NoRights", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
        CastlingCase{"OnlyQueenSideRight", "r3k2r/8/8/8/8/8/8/R3K2R w Q - 0 1", false, true},
        CastlingCase{"InCheck", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", false, false},
        CastlingCase{"PassingSquareF1Attacked", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", false, true},
        CastlingCase{"ArrivalG1Attacked", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", false, true},
        CastlingCase{"PassingSquareD1Attacked", "r3k2r/8/8/8/8/8/3r4/R3K2R w KQ - 0 1", true, false},
        CastlingCase{"ArrivalC1Attacked", "r3k2r/8/8/8/8/8/2r5/R3K2R w KQ - 0 1", true, false},
        CastlingCase{"B1AttackedIsFine", "r3k2r/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", true, true},
        CastlingCase{"B1Occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},
        CastlingCase{"G1Occupied", "r3k2r/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},
        CastlingCase{"F1Occupied", "r3k2r/8/8/8/8/8/8/R3KB1R w KQ - 0 1", false, true},
        CastlingCase{"NoRookInCorner", "r3k2r/8/8/8/8/8/8/4K3 w KQ - 0 1", false, false},
        CastlingCase{"KingNotHome", "r3k2r/8/8/8/8/8/8/R4K1R w KQ - 0 1", false, false},
        CastlingCase{"BlackF8Attacked", "r3k2r/8/8/8/8/8/8/R3KR2 b kq - 0 1", false, true},
        CastlingCase{"BlackB8AttackedIsFine", "r3k2r/8/8/8/8/8/8/RR2K3 b kq - 0 1", true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Generation, CaptureListIgnoresCastlingAndHoldsPromotionsAndEnPassant) {
    const char* fen = "r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1";
    EXPECT_EQ(Captures(fen), "a1a8 h1h8 e5d6 b7a8q b7a8r b7a8b b7a8n b7b8q b7b8r b7b8b b7b8n");
    // Clearing the rights by hand and generating again on the same board must give the same list,
    // so castling rights have no influence on it.
    PlyStack[0].castling = 0;
    GenerateCaptures(0);
    EXPECT_EQ(MoveListText(0), "a1a8 h1h8 e5d6 b7a8q b7a8r b7a8b b7a8n b7b8q b7b8r b7b8b b7b8n");
    EXPECT_EQ(Captures(StartFen), "");
    EXPECT_EQ(PlyStack[0].moveCount, 0);
}

// The captures-first split of a node: GenerateCaptures then AddQuietMoves gives the full
// list's tactical moves and then its other moves, each part in the full list's order.
class SplitGeneration : public FreshPosition, public ::testing::WithParamInterface<const char*> {};

// The expected list is built from the full one by sorting it into tactical and quiet moves without
// changing the order inside either group.
TEST_P(SplitGeneration, CapturesThenQuietMovesAreTheFullListInTwoParts) {
    Load(GetParam());
    GenerateMoves(0);
    const int first = FirstSlot(0);
    std::vector<Move> tactical, quiet;
    for (int slot = first; slot < first + PlyStack[0].moveCount; ++slot)
        (IsTactical(MoveStack().moves[slot]) ? tactical : quiet).push_back(MoveStack().moves[slot]);
    tactical.insert(tactical.end(), quiet.begin(), quiet.end());
    // Saved with the moves above because GenerateCaptures writes to the same slots and sets a new
    // moveCount.
    const int fullCount = PlyStack[0].moveCount;

    GenerateCaptures(0);
    // Appends behind the captures already listed, so it has to follow GenerateCaptures at the same
    // ply.
    AddQuietMoves(0);
    ASSERT_EQ(PlyStack[0].moveCount, fullCount);
    const std::vector<Move> split(MoveStack().moves + first, MoveStack().moves + first + fullCount);
    EXPECT_EQ(split, tactical);
}

INSTANTIATE_TEST_SUITE_P(Generation, SplitGeneration,
                         ::testing::Values(StartFen,
                                           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
                                           // promotions by push and by capture, en passant, castling both ways
                                           "r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1",
                                           "r3k2r/1P6/8/8/3pP3/8/6p1/R3K2R b KQkq e3 0 1",
                                           "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                                           // no capture at all, and nothing but captures for the pawn
                                           "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
                                           "4k3/8/8/8/8/3p1p2/4P3/4K3 w - - 0 1"));

}  // namespace
