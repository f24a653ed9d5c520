// position/tests: perft counts of published positions, the TEST procedure, the board print.
#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "position/tests.h"
#include "position_fixture.h"

namespace {

// Counts the leaves of the move tree with Perft and compares them with known totals, for standard
// chess and for Chess960. Each case loads its FEN through the fixture, zeroes PerftNodes and
// counts from ply 0, after which the position must be as it was before. A second suite repeats
// some of the counts on a thread that has its own PositionState, then again on the test's own
// thread. The last tests cover the printed board and the PerftTest command, including the state it
// leaves behind.
struct PerftCase {
    const char* name;
    const char* fen;
    std::uint8_t depth;
    std::uint64_t leaves;
    bool chess960 = false;  // loaded with UCI_Chess960's castling
};

// FreshPosition already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PerftCounts : public FreshPosition, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftCounts, MatchPublishedLeafCounts) {
    const PerftCase& c = GetParam();
    // Load throws when the FEN is refused, so a case can't go on to count the start position left
    // by SetUp.
    Load(c.fen, c.chess960);
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof before);
    // A copy, not a reference: the comparison below needs the values from before the count.
    const PlyState record = PlyStack[0];
    // The total is read from this counter after the run, so whatever an earlier count left in it
    // has to go first.
    PerftNodes = 0;
    Perft(c.depth, 0);
    EXPECT_EQ(PerftNodes, c.leaves) << c.fen;
    // The leaf total alone could match even if the last move taken back left a piece wrong, so the
    // board is compared byte by byte, and the root's key and en passant square after it.
    EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
    EXPECT_EQ(PlyStack[0].key, record.key);
    EXPECT_EQ(PlyStack[0].epSquare, record.epSquare);
}

// White has sixteen pawn moves and four knight moves, hence 20 leaves at depth 1; Black has as
// many replies to each, hence 20 * 20 = 400 at depth 2.
constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Tests en passant captures that open a rank. After c7c5, b5xc6 would take both pawns off the
// fifth rank and expose the king on a5 to the rook on h5, so it must not be counted. The same
// holds for f4xe3 after e2e4, with the rook on b4 and the king on h4.
constexpr const char* Position3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White starts in check from the bishop on b6, so the first ply consists of evasions only.
constexpr const char* Position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// Position4 with ranks and colours swapped and Black to move. Both must give 422333, so a
// difference points to code that treats the two sides unequally.
constexpr const char* Position4Mirrored = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
// The pawn on d7 can take on c8 at once, which gives four promotions at the first ply.
constexpr const char* Position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* Position6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

// Each depth is a test of its own, so the shallowest failing one shows how few plies are needed to
// reproduce an error. The name becomes part of the test's name, so it must be unique within the
// suite and hold only letters, digits and underscores.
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

// Chess960: the first four are from the published Chess960 perft list; every count
// agrees with an independent generator (chessops). Castling rights in both field forms,
// kings beside their rooks, on b, c, d, f and g, rooks on a/b and g/h, a rook on the
// king's destination and a king already on its own; castling kept to one side by a
// blocker or by an attacked square of the king's walk, and allowed with only the
// rook's square attacked.
constexpr const char* Published960 = "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";

// The final true is needed in every case, as the default loads standard castling. Some cases check
// each other: KQkq and CAca describe the same rights and must both give 237384, and the start
// position must give the 197281 of Start4. In OnlyTheRooksSquareAttacked the king walks from f1 to
// c1 while the rook on b8 attacks only b1, so castling is allowed; in KingsEndAttacked the rook on
// c8 attacks c1 and forbids it.
INSTANTIATE_TEST_SUITE_P(
    Chess960, PerftCounts,
    ::testing::Values(
        PerftCase{"Published1", Published960, 4, 326672, true},
        PerftCase{"Published2", "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", 4, 667366,
                  true},
        PerftCase{"Published3", "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", 4, 273318, true},
        PerftCase{"KingOnBesideBothRooksXFen", "rkr5/pppppppp/8/8/8/8/PPPPPPPP/RKR5 w KQkq - 0 1", 4, 237384,
                  true},
        PerftCase{"KingOnBesideBothRooksFiles", "rkr5/pppppppp/8/8/8/8/PPPPPPPP/RKR5 w CAca - 0 1", 4, 237384,
                  true},
        PerftCase{"KingOnBRooksOnAAndG", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w AGag - 0 1", 4, 316079, true},
        PerftCase{"KingOnBBlackToMove", "rk4r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 b KQkq - 0 1", 4, 316079, true},
        PerftCase{"KingOnGRooksOnBAndH", "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1", 4, 317204, true},
        PerftCase{"RookOnTheKingsShortEnd", "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w GAga - 0 1", 4, 319462,
                  true},
        PerftCase{"RookOnTheKingsLongEnd", "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w KQkq - 0 1", 4, 319462, true},
        PerftCase{"KingOnItsLongEnd", "r1k3r1/pppppppp/8/8/8/8/PPPPPPPP/R1K3R1 b AGag - 0 1", 4, 366272, true},
        PerftCase{"StartPositionFiles", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 4, 197281,
                  true},
        PerftCase{"StandardCornersBothForms", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 4, 314346, true},
        PerftCase{"ShortWalkAttacked", "4r2k/8/8/8/8/8/8/RK4R1 w AG - 0 1", 5, 2308506, true},
        PerftCase{"OnlyTheRooksSquareAttacked", "1r4k1/8/8/8/8/8/8/R4K2 w A - 0 1", 5, 1196233, true},
        PerftCase{"KingsEndAttacked", "2r3k1/8/8/8/8/8/8/R4K2 w A - 0 1", 4, 69578, true},
        PerftCase{"OuterRookBlockedByTheInner", "4k3/8/8/8/8/8/8/R3KR1R w KQ - 0 1", 4, 15144, true},
        PerftCase{"InnerRookStaysPut", "4k3/8/8/8/8/8/8/R3KR1R w FA - 0 1", 5, 592574, true},
        PerftCase{"RooksTakeRooks", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", 4, 237166, true},
        PerftCase{"RooksTakeRooksBlack", "rk5r/8/8/8/8/8/8/RK5R b HAha - 0 1", 4, 242723, true}),
    [](const auto& param) { return std::string(param.param.name); });

// The Slow prefix lets the same filter leave these out along with the deep standard counts.
INSTANTIATE_TEST_SUITE_P(
    SlowChess960, PerftCounts,
    ::testing::Values(PerftCase{"Published1_5", Published960, 5, 8146062, true},
                      PerftCase{"Published2_5", "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9",
                                5, 16253601, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A thread of its own counts on a copy of the position in its own block. Some builds reach
// the command loop's block by its fixed address and every other block through the thread's
// pointer: each way must count alike, and leave the loop's position as it was.
class PerftOnItsOwnBlock : public PerftCounts {};

// Carries the depth to the thread and the total back through a single void pointer. It lives on
// the test's stack, so the thread has to be joined before the test returns.
struct OwnBlockRun {
    PositionState* block;
    std::uint8_t depth;
    std::uint64_t leaves;
};

TEST_P(PerftOnItsOwnBlock, CountsWhatTheLoopsBlockCounts) {
    const PerftCase& c = GetParam();
    Load(c.fen, c.chess960);
    // The board and the first ply record are all that is copied, so the count must come out right
    // from these two. The block is owned here and outlives the thread.
    const auto block = std::make_unique<PositionState>();
    std::memcpy(block->board, ThisPosition().board, sizeof block->board);
    block->plies[0] = PlyStack[0];
    Piece before[256];
    std::memcpy(before, ThisPosition().board, sizeof before);
    OwnBlockRun run{block.get(), c.depth, 0};
    const ThreadId thread = StartThread(
        [](void* argument) {
            auto& r = *static_cast<OwnBlockRun*>(argument);
            // The thread clears and reads the counter itself and hands the total over in r, so the
            // result doesn't depend on which block the test's own thread would read.
            PerftNodes = 0;
            Perft(r.depth, 0);
            r.leaves = PerftNodes;
        },
        &run, block.get());
    // Zero means that no thread was started, so there is nothing to wait for and no total to
    // compare.
    ASSERT_NE(thread, ThreadId(0));
    // The join must come before run.leaves is read: it makes the thread's write visible and ends
    // its use of run and block.
    WaitForThread(thread);
    EXPECT_EQ(run.leaves, c.leaves) << c.fen;
    EXPECT_EQ(std::memcmp(before, ThisPosition().board, sizeof before), 0);
    // Both blocks began with the same board, so one snapshot serves to check both.
    EXPECT_EQ(std::memcmp(before, block->board, sizeof before), 0);
    // Counts once more on the test's own thread, to show that its position still works after the
    // other thread's run.
    PerftNodes = 0;
    Perft(c.depth, 0);
    EXPECT_EQ(PerftNodes, c.leaves) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Published, PerftOnItsOwnBlock,
                         ::testing::Values(PerftCase{"Kiwipete4", Kiwipete, 4, 4085603},
                                           PerftCase{"Position4_4", Position4, 4, 422333},
                                           PerftCase{"Position5_4", Position5, 4, 2103487},
                                           PerftCase{"Chess960Published1", Published960, 4, 326672, true}),
                         [](const auto& param) { return std::string(param.param.name); });

class PerftTestCommand : public FreshPosition {};

TEST_F(PerftTestCommand, PrintsTheBoardRankEightFirst) {
    ::testing::internal::CaptureStdout();
    // SetUp has loaded the start position, so the expected text is that board: capitals for White,
    // dots for empty squares.
    PrintBoard();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "rnbqkbnr\npppppppp\n........\n........\n........\n........\nPPPPPPPP\nRNBQKBNR\n");
}

TEST_F(PerftTestCommand, LeavesTheStartPositionLoaded) {
    // A different position and a history that isn't empty are set up first, so the checks below
    // can pass only if PerftTest itself replaces both.
    Load(Kiwipete);
    GameHistory.count = 2;
    ::testing::internal::CaptureStdout();
    PerftTest(3, StartFen);
    // Buffered text has to be written out before the capture ends, or it would be missing from the
    // string.
    FlushOutput();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The match stops at "Time=" because the time taken varies from run to run.
    EXPECT_NE(out.find("Depth=1 Nodes=20 Time="), std::string::npos) << out;
    EXPECT_NE(out.find("\nDepth=3 Nodes=8902 Time="), std::string::npos) << out;
    EXPECT_EQ(out.find("Depth=4"), std::string::npos) << out;
    EXPECT_EQ(GameHistory.count, 0);
    const PlyState& s = PlyStack[0];
    // All four castling rights are present, one bit each: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(s.castling, 15);
    EXPECT_EQ(s.kingSquare[White], E1);
    EXPECT_EQ(Board[E2], WhitePawn);
    // The stored key must equal one computed afresh from the board.
    EXPECT_EQ(s.key, ComputeKey(0));
}

}  // namespace
