// The eval command: the static evaluation of the current position, from its mover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

struct EvalCase {
    const char* name;
    const char* position;  // the words after "position"
    const char* score;     // side to move's point of view
};

class EvalScores : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvalScores, WritesTheScoreOfTheSideToMove) {
    const EvalCase& c = GetParam();
    const EngineRun run = RunEngine(std::string("position ") + c.position + "\neval\nquit\n");
    EXPECT_EQ(run.status, 0) << run.standardError;
    const std::vector<std::string> expected = {"Kovrant v 1.1d", std::string("Evaluation: ") + c.score};
    EXPECT_EQ(run.lines, expected) << c.position;
    EXPECT_EQ(run.standardError, "");
}

// Each colour-exchanged twin (ranks mirrored, colours and mover swapped) follows its
// original and must agree with it from the mover's point of view.
INSTANTIATE_TEST_SUITE_P(
    Eval, EvalScores,
    ::testing::Values(
        EvalCase{"Start", "startpos", "0"},
        EvalCase{"StartBlackToMove", "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "0"},
        EvalCase{"AfterE4", "startpos moves e2e4", "-18"}, EvalCase{"AfterE4E5", "startpos moves e2e4 e7e5", "0"},
        EvalCase{"Italian", "fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1", "8"},
        EvalCase{"ItalianTwin", "fen rnbqk2r/pppp1ppp/5n2/2b1p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R b KQkq - 0 1", "8"},
        EvalCase{"ExtraPassedPawn", "fen 6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 1", "180"},
        EvalCase{"ExtraPassedPawnTwin", "fen 6k1/5ppp/8/8/3p4/8/5PPP/6K1 b - - 0 1", "180"},
        EvalCase{"KingAndPawnAgainstKing", "fen 4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "-13"},
        EvalCase{"KingAndPawnAgainstKingTwin", "fen 4k3/8/8/8/4p3/8/8/4K3 b - - 0 1", "-13"},
        // A king on its opponent's back rank in the middle game finds no shelter pawn
        // on any of its three files, for either colour alike.
        EvalCase{"BlackKingOnRankOne", "fen K7/4p3/8/8/8/1Q6/P2p4/4k3 b - - 0 1", "-1102"},
        EvalCase{"WhiteKingOnRankEight", "fen 4K3/p2P4/1q6/8/8/8/4P3/k7 w - - 0 1", "-1102"},
        EvalCase{"RookTrapped", "fen r2qk3/8/8/8/8/8/5PPP/5K1R w - - 0 1", "-932"},
        EvalCase{"RookTrappedTwin", "fen 5k1r/5ppp/8/8/8/8/8/R2QK3 b - - 0 1", "-932"},
        EvalCase{"BishopAndKnight", "fen 7k/8/8/8/8/8/8/2B1KN2 w - - 0 1", "2092"},
        EvalCase{"BishopAndKnightTwin", "fen 2b1kn2/8/8/8/8/8/8/7K b - - 0 1", "2092"},
        EvalCase{"LoneKnightIsDrawn", "fen 4k3/8/8/8/8/8/8/4KN2 w - - 0 1", "0"}),
    [](const ::testing::TestParamInfo<EvalCase>& c) { return std::string(c.param.name); });

TEST(EvalCommand, CommandWordInAnyCase) {
    const EngineRun run = RunEngine("position startpos moves e2e4\nEVAL\nEval\nquit\n");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> expected = {"Kovrant v 1.1d", "Evaluation: -18", "Evaluation: -18"};
    EXPECT_EQ(run.lines, expected);
}

TEST(EvalCommand, IsRefusedDuringASearchAndAnsweredAfterIt) {
    EngineProcess engine;
    engine.Send("position startpos moves e2e4");
    engine.Send("go infinite");
    engine.Send("eval");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 5s)) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 10s)) << engine.Transcript();
    // The search has left the position as it found it.
    engine.Send("eval");
    ASSERT_TRUE(engine.WaitForPrefix("Evaluation: ", 5s)) << engine.Transcript();
    EXPECT_EQ(engine.LastMatch(), "Evaluation: -18");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(5s), 0);
    const std::vector<std::string> lines = engine.Lines();
    const auto evaluations = std::count_if(lines.begin(), lines.end(),
                                           [](const std::string& l) { return l.rfind("Evaluation:", 0) == 0; });
    EXPECT_EQ(evaluations, 1) << engine.Transcript();
}

// UCI_Chess960: the king reads the game's own start, the FEN that POSITION loads, and
// its castling rights, while standard chess and the standard start under the option
// read as before.
TEST(EvalCommand, Chess960ReadsTheGamesOwnStart) {
    const std::string start = "fen bbnrnkrq/pppppppp/8/8/8/8/PPPPPPPP/BBNRNKRQ w GDgd - 0 1";
    const std::string kingMayCastle = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/3R1KRQ w GD - 0 1";
    const EngineRun chess960 =
        RunEngine("setoption name UCI_Chess960 value true\nposition " + start + "\neval\nposition " + start +
                  " moves f1g1\neval\nposition " + start + " moves e1f3\neval\nposition " + kingMayCastle +
                  "\neval\nposition startpos moves e2e4\neval\nquit\n");
    EXPECT_EQ(chess960.status, 0) << chess960.standardError;
    // castled to g1 on the first move: g1's 30 against black's uncastled king read as e1's
    // -20, and the rook on f1 2; the e1 knight out to f3: e1's -8 to f3's 2, and the d1
    // rook's rank one square longer
    const std::vector<std::string> expected = {"Kovrant v 1.1d",  "Evaluation: 0",     "Evaluation: -52",
                                               "Evaluation: -11", "Evaluation: -1562", "Evaluation: -18"};
    EXPECT_EQ(chess960.lines, expected);
    EXPECT_EQ(chess960.standardError, "");
    // the same king read as standard chess reads it: f1's -30 and the g1 rook shut in
    const EngineRun standard = RunEngine("position " + kingMayCastle + "\neval\nquit\n");
    EXPECT_EQ(standard.lines, (std::vector<std::string>{"Kovrant v 1.1d", "Evaluation: -1622"}));
}

}  // namespace
