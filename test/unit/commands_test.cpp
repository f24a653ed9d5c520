// frontend/commands: the words of GO, POSITION and perft.
#include "frontend/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "search/control.h"
#include "search/limits.h"
#include "search_fixture.h"

namespace {

// Feeds GO words to ReadGoWords and checks what they leave in the shared SearchLimits and
// PonderSearch, and in several tests what is printed to stderr. The tests build on SearchFixture,
// and searchmoves is matched against the legal moves of the position in force, so its expected
// moves depend on that position. Both globals outlive a call, so a test reads them right after its
// own call.
class GoWords : public SearchFixture {};

// ---------------------------------------------------------------------------
// GO words

TEST_F(GoWords, GoWordsFillTheLimitsInAnyCaseAndOrder) {
    // Depth and WTIME check that case does not matter. The two literals are joined into one text,
    // so the space after 500 is needed: without it the word would be "500movetime". infinite
    // stands behind searchmoves and must end the move list to be seen as a keyword.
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
    // Even an empty text is a full call: it must clear the ponder flag that the call before it
    // set.
    ReadGoWords("");
    EXPECT_FALSE(PonderSearch.load());
}

// GO numbers mean what they say: 8-bit counts saturate at 255, a fraction is dropped, a
// word that is no number and a negative count leave their keyword out; clocks and
// movetimes keep their sign. Each reading that differs from the text is named once.
struct GoNumberCase {
    const char* words;
    // Rows fill these six by position, in this order and not in the order of the words, and
    // swapped numbers would still compile. A keyword that is left out is expected as 0.
    int depth, mate, movestogo, nodes, movetime, wtime;
    // The flags tell a value that was read from one left out: "movetime abc" expects movetime 0
    // with movetimeGiven false, "movetime -300" expects it true.
    bool clockGiven, movetimeGiven;
    // The entire stderr text, so wording, order and line ends count; "" demands silence, as for
    // "1500.0" and "7.", where dropping the fraction changes nothing.
    const char* diagnostics;
};
// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class GoNumbers : public SearchFixture, public ::testing::WithParamInterface<GoNumberCase> {};

TEST_P(GoNumbers, ReadAsTheyMean) {
    const GoNumberCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    // The capture has to be open before this call and is closed by GetCapturedStderr right after
    // it; gtest allows one stderr capture at a time.
    ReadGoWords(c.words);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostics) << c.words;
    EXPECT_EQ(SearchLimits.depth, c.depth) << c.words;
    EXPECT_EQ(SearchLimits.mate, c.mate) << c.words;
    EXPECT_EQ(SearchLimits.movestogo, c.movestogo) << c.words;
    EXPECT_EQ(SearchLimits.nodes, c.nodes) << c.words;
    EXPECT_EQ(SearchLimits.movetime, c.movetime) << c.words;
    EXPECT_EQ(SearchLimits.wtime, c.wtime) << c.words;
    EXPECT_EQ(SearchLimits.clockGiven, c.clockGiven) << c.words;
    EXPECT_EQ(SearchLimits.movetimeGiven, c.movetimeGiven) << c.words;
}

// Saturation shows best just past 255: keeping the low 8 bits would turn 256 into 0, 257 into 1
// and 258 into 2, where 255 is expected. In "depth 4 depth -1" the refused repetition leaves the
// earlier 4 standing. In "movetime depth 3 wtime" the word depth is refused as a number and still
// read as a keyword, giving 3. Unknown words share one line that names five and counts the rest: a
// to g are seven, hence "and 2 more".
INSTANTIATE_TEST_SUITE_P(
    GoWords, GoNumbers,
    ::testing::Values(GoNumberCase{"depth 255 mate 255 movestogo 255", 255, 255, 255, 0, 0, 0, false, false, ""},
                      GoNumberCase{"depth 256", 255, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: depth '256' is beyond 255; read as 255\n"},
                      GoNumberCase{"depth 258 mate 99999999999 movestogo 257", 255, 255, 255, 0, 0, 0, false,
                                   false,
                                   "kovrant: go: depth '258' is beyond 255; read as 255\n"
                                   "kovrant: go: mate '99999999999' is beyond 255; read as 255\n"
                                   "kovrant: go: movestogo '257' is beyond 255; read as 255\n"},
                      GoNumberCase{"depth -1 mate -2 movestogo -3 nodes -4", 0, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: depth '-1' is negative; depth is left out\n"
                                   "kovrant: go: mate '-2' is negative; mate is left out\n"
                                   "kovrant: go: movestogo '-3' is negative; movestogo is left out\n"
                                   "kovrant: go: nodes '-4' is negative; nodes is left out\n"},
                      GoNumberCase{"depth 4 depth -1", 4, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: depth '-1' is negative; depth is left out\n"},
                      GoNumberCase{"movetime 1500.0 depth 7.", 7, 0, 0, 0, 1500, 0, false, true, ""},
                      GoNumberCase{"movetime 1500.9 wtime -2.5", 0, 0, 0, 0, 1500, -2, true, true,
                                   "kovrant: go: movetime '1500.9' has a fraction; read as 1500\n"
                                   "kovrant: go: wtime '-2.5' has a fraction; read as -2\n"},
                      GoNumberCase{"movetime -300 wtime -99999999999", 0, 0, 0, 0, -300, INT32_MIN, true, true,
                                   "kovrant: go: wtime '-99999999999' is beyond 32 bits; read as -2147483648\n"},
                      GoNumberCase{"depth x5 movetime abc wtime 1.2.3 nodes 1e6 mate .", 0, 0, 0, 0, 0, 0, false,
                                   false,
                                   "kovrant: go: depth 'x5' is no number; depth is left out\n"
                                   "kovrant: go: movetime 'abc' is no number; movetime is left out\n"
                                   "kovrant: go: wtime '1.2.3' is no number; wtime is left out\n"
                                   "kovrant: go: nodes '1e6' is no number; nodes is left out\n"
                                   "kovrant: go: mate '.' is no number; mate is left out\n"},
                      // A keyword is never taken for the number before it.
                      GoNumberCase{"movetime depth 3 wtime", 3, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: movetime 'depth' is no number; movetime is left out\n"
                                   "kovrant: go: wtime '' is no number; wtime is left out\n"},
                      GoNumberCase{"depth 2 foo bar 3", 2, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: 'foo' 'bar' '3' are no GO keywords; ignored\n"},
                      GoNumberCase{"a b c d e f g depth 1", 1, 0, 0, 0, 0, 0, false, false,
                                   "kovrant: go: 'a' 'b' 'c' 'd' 'e' and 2 more are no GO keywords; ignored\n"}));

// searchmoves takes the words up to the next keyword, whichever it is: a keyword that
// did not end the list would be read as a move and its limit lost.
class SearchMovesEnd : public SearchFixture, public ::testing::WithParamInterface<const char*> {};

// g1f3 is a legal move placed behind the keyword, so a list that ran on would hold three moves
// instead of two.
TEST_P(SearchMovesEnd, AtEveryOtherKeyword) {
    const std::string keyword = GetParam();
    ::testing::internal::CaptureStderr();
    ReadGoWords("searchmoves e2e4 d2d4 " + keyword + " 7 g1f3");
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    // Looks for this one word instead of demanding silence, since the stray g1f3 may be reported
    // as no GO keyword. A keyword taken for a move would be named in a line starting "go:
    // searchmoves:".
    EXPECT_EQ(diagnostics.find("searchmoves"), std::string::npos) << keyword << ": " << diagnostics;
    // Fatal on a mismatch, so that the entries below are not read unless two were stored.
    ASSERT_EQ(SearchLimits.searchMoveCount, 2) << keyword;
    EXPECT_EQ(SearchLimits.searchMoves[0], LegalMoveOfText("e2e4"));
    EXPECT_EQ(SearchLimits.searchMoves[1], LegalMoveOfText("d2d4"));
    // The ponder row sets this global flag; clearing it keeps it from reaching later tests.
    PonderSearch.store(false);
}

INSTANTIATE_TEST_SUITE_P(GoWords, SearchMovesEnd,
                         ::testing::Values("depth", "movetime", "wtime", "btime", "winc", "binc", "movestogo",
                                           "mate", "nodes", "infinite", "ponder", "DEPTH"));

TEST_F(GoWords, SearchMovesKeepsEachLegalMoveOnceAndNamesTheOthers) {
    ::testing::internal::CaptureStderr();
    // Five words stand before depth: E2E4 is stored, the later e2e4 is dropped silently as a
    // duplicate, e2e5 and xyz are reported, and g1f3 becomes the second entry. depth then ends the
    // list and still takes its 3.
    ReadGoWords("searchmoves E2E4 e2e5 e2e4 g1f3 xyz depth 3");
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(diagnostics,
              "kovrant: go: searchmoves: 'e2e5' is no legal move in this position; ignored\n"
              "kovrant: go: searchmoves: 'xyz' is no legal move in this position; ignored\n");
    ASSERT_EQ(SearchLimits.searchMoveCount, 2);
    EXPECT_EQ(SearchLimits.searchMoves[0], LegalMoveOfText("e2e4"));
    EXPECT_EQ(SearchLimits.searchMoves[1], LegalMoveOfText("g1f3"));
    EXPECT_EQ(SearchLimits.depth, 3);
    EXPECT_TRUE(RootMoveAllowed(LegalMoveOfText("g1f3")));
    // d2d4 is legal here but was not listed, so a non-empty list must shut it out at the root.
    EXPECT_FALSE(RootMoveAllowed(LegalMoveOfText("d2d4")));
}

}  // namespace
