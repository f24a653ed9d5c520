// search/tablebase: the engine's probes against the tables' own verdicts, and the root
// moves the tables keep.
#include "search/tablebase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/random.h"
#include "position/genmoves.h"
#include "search/root.h"
#include "search/threadstate.h"
#include "search_fixture.h"

namespace {

constexpr const char* SyzygyFolder = KOVRANT_SYZYGY_FOLDER;

class Tablebases : public SearchFixture {
protected:
    void SetUp() override {
        if (!TablebasesBuilt) GTEST_SKIP() << "this build reads no Syzygy tables (built without Fathom)";
        if (!std::filesystem::exists(std::string(SyzygyFolder) + "/KQvK.rtbw"))
            GTEST_SKIP() << "no Syzygy tables in " << SyzygyFolder;
        SearchFixture::SetUp();
        SetSyzygyPath(SyzygyFolder);
        ASSERT_EQ(TablebasePieces, 4);
    }
    void TearDown() override {
        SetSyzygyPath("");
        SetSyzygy50MoveRule(true);
        SetSyzygyProbeLimit(7);
        TakeTablebaseOptions();
        ResetSearchLimits();
        BeginTablebaseSearch(false);
        SearchFixture::TearDown();
    }
    // fen loaded, and a probing search begun on it.
    static void Begin(const char* fen) {
        ASSERT_TRUE(LoadFen(fen)) << fen;
        SearchLimits.tablebases = true;
        TakeTablebaseOptions();
        BeginSearch();
    }
    // The moves of the root list that the tables keep, in coordinates, sorted; "none"
    // when they chose none.
    static std::string KeptMoves() {
        if (!RootTableRanked) return "none";
        std::vector<std::string> kept;
        GenerateMoves(0);
        for (int slot = 1; slot <= PlyStack[0].moveCount; ++slot) {
            if (!RootTableKeeps[slot]) continue;
            char text[6];
            kept.emplace_back(text, std::size_t(MoveText(MoveStack().moves[FirstSlot(0) + slot - 1], text)));
        }
        std::sort(kept.begin(), kept.end());
        std::string joined;
        for (const std::string& m : kept) joined += (joined.empty() ? "" : " ") + m;
        return joined;
    }
};

// The verdicts are the tables' own (Fathom's probe of the same files), for the side to
// move: 1 a win, 0 a draw, -1 a loss. The en-passant pairs differ only in the right to
// take en passant, which changes the result.
struct ProbeCase {
    const char* fen;
    int verdict;
};
class ProbedPosition : public Tablebases, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbedPosition, ScoresAsTheTablesSay) {
    const ProbeCase& c = GetParam();
    Begin(c.fen);
    const std::int64_t hits = SearchTableHits();  // the root's ranking counts too
    std::int32_t score = 12345;
    std::uint8_t bound = NoBound;
    ASSERT_TRUE(ProbeNode(ThisPosition(), 0, score, bound)) << c.fen;
    const std::int32_t expected = c.verdict * TablebaseWinScore;
    EXPECT_EQ(score, expected) << c.fen;
    EXPECT_EQ(bound, c.verdict > 0 ? LowerBound : c.verdict < 0 ? UpperBound : ExactBound) << c.fen;
    EXPECT_EQ(SearchTableHits(), hits + 1) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(
    Syzygy, ProbedPosition,
    ::testing::Values(
        ProbeCase{"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", 1}, ProbeCase{"8/8/8/4k3/8/8/8/KQ6 b - - 0 1", -1},
        ProbeCase{"8/8/8/3bk3/8/8/8/KR6 w - - 0 1", 0}, ProbeCase{"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 1},
        ProbeCase{"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -1}, ProbeCase{"8/8/8/8/8/3k4/3P4/3K4 w - - 0 1", 0},
        ProbeCase{"8/8/8/8/8/2k5/8/KBN5 w - - 0 1", 1}, ProbeCase{"8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1", 1},
        ProbeCase{"8/8/8/8/3pP3/8/8/k3K3 b - e3 0 1", 0}, ProbeCase{"8/8/8/8/3pP3/8/8/k3K3 b - - 0 1", -1},
        ProbeCase{"7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", 1}, ProbeCase{"7k/8/8/3pP3/8/8/8/K7 w - - 0 1", 0}));

// Positions the tables do not cover are not probed: too many pieces, a castling right,
// more pieces than SyzygyProbeLimit.
TEST_F(Tablebases, LeavesAloneWhatTheTablesDoNotCover) {
    std::int32_t score = 0;
    std::uint8_t bound = NoBound;
    Begin("8/8/3k4/8/8/2n5/5r2/KQ6 w - - 0 1");
    EXPECT_FALSE(ProbeNode(ThisPosition(), 0, score, bound));
    EXPECT_EQ(KeptMoves(), "none");
    Begin("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    EXPECT_FALSE(MayProbe(PlyStack[0], 1));
    EXPECT_EQ(KeptMoves(), "none");
    SetSyzygyProbeLimit(3);
    Begin("8/8/3k4/8/8/8/5r2/KQ6 w - - 0 1");
    EXPECT_EQ(KeptMoves(), "none");
    EXPECT_FALSE(ProbeNode(ThisPosition(), 0, score, bound));
    SetSyzygyProbeLimit(0);
    Begin("8/8/8/4k3/8/8/8/KQ6 w - - 0 1");
    EXPECT_EQ(ProbePieces, 0);
    EXPECT_EQ(KeptMoves(), "none");
}

// The root keeps the moves that keep the best result. With the clock at 99 a king move
// only wins once the fifty-move rule is off: under it, it is a cursed win, and the pawn
// moves, which reset the clock, are the wins.
struct RootCase {
    const char* fen;
    bool fiftyMoveRule;
    const char* kept;
};
class RootMoves : public Tablebases, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootMoves, AreThoseThatKeepTheBestResult) {
    const RootCase& c = GetParam();
    SetSyzygy50MoveRule(c.fiftyMoveRule);
    Begin(c.fen);
    EXPECT_EQ(KeptMoves(), c.kept) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(
    Syzygy, RootMoves,
    ::testing::Values(RootCase{"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", true, "e6d6 e6f6"},
                      RootCase{"8/8/8/8/8/8/4P3/4K2k w - - 99 1", true, "e2e3 e2e4"},
                      RootCase{"8/8/8/8/8/8/4P3/4K2k w - - 99 1", false, "e1d1 e1d2 e1f1 e1f2 e2e3 e2e4"},
                      RootCase{"8/8/8/4k3/8/8/8/KQ6 w - - 95 1", true,
                               "a1a2 a1b2 b1a2 b1b2 b1b3 b1b4 b1b5 b1b6 b1b7 b1b8 b1c1 b1c2 b1d1 b1d3 b1e1 b1f1 "
                               "b1g1 b1g6 b1h1 b1h7"},
                      RootCase{"8/8/8/8/8/2k5/8/KBN5 w - - 0 1", true,
                               "a1a2 b1a2 b1d3 b1e4 b1f5 b1g6 b1h7 c1a2 c1d3 c1e2"},
                      RootCase{"7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", true, "e5d6"},
                      RootCase{"8/8/8/3bk3/8/8/8/KR6 w - - 0 1", true,
                               "a1b2 b1b2 b1b3 b1b4 b1b5 b1b6 b1b7 b1b8 b1c1 b1d1 b1e1 b1f1 b1g1 b1h1"}));

// The best result is the best among the moves searchmoves names: the root list then
// holds those of them that reach it.
TEST_F(Tablebases, SearchmovesChoosesAmongTheKeptMoves) {
    ASSERT_TRUE(LoadFen("4k3/8/4K3/4P3/8/8/8/8 w - - 0 1"));
    AddSearchMove(LegalMoveOfText("e6d6"));
    AddSearchMove(LegalMoveOfText("e6d5"));
    SearchLimits.tablebases = true;
    TakeTablebaseOptions();
    BeginSearch();
    EXPECT_EQ(KeptMoves(), "e6d6 e6f6");
    EXPECT_EQ(PrepareRootList(RandomGenerator), 1);
    EXPECT_EQ(MoveStack().moves[ThisThread().rootOrder[1]], LegalMoveOfText("e6d6"));
    ResetSearchLimits();
    AddSearchMove(LegalMoveOfText("e6d5"));
    SearchLimits.tablebases = true;
    TakeTablebaseOptions();
    BeginSearch();
    EXPECT_EQ(KeptMoves(), "e6d5 e6f5");
    EXPECT_EQ(PrepareRootList(RandomGenerator), 1);
}

// A search that probes: a capture into a won ending scores as a tablebase win, and the
// hits are counted.
TEST_F(Tablebases, ASearchScoresACaptureIntoAWonEndingAsAWin) {
    Begin("8/8/8/3k4/8/2n5/1r6/KQ6 w - - 0 1");
    PrepareRootList(RandomGenerator);
    PvLine line;
    line.words[0] = 0;
    const std::int32_t score = SearchRoot(4, 0, line);
    EXPECT_GT(score, MateThreshold - 100);
    EXPECT_LT(score, MateThreshold);
    EXPECT_GT(SearchTableHits(), 0);
}

}  // namespace
