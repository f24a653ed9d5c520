// POSITION, UCINEWGAME, SETOPTION Hash and perft, as a GUI drives them. The perft counts
// of positions reached by move lists come from an independent move generator (chess.js).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine_process.h"

namespace {

// Tests that compare a run's whole standard output expect this as its first line.
// platform_protocol_test.cpp spells the same text out again, so a new version text has to go into
// both places.
const std::string Banner = "Kovrant v 1.1d";
// The case BlackTakesEnPassantAndBothCastle repeats this FEN inside its literal, because PerftCase
// holds a const char* and this is a std::string.
const std::string Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The lines a perft report is made of: "<move>: <count>" per root move, "", the total.
struct PerftReport {
    // In the order printed, each line kept whole with its count, such as "e2e4: 1".
    std::vector<std::string> roots;
    // Kept as text and compared as text; it stays empty when the output holds no report.
    std::string total;  // the number after "Nodes searched: "
    // Set only when an empty line stands right before the total. The total can be filled in while
    // this is still false, so tests check this first where they rely on the roots.
    bool wellFormed = false;
};

// The report that ends the engine's output; lines before it (banner, other replies) are skipped.
PerftReport LastPerftReport(const std::vector<std::string>& lines) {
    // Works backwards from the end of the output: it finds the last total, steps over the empty
    // line above it, then climbs through the root lines.
    PerftReport report;
    // Searching from the back picks the last report when a run holds several, as after "perft 2"
    // and then "perft 3".
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const std::string& l) { return l.rfind("Nodes searched: ", 0) == 0; });
    // Without a total the report goes back with its defaults: no roots, an empty total and
    // wellFormed false.
    if (last == lines.rend()) return report;
    // 16 is the length of "Nodes searched: " with its trailing space, so "Nodes searched: 600"
    // leaves "600".
    report.total = last->substr(16);
    // base() of a reverse iterator points one past the element it stands for; one step back gives
    // a forward iterator to the total line itself.
    auto line = last.base() - 1;
    // The test against begin() has to come first: with the total as the very first line, line - 1
    // would lie before the vector.
    if (line == lines.begin() || *(line - 1) != "") return report;
    // Starts on the empty line and moves up while the line above holds ": ". The banner and an
    // empty line hold none and stop it. An earlier "Nodes searched: 600" does hold one, hence the
    // extra condition, which keeps the total of a preceding report out of the roots.
    auto first = line - 1;
    while (first != lines.begin() && (first - 1)->find(": ") != std::string::npos &&
           (first - 1)->rfind("Nodes searched", 0) != 0)
        --first;
    // The range ends before line - 1, which leaves the empty line out. If no root line was found,
    // first is still that empty line and the roots are empty, yet the report counts as well
    // formed.
    report.roots.assign(first, line - 1);
    report.wellFormed = true;
    return report;
}

// Standard error as Linux writes it: the Windows program ends its lines with CR LF.
std::string WithoutCr(std::string text) {
    // std::remove only shifts the kept characters forward and returns the new end; erase then cuts
    // the tail. Every CR goes, wherever it stands. The text is a copy, so the caller's string
    // keeps its own.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Fills run and report for the caller to check and returns standard output followed by standard
// error, to be shown when a check fails.
std::string RunPerft(const std::string& setup, int depth, PerftReport& report, EngineRun& run) {
    // The setup may be several commands parted by newlines; its last line needs none, as one is
    // added here. "position startpos moves e2e4 e7e5" at depth 3 becomes that line, then "perft
    // 3", then "quit".
    run = RunEngine(setup + "\nperft " + std::to_string(depth) + "\nquit\n", 60s);
    report = LastPerftReport(run.lines);
    std::string transcript;
    for (const std::string& l : run.lines) transcript += l + "\n";
    return transcript + run.standardError;
}

// An aggregate filled by position in the lists below, so the order of the fields matters.
// diagnostics comes last with a default, which lets a case that expects a silent run leave it out.
struct PerftCase {
    // Becomes part of the test's name through the lambda that ends each list, so it must be unique
    // within its list and made of letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // May also begin with SETOPTION lines, as the Chess960 cases do. The perft command is added by
    // RunPerft.
    const char* setup;  // POSITION and UCINEWGAME lines
    int depth;
    const char* total;
    // The number of legal moves in the position reached, that is, the root lines expected in the
    // report.
    std::size_t roots;
    // Compared in full once the CRs are out, so the default "" demands that the engine wrote
    // nothing there.
    const char* diagnostics = "";  // standard error: what was read otherwise than written
};
class ReachedPosition : public ::testing::TestWithParam<PerftCase> {};

// Each case runs an engine of its own, so an option set by one case cannot reach another.
TEST_P(ReachedPosition, PerftMatchesTheReference) {
    const PerftCase& c = GetParam();
    PerftReport report;
    EngineRun run;
    // Done before any check, so that the transcript is at hand for the messages of those below.
    const std::string transcript = RunPerft(c.setup, c.depth, report, run);
    EXPECT_EQ(run.status, 0) << transcript;
    std::string diagnostics = run.standardError;  // the Windows programs end these lines with CR LF
    diagnostics.erase(std::remove(diagnostics.begin(), diagnostics.end(), '\r'), diagnostics.end());
    EXPECT_EQ(diagnostics, c.diagnostics);
    // Stops the test here, since the total and the number of roots mean nothing without a complete
    // report.
    ASSERT_TRUE(report.wellFormed) << transcript;
    EXPECT_EQ(report.total, c.total) << c.setup;
    EXPECT_EQ(report.roots.size(), c.roots) << transcript;
}

// Counts from chess.js after the same moves. Castling both ways, en passant for either
// side, promotions and underpromotions with and without a capture, castling rights lost
// to a rook captured on its corner.
INSTANTIATE_TEST_SUITE_P(
    Position, ReachedPosition,
    ::testing::Values(
        PerftCase{"ShortCastlingBothSides",
                  "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8", 4, "1232668", 35},
        PerftCase{"LongCastlingBothSides",
                  "position startpos moves d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8", 4, "902759", 30},
        PerftCase{"WhiteTakesEnPassant", "position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6", 4, "781294", 28},
        PerftCase{"PawnTakenEnPassantThenRetaken", "position startpos moves d2d4 e7e6 d4d5 c7c5 d5c6 b7c6", 4,
                  "877973", 31},
        PerftCase{"BlackTakesEnPassantAndBothCastle",
                  "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves a2a4 "
                  "b4a3 "
                  "e1c1 e8g8",
                  3, "81560", 45},
        PerftCase{"QueenAndKnightPromotions", "position fen 8/1P2k3/8/8/8/8/6p1/4K3 w - - 0 1 moves b7b8q g2g1n",
                  4, "28020", 25},
        PerftCase{"PromotionTakesTheCornerRook", "position fen r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1 moves b7a8q", 4,
                  "10028", 3},
        PerftCase{"RookPromotion", "position fen r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1 moves b7b8r e8d7", 4, "81319",
                  19},
        PerftCase{"RookTakesRookOnItsCorner", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves a1a8", 4,
                  "34615", 3},
        PerftCase{"KingsideRooksGone", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves h1h8 e8d7", 4,
                  "182797", 30},
        PerftCase{"EnPassantThatWouldExposeTheKing",
                  "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 moves e2e4", 4, "36889", 16},
        PerftCase{"FenWithEnPassantFieldThenMoves",
                  "position fen rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2 moves g1f3 d7d6 "
                  "f1b5 "
                  "c8d7 b5d7 d8d7 e1g1",
                  4, "540216", 29},
        // The odd forms of the command.
        PerftCase{"UpperCaseMoves", "position startpos moves E2E4 E7E5", 3, "24825", 29},
        PerftCase{"FifthLetterNotAPromotion", "position startpos moves e2e4x e7e5k", 3, "24825", 29},
        PerftCase{"WordAfterThePositionIsSkipped", "position startpos anything e2e4 e7e5", 3, "24825", 29,
                  "kovrant: position: 'anything' is not the word moves; skipped\n"},
        PerftCase{"FourFieldFenIsFollowedByItsMoves",
                  "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4 e7e5 g1f3", 3,
                  "23193", 29},
        PerftCase{"FiveFieldFenIsFollowedByItsMoves",
                  "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 moves e2e4 e7e5 g1f3", 3,
                  "23193", 29},
        PerftCase{"SixFieldFenIsFollowedByItsMoves",
                  "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5 g1f3", 3,
                  "23193", 29},
        PerftCase{"SpacesAndTabsBetweenAndAroundTheWords",
                  " \tposition  fen\trnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w KQkq\t\t-  moves e2e4 \t "
                  "e7e5  "
                  "g1f3 \t",
                  3, "23193", 29},
        PerftCase{"NoPositionWordGoesOnFromTheCurrentPosition",
                  "position startpos moves e2e4\nposition xyz moves e7e5", 3, "24825", 29,
                  "kovrant: position: 'xyz' is neither startpos nor fen; the moves are played on the current "
                  "position\n"},
        PerftCase{"NewGameAfterAGame", "position startpos moves e2e4 e7e5 g1f3\nucinewgame", 4, "197281", 20},
        PerftCase{"PositionWordsInAnyCase", "POSITION STARTPOS MOVES e2e4 e7e5", 3, "24825", 29}),
    [](const auto& param) { return std::string(param.param.name); });

// UCI_Chess960: castling is read as the king taking its own rook, in either field form,
// from the standard start too; the counts come from chessops after the same moves. Set
// back to false, the option gives standard chess again.
constexpr const char* Chess960On = "setoption name UCI_Chess960 value true\n";
// StartPositionCastlesOntoTheRooks and OnThenOffCastlesTwoSquaresAgain share the count of
// ShortCastlingBothSides, 1232668 with 35 roots: they reach the same position and differ only in
// how castling is written. The root counts tell which rook castled. After e1a1 in the XFen case
// the rooks on d1 and f1 leave the king on e8 only e7, so 1; after e1f1 with the inner rook it has
// d8, d7 and e7, so 3.
INSTANTIATE_TEST_SUITE_P(
    Chess960, ReachedPosition,
    ::testing::Values(PerftCase{"KingOnGShortAndBlackLong",
                                "setoption name UCI_Chess960 value true\nposition fen "
                                "1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1 moves g1h1 g8b8",
                                3, "13001", 24},
                      PerftCase{"StartPositionCastlesOntoTheRooks",
                                "setoption name UCI_Chess960 value true\nposition startpos moves e2e4 e7e5 g1f3 "
                                "b8c6 f1c4 g8f6 "
                                "e1h1 f8c5 d2d3 e8h8",
                                4, "1232668", 35},
                      PerftCase{"RookOnTheKingsShortEndThenBlackLong",
                                "setoption name UCI_Chess960 value true\nposition fen "
                                "r4kr1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w GAga - 0 1 moves f1g1 f8a8",
                                3, "13338", 25},
                      PerftCase{"RookOnTheKingsLongEndThenBlackShort",
                                "setoption name UCI_Chess960 value true\nposition fen "
                                "2rk3r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w CHch - 0 1 moves d1c1 d8h8",
                                3, "11920", 23},
                      PerftCase{"XFenLongPastTheInnerRook",
                                "setoption name UCI_Chess960 value true\nposition fen 4k3/8/8/8/8/8/8/R3KR1R w "
                                "KQ - 0 1 moves e1a1",
                                4, "2190", 1},
                      PerftCase{"FilesShortWithTheInnerRook",
                                "setoption name UCI_Chess960 value true\nposition fen 4k3/8/8/8/8/8/8/R3KR1R w "
                                "FA - 0 1 moves e1f1",
                                4, "17664", 3},
                      PerftCase{"OnThenOffCastlesTwoSquaresAgain",
                                "setoption name UCI_Chess960 value true\nsetoption name UCI_Chess960 value "
                                "false\nposition startpos "
                                "moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8",
                                4, "1232668", 35}),
    [](const auto& param) { return std::string(param.param.name); });

// Reads the castling move from the perft output, where the cases above only send it as input.
TEST(Position, Chess960PerftNamesCastlingAsTheKingTakingItsRook) {
    // a1a2 gives up the long right, and e8d8 hands the move back to White, so that perft 1 lists
    // White's moves.
    const EngineRun run =
        RunEngine(std::string(Chess960On) +
                  "position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1 moves a1a2 e8d8\nperft 1\nquit\n");
    EXPECT_EQ(run.status, 0);
    const PerftReport report = LastPerftReport(run.lines);
    ASSERT_TRUE(report.wellFormed);
    // The a-rook has moved: only the short right is left, castled as e1h1, before the king's steps.
    EXPECT_EQ(report.roots.front(), "e1h1: 1");
    // The king cannot step from e1 to g1, so this line could only be castling in its standard
    // spelling. The next check would catch a long right that outlived the move of the a-rook.
    EXPECT_EQ(std::count(report.roots.begin(), report.roots.end(), "e1g1: 1"), 0);
    EXPECT_EQ(std::count(report.roots.begin(), report.roots.end(), "e1a1: 1"), 0);
}

// The FEN claims both rights but has a rook on a1 only: K must go and Q must stay usable.
TEST(Position, Chess960RightWithoutItsRookIsDroppedWithADiagnostic) {
    const EngineRun run =
        RunEngine(std::string(Chess960On) + "position fen 4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1\nperft 1\nquit\n");
    EXPECT_EQ(run.status, 0);
    // The whole of standard error is compared, so the Q right has to be accepted without a word.
    EXPECT_EQ(WithoutCr(run.standardError),
              "kovrant: position: castling right 'K' has no rook to castle with; dropped\n");
    const PerftReport report = LastPerftReport(run.lines);
    ASSERT_TRUE(report.wellFormed);
    // Castling is written as the king's move onto its rook's square, and at depth 1 each root
    // counts 1.
    EXPECT_EQ(std::count(report.roots.begin(), report.roots.end(), "e1a1: 1"), 1);
    // The rook has 10 moves, 7 up the file and 3 along the rank; the king has 5 steps; long
    // castling makes 16.
    EXPECT_EQ(report.total, "16");
}

// Has castling on both wings for both sides, captures and pins within a few plies, so an error in
// one kind of move tends to show in the total.
TEST(Position, KiwipeteToDepthFour) {
    PerftReport report;
    EngineRun run;
    const std::string transcript = RunPerft("position fen " + Kiwipete, 4, report, run);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(report.wellFormed) << transcript;
    EXPECT_EQ(report.total, "4085603");
    EXPECT_EQ(report.roots.size(), 48u);
    // LastPerftReport would skip lines after the total, so this checks separately that nothing
    // follows it.
    EXPECT_EQ(run.lines.back(), "Nodes searched: 4085603");
}

// The first perft comes before any POSITION command and so also shows that the engine begins with
// the start position.
TEST(Position, PerftReportListsEveryRootMoveInGenerationOrder) {
    const EngineRun run = RunEngine(
        "perft 1\nposition fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves a1a8\nperft 3\n"
        "quit\n");
    // The complete output in its exact order, so a change in the order of move generation breaks
    // this test even when the counts stay right. After a1a8 the black king is in check and has
    // three steps; 456 + 429 + 459 gives the total 1344.
    const std::vector<std::string> expected = {Banner, "b1a3: 1", "b1c3: 1", "g1f3: 1", "g1h3: 1", "a2a3: 1",
                                               "a2a4: 1", "b2b3: 1", "b2b4: 1", "c2c3: 1", "c2c4: 1", "d2d3: 1",
                                               "d2d4: 1", "e2e3: 1", "e2e4: 1", "f2f3: 1", "f2f4: 1", "g2g3: 1",
                                               "g2g4: 1", "h2h3: 1", "h2h4: 1", "", "Nodes searched: 20",
                                               // Black's answers to the rook on a8, each with chess.js's count.
                                               "e8e7: 456", "e8f7: 429", "e8d7: 459", "", "Nodes searched: 1344"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.status, 0);
}

// 0 and 21 lie just outside the accepted range, and the bare command is reported with an empty
// depth.
TEST(Position, PerftWithoutAGoodDepthIsDiagnosedAndCountsNothing) {
    const EngineRun run = RunEngine("perft 0\nperft 21\nperft abc\nperft\nperft -1\nisready\nquit\n");
    // No report, not even an empty one, comes from the five refused commands, and readyok shows
    // that the command loop goes on after them.
    EXPECT_EQ(run.lines, (std::vector<std::string>{Banner, "readyok"}));
    EXPECT_EQ(WithoutCr(run.standardError),
              "kovrant: perft: depth '0' is refused; it takes 1 to 20\n"
              "kovrant: perft: depth '21' is refused; it takes 1 to 20\n"
              "kovrant: perft: depth 'abc' is refused; it takes 1 to 20\n"
              "kovrant: perft: depth '' is refused; it takes 1 to 20\n"
              "kovrant: perft: depth '-1' is refused; it takes 1 to 20\n");
    EXPECT_EQ(run.status, 0);
}

// "position xyz" plays its moves on the current position, so e7e5 fits only if perft 2 put the
// board back to the position after e2e4.
TEST(Position, PerftLeavesThePositionAsItWas) {
    const EngineRun run =
        RunEngine("position startpos moves e2e4\nperft 2\nposition xyz moves e7e5\nperft 3\nquit\n");
    const PerftReport report = LastPerftReport(run.lines);
    // The depth 3 count after e2e4 e7e5, the same one that the cases sending both moves in one
    // command expect.
    EXPECT_EQ(report.total, "24825");
    // The first report's total, looked up directly because LastPerftReport returns only the second
    // one.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "Nodes searched: 600"), run.lines.end());
}

// Sends the four commands while a search runs, then shows that perft is obeyed again once the
// search has answered and that each refusal left its diagnostic.
TEST(Position, BoardCommandsAreRefusedDuringASearch) {
    // perft, test, bench and eval would use the board that the search owns.
    EngineProcess engine;
    engine.Send("position startpos moves e2e4");
    // An infinite search goes on until stop, so it cannot end by itself before the four commands
    // are read.
    engine.Send("go infinite");
    for (const char* command : {"perft 3", "test", "bench", "eval"}) engine.Send(command);
    // Commands are read in order, so this answer shows that the four before it have been dealt
    // with while the search was still running. Sending stop without waiting for it would prove
    // less.
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 10s)) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 10s)) << engine.Transcript();
    // Serves two ends: the command is accepted again, and 600, the depth 2 count after e2e4, shows
    // that the search left the board as it was.
    engine.Send("perft 2");
    ASSERT_TRUE(engine.WaitForLine("Nodes searched: 600", 10s)) << engine.Transcript();
    for (const std::string& l : engine.Lines()) {
        // rfind with position 0 looks only at the start of the line, and a result of 0 means it
        // starts with the text. The three prefixes belong to the output of eval, bench and test.
        EXPECT_NE(l.rfind("Evaluation", 0), 0u) << engine.Transcript();
        EXPECT_NE(l.rfind("Nodes/second", 0), 0u) << engine.Transcript();
        EXPECT_NE(l.rfind("Depth=", 0), 0u) << engine.Transcript();
    }
    const std::vector<std::string> lines = engine.Lines();
    // The one total is that of the perft sent after stop; had perft 3 been obeyed, there would be
    // two.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Nodes searched", 0) == 0; }),
              1)
        << engine.Transcript();
    // Standard error travels on its own pipe: its lines may come after the replies.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls until four line ends have arrived or ten seconds are over. Running out of time is not
    // reported here: the comparison that follows then fails and shows what did arrive.
    for (std::string text = engine.StandardError();
         std::count(text.begin(), text.end(), '\n') < 4 && std::chrono::steady_clock::now() < deadline;
         text = engine.StandardError())
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(WithoutCr(engine.StandardError()),
              "kovrant: perft: refused while a search runs; send stop first\n"
              "kovrant: test: refused while a search runs; send stop first\n"
              "kovrant: bench: refused while a search runs; send stop first\n"
              "kovrant: eval: refused while a search runs; send stop first\n");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

// ---------------------------------------------------------------------------
// Moves and FENs that cannot be played end the engine with a failure.

struct RefusedCase {
    const char* name;
    // Only the last line is meant to be refused; a SETOPTION line may come before it.
    const char* command;
    // WordAfterPositionSkipped has 1: in "position startpos e2e4 e7e5" the word e2e4 stands where
    // moves is expected and is skipped with a diagnostic, then e7e5 is tried for White and
    // refused, two lines in all.
    int before = 0;  // diagnostics of words read otherwise than written, before the refusal
};
class Refused : public ::testing::TestWithParam<RefusedCase> {};

// A refused POSITION ends the process rather than leaving it on some other position, so each case
// needs a fresh engine.
TEST_P(Refused, EndsWithStatusOneAndOneDiagnostic) {
    const RefusedCase& c = GetParam();
    // The readyok before the command is written; nothing after it is read.
    const EngineRun run = RunEngine(std::string("isready\n") + c.command + "\nisready\nperft 1\nquit\n");
    EXPECT_EQ(run.status, 1) << c.command;
    EXPECT_EQ(run.lines, (std::vector<std::string>{Banner, "readyok"})) << c.command;
    // Stops the test on an empty text, for which the call of back() at the end would be undefined.
    ASSERT_FALSE(run.standardError.empty()) << c.command;
    EXPECT_EQ(run.standardError.rfind("kovrant: position: ", 0), 0u) << run.standardError;
    // Each diagnostic is one line, so the number of line ends is the number of diagnostics: the
    // refusal and those counted in before.
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1 + c.before)
        << run.standardError;
    EXPECT_EQ(run.standardError.back(), '\n');
}

// Some cases turn on one detail. In EnPassantExposesTheKing, f4e3 takes both pawns off the fourth
// rank and opens it from the rook on b4 to the king on h4. In
// Chess960CastlingThroughAnAttackedSquare the king passes e1, which the rook on e8 attacks. A
// fifth letter that names no piece is ignored, as in e2e4x above, but the q of e2e4q asks for a
// promotion and is refused.
INSTANTIATE_TEST_SUITE_P(
    Position, Refused,
    ::testing::Values(
        // No generated move matches.
        RefusedCase{"NoSuchMove", "position startpos moves e2e5"},
        RefusedCase{"NotTheSideToMove", "position startpos moves e7e5"},
        RefusedCase{"WordAfterPositionSkipped", "position startpos e2e4 e7e5", 1},
        RefusedCase{"PromotionWithoutItsLetter", "position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8"},
        RefusedCase{"PromotionLetterOnAPlainMove", "position startpos moves e2e4q"},
        RefusedCase{"SixCharactersCarryNoPromotion", "position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8qq"},
        RefusedCase{"BadMoveAfterGoodOnes", "position startpos moves e2e4 e7e5 g1g3"},
        RefusedCase{"CastlingWithoutTheRight", "position fen r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1 moves e1g1"},
        RefusedCase{"CastlingThroughCheck", "position fen 5r2/8/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1g1"},
        RefusedCase{"KingTakingItsRookInStandardChess",
                    "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1"},
        RefusedCase{"Chess960KingsTwoSquareStep",
                    "setoption name UCI_Chess960 value true\nposition startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 "
                    "g8f6 e1g1"},
        RefusedCase{"Chess960CastlingThroughAnAttackedSquare",
                    "setoption name UCI_Chess960 value true\nposition fen 4r2k/8/8/8/8/8/8/RK4R1 w AG - 0 1 "
                    "moves b1g1"},
        RefusedCase{"Chess960CastlingPastABlocker",
                    "setoption name UCI_Chess960 value true\nposition fen 4k3/8/8/8/8/8/8/R3KR1R w KQ - 0 1 "
                    "moves e1h1"},
        // Matches a move that leaves the mover's own king attacked.
        RefusedCase{"PinnedKnight", "position fen 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1 moves e2c3"},
        RefusedCase{"KingStepsIntoCheck", "position fen 4k3/8/8/8/8/8/3r4/4K3 w - - 0 1 moves e1e2 e8e7"},
        RefusedCase{"CheckNotAnswered", "position fen 4k3/8/8/8/8/8/8/r3K3 w - - 0 1 moves e1f1"},
        RefusedCase{"EnPassantExposesTheKing",
                    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 moves e2e4 f4e3"},
        // Not two squares.
        RefusedCase{"TooShort", "position startpos moves e2"},
        RefusedCase{"ThreeCharacters", "position startpos moves e2e"},
        RefusedCase{"FileBeyondH", "position startpos moves i2i4"},
        RefusedCase{"RankNine", "position startpos moves e2e9"},
        RefusedCase{"RankZero", "position startpos moves e0e4"},
        RefusedCase{"Dash", "position startpos moves e2-e4"},
        RefusedCase{"IllegalMoveAfterTwoSpaces", "position startpos moves e2e4  e7e4"},
        // FENs that cannot be searched.
        RefusedCase{"NineSquaresInARank", "position fen 4k3/8/8/8/8/8/8/4K4 w - - 0 1"},
        RefusedCase{"NoBlackKing", "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2"},
        RefusedCase{"TwoWhiteKings", "position fen 4k3/8/8/8/8/8/8/K3K3 w - - 0 1"},
        RefusedCase{"SideNotToMoveInCheck", "position fen 4k3/8/8/8/8/8/8/r3K3 b - - 0 1"},
        RefusedCase{"EmptyFen", "position fen"}, RefusedCase{"FenOfMoves", "position fen moves e2e4"}),
    [](const auto& param) { return std::string(param.param.name); });

// The interactive counterpart of the cases above, with a perft reply already given before the
// refusal.
TEST(Position, RefusalKeepsEarlierReplies) {
    EngineProcess engine;
    engine.Send("position startpos moves e2e4");
    engine.Send("perft 1");
    ASSERT_TRUE(engine.WaitForLine("Nodes searched: 20", 10s)) << engine.Transcript();
    // The position is set up anew, so the first e2e4 is fine; the second would be Black's move and
    // matches none.
    engine.Send("position startpos moves e2e4 e2e4");
    EXPECT_EQ(engine.WaitForExit(10s), 1) << engine.Transcript();
    EXPECT_NE(engine.StandardError().find("e2e4"), std::string::npos) << engine.StandardError();
    // The refusal goes to standard error only, so the last line of standard output is still the
    // perft total.
    EXPECT_EQ(engine.Lines().back(), "Nodes searched: 20");
}

// ---------------------------------------------------------------------------
// SETOPTION Hash and Clear Hash

struct HashCase {
    const char* name;
    // A std::string and not a const char*, because one case builds its value at run time from the
    // engine's limit.
    std::string value;
    // True demands exactly one diagnostic that quotes the value; false demands an empty standard
    // error.
    bool diagnosed;
};
class HashOption : public ::testing::TestWithParam<HashCase> {};

// Whatever becomes of the value, the engine must go on: it has to answer, count, search, clear its
// table, search again and leave with status 0.
TEST_P(HashOption, KeepsTheEngineWorking) {
    const HashCase& c = GetParam();
    EngineProcess engine;
    // With the empty value of the case Missing, the line ends after the word value and a space.
    engine.Send("setoption name Hash value " + c.value);
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    engine.Send("position startpos moves e2e4 e7e5");
    engine.Send("perft 3");
    ASSERT_TRUE(engine.WaitForLine("Nodes searched: 24825", 10s)) << engine.Transcript();
    engine.Send("go depth 4");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    // Sent after bestmove, so the table is cleared between two searches and not under a running
    // one.
    engine.Send("setoption name Clear Hash");
    engine.Send("ucinewgame");
    engine.Send("go depth 3");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
    // Read after the exit, when the engine can write no more.
    const std::string diagnostic = engine.StandardError();
    EXPECT_EQ(!diagnostic.empty(), c.diagnosed) << diagnostic;
    if (c.diagnosed) {
        EXPECT_EQ(diagnostic.rfind("kovrant: setoption: ", 0), 0u) << diagnostic;
        // The quotes matter for the case Missing, where the diagnostic must contain ''.
        EXPECT_NE(diagnostic.find("'" + c.value + "'"), std::string::npos) << diagnostic;
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
    }
}

// 0 and -8 are taken without a diagnostic, while text, a fraction, a missing value and values
// above the limit are reported. The limit must stay below 1000000 for the last case to hold.
INSTANTIATE_TEST_SUITE_P(
    Position, HashOption,
    ::testing::Values(HashCase{"One", "1", false}, HashCase{"Four", "4", false},
                      HashCase{"SixtyFour", "64", false}, HashCase{"Zero", "0", false},
                      HashCase{"Negative", "-8", false}, HashCase{"NotANumber", "lots", true},
                      HashCase{"Fraction", "16.5", true}, HashCase{"Missing", "", true},
                      HashCase{"BeyondEveryCount", "99999999999", true},
                      // One above the option line's max, on every build.
                      HashCase{"AboveTheLargest", std::to_string(EngineLargestHashMb() + 1), true},
                      HashCase{"FarAboveTheLargest", "1000000", true}),
    [](const auto& param) { return std::string(param.param.name); });

// Tables above 4 GB on a 64-bit build: every size on the way from the option to the
// system's allocation is wide enough (one cut to 32 bits leaves the main table less than
// 1 GB, and the probes beyond it fault), the memory is written through before readyok,
// and searches and a clear reach all of it.
TEST(HashOptionLarge, TablesAboveFourGigabytesAreHeldAndSearched) {
    if (EngineBits() == 32) GTEST_SKIP() << "a 32-bit engine's tables stop at 2048 MB";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // GTEST_SKIP returns from the test, so in such a build nothing below is run, though it is
    // still compiled.
    GTEST_SKIP() << "a sanitizer's shadow of the tables would not fit beside them";
#endif
    // 5000 MB is 904 MB more than the 4096 MB that 32 bits can count, so a size cut to 32 bits
    // would come out as 904 MB and fall far short of the memory check below.
    constexpr long long HashMb = 5000;
    const long long available = AvailableMemoryMb();
    // Asks for 6024 MB, which keeps 1024 MB beyond the tables for the rest of the engine and the
    // machine.
    if (available < HashMb + 1024) GTEST_SKIP() << "the machine has " << available << " MB to give";
    EngineProcess engine;
    engine.Send("setoption name Hash value " + std::to_string(HashMb));
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 120s)) << engine.Transcript();
    const long long resident = engine.ResidentKb();
    // The bound is 4950 MB, or 5068800 KB; the 50 MB allow for tables that come out a little
    // smaller than asked. Memory that was only reserved and not written would not count as
    // resident.
    EXPECT_GE(resident, (HashMb - 50) * 1024) << "KB held after readyok";
    engine.Send("go depth 9");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    // The second search starts on a cleared table and from another position than the first, which
    // ran from the start position.
    engine.Send("setoption name Clear Hash");
    engine.Send("position startpos moves e2e4 c7c5 g1f3");
    engine.Send("go depth 9");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(30s), 0);
    // A size of 5000 has to be accepted as it is, without a diagnostic.
    EXPECT_EQ(engine.StandardError(), "");
}

// The first four lines must be taken silently, whatever the case of their words; the last two must
// each be reported and change nothing else.
TEST(HashOptionWords, OptionNamesInAnyCaseAndTheClearButtonAloneAreTaken) {
    const EngineRun run = RunEngine(
        "setoption name HASH value 8\nSETOPTION NAME hash VALUE 16\nsetoption name Clear Hash\n"
        "setoption name clear hash\nsetoption name Clear Hash now\nsetoption name Other value 3\nisready\n"
        "perft 2\nquit\n");
    EXPECT_EQ(run.status, 0);
    // The button takes no words after its name: that line, like an unknown name, is named.
    std::string diagnostics = run.standardError;  // the Windows programs end these lines with CR LF
    diagnostics.erase(std::remove(diagnostics.begin(), diagnostics.end(), '\r'), diagnostics.end());
    // Without the word value, everything after name is the option's name, so 'Clear Hash now' is
    // quoted whole; in the other line the name ends before value.
    EXPECT_EQ(diagnostics,
              "kovrant: setoption: no option is named 'Clear Hash now'; ignored\n"
              "kovrant: setoption: no option is named 'Other'; ignored\n");
    // The depth 2 count of the start position, which shows that the engine still works after the
    // ignored lines.
    EXPECT_EQ(run.lines.back(), "Nodes searched: 400");
}

}  // namespace
