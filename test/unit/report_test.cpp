// search/report: score texts and the bestmove line.
#include "search/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/attack.h"
#include "position/fen.h"
#include "position/genmoves.h"
#include "position/keys.h"
#include "position/movemake.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/sortmoves.h"
#include "search/think.h"
#include "search/timeman.h"
#include "search_fixture.h"

namespace {
// Checks the texts sent for a score and for the answer to a search. The score cases pass a number
// straight to AppendScoreText. The bestmove cases load a position, generate its root moves,
// arrange the root order and store a line in the form BuildBestmove reads, then compare the whole
// output. The ponder setting is shared state, so it is put back after each of these cases.
class Report : public SearchFixture {};
}  // namespace

// ---------------------------------------------------------------------------
// Score texts

struct ScoreCase {
    std::int32_t score;
    const char* text;
};

// Needs no search state, so it does without SearchFixture.
class ScoreTexts : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTexts, PrintCentipawnsOrMovesToMate) {
    LineBuffer out;
    AppendScoreText(out, GetParam().score);
    EXPECT_EQ(std::string(out.View()), GetParam().text);
}

// Mate scores are 99999 less the ply of the mate, and the text counts moves, not plies. 99996 is
// ply 3, the winner's second move, so "mate 2"; -99997 is ply 2, after one move by the loser, so
// "mate -1".
INSTANTIATE_TEST_SUITE_P(Report, ScoreTexts,
                         ::testing::Values(ScoreCase{0, "cp 0"}, ScoreCase{37, "cp 37"},
                                           ScoreCase{-250, "cp -250"}, ScoreCase{99899, "cp 99899"},
                                           ScoreCase{-99899, "cp -99899"},
                                           ScoreCase{99998, "mate 1"},      // mated at ply 1
                                           ScoreCase{99996, "mate 2"},      // mated at ply 3
                                           ScoreCase{99994, "mate 3"},      // mated at ply 5
                                           ScoreCase{-99997, "mate -1"},    // mated at ply 2
                                           ScoreCase{-99995, "mate -2"}));  // mated at ply 4

// ---------------------------------------------------------------------------
// The bestmove line

struct AnswerCase {
    const char* name;
    const char* fen;
    std::vector<Move> line;  // root move first
    // Zero selects the "0000" answer.
    int legalCount;
    bool ponderOption;
    const char* text;
};

class Answers : public SearchFixture, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void TearDown() override {
        // The option outlives the test, so a case that turned it off would change later ones. The
        // base TearDown has to be called by hand because this one overrides it.
        PonderOption.store(true);
        SearchFixture::TearDown();
    }
};

TEST_P(Answers, NameTheLinesMovesWithTheirLetters) {
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(LoadFen(c.fen));
    GenerateMoves(0);
    // The root order starts with g1h3 where it is generated, the others follow.
    int first = 1;
    for (int i = 1; i <= PlyStack[0].moveCount; ++i) {
        // Entries count from 1 and begin as the generated order, so entry i stands for slot
        // FirstSlot(0) + i - 1.
        ThisThread().rootOrder[i] = i;
        if (MoveStack().moves[FirstSlot(0) + i - 1] == EncodeMove(G1, H3)) first = i;
    }
    // Where g1h3 isn't generated, first is still 1 and the swap changes nothing.
    std::swap(ThisThread().rootOrder[1], ThisThread().rootOrder[first]);
    PvLine best{};
    best.words[0] = std::int32_t(c.line.size());
    // Word 0 holds the length and the moves follow in reverse, root move last. For e2e4 e7e5 g1f3,
    // word 3 is e2e4, word 2 e7e5 and word 1 g1f3.
    for (std::size_t k = 0; k < c.line.size(); ++k) best.words[c.line.size() - k] = std::int32_t(c.line[k]);
    PonderOption.store(c.ponderOption);
    LineBuffer out;
    BuildBestmove(out, best, c.legalCount);
    // The whole text is compared, so a ponder move added where none is expected fails as well.
    EXPECT_EQ(std::string(out.View()), c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Report, Answers,
    ::testing::Values(
        AnswerCase{"MoveAndReply",
                   StartFen,
                   {EncodeMove(E2, E4), EncodeMove(E7, E5), EncodeMove(G1, F3)},
                   20,
                   true,
                   "bestmove e2e4 ponder e7e5"},
        AnswerCase{
            "PonderOptionOff", StartFen, {EncodeMove(E2, E4), EncodeMove(E7, E5)}, 20, false, "bestmove e2e4"},
        AnswerCase{"OneMoveLine", StartFen, {EncodeMove(D2, D4)}, 20, true, "bestmove d2d4"},
        AnswerCase{"PromotionsKeepTheirLetters",
                   "r6k/1P6/8/8/8/8/1p6/K7 w - - 0 1",
                   {EncodeMove(B7, A8, Rook, Knight), EncodeMove(B2, B1, 0, Queen)},
                   5,
                   true,
                   "bestmove b7a8n ponder b2b1q"},
        // An empty line after an early stop: the first move of the root order, alone.
        AnswerCase{"EmptyLineNamesTheFirstRootMove", StartFen, {}, 20, true, "bestmove g1h3"},
        AnswerCase{"NoLegalMove", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", {}, 0, true, "bestmove 0000"}),
    [](const ::testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.name); });
