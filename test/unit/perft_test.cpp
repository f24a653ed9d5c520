// position/tests: perft counts of published positions, the TEST procedure, the board print.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "position/tests.h"
#include "position_fixture.h"

namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    std::uint8_t depth;
    std::uint64_t leaves;
};

class PerftCounts : public FreshPosition, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftCounts, MatchPublishedLeafCounts) {
    const PerftCase& c = GetParam();
    Load(c.fen);
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof before);
    const PlyState record = PlyStack[0];
    PerftNodes = 0;
    Perft(c.depth, 0);
    EXPECT_EQ(PerftNodes, c.leaves) << c.fen;
    EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
    EXPECT_EQ(PlyStack[0].key, record.key);
    EXPECT_EQ(PlyStack[0].epSquare, record.epSquare);
}

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* Position3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* Position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr const char* Position4Mirrored = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
constexpr const char* Position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* Position6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

INSTANTIATE_TEST_SUITE_P(
    Published, PerftCounts,
    ::testing::Values(PerftCase{"Start1", Start, 1, 20}, PerftCase{"Start2", Start, 2, 400},
                      PerftCase{"Start3", Start, 3, 8902}, PerftCase{"Start4", Start, 4, 197281},
                      PerftCase{"Start5", Start, 5, 4865609}, PerftCase{"Kiwipete1", Kiwipete, 1, 48},
                      PerftCase{"Kiwipete2", Kiwipete, 2, 2039}, PerftCase{"Kiwipete3", Kiwipete, 3, 97862},
                      PerftCase{"Kiwipete4", Kiwipete, 4, 4085603},
                      PerftCase{"Position3_5", Position3, 5, 674624},
                      PerftCase{"Position4_4", Position4, 4, 422333},
                      PerftCase{"Position4Mirrored4", Position4Mirrored, 4, 422333},
                      PerftCase{"Position5_4", Position5, 4, 2103487},
                      PerftCase{"Position6_4", Position6, 4, 3894594}),
    [](const auto& param) { return std::string(param.param.name); });

// Deep counts: seconds each. Named Slow so that a quick run can leave them out.
INSTANTIATE_TEST_SUITE_P(SlowPublished, PerftCounts,
                         ::testing::Values(PerftCase{"Start6", Start, 6, 119060324},
                                           PerftCase{"Kiwipete5", Kiwipete, 5, 193690690},
                                           PerftCase{"Position3_6", Position3, 6, 11030083},
                                           PerftCase{"Position4_5", Position4, 5, 15833292},
                                           PerftCase{"Position5_5", Position5, 5, 89941194},
                                           PerftCase{"Position6_5", Position6, 5, 164075551}),
                         [](const auto& param) { return std::string(param.param.name); });

class PerftTestCommand : public FreshPosition {};

TEST_F(PerftTestCommand, PrintsTheBoardRankEightFirst) {
    ::testing::internal::CaptureStdout();
    PrintBoard();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "rnbqkbnr\npppppppp\n........\n........\n........\n........\nPPPPPPPP\nRNBQKBNR\n");
}

TEST_F(PerftTestCommand, LeavesTheStartPositionLoaded) {
    Load(Kiwipete);
    GameHistory.count = 2;
    ::testing::internal::CaptureStdout();
    PerftTest(3, StartFen);
    FlushOutput();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Depth=1 Nodes=20 Time="), std::string::npos) << out;
    EXPECT_NE(out.find("\nDepth=3 Nodes=8902 Time="), std::string::npos) << out;
    EXPECT_EQ(out.find("Depth=4"), std::string::npos) << out;
    EXPECT_EQ(GameHistory.count, 0);
    const PlyState& s = PlyStack[0];
    EXPECT_EQ(s.castling, 15);
    EXPECT_EQ(s.kingSquare[White], E1);
    EXPECT_EQ(Board[E2], WhitePawn);
    EXPECT_EQ(s.key, ComputeKey(0));
}

}  // namespace
