// position/movemake: make, unmake and the incremental state they keep.
#include "position/movemake.h"

#include <gtest/gtest.h>

#include <vector>

#include "position/attack.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position_fixture.h"

namespace {

class Make : public FreshPosition {
protected:
    // The generated move of ply 0 with this text; fails the test when there is none.
    static Move Find(const char* text) {
        GenerateMoves(0);
        for (int slot = FirstSlot(0); slot < FirstSlot(0) + PlyStack[0].moveCount; ++slot) {
            char name[6];
            MoveText(MoveStack().moves[slot], name);
            if (std::string(name) == text) return MoveStack().moves[slot];
        }
        ADD_FAILURE() << "no move " << text;
        return NoMove;
    }
    static void ExpectKeysMatch(std::uint8_t ply) {
        EXPECT_EQ(PlyStack[ply].key, ComputeKey(ply));
        EXPECT_EQ(PlyStack[ply].pawnKey, ComputePawnKey());
    }
};

std::int32_t MaterialOnBoard(Side side) {
    std::int32_t sum = 0;
    for (int s = 0; s < 128; ++s) {
        const Piece cell = Board[s];
        if (OnBoard(s) && cell != Empty && (cell & ColourBit(side)) && TypeOf(cell) != King)
            sum += PieceValue[TypeOf(cell)];
    }
    return sum;
}

// Walks the legal tree below ply and checks, after every make: keys, material and
// king squares against the board; the make variants and perft's leaf judgement agreeing
// on legality, the makes on the board; unmake restoring the board; the capture list equal to the full list
// filtered, element for element. Returns the leaves, so the walk is checked as well.
std::uint64_t CheckedWalk(int depth, std::uint8_t ply) {
    const std::uint8_t next = std::uint8_t(ply + 1);
    PlyStack[ply].inCheck = IsAttacked(Side(PlyStack[ply].side), ply, NoSquare);  // as the search keeps it
    GenerateMoves(ply);
    const int first = FirstSlot(ply);
    const int count = PlyStack[ply].moveCount;
    CopyPlyState(ply, next);
    GenerateCaptures(next);
    std::vector<Move> tactical;
    for (int slot = first; slot < first + count; ++slot)
        if (IsTactical(MoveStack().moves[slot])) tactical.push_back(MoveStack().moves[slot]);
    const std::vector<Move> captures(&MoveStack().moves[FirstSlot(next)],
                                     &MoveStack().moves[FirstSlot(next)] + PlyStack[next].moveCount);
    EXPECT_EQ(captures, tactical);

    const MoveGuard guard = GuardMoves(ply);
    EXPECT_EQ(guard.inCheck, IsAttacked(Side(PlyStack[ply].side), ply, NoSquare));
    std::uint64_t leaves = 0;
    for (int slot = first; slot < first + count; ++slot) {
        const Move move = MoveStack().moves[slot];
        Piece before[256];
        std::memcpy(before, ThisPosition().board, sizeof before);

        // Perft's leaf judgement: the Board as it was, and the answer of every make below.
        const bool leafLegal = IsLegalLeafMove(move, ply, guard);
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);

        const bool quiescenceLegal = MakeQuiescenceMove(move, ply);
        EXPECT_EQ(quiescenceLegal, leafLegal);
        Piece madeBoard[256];
        std::memcpy(madeBoard, ThisPosition().board, sizeof madeBoard);
        if (quiescenceLegal) {
            EXPECT_EQ(PlyStack[next].side, 1 - PlyStack[ply].side);
            EXPECT_EQ(Board[PlyStack[next].kingSquare[White]], WhiteKing);
            EXPECT_EQ(Board[PlyStack[next].kingSquare[Black]], BlackKing);
            EXPECT_EQ(PlyStack[next].pawnKey, ComputePawnKey());
            EXPECT_EQ(PlyStack[next].material[White], MaterialOnBoard(White));
            EXPECT_EQ(PlyStack[next].material[Black], MaterialOnBoard(Black));
            UnmakeMove(move, ply);
        }
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);

        const bool legal = MakeMove(move, ply);
        EXPECT_EQ(legal, leafLegal);
        if (!legal) {
            EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
            continue;
        }
        EXPECT_EQ(std::memcmp(madeBoard, ThisPosition().board, sizeof madeBoard), 0);
        const PlyState& state = PlyStack[next];
        EXPECT_EQ(state.key, ComputeKey(next));
        EXPECT_EQ(state.pawnKey, ComputePawnKey());
        EXPECT_EQ(state.material[White], MaterialOnBoard(White));
        EXPECT_EQ(state.material[Black], MaterialOnBoard(Black));
        EXPECT_EQ(Board[state.kingSquare[White]], WhiteKing);
        EXPECT_EQ(Board[state.kingSquare[Black]], BlackKing);
        EXPECT_EQ(state.lastMove, move);
        EXPECT_FALSE(IsAttacked(Side(PlyStack[ply].side), next, NoSquare));
        if (::testing::Test::HasFailure()) {
            char text[6];
            MoveText(move, text);
            ADD_FAILURE() << "after " << text << " at ply " << int(ply);
            return leaves;
        }
        leaves += depth == 1 ? 1 : CheckedWalk(depth - 1, next);
        UnmakeMove(move, ply);
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
    }
    return leaves;
}

struct WalkCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t leaves;
    bool chess960 = false;  // loaded with UCI_Chess960's castling
};
class Walk : public Make, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walk, KeepsEveryInvariantAfterEveryMake) {
    const WalkCase& c = GetParam();
    Load(c.fen, c.chess960);
    EXPECT_EQ(CheckedWalk(c.depth, 0), c.leaves) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Make, Walk,
    ::testing::Values(
        WalkCase{"Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
        WalkCase{"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
        WalkCase{"Endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
        WalkCase{"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
        WalkCase{"Mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 9467},
        WalkCase{"Talkchess", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
        WalkCase{"Middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3,
                 89890},
        WalkCase{"EnPassantLoaded", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3, 21637},
        // Pieces pinned on a rank, a file and both diagonals, free to move along their lines.
        WalkCase{"Pins", "4r2k/8/8/b7/4R2q/2N5/5P2/r1Q1K3 w - - 0 1", 3, 8391},
        WalkCase{"PinsMirrored", "R1q1k3/5p2/2n5/4r2Q/B7/8/8/4R2K b - - 0 1", 3, 8391},
        // En passant that would bare the king along the rank both pawns leave.
        WalkCase{"EnPassantBaresTheRank", "8/8/8/KPp4r/8/8/8/7k w - c6 0 2", 4, 4225},
        WalkCase{"EnPassantBaresTheRankBlack", "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", 4, 20471}),
    [](const auto& param) { return std::string(param.param.name); });

// Walks the legal tree below ply and judges every generated move three ways: the make
// that looks for every attacker, and the two that look only along the line through the
// square the move leaves when the mover is out of check; and whether each legal move
// checks, against the full attack test, and what the probe says of it without the
// make when the mover is out of check; and the key of each make, against the key
// worked out before it and the key of the whole position. Returns the leaves.
std::uint64_t LegalityWalk(int depth, std::uint8_t ply) {
    const Side mover = Side(PlyStack[ply].side);
    const bool inCheck = IsAttacked(mover, ply, NoSquare);
    PlyStack[ply].inCheck = inCheck;
    GenerateMoves(ply);
    const int first = FirstSlot(ply);
    const int count = PlyStack[ply].moveCount;
    std::uint64_t leaves = 0;
    for (int slot = first; slot < first + count; ++slot) {
        const Move move = MoveStack().moves[slot];
        char text[6];
        MoveText(move, text);
        Piece before[256];
        std::memcpy(before, ThisPosition().board, sizeof before);
        const std::uint64_t keyAhead = KeyAfter(move, ply);
        const bool legal = MakeMove(move, ply);
        if (legal) {
            EXPECT_EQ(PlyStack[ply + 1].key, keyAhead) << text << " at ply " << int(ply);
            EXPECT_EQ(PlyStack[ply + 1].key, ComputeKey(std::uint8_t(ply + 1))) << text << " at ply " << int(ply);
            UnmakeMove(move, ply);
        }

        const bool told = MakeMove(move, ply, inCheck);
        EXPECT_EQ(told, legal) << text << " at ply " << int(ply);
        const Side opponent = Side(1 - mover);
        bool checks = false;
        if (told) {
            EXPECT_FALSE(IsAttacked(mover, std::uint8_t(ply + 1), NoSquare)) << text;
            checks = IsAttacked(opponent, std::uint8_t(ply + 1), NoSquare);
            EXPECT_EQ(GivesCheck(move, ply), checks) << text;
            UnmakeMove(move, ply);
        }
        if (!inCheck) {
            // The probe leaves king moves and en passant to the make, and judges the rest.
            const Piece moved = Board[FromOf(move)];
            const bool enPassant =
                TypeOf(moved) == Pawn && CapturedOf(move) != 0 && ToOf(move) == PlyStack[ply].epSquare;
            const MoveProbe expected = TypeOf(moved) == King || enPassant ? MoveProbe::Unsure
                                       : !legal                           ? MoveProbe::Illegal
                                       : checks                           ? MoveProbe::Unsure
                                                                          : MoveProbe::Silent;
            EXPECT_EQ(int(ProbeMove(move, ply)), int(expected)) << text << " at ply " << int(ply);
        }
        const bool quiescence = MakeQuiescenceMove(move, ply);
        EXPECT_EQ(quiescence, legal) << text << " at ply " << int(ply);
        if (quiescence) {
            EXPECT_EQ(GivesCheck(move, ply), IsAttacked(opponent, std::uint8_t(ply + 1), NoSquare)) << text;
            UnmakeMove(move, ply);
        }
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0) << text;
        if (::testing::Test::HasFailure()) return leaves;

        if (!legal) continue;
        if (depth == 1) {
            ++leaves;
            continue;
        }
        MakeMove(move, ply);
        leaves += LegalityWalk(depth - 1, std::uint8_t(ply + 1));
        UnmakeMove(move, ply);
    }
    return leaves;
}

class Legality : public Make, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Legality, LineThroughTheLeftSquareAgreesWithTheFullAttackTest) {
    const WalkCase& c = GetParam();
    Load(c.fen, c.chess960);
    EXPECT_EQ(LegalityWalk(c.depth, 0), c.leaves) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Make, Legality,
    ::testing::Values(
        WalkCase{"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
        WalkCase{"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
        WalkCase{"Endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
        WalkCase{"Pins", "4r2k/8/8/b7/4R2q/2N5/5P2/r1Q1K3 w - - 0 1", 3, 8391},
        // Both checkers at once: only the king may move.
        WalkCase{"DoubleCheck", "4r1k1/8/8/8/1b6/8/8/R3K2R w KQ - 0 1", 4, 34180},
        // Pieces that uncover checks on the enemy king, and a knight that may not move.
        WalkCase{"DiscoveredCheck", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 4, 31961},
        // A king stepping off the line of its own rook or bishop checks the other king.
        WalkCase{"KingUncoversRank", "8/8/8/8/R2K3k/8/8/8 w - - 0 1", 4, 8193},
        WalkCase{"KingUncoversDiagonal", "8/6k1/8/8/3K4/8/1B6/8 w - - 0 1", 4, 5476},
        // En passant that would bare the king along the rank, along a diagonal, or gives check.
        WalkCase{"EnPassantBaresTheRank", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 5, 185429},
        WalkCase{"EnPassantBaresTheDiagonal", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 5, 135655},
        WalkCase{"EnPassantGivesCheck", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 5, 206379},
        // Castling through and out of attacked squares, and castling that gives check.
        WalkCase{"CastlingThroughCheck", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 3, 50509},
        WalkCase{"CastlingRights", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 3, 27826},
        WalkCase{"CastlingGivesCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 5, 120330},
        // A knight checking from each of its eight jumps, taken by a rook.
        WalkCase{"KnightCheckTakenOnB5", "7k/8/8/1n6/3K4/8/8/1R6 w - - 0 1", 2, 66},
        WalkCase{"KnightCheckTakenOnF3", "7k/8/8/8/3K4/5n2/8/5R2 w - - 0 1", 2, 80},
        WalkCase{"KnightCheckTakenOnF5", "7k/8/8/5n2/3K4/8/8/5R2 w - - 0 1", 2, 80},
        WalkCase{"KnightCheckTakenOnB3", "7k/8/8/8/3K4/1n6/8/1R6 w - - 0 1", 2, 66},
        WalkCase{"KnightCheckTakenOnC6", "7k/8/2n5/8/3K4/8/8/2R5 w - - 0 1", 2, 80},
        WalkCase{"KnightCheckTakenOnE2", "7k/8/8/8/3K4/8/4n3/4R3 w - - 0 1", 2, 66},
        WalkCase{"KnightCheckTakenOnE6", "7k/8/4n3/8/3K4/8/8/4R3 w - - 0 1", 2, 80},
        WalkCase{"KnightCheckTakenOnC2", "7k/8/8/8/3K4/8/2n5/2R5 w - - 0 1", 2, 66},
        // Promoting out of check, and a self-stalemate.
        WalkCase{"PromoteOutOfCheck", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 5, 266199},
        WalkCase{"Stalemates", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527}),
    [](const auto& param) { return std::string(param.param.name); });

// Chess960 castling from every kind of back rank (leaf counts from chessops): both walks
// check each castling make against the keys, the board and the attack tests, and the
// rights that the king's move, a rook's move and a rook's capture take away.
constexpr WalkCase Chess960Walks[] = {
    {"KingBesideBothRooks", "rkr5/pppppppp/8/8/8/8/PPPPPPPP/RKR5 w CAca - 0 1", 3, 10720, true},
    {"KingOnBRooksOnAAndG", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 b KQkq - 0 1", 3, 13494, true},
    {"KingOnGRooksOnBAndH", "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1", 3, 13518, true},
    {"RookOnTheKingsShortEnd", "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w GAga - 0 1", 3, 13566, true},
    {"RookOnTheKingsLongEnd", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq - 0 1", 3, 13566, true},
    {"KingOnItsLongEnd", "r1k3r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 b AGag - 0 1", 3, 15131, true},
    {"InnerRookStaysPut", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", 3, 3146, true},
    {"ShortWalkAttacked", "4r2k/8/8/8/8/8/8/RK4R1 w AG - 0 1", 3, 7195, true},
    {"RooksTakeRooks", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", 3, 10954, true},
    {"RooksTakeRooksOnTheirLongEnds", "2r1k1r1/8/8/8/8/8/8/2R1K1R1 w GCgc - 0 1", 3, 11176, true},
    {"StandardCorners", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3, 13744, true},
};
INSTANTIATE_TEST_SUITE_P(Chess960, Walk, ::testing::ValuesIn(Chess960Walks),
                         [](const auto& param) { return std::string(param.param.name); });
INSTANTIATE_TEST_SUITE_P(Chess960, Legality, ::testing::ValuesIn(Chess960Walks),
                         [](const auto& param) { return std::string(param.param.name); });

// At every node in check of the walk: the moves DropHopelessEvasions keeps are the
// generated ones in their order, and every move it drops is one the make rejects.
// Returns the number of nodes in check, so that a walk shows it met some.
std::uint64_t EvasionWalk(int depth, std::uint8_t ply) {
    const Side side = Side(PlyStack[ply].side);
    const bool inCheck = IsAttacked(side, ply, NoSquare);
    const int first = FirstSlot(ply);
    GenerateMoves(ply);
    const std::vector<Move> all(&MoveStack().moves[first], &MoveStack().moves[first] + PlyStack[ply].moveCount);
    std::uint64_t checks = 0;
    if (inCheck) {
        ++checks;
        DropHopelessEvasions(ply);
        const std::vector<Move> kept(&MoveStack().moves[first],
                                     &MoveStack().moves[first] + PlyStack[ply].moveCount);
        std::size_t next = 0;
        for (const Move move : all) {
            if (next < kept.size() && kept[next] == move) {
                ++next;
                continue;
            }
            const bool legal = MakeMove(move, ply);
            EXPECT_FALSE(legal) << "a legal evasion was dropped at ply " << int(ply);
            if (legal) UnmakeMove(move, ply);
        }
        EXPECT_EQ(next, kept.size()) << "the kept moves are not the list in its order";
    }
    if (depth == 1) return checks;
    for (const Move move : all) {
        if (!MakeMove(move, ply)) continue;
        checks += EvasionWalk(depth - 1, std::uint8_t(ply + 1));
        UnmakeMove(move, ply);
    }
    return checks;
}

class Evasions : public Make, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Evasions, DroppedMovesAreOnlyOnesTheMakeRejects) {
    const WalkCase& c = GetParam();
    Load(c.fen);
    EXPECT_GT(EvasionWalk(c.depth, 0), 0u) << c.name << ": no node in check";
}

INSTANTIATE_TEST_SUITE_P(
    Make, Evasions,
    ::testing::Values(WalkCase{"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                               3, 0},
                      WalkCase{"DoubleCheck", "4r1k1/8/8/8/1b6/8/8/R3K2R w KQ - 0 1", 3, 0},
                      WalkCase{"EnPassantGivesCheck", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4, 0},
                      WalkCase{"KnightCheckTakenOnF5", "7k/8/8/5n2/3K4/8/8/5R2 w - - 0 1", 2, 0},
                      WalkCase{"PromoteOutOfCheck", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 4, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Make, DoubleStepSetsEpSquareOnlyBesideAnEnemyPawn) {
    const Move push = Find("e2e4");
    ASSERT_TRUE(MakeMove(push, 0));
    EXPECT_EQ(PlyStack[1].epSquare, NoSquare);
    ExpectKeysMatch(1);
    UnmakeMove(push, 0);
    Load("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(MakeMove(Find("e2e4"), 0));
    EXPECT_EQ(PlyStack[1].epSquare, E3);
    EXPECT_EQ(PlyStack[1].key, ComputeKey(1));
    EXPECT_NE(PlyStack[1].key ^ EpKeys[E3], ComputeKey(1));
    // The h-file pawn's outer neighbour is an off-board cell.
    Load("4k3/8/8/8/6p1/8/7P/4K3 w - - 0 1");
    ASSERT_TRUE(MakeMove(Find("h2h4"), 0));
    EXPECT_EQ(PlyStack[1].epSquare, H3);
    Load("4k3/p7/8/1P6/8/8/8/4K3 b - - 0 1");
    ASSERT_TRUE(MakeMove(Find("a7a5"), 0));
    EXPECT_EQ(PlyStack[1].epSquare, A6);
    ExpectKeysMatch(1);
}

TEST_F(Make, QuiescenceMakeNeverSetsAnEpSquare) {
    Load("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(MakeQuiescenceMove(Find("e2e4"), 0));
    EXPECT_EQ(PlyStack[1].epSquare, NoSquare);
}

TEST_F(Make, EnPassantRemovesTheVictimBehindTheTarget) {
    Load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Move move = Find("e5d6");
    EXPECT_EQ(CapturedOf(move), Pawn);
    ASSERT_TRUE(MakeMove(move, 0));
    EXPECT_EQ(Board[D5], Empty);
    EXPECT_EQ(Board[D6], WhitePawn);
    EXPECT_EQ(PlyStack[1].material[Black], 0);
    ExpectKeysMatch(1);
    UnmakeMove(move, 0);
    EXPECT_EQ(Board[D5], BlackPawn);
    EXPECT_EQ(Board[D6], Empty);
    EXPECT_EQ(Board[E5], WhitePawn);
}

TEST_F(Make, PromotionWithCaptureMovesMaterialBothWays) {
    Load("3nk3/4P3/8/8/8/8/8/4K3 w - - 0 1");
    Move move = NoMove;
    GenerateMoves(0);
    for (int slot = FirstSlot(0); slot < FirstSlot(0) + PlyStack[0].moveCount; ++slot)
        if (MoveStack().moves[slot] == EncodeMove(E7, D8, Knight, Rook)) move = MoveStack().moves[slot];
    ASSERT_NE(move, NoMove);
    const PlyState before = PlyStack[0];
    ASSERT_TRUE(MakeMove(move, 0));
    EXPECT_EQ(Board[D8], WhiteRook);
    EXPECT_EQ(PlyStack[1].material[White], before.material[White] + 600 - 100);
    EXPECT_EQ(PlyStack[1].material[Black], before.material[Black] - 400);
    ExpectKeysMatch(1);
    UnmakeMove(move, 0);
    EXPECT_EQ(Board[E7], WhitePawn);
    EXPECT_EQ(Board[D8], BlackKnight);
}

TEST_F(Make, CastlingMovesTheRookAndDropsBothRights) {
    Load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(MakeMove(EncodeMove(E1, G1), 0));
    EXPECT_EQ(Board[F1], WhiteRook);
    EXPECT_EQ(Board[H1], Empty);
    EXPECT_EQ(Board[G1], WhiteKing);
    EXPECT_EQ(PlyStack[1].castling, BlackShort | BlackLong);
    EXPECT_EQ(PlyStack[1].kingSquare[White], G1);
    ExpectKeysMatch(1);
    UnmakeMove(EncodeMove(E1, G1), 0);
    EXPECT_EQ(Board[H1], WhiteRook);
    EXPECT_EQ(Board[F1], Empty);
    EXPECT_EQ(Board[E1], WhiteKing);

    Load("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
    ASSERT_TRUE(MakeMove(EncodeMove(E8, C8), 0));
    EXPECT_EQ(Board[D8], BlackRook);
    EXPECT_EQ(Board[A8], Empty);
    EXPECT_EQ(PlyStack[1].castling, WhiteShort);
    ExpectKeysMatch(1);
}

TEST_F(Make, RookLeavingACornerWithoutItsRightChangesNothing) {
    Load("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    ASSERT_TRUE(MakeMove(Find("h1h5"), 0));
    EXPECT_EQ(PlyStack[1].castling, 0);
    EXPECT_EQ(PlyStack[1].key, PlyStack[0].key ^ PieceKeys[3][H1] ^ PieceKeys[3][H5] ^ SideKey);
}

struct CornerCase {
    const char* name;
    const char* fen;
    const char* move;
    int castlingAfter;
};
class CornerCapture : public Make, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerCapture, TakesTheRightOfTheRookOnIt) {
    const CornerCase& c = GetParam();
    Load(c.fen);
    ASSERT_TRUE(MakeMove(Find(c.move), 0)) << c.name;
    EXPECT_EQ(PlyStack[1].castling, c.castlingAfter) << c.name;
    ExpectKeysMatch(1);
}

INSTANTIATE_TEST_SUITE_P(
    Make, CornerCapture,
    ::testing::Values(CornerCase{"RookTakesRook", "r3k2r/8/8/8/8/8/8/4K2R w Kkq - 0 1", "h1h8", BlackLong},
                      CornerCase{"BishopTakesRook", "r3k2r/8/8/8/8/8/1B6/4K3 w kq - 0 1", "b2h8", BlackLong},
                      CornerCase{"KnightTakesRook", "r3k2r/8/1N6/8/8/8/8/4K3 w kq - 0 1", "b6a8", BlackShort},
                      CornerCase{"QueenTakesRook", "r3k2r/8/8/8/8/8/8/Q3K3 w kq - 0 1", "a1a8", BlackShort},
                      CornerCase{"PromotionTakesRook", "r3k2r/1P6/8/8/8/8/8/4K3 w kq - 0 1", "b7a8n", BlackShort},
                      CornerCase{"BlackTakesOnH1", "4k3/8/8/8/8/6n1/8/R3K2R b KQ - 0 1", "g3h1", WhiteLong},
                      CornerCase{"BlackBishopTakesA1", "4k3/8/8/8/8/8/1b6/R3K2R b KQ - 0 1", "b2a1", WhiteShort},
                      CornerCase{"RightAlreadyGone", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1", "h1h8", BlackLong}),
    [](const auto& param) { return std::string(param.param.name); });

// Chess960 castling made and taken back, against the FENs of both positions loaded from
// scratch: the board, the key, the rights and the king's square after the make, and the
// board, key and rights before it after the unmake.
struct CastlingTrip {
    const char* name;
    const char* fen;
    const char* move;  // the king taking its own rook
    const char* after;
};
class Chess960Castling : public Make, public ::testing::WithParamInterface<CastlingTrip> {};

TEST_P(Chess960Castling, MatchesTheFenOfEitherSide) {
    const CastlingTrip& c = GetParam();
    Load(c.after, true);
    Piece afterBoard[256];
    std::memcpy(afterBoard, ThisPosition().board, sizeof afterBoard);
    const PlyState expected = PlyStack[0];
    Load(c.fen, true);
    Piece beforeBoard[256];
    std::memcpy(beforeBoard, ThisPosition().board, sizeof beforeBoard);
    const PlyState start = PlyStack[0];

    const Move move = Find(c.move);
    ASSERT_NE(move, NoMove);
    EXPECT_EQ(CapturedOf(move), 0) << c.name;
    ASSERT_TRUE(MakeMove(move, 0)) << c.name;
    EXPECT_EQ(std::memcmp(afterBoard, ThisPosition().board, sizeof afterBoard), 0) << c.name;
    EXPECT_EQ(PlyStack[1].key, expected.key) << c.name;
    EXPECT_EQ(PlyStack[1].castling, expected.castling) << c.name;
    EXPECT_EQ(PlyStack[1].kingSquare[start.side], expected.kingSquare[start.side]) << c.name;
    EXPECT_EQ(PlyStack[1].pawnKey, expected.pawnKey) << c.name;
    UnmakeMove(move, 0);
    EXPECT_EQ(std::memcmp(beforeBoard, ThisPosition().board, sizeof beforeBoard), 0) << c.name;
    EXPECT_EQ(ComputeKey(0), start.key) << c.name;

    // The leaf and quiescence makes place the same pieces and take them back alike.
    const MoveGuard guard = GuardMoves(0);
    EXPECT_TRUE(IsLegalLeafMove(move, 0, guard)) << c.name;
    ASSERT_TRUE(MakeQuiescenceMove(move, 0)) << c.name;
    EXPECT_EQ(std::memcmp(afterBoard, ThisPosition().board, sizeof afterBoard), 0) << c.name;
    UnmakeMove(move, 0);
    EXPECT_EQ(std::memcmp(beforeBoard, ThisPosition().board, sizeof beforeBoard), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Make, Chess960Castling,
    ::testing::Values(CastlingTrip{"LongKingBesideItsRook", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w AGag - 0 1",
                                   "b1a1", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b ag - 1 1"},
                      CastlingTrip{"ShortKingOntoTheRooksSquare",
                                   "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w AGag - 0 1", "b1g1",
                                   "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b ag - 1 1"},
                      CastlingTrip{"ShortKingAlreadyOnG", "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1",
                                   "g1h1", "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 b hb - 1 1"},
                      CastlingTrip{"LongFromG", "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1", "g1b1",
                                   "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b hb - 1 1"},
                      CastlingTrip{"ShortRookOnTheKingsEnd", "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w GAga - 0 1",
                                   "f1g1", "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b ga - 1 1"},
                      CastlingTrip{"LongFromF", "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w GAga - 0 1", "f1a1",
                                   "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b ga - 1 1"},
                      CastlingTrip{"LongRookOnTheKingsEnd", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq - 0 1",
                                   "d1c1", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b kq - 1 1"},
                      CastlingTrip{"ShortFromD", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq - 0 1", "d1h1",
                                   "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2R2RK1 b kq - 1 1"},
                      CastlingTrip{"BlackLongKingAlreadyOnC",
                                   "r1k3r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 b AGag - 0 1", "c8a8",
                                   "2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 w AG - 1 2"},
                      CastlingTrip{"BlackShortFromC", "r1k3r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 b AGag - 0 1",
                                   "c8g8", "r4rk1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 w AG - 1 2"},
                      CastlingTrip{"KingBesideBothRooksShort", "rkr5/pppppppp/8/8/8/8/PPPPPPPP/RKR5 w CAca - 0 1",
                                   "b1c1", "rkr5/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b ca - 1 1"},
                      CastlingTrip{"InnerRookStaysPut", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", "e1f1",
                                   "4k3/8/8/8/8/8/8/R4RKR b - - 1 1"},
                      CastlingTrip{"LongPastTheInnerRooks", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", "e1a1",
                                   "4k3/8/8/8/8/8/8/2KR1R1R b - - 1 1"},
                      CastlingTrip{"StandardSquaresShort", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1",
                                   "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
                      CastlingTrip{"StandardSquaresLongBlack", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8",
                                   "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2"}),
    [](const auto& param) { return std::string(param.param.name); });

// Which Chess960 rights a move takes: its rook's moving or being captured (not another
// rook's, whatever corner it leaves), and the king's move both of its side's.
struct RightsCase {
    const char* name;
    const char* fen;
    const char* move;
    int castlingAfter;
};
class Chess960Rights : public Make, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(Chess960Rights, DieWithTheirRookOrKing) {
    const RightsCase& c = GetParam();
    Load(c.fen, true);
    ASSERT_TRUE(MakeMove(Find(c.move), 0)) << c.name;
    EXPECT_EQ(PlyStack[1].castling, c.castlingAfter) << c.name;
    ExpectKeysMatch(1);
}

INSTANTIATE_TEST_SUITE_P(
    Make, Chess960Rights,
    ::testing::Values(
        RightsCase{"ShortRookMoves", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "h1h5",
                   WhiteLong | BlackShort | BlackLong},
        RightsCase{"LongRookTakesLongRook", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "b1b8",
                   WhiteShort | BlackShort},
        RightsCase{"KingSteps", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1g2", BlackShort | BlackLong},
        RightsCase{"CornerRookWithoutTheRight", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", "h1h5",
                   WhiteShort | WhiteLong},
        RightsCase{"TheRightsRookOffTheCorner", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", "f1f5", WhiteLong},
        RightsCase{"BlackTakesTheRookOnG1", "4k3/8/8/8/8/7n/8/R3K1R1 b GA - 0 1", "h3g1", WhiteLong}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Make, QueenSquareFollowsTheLastMovedQueen) {
    Load("3qk3/8/8/8/8/8/8/Q2QK3 w - - 0 1");  // two white queens, d1 tracked (read last)
    EXPECT_EQ(PlyStack[0].queenSquare[White], D1);
    ASSERT_TRUE(MakeMove(Find("a1a2"), 0));
    EXPECT_EQ(PlyStack[1].queenSquare[White], A2);
    CopyPlyState(1, 0);
    // Black takes the untracked queen on d1: the record still names a2.
    ASSERT_TRUE(MakeMove(EncodeMove(D8, D1, Queen), 0));
    EXPECT_EQ(PlyStack[1].queenSquare[White], A2);
    UnmakeMove(EncodeMove(D8, D1, Queen), 0);
    // Taking the tracked one leaves NoSquare although a queen remains.
    Load("3qk3/8/8/8/8/8/8/Q2QK3 b - - 0 1");
    ASSERT_TRUE(MakeMove(EncodeMove(D8, D1, Queen), 0));
    EXPECT_EQ(PlyStack[1].queenSquare[White], NoSquare);
    EXPECT_EQ(PlyStack[1].queenSquare[Black], D1);
}

TEST_F(Make, PromotedQueenIsTrackedOnlyWhenItsSideHasNone) {
    struct Case {
        const char* fen;
        const char* move;
        Square tracked;  // the mover's queenSquare after the make
    };
    for (const Case& c : {Case{"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", B8},
                          Case{"8/8/8/8/8/2k5/1p6/7K b - - 0 1", "b2b1q", B1},
                          Case{"2r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7c8q", C8},
                          // an under-promotion tracks nothing
                          Case{"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8r", NoSquare},
                          // the queen already on the board stays the tracked one
                          Case{"4k3/1P6/8/8/8/8/8/Q3K3 w - - 0 1", "b7b8q", A1}}) {
        Load(c.fen);
        const Side mover = Side(PlyStack[0].side);
        const Square before = PlyStack[0].queenSquare[mover];
        const Move move = Find(c.move);
        Piece board[256];
        std::memcpy(board, ThisPosition().board, sizeof board);
        ASSERT_TRUE(MakeMove(move, 0)) << c.move;
        EXPECT_EQ(PlyStack[1].queenSquare[mover], c.tracked) << c.fen << " " << c.move;
        UnmakeMove(move, 0);
        ASSERT_TRUE(MakeQuiescenceMove(move, 0)) << c.move;
        EXPECT_EQ(PlyStack[1].queenSquare[mover], c.tracked) << "quiescence " << c.fen << " " << c.move;
        UnmakeMove(move, 0);
        // The record the move was made from still holds what it held.
        EXPECT_EQ(PlyStack[0].queenSquare[mover], before);
        EXPECT_EQ(std::memcmp(board, ThisPosition().board, sizeof board), 0) << c.move;
    }
}

TEST_F(Make, IllegalMovesAreTakenBackByEveryVariant) {
    Load("4k3/8/8/8/8/8/4r3/3K4 w - - 0 1");
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof before);
    for (const Move move : {EncodeMove(D1, C2), EncodeMove(D1, E1), EncodeMove(D1, D2)}) {
        EXPECT_FALSE(MakeMove(move, 0));
        EXPECT_FALSE(MakeQuiescenceMove(move, 0));
        EXPECT_FALSE(IsLegalLeafMove(move, 0, GuardMoves(0)));
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
    }
    // Walking next to the enemy king.
    Load("8/8/8/3k4/8/3K4/8/8 w - - 0 1");
    EXPECT_FALSE(MakeMove(EncodeMove(D3, D4), 0));
    EXPECT_TRUE(MakeMove(EncodeMove(D3, D2), 0));
}

TEST_F(Make, HalfMoveClockStartsAgainAfterACaptureOrAPawnMove) {
    struct Case {
        const char* move;
        int clock;  // of the record the move makes
    };
    Load("r3k2r/1P4p1/8/3pP3/8/8/2P5/R3K1NR w KQkq d6 7 40");
    for (const Case c : {Case{"g1f3", 8}, Case{"e1d1", 8}, Case{"h1h2", 8}, Case{"e1c1", 8}, Case{"c2c3", 0},
                         Case{"c2c4", 0}, Case{"a1a8", 0}, Case{"e5d6", 0}, Case{"b7b8q", 0}, Case{"b7a8n", 0}}) {
        const Move move = Find(c.move);
        PlyStack[1].halfMoves = 999;
        ASSERT_TRUE(MakeMove(move, 0)) << c.move;
        EXPECT_EQ(PlyStack[1].halfMoves, c.clock) << c.move;
        UnmakeMove(move, 0);
        EXPECT_EQ(PlyStack[0].halfMoves, 7) << c.move;  // the position before the move keeps its clock
    }
    // Counting on from a counted record, and starting again.
    ASSERT_TRUE(MakeMove(Find("g1f3"), 0));
    ASSERT_TRUE(MakeMove(EncodeMove(H8, H7), 1));
    EXPECT_EQ(PlyStack[2].halfMoves, 9);
    UnmakeMove(EncodeMove(H8, H7), 1);
    ASSERT_TRUE(MakeMove(EncodeMove(G7, G6), 1));
    EXPECT_EQ(PlyStack[2].halfMoves, 0);
}

TEST_F(Make, CopyPlyStateCopiesThePositionFieldsOnly) {
    PlyStack[4].moveCount = 17;
    PlyStack[4].inCheck = true;
    PlyStack[4].hashMove = 99;
    PlyStack[0].lastMove = 1234;
    PlyStack[0].halfMoves = 61;
    CopyPlyState(0, 4);
    EXPECT_EQ(PlyStack[4].halfMoves, 61);
    EXPECT_EQ(PlyStack[4].key, PlyStack[0].key);
    EXPECT_EQ(PlyStack[4].castling, 15);
    EXPECT_EQ(PlyStack[4].queenSquare[Black], D8);
    EXPECT_EQ(PlyStack[4].lastMove, 1234u);
    EXPECT_EQ(PlyStack[4].moveCount, 17);
    EXPECT_TRUE(PlyStack[4].inCheck);
    EXPECT_EQ(PlyStack[4].hashMove, 99u);
}

// The null move's record is the position with the other side to move and the
// en-passant square gone: its key is the one computed afresh, on either side, with or
// without an en-passant square before it; the Board is left alone.
TEST_F(Make, NullMoveKeyMatchesTheRecomputedKey) {
    struct Case {
        const char* fen;
        Square ep;  // as loaded
    };
    for (const Case c :
         {Case{"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", E3},
          Case{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 4 1", NoSquare}}) {
        const char* fen = c.fen;
        Load(fen);
        ASSERT_EQ(PlyStack[0].epSquare, c.ep) << fen;
        Piece before[256];
        std::memcpy(before, ThisPosition().board, sizeof before);
        PlyStack[0].lastMove = 4321;
        MakeNullMove(0);
        const PlyState& next = PlyStack[1];
        EXPECT_EQ(next.side, 1 - PlyStack[0].side) << fen;
        EXPECT_EQ(next.epSquare, NoSquare) << fen;
        EXPECT_EQ(next.key, ComputeKey(1)) << fen;
        EXPECT_EQ(next.pawnKey, PlyStack[0].pawnKey) << fen;
        EXPECT_EQ(next.halfMoves, PlyStack[0].halfMoves + 1) << fen;
        EXPECT_EQ(next.castling, PlyStack[0].castling) << fen;
        EXPECT_EQ(next.lastMove, 4321u) << fen;
        EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0) << fen;
    }
}

}  // namespace
