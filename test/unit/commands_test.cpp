// frontend/commands: the words of GO, POSITION and perft.
#include "frontend/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "search/control.h"
#include "search/limits.h"
#include "search_fixture.h"

namespace {

// Feeds GO word lists to ReadGoWords and checks what it leaves in the shared SearchLimits and
// PonderSearch, and what it prints to stderr for words it cannot use. Each call starts from
// cleared limits, so a test may call it repeatedly without resetting anything. The searchmoves
// tests also depend on the fixture's position, because move words are matched against the moves
// legal there.
class GoWords : public SearchFixture {};

// ---------------------------------------------------------------------------
// GO words

TEST_F(GoWords, GoWordsFillTheLimitsInAnyCaseAndOrder) {
    ReadGoWords(
        "Depth 12 WTIME 1000 btime 2000 winc 10 binc 20 movestogo 7 mate 3 nodes 500 "
        "movetime 900 searchmoves e2e4 infinite");
    EXPECT_EQ(SearchLimits.depth, 12);
    EXPECT_EQ(SearchLimits.wtime, 1000);
    EXPECT_EQ(SearchLimits.btime, 2000);
    EXPECT_EQ(SearchLimits.winc, 10);
    EXPECT_EQ(SearchLimits.binc, 20);
    EXPECT_EQ(SearchLimits.movestogo, 7);
    EXPECT_EQ(SearchLimits.mate, 3);
    EXPECT_EQ(SearchLimits.nodes, 500);
    EXPECT_EQ(SearchLimits.movetime, 900);
    EXPECT_TRUE(SearchLimits.infinite);
    EXPECT_TRUE(SearchLimits.clockGiven);
    EXPECT_FALSE(PonderSearch.load());

    ReadGoWords("ponder depth 3 depth 5");  // everything reset first; a later repetition wins
    EXPECT_EQ(SearchLimits.depth, 5);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_FALSE(SearchLimits.infinite);
    EXPECT_FALSE(SearchLimits.clockGiven);
    EXPECT_TRUE(PonderSearch.load());
    // An empty word list still performs the reset, so the ponder flag set by the previous call is
    // cleared.
    ReadGoWords("");
    EXPECT_FALSE(PonderSearch.load());
}

TEST_F(GoWords, GoNumbersSaturateAndSmallFieldsKeepTheirLowByte) {
    // Both clock values lie outside 32 bits and stop at the nearest bound. The small fields wrap
    // instead: 259 = 256 + 3 leaves 3, and 256 leaves 0.
    ReadGoWords("wtime 99999999999 btime -99999999999 depth 259 movestogo 256");
    EXPECT_EQ(SearchLimits.wtime, INT32_MAX);
    EXPECT_EQ(SearchLimits.btime, INT32_MIN);
    EXPECT_EQ(SearchLimits.depth, 3);
    EXPECT_EQ(SearchLimits.movestogo, 0);
}

TEST_F(GoWords, GoWordThatIsNoNumberIsDiagnosedAndIgnored) {
    ::testing::internal::CaptureStderr();
    // Three ways to lack a number: a bad word after a good depth, which must leave the 4 in place;
    // a fraction, which is refused whole rather than read as 2; and a keyword with nothing after
    // it.
    ReadGoWords("depth 4 depth x5 movetime 2.5 wtime");
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SearchLimits.depth, 4);
    EXPECT_EQ(SearchLimits.movetime, 0);
    EXPECT_EQ(SearchLimits.wtime, 0);
    EXPECT_TRUE(SearchLimits.clockGiven);  // a clock word still limits the search
    EXPECT_TRUE(SearchLimits.movetimeGiven);
    EXPECT_NE(diagnostics.find("kovrant: go: depth"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("x5"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: movetime"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("go: wtime"), std::string::npos) << diagnostics;
}

// searchmoves takes the words up to the next keyword, whichever it is: a keyword that
// did not end the list would be read as a move and its limit lost.
class SearchMovesEnd : public SearchFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SearchMovesEnd, AtEveryOtherKeyword) {
    const std::string keyword = GetParam();
    ::testing::internal::CaptureStderr();
    // The 7 serves the keywords that take a number. The trailing g1f3 is a legal move, so a list
    // that ran on past the keyword would count more than two moves.
    ReadGoWords("searchmoves e2e4 d2d4 " + keyword + " 7 g1f3");
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(diagnostics.find("searchmoves"), std::string::npos) << keyword << ": " << diagnostics;
    ASSERT_EQ(SearchLimits.searchMoveCount, 2) << keyword;
    EXPECT_EQ(SearchLimits.searchMoves[0], LegalMoveOfText("e2e4"));
    EXPECT_EQ(SearchLimits.searchMoves[1], LegalMoveOfText("d2d4"));
    // The ponder case sets this flag, which outlives the test, so it is lowered again here.
    PonderSearch.store(false);
}

INSTANTIATE_TEST_SUITE_P(GoWords, SearchMovesEnd,
                         ::testing::Values("depth", "movetime", "wtime", "btime", "winc", "binc", "movestogo",
                                           "mate", "nodes", "infinite", "ponder", "DEPTH"));

TEST_F(GoWords, SearchMovesKeepsEachLegalMoveOnceAndNamesTheOthers) {
    ::testing::internal::CaptureStderr();
    // E2E4 and e2e4 are one move, kept at its first place. The two rejected words do not end the
    // list, so g1f3 is still read.
    ReadGoWords("searchmoves E2E4 e2e5 e2e4 g1f3 xyz depth 3");
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    // Comparing the whole text also shows that the repeated e2e4 is dropped silently.
    EXPECT_EQ(diagnostics,
              "kovrant: go: searchmoves: 'e2e5' is no legal move in this position; ignored\n"
              "kovrant: go: searchmoves: 'xyz' is no legal move in this position; ignored\n");
    ASSERT_EQ(SearchLimits.searchMoveCount, 2);
    EXPECT_EQ(SearchLimits.searchMoves[0], LegalMoveOfText("e2e4"));
    EXPECT_EQ(SearchLimits.searchMoves[1], LegalMoveOfText("g1f3"));
    EXPECT_EQ(SearchLimits.depth, 3);
    EXPECT_TRUE(RootMoveAllowed(LegalMoveOfText("g1f3")));
    // d2d4 is legal here but unlisted, so a non-empty list shuts it out at the root.
    EXPECT_FALSE(RootMoveAllowed(LegalMoveOfText("d2d4")));
}

}  // namespace
