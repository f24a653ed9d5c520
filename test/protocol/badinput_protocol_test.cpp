// Bad input as a careless or broken GUI sends it: garbage lines, lines of a megabyte,
// numbers that are no numbers, damaged FENs. Each gets a clear result and loses nothing:
// afterwards the engine still answers isready and still searches, or it ends with
// status 1 and one diagnostic line when the position cannot be set up at all. Whatever
// is ignored or read otherwise than written is named on standard error, one line each.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine_process.h"

namespace {

// Tests that compare the whole of standard output expect this as the first line, before any reply,
// so the text has to match what the engine prints to the last character.
const std::string Banner = "Kovrant v 1.1d";
// The 20 legal moves of the start position: 16 pawn moves and 4 knight moves. A bestmove is
// checked by looking it up here, so the lookup means something only while the engine searches the
// start position.
const std::set<std::string> StartMoves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                          "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                          "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

// Ends the last line with LF too, so {"a", "b"} gives "a\nb\n" and an empty list gives an empty
// string. Reports are compared in this form, and a failure then prints them whole.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The move word of a bestmove line.
std::string BestMoveOf(const std::string& line) {
    // "bestmove " is nine characters long, so the move starts at index 9 and the search for a
    // space starts there too. In "bestmove e2e4 ponder e7e5" the space is at 13 and four
    // characters are taken; without a ponder word the rest of the line is the move. A line shorter
    // than nine characters would make substr throw, so callers first wait for the prefix.
    const std::size_t at = line.find(' ', 9);
    return line.substr(9, at == std::string::npos ? std::string::npos : at - 9);
}

// The engine is still whole: isready is answered, a short search from the start position
// names one of its moves, and quit ends it with status 0.
void ExpectStillWorking(EngineProcess& engine, const std::string& what) {
    // This has to be the last use of the engine in a test, because it ends the process with quit.
    // A failing ASSERT here returns from this helper, not from the test that called it.
    engine.Send("isready");
    // generous: a megabyte line before it takes seconds to cut into words in a sanitizer build
    ASSERT_TRUE(engine.WaitForLine("readyok", 120s)) << what << "\n" << engine.Transcript();
    // The case before may have left another position behind, and the answer is looked up among the
    // moves of the start position.
    engine.Send("position startpos");
    engine.Send("go depth 3");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << what << "\n" << engine.Transcript();
    EXPECT_EQ(StartMoves.count(BestMoveOf(engine.LastMatch())), 1u) << what << ": " << engine.LastMatch();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0) << what;
}

// Standard error with its line ends as LF alone (the Windows programs write CR LF there).
std::string WithoutCr(std::string text) {
    // remove moves the kept characters to the front and returns their new end; erase then cuts off
    // what is left behind it. "a\r\n" becomes "a\n". A CR in the middle of a line goes as well.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Standard error once a whole diagnostic line has come (it travels on its own pipe, so
// it may arrive after the replies that follow it), or what there is after timeout.
std::string DiagnosticOf(EngineProcess& engine, std::chrono::milliseconds timeout = 10s) {
    // The deadline is fixed once, on a clock that is never set back or forward, so the polls below
    // cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text = engine.StandardError();
    // A last character other than LF means that a line is still on its way. The loop ends at the
    // first moment the text ends with a whole line. When the engine writes nothing, the full
    // timeout passes before the empty string comes back, so expecting no diagnostic through this
    // function costs ten seconds by default.
    while ((text.empty() || text.back() != '\n') && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        text = engine.StandardError();
    }
    return WithoutCr(text);
}

// Random bytes without line ends whose first word is no command the engine knows.
std::vector<std::string> GarbageLines(std::size_t count, std::size_t maxLength, std::uint32_t seed) {
    // Upper case, because the first word is folded to upper case before the lookup. A word the
    // engine accepts as a command has to stand here, or a generated line could run it: a stray
    // quit or stop would end the test's process or its search.
    static const std::set<std::string> Commands = {"QUIT",     "EXIT",  "UCI",       "ISREADY",   "UCINEWGAME",
                                                   "POSITION", "GO",    "SETOPTION", "PONDERHIT", "STOP",
                                                   "TEST",     "PERFT", "BENCH",     "EVAL"};
    // The standard fixes the sequence of mt19937 for a given seed, and the numbers are reduced
    // with % rather than by a library distribution, so one seed draws the same numbers on each run
    // and a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    // A line whose first word is a command is dropped and another is drawn, so the result has
    // exactly count lines.
    while (lines.size() < count) {
        // The length runs from 0 to maxLength, both included. An empty line is therefore possible,
        // and it is kept: its first word is the empty string, which is no command.
        std::string line(random() % (maxLength + 1), ' ');
        for (char& c : line) {
            // LF and CR are drawn again. A line end inside the text would cut it in two, and the
            // first word of the second half would never have been compared with the commands.
            do c = char(random() % 256);
            while (c == '\n' || c == '\r');
        }
        // Words are cut at spaces and tabs, leading ones dropped.
        const std::size_t start = line.find_first_not_of(" \t");
        // When nothing follows the first word, find_first_of gives npos, and npos - start is still
        // larger than the rest of the line, so substr takes all of it. For "  ab c" start is 2,
        // the next space is at 4 and "ab" is taken.
        std::string first =
            start == std::string::npos ? "" : line.substr(start, line.find_first_of(" \t", start) - start);
        // Only the ASCII letters are folded, by hand: toupper is undefined for a negative char,
        // and bytes above 127 are negative where char is signed. Commands count in either case, so
        // "Quit" has to be caught as well as "quit".
        for (char& c : first)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (Commands.count(first) == 0) lines.push_back(line);
    }
    return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// Garbage

TEST(BadInput, GarbageLinesAreIgnoredAndEachNamedOnce) {
    EngineProcess engine;
    // A fixed seed: the 400 lines of up to 300 bytes are the same on each run.
    const std::vector<std::string> garbage = GarbageLines(400, 300, 20261222);
    // A line of nothing but spaces and tabs is an empty line: nothing to name.
    const auto named = std::count_if(garbage.begin(), garbage.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t") != std::string::npos;
    });
    // The lines are sent raw with their LF added here, so the engine gets the bytes as they were
    // drawn, NUL and control bytes included.
    for (const std::string& line : garbage) engine.SendRaw(line + "\n");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    // Garbage may leave no trace on standard output, where a GUI would try to read it as a reply.
    // The readyok also shows that the engine has read past the last garbage line.
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{Banner, "readyok"}));
    // Standard error travels on its own pipe: wait for every line.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string diagnostics = WithoutCr(engine.StandardError());
    // Counting line ends counts whole lines, so a line still being written keeps the loop going.
    // On a timeout the loop just ends, and the comparison after it reports the number that did
    // arrive.
    while (std::count(diagnostics.begin(), diagnostics.end(), '\n') < named &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        diagnostics = WithoutCr(engine.StandardError());
    }
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), named);
    std::size_t at = 0;
    // Goes from LF to LF. In "ab\ncd\n" the first end is 2, which gives "ab" and moves at to 3;
    // the next is 5, which gives "cd"; from 6 nothing is found and the loop stops. Text without a
    // final LF would not be looked at, which is why whole lines were awaited first.
    for (std::size_t end; (end = diagnostics.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = diagnostics.substr(at, end - at);
        // The quote follows the program name directly, since there is no known command to name
        // between them. What stands inside the quotes differs from line to line, so the start and
        // the ending are checked apart.
        EXPECT_EQ(line.rfind("kovrant: '", 0), 0u) << line;
        EXPECT_NE(line.find("' is no command; ignored"), std::string::npos) << line;
        // Control bytes are written as \xNN, so the line is one line on any terminal.
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c >= 0 && c < 0x20; }), 0) << line;
    }
    ExpectStillWorking(engine, "after garbage lines");
}

TEST(BadInput, GarbageBetweenTheCommandsOfASearch) {
    // A GUI that sends junk while the engine thinks: the search neither stops nor answers twice.
    EngineProcess engine;
    // GarbageLines leaves out stop, quit and ponderhit, so none of these lines can end the search
    // by chance.
    const std::vector<std::string> junk = GarbageLines(60, 80, 7);
    engine.Send("position startpos moves e2e4");
    engine.Send("go infinite");
    for (const std::string& line : junk) engine.SendRaw(line + "\n");
    // The readyok proves that the junk before it has been read while the search was running. Sent
    // without this wait, the stop could not show whether the junk alone would have left the search
    // alone.
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    const std::vector<std::string> lines = engine.LinesAfterQuiet(300ms, 5s);
    // The wait after the first bestmove gives a second one time to arrive. Exactly one is right:
    // none would leave the GUI hanging, and two would be taken for the answer to its next go.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("bestmove", 0) == 0; }),
              1)
        << engine.Transcript();
    ExpectStillWorking(engine, "after garbage during a search");
}

struct TrailingCase {
    // Becomes part of the gtest name, so it has to be unique within its list and made of letters,
    // digits or underscores. The same holds for the name field of the other case types below.
    const char* name;
    // The whole of what the engine reads, with a line end after each command. It contains a quit,
    // so that the run ends by itself with status 0.
    std::string input;
    std::vector<std::string> replies;  // after the banner
};
class TrailingWords : public ::testing::TestWithParam<TrailingCase> {};

// The list of output lines is compared as a whole, so a missing reply, an extra one or a changed
// order fails alike.
TEST_P(TrailingWords, DoNotChangeWhatTheCommandDoes) {
    const TrailingCase& c = GetParam();
    const EngineRun run = RunEngine(c.input, 20s);
    EXPECT_EQ(run.status, 0) << c.name;
    std::vector<std::string> expected = {Banner};
    expected.insert(expected.end(), c.replies.begin(), c.replies.end());
    EXPECT_EQ(run.lines, expected) << c.name;
    // Words after these commands are dropped in silence. That differs from go, where an unknown
    // word is named on standard error.
    EXPECT_EQ(run.standardError, "") << c.name;
}

// In QuitWithJunk the isready after quit must stay unanswered, hence a single readyok.
// StopAndPonderhitWithJunk sends both words while no search runs, and neither may print anything.
// AfterATab holds that a tab ends the command word just as a space does.
INSTANTIATE_TEST_SUITE_P(
    BadInput, TrailingWords,
    ::testing::Values(
        TrailingCase{"IsreadyWithJunk", "isready \x01\xff junk\nquit\n", {"readyok"}},
        TrailingCase{"UciWithJunk", "uci please now\nquit\n", UciReply()},
        TrailingCase{"StopAndPonderhitWithJunk", "stop \xfe\xfe\nponderhit 1 2 3\nisready\nquit\n", {"readyok"}},
        TrailingCase{"QuitWithJunk", "isready\nquit \x7f right now\nisready\n", {"readyok"}},
        TrailingCase{"AfterATab", "isready\tnow\nquit\n", {"readyok"}}),
    [](const ::testing::TestParamInfo<TrailingCase>& p) { return std::string(p.param.name); });

// Input that is ignored or read otherwise than written: the line, the diagnostic it
// gets (the whole of standard error), and the engine then answers the next GO legally.
struct NamedCase {
    const char* name;
    // A std::string and not a plain pointer, since one of the lines has a NUL byte inside it and
    // would otherwise end there.
    std::string line;
    // Compared with the whole of standard error after CR is removed, so it carries the final LF
    // and has to follow the engine's wording exactly.
    const char* diagnostic;
};
class NamedInput : public ::testing::TestWithParam<NamedCase> {};

// The readyok comes over standard output and says nothing about the other pipe, so the diagnostic
// is awaited separately before it is compared.
TEST_P(NamedInput, IsDiagnosedOnceAndTheEngineGoesOn) {
    const NamedCase& c = GetParam();
    EngineProcess engine;
    engine.SendRaw(c.line + "\n");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << c.name << "\n" << engine.Transcript();
    EXPECT_EQ(DiagnosticOf(engine), c.diagnostic) << c.name;
    ExpectStillWorking(engine, c.name);
}

// OnlyControlBytes gives its length of 9 because the fifth byte is NUL and would end the literal;
// the tab ends the first word, so just the three bytes before it are quoted. LongUnknownCommand is
// cut and marked with three dots. Words are quoted in the case they were written in, although
// commands are known in either case. An option name runs over several words, which is why 'Clear
// Hash now' is a different name from the button.
INSTANTIATE_TEST_SUITE_P(
    BadInput, NamedInput,
    ::testing::Values(
        NamedCase{"UnknownCommand", "d", "kovrant: 'd' is no command; ignored\n"},
        NamedCase{"Help", "help me", "kovrant: 'help' is no command; ignored\n"},
        NamedCase{"UnknownCommandInItsCase", "  Foo bar", "kovrant: 'Foo' is no command; ignored\n"},
        NamedCase{"OnlyControlBytes", std::string("\x01\x02\x03\t\x00\x1b[2J", 9),
                  "kovrant: '\\x01\\x02\\x03' is no command; ignored\n"},
        NamedCase{"LongUnknownCommand", std::string(5000, 'z'),
                  "kovrant: 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...' is no command; ignored\n"},
        NamedCase{"UnknownOption", "setoption name Foo value 1",
                  "kovrant: setoption: no option is named 'Foo'; ignored\n"},
        NamedCase{"UnknownOptionOfSeveralWords", "setoption name Move Overheads value 10",
                  "kovrant: setoption: no option is named 'Move Overheads'; ignored\n"},
        NamedCase{"SetoptionWithoutName", "setoption", "kovrant: setoption: no option name given; ignored\n"},
        NamedCase{"SetoptionOfGarbage", "setoption \xff\xfe",
                  "kovrant: setoption: no option name given; ignored\n"},
        NamedCase{"ClearWithoutHash", "setoption name Clear",
                  "kovrant: setoption: no option is named 'Clear'; ignored\n"},
        NamedCase{"ButtonWithWordsAfterIt", "setoption name Clear Hash now",
                  "kovrant: setoption: no option is named 'Clear Hash now'; ignored\n"},
        NamedCase{"GoWordsThatAreNoKeywords", "go foo bar depth 1",
                  "kovrant: go: 'foo' 'bar' are no GO keywords; ignored\n"},
        NamedCase{"WordAfterStartposIsNotMoves", "position startpos e2e4",
                  "kovrant: position: 'e2e4' is not the word moves; skipped\n"},
        NamedCase{"WordAfterTheFenIsNotMoves", "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 e1e2",
                  "kovrant: position: 'e1e2' is not the word moves; skipped\n"},
        NamedCase{"NeitherStartposNorFen", "position foo moves e2e4",
                  "kovrant: position: 'foo' is neither startpos nor fen; the moves are played on the current "
                  "position\n"},
        NamedCase{"PositionAlone", "position",
                  "kovrant: position: neither startpos nor fen given; the moves are played on the current "
                  "position\n"}),
    [](const ::testing::TestParamInfo<NamedCase>& p) { return std::string(p.param.name); });

TEST(BadInput, PositionWithoutAPositionWordPlaysOnTheCurrentOne) {
    // position foo moves e7e5 goes on from the position before it, as it always did.
    const EngineRun run = RunEngine("position startpos moves e2e4\nposition foo moves e7e5\nperft 1\nquit\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    // The count tells the outcomes apart. The start position has 20 moves, and so has black after
    // 1. e4 alone; 29 is reached only when e2e4 was kept and e7e5 was played on top of it.
    EXPECT_EQ(run.lines.back(), "Nodes searched: 29");  // white to move after 1. e4 e5
    EXPECT_NE(run.standardError.find("'foo' is neither startpos nor fen"), std::string::npos)
        << run.standardError;
}

// ---------------------------------------------------------------------------
// Lines of a megabyte

struct LongLineCase {
    const char* name;
    std::string line;
};

// Appends whole units until the text has at least the given number of bytes, so the result can be
// longer by less than one unit. "wibble " is 7 bytes, and for 1048576 bytes it is repeated 149797
// times, which makes 1048579. The unit must not be empty, or the loop would never end.
std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string text;
    // The extra unit covers that overshoot, so the text grows without being moved in memory.
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

class MegabyteLine : public ::testing::TestWithParam<LongLineCase> {};

// Asks only that the engine survives and goes on; what it says about the line is not compared
// here.
TEST_P(MegabyteLine, LeavesTheEngineWorking) {
    const LongLineCase& c = GetParam();
    EngineProcess engine;
    engine.SendRaw(c.line + "\n");
    ExpectStillWorking(engine, c.name);
}

// The line with unknown go words ends in "depth 2", so that its search finishes by itself and the
// checks that follow are not left waiting for a stop. The spaces and the NUL bytes are a megabyte
// without any command word.
INSTANTIATE_TEST_SUITE_P(
    BadInput, MegabyteLine,
    ::testing::Values(
        LongLineCase{"RandomBytes",
                     [] {
                         // GarbageLines vouches for the first word of each line on its own, but
                         // here they are joined into one. The x in front becomes the start of the
                         // joined line's first word, and no command begins with x.
                         std::string bytes = "x";
                         for (const std::string& l : GarbageLines(4200, 500, 99)) bytes += l;
                         // Cuts the joined lines to 1048576 bytes at most.
                         return bytes.substr(0, 1 << 20);
                     }()},
        LongLineCase{"Spaces", std::string(1 << 20, ' ')}, LongLineCase{"NulBytes", std::string(1 << 20, '\0')},
        LongLineCase{"GoWithAMegabyteOfUnknownWords", "go " + Repeat("wibble ", 1 << 20) + "depth 2"},
        LongLineCase{"PonderValueOfAMegabyte", "setoption name Ponder value " + Repeat("x", 1 << 20)},
        LongLineCase{"StopWithAMegabyteOfWords", "stop " + Repeat("now ", 1 << 20)}),
    [](const ::testing::TestParamInfo<LongLineCase>& p) { return std::string(p.param.name); });

// The limit stands behind the whole megabyte. If the line were cut anywhere before it, go would
// have no limit at all and the search would run on past depth 1.
TEST(BadInput, MegabyteGoLineIsReadToItsLastWord) {
    EngineProcess engine;
    engine.Send("go " + Repeat("wibble ", 1 << 20) + "depth 1");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << engine.Transcript();
    // The space after the 2 belongs to the check: without it the prefix would also match depth 20
    // and above.
    for (const std::string& line : engine.Lines()) EXPECT_NE(line.rfind("info depth 2 ", 0), 0u) << line;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

TEST(BadInput, MegabyteOfMovesPlaysThemAll) {
    // Knights out and back, 200000 moves and no capture: the history keeps what it can and
    // the position is the start position again.
    const std::string line = "position startpos moves " + Repeat("g1f3 g8f6 f3g1 f6g8 ", 1 << 20);
    EngineProcess engine;
    // Repeat leaves a space at the end, which is cut off here. One unit is 20 bytes and four
    // moves, so 52429 units make 209716 moves, and a whole number of units ends with both knights
    // at home and white to move.
    engine.Send(line.substr(0, line.size() - 1));
    engine.Send("perft 1");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", 120s)) << engine.Transcript();
    // 20 is the number of moves in the start position. A move lost on the way would leave a knight
    // out or the other side to move.
    EXPECT_EQ(engine.LastMatch(), "Nodes searched: 20");
    EXPECT_EQ(engine.StandardError(), "");
    ExpectStillWorking(engine, "after a megabyte of moves");
}

TEST(BadInput, MegabyteHashValueIsRefusedAndTheTablesStay) {
    EngineProcess engine;
    engine.Send("setoption name Hash value " + std::string(1 << 20, '9'));
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    // Only the start of the diagnostic is compared, and the failure message shows 200 characters
    // of it, since the value it is about is a megabyte long.
    EXPECT_EQ(DiagnosticOf(engine).rfind("kovrant: setoption: ", 0), 0u) << engine.StandardError().substr(0, 200);
    ExpectStillWorking(engine, "after a megabyte Hash value");
}

TEST(BadInput, MegabyteFenEndsWithOneDiagnostic) {
    // The second rank of this FEN holds far more than eight squares, so the position cannot be set
    // up and the engine ends there. The isready after it is never answered, which is why one
    // readyok is expected and not two.
    const EngineRun run = RunEngine("isready\nposition fen 4k3/" + Repeat("1p", 1 << 20) +
                                        "/8/8/8/8/8/4K3 w - - 0 1\nisready\nquit\n",
                                    30s);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{Banner, "readyok"}));
    EXPECT_EQ(run.standardError.rfind("kovrant: position: ", 0), 0u) << run.standardError.substr(0, 200);
    // One line end in all: however long the refused text is, the diagnostic stays one line.
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
}

// ---------------------------------------------------------------------------
// Numbers that are no numbers

struct GoWordCase {
    const char* name;
    const char* go;     // ends by itself when the bad word is ignored
    // Empty when the keyword is the last word of the line and there is nothing to quote; the test
    // then looks for the two quotes side by side.
    const char* named;  // what the diagnostic quotes
};
class GoNumber : public ::testing::TestWithParam<GoWordCase> {};

// The lines hold a readable "depth 2" beside the bad word. A bestmove without any stop therefore
// shows that the bad word was dropped and the good limit kept.
TEST_P(GoNumber, IsIgnoredDiagnosedAndTheSearchRuns) {
    const GoWordCase& c = GetParam();
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send(c.go);
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << c.name << "\n" << engine.Transcript();
    EXPECT_EQ(StartMoves.count(BestMoveOf(engine.LastMatch())), 1u) << engine.LastMatch();
    const std::string diagnostic = DiagnosticOf(engine);
    EXPECT_EQ(diagnostic.rfind("kovrant: go: ", 0), 0u) << c.name << ": " << diagnostic;
    // Searched with its quotes, so that "-" or "two" cannot be found by accident in the words
    // around it.
    EXPECT_NE(diagnostic.find(std::string("'") + c.named + "'"), std::string::npos)
        << c.name << ": " << diagnostic;
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
    ExpectStillWorking(engine, c.name);
}

// BadRepeatKeepsTheFirst: the unreadable second depth must not wipe out the 2 read before it, or
// the search would not end. NextKeywordIsNoNumber: the word depth is named as the bad value of
// movetime, yet it still has to count as a keyword with its 2, because nothing else in that line
// limits the search.
INSTANTIATE_TEST_SUITE_P(BadInput, GoNumber,
                         ::testing::Values(GoWordCase{"Letters", "go depth 2 movetime abc", "abc"},
                                           GoWordCase{"Fraction", "go movetime 1.5 depth 2", "1.5"},
                                           GoWordCase{"Missing", "go depth 2 wtime", ""},
                                           GoWordCase{"Unit", "go depth 2 btime 10s", "10s"},
                                           GoWordCase{"Hexadecimal", "go depth 2 winc 0x10", "0x10"},
                                           GoWordCase{"Exponent", "go depth 2 nodes 1e6", "1e6"},
                                           GoWordCase{"LoneSign", "go depth 2 movestogo -", "-"},
                                           GoWordCase{"TwoSigns", "go depth 2 mate +-3", "+-3"},
                                           GoWordCase{"BadRepeatKeepsTheFirst", "go depth 2 depth two", "two"},
                                           GoWordCase{"FullWidthDigit", "go depth 2 binc \xef\xbc\x93",
                                                      "\xef\xbc\x93"},
                                           GoWordCase{"NextKeywordIsNoNumber", "go movetime depth 2", "depth"}),
                         [](const ::testing::TestParamInfo<GoWordCase>& p) { return std::string(p.param.name); });

TEST(BadInput, UnreadableDepthLeavesASearchThatWaitsForStop) {
    EngineProcess engine;
    engine.Send("position startpos");
    engine.Send("go depth deep");
    // With its only limit unreadable the go is left with none. A depth taken as 0 or as some small
    // number would answer well within these two seconds.
    const std::vector<std::string> early = engine.LinesAfterQuiet(2s, 2s);
    for (const std::string& line : early) ASSERT_NE(line.rfind("bestmove", 0), 0u) << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << engine.Transcript();
    EXPECT_NE(DiagnosticOf(engine).find("'deep'"), std::string::npos) << engine.StandardError();
    ExpectStillWorking(engine, "after go depth deep");
}

struct ExtremeCase {
    const char* name;
    const char* go;
    bool endsByItself;  // otherwise it runs until stop
    // When false, the numbers fit their fields and standard error must stay empty.
    bool saturates;     // a number beyond its field, read as the field's bound and named
};
class ExtremeNumber : public ::testing::TestWithParam<ExtremeCase> {};

// Numbers beyond 32 bits saturate; the time arithmetic on them must neither overflow into
// a search without a limit nor into one that never starts.
TEST_P(ExtremeNumber, GivesASoundSearch) {
    const ExtremeCase& c = GetParam();
    EngineProcess engine;
    engine.Send("position startpos moves e2e4");
    engine.Send(c.go);
    // The readyok shows that go has been read and the engine still listens while it searches. The
    // quiet time after it shows that no bestmove was sent, so the one that comes later is the
    // answer to stop.
    if (!c.endsByItself) {
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
        const std::vector<std::string> lines = engine.LinesAfterQuiet(500ms, 1s);
        for (const std::string& line : lines)
            ASSERT_NE(line.rfind("bestmove", 0), 0u) << c.name << engine.Transcript();
        engine.Send("stop");
    }
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << c.name << "\n" << engine.Transcript();
    if (c.saturates) {
        const std::string diagnostic = DiagnosticOf(engine);
        EXPECT_EQ(diagnostic.rfind("kovrant: go: ", 0), 0u) << c.name << ": " << diagnostic;
        // The diagnostic has to say what value was used instead, not just that the number was too
        // large. The value itself is compared in GoNumberMeaning.
        EXPECT_NE(diagnostic.find("; read as "), std::string::npos) << c.name << ": " << diagnostic;
    } else {
        EXPECT_EQ(engine.StandardError(), "") << c.name;
    }
    ExpectStillWorking(engine, c.name);
}

// Black is to move after e2e4, so btime and binc are the clock that counts. 2147483647 is the
// largest signed 32-bit number: it is read without a diagnostic, but adding an increment to it
// would overflow 32 bits. -2147483648 is the smallest and is taken as it is too. With a negative
// clock or movetime the engine still owes a move without being told to stop.
INSTANTIATE_TEST_SUITE_P(
    BadInput, ExtremeNumber,
    ::testing::Values(
        ExtremeCase{"HugeClocksAndIncrements",
                    "go wtime 99999999999999999999 btime 99999999999999999999 winc 99999999999 binc 99999999999",
                    false, true},
        ExtremeCase{"HugeClocksWithMovesToGo",
                    "go wtime 2147483647 btime 2147483647 winc 2147483647 binc "
                    "2147483647 movestogo 1",
                    false, false},
        ExtremeCase{"HugePonderClocks", "go ponder wtime 2147483647 btime 2147483647 winc 2147483647", false,
                    false},
        ExtremeCase{"HugeMovetime", "go movetime 99999999999999", false, true},
        ExtremeCase{"HugeNegativeClocks", "go wtime -99999999999 btime -99999999999 winc -99999999999", true,
                    true},
        ExtremeCase{"SmallestClocks", "go wtime -2147483648 btime -2147483648 binc -2147483648", true, false},
        ExtremeCase{"NegativeMovetime", "go movetime -99999999999", true, true},
        ExtremeCase{"DepthAbove255IsTheDeepest", "go depth 257", false, true},
        ExtremeCase{"HugeDepthIsTheDeepest", "go depth 99999999999999", false, true}),
    [](const ::testing::TestParamInfo<ExtremeCase>& p) { return std::string(p.param.name); });

// GO numbers as they mean: a depth, mate or movestogo beyond 255 is 255, a fraction is
// dropped, and a word that is no number or a negative count leaves its keyword out.
struct GoMeaningCase {
    const char* name;
    const char* go;
    // Empty when the number is taken as written. A changed wording in the engine has to be changed
    // here too.
    const char* diagnostic;  // the whole of standard error
    bool endsByItself;       // otherwise it searches until stop
};
class GoNumberMeaning : public ::testing::TestWithParam<GoMeaningCase> {};

TEST_P(GoNumberMeaning, IsSearchedAsItSays) {
    const GoMeaningCase& c = GetParam();
    EngineProcess engine;
    engine.Send("position startpos");
    // Taken before go is sent, so the measured time cannot be shorter than the search.
    const auto start = std::chrono::steady_clock::now();
    engine.Send(c.go);
    if (!c.endsByItself) {
        // A search that never reached the depth the line names would answer at once.
        const std::vector<std::string> early = engine.LinesAfterQuiet(1500ms, 1500ms);
        for (const std::string& line : early)
            ASSERT_NE(line.rfind("bestmove", 0), 0u) << c.name << "\n" << engine.Transcript();
        engine.Send("stop");
    }
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << c.name << "\n" << engine.Transcript();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(StartMoves.count(BestMoveOf(engine.LastMatch())), 1u) << engine.LastMatch();
    // For the cases that expect nothing, DiagnosticOf waits out its ten seconds, so a diagnostic
    // that comes late is still seen.
    EXPECT_EQ(DiagnosticOf(engine), c.diagnostic) << c.name;
    // Only the case with the fraction is timed. The bound is 1000 ms and not 1500, so an answer
    // somewhat before the limit passes, while a value of 1 ms fails clearly.
    if (std::string(c.go).find("movetime 1500.0") != std::string::npos) {
        EXPECT_GE(took, 1000ms) << "movetime 1500.0 is 1500 ms, not 1";
    }
    ExpectStillWorking(engine, c.name);
}

// The depths 256 and 258 have the low bytes 0 and 2: cut to a byte, they would end at once instead
// of still searching after 1500 ms. Negative counts come with a readable depth 3 where the search
// should end by itself; without one, as in DepthMinusOne, leaving the keyword out leaves a search
// without a limit.
INSTANTIATE_TEST_SUITE_P(
    BadInput, GoNumberMeaning,
    ::testing::Values(
        GoMeaningCase{"Depth255", "go depth 255", "", false},
        GoMeaningCase{"Depth256", "go depth 256", "kovrant: go: depth '256' is beyond 255; read as 255\n", false},
        GoMeaningCase{"Depth258", "go depth 258", "kovrant: go: depth '258' is beyond 255; read as 255\n", false},
        GoMeaningCase{"DepthMinusOne", "go depth -1", "kovrant: go: depth '-1' is negative; depth is left out\n",
                      false},
        GoMeaningCase{"MateMinusTwo", "go mate -2 depth 3",
                      "kovrant: go: mate '-2' is negative; mate is left out\n", true},
        GoMeaningCase{"NodesMinusOne", "go nodes -1 depth 3",
                      "kovrant: go: nodes '-1' is negative; nodes is left out\n", true},
        GoMeaningCase{"MovetimeWithAFraction", "go movetime 1500.0", "", true},
        GoMeaningCase{"MovesToGo257", "go wtime 10000 btime 10000 movestogo 257",
                      "kovrant: go: movestogo '257' is beyond 255; read as 255\n", true},
        GoMeaningCase{"DepthOfLetters", "go depth abc",
                      "kovrant: go: depth 'abc' is no number; depth is left out\n", false}),
    [](const ::testing::TestParamInfo<GoMeaningCase>& p) { return std::string(p.param.name); });

TEST(BadInput, MovesToGoBeyond255SpendsLittleOfTheClock) {
    // Read as its low byte, movestogo 257 was 1: most of a 10 s clock on one move.
    EngineProcess engine;
    engine.Send("position startpos");
    const auto start = std::chrono::steady_clock::now();
    engine.Send("go wtime 10000 btime 10000 movestogo 257");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30s)) << engine.Transcript();
    // An even share of the clock over 255 moves is 10000 / 255, about 39 ms. The bound of 2500 ms
    // leaves ample room for a slow machine and is still far from spending most of the clock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << engine.Transcript();
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(10s), 0);
}

struct OptionCase {
    const char* name;
    const char* line;
    // When true, a diagnostic that starts with the setoption prefix is required and the rest of
    // its wording is left open; when false, standard error has to be empty.
    bool diagnosed;
};
class OptionWords : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionWords, KeepTheEngineWorking) {
    const OptionCase& c = GetParam();
    EngineProcess engine;
    engine.Send(c.line);
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << engine.Transcript();
    // Setting an option prints nothing on standard output, whether the value is taken or refused.
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{Banner, "readyok"})) << c.name;
    if (c.diagnosed) {
        EXPECT_EQ(DiagnosticOf(engine).rfind("kovrant: setoption: ", 0), 0u)
            << c.name << ": " << engine.StandardError();
    } else {
        EXPECT_EQ(engine.StandardError(), "") << c.name;
    }
    ExpectStillWorking(engine, c.name);
}

// 4294967297 is 2 to the 32nd plus 1: cut to 32 bits it would pass as a Hash value of 1, so it has
// to be named. The negative value beyond 32 bits, on the other hand, is taken without a word.
// Ponder and UCI_Chess960 want the words true or false, and digits are refused. The option name
// and the keywords count in any case, as ThreadsInOtherCase shows.
INSTANTIATE_TEST_SUITE_P(
    BadInput, OptionWords,
    ::testing::Values(OptionCase{"HashWithoutValueWord", "setoption name Hash", true},
                      OptionCase{"HashValueWithUnit", "setoption name Hash value 16MB", true},
                      OptionCase{"HashValueNegativeBeyond32Bits", "setoption name Hash value -99999999999",
                                 false},
                      OptionCase{"HashValueJustBeyond32Bits", "setoption name Hash value 4294967297", true},
                      OptionCase{"HashValueOfControlBytes", "setoption name Hash value \x01\x02", true},
                      OptionCase{"HashTwiceInOneLine", "setoption name Hash value 8 value 16", false},
                      OptionCase{"PonderValueOfDigits", "setoption name Ponder value 1", true},
                      OptionCase{"PonderValueNo", "setoption name Ponder value no", true},
                      OptionCase{"PonderWithoutValueWord", "setoption name Ponder", true},
                      OptionCase{"PonderWithoutValue", "setoption name Ponder value", true},
                      OptionCase{"ThreadsValueOne", "setoption name Threads value 1", false},
                      OptionCase{"ThreadsInOtherCase", "SETOPTION NAME threads VALUE 1", false},
                      OptionCase{"ThreadsValueTwo", "setoption name Threads value 2", false},
                      OptionCase{"ThreadsValueAboveTheRange", "setoption name Threads value 257", true},
                      OptionCase{"ThreadsValueZero", "setoption name Threads value 0", true},
                      OptionCase{"ThreadsValueOfWords", "setoption name Threads value many", true},
                      OptionCase{"ThreadsWithoutValue", "setoption name Threads", true},
                      OptionCase{"Chess960ValueTrue", "setoption name UCI_Chess960 value true", false},
                      OptionCase{"Chess960ValueOfDigits", "setoption name UCI_Chess960 value 1", true},
                      OptionCase{"Chess960WithoutValue", "setoption name UCI_Chess960", true},
                      OptionCase{"UnknownOption", "setoption name Cores value many", true}),
    [](const ::testing::TestParamInfo<OptionCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Damaged FENs

// Setups whose perft report must be alike: a FEN with a damage whose result is defined
// against the FEN that says the same thing plainly.
struct SameCase {
    const char* name;
    // May be more than one line: a position sent first sets the side to move that a FEN without a
    // readable side word then keeps.
    const char* damaged;  // POSITION lines
    const char* plain;
    // A part of the diagnostic is enough, as it is searched for in the text. The default fits the
    // cases that are unusual but legal to write and so must not be named.
    const char* named = "";  // what the one diagnostic of the damaged setup says; "" for none
};
class DamagedFen : public ::testing::TestWithParam<SameCase> {};

// Starts a new process for each setup, so nothing that an earlier position left behind can make
// two reports alike.
EngineRun PerftOf(const std::string& setup, int depth) {
    return RunEngine(setup + "\nperft " + std::to_string(depth) + "\nquit\n", 60s);
}

TEST_P(DamagedFen, LoadsTheDefinedPosition) {
    const SameCase& c = GetParam();
    // Two plies are needed: the castling rights of the side not to move show up only in the
    // replies, while an en-passant capture shows at the first ply.
    const EngineRun damaged = PerftOf(c.damaged, 2);
    const EngineRun plain = PerftOf(c.plain, 2);
    EXPECT_EQ(damaged.status, 0) << c.name << ": " << damaged.standardError;
    EXPECT_EQ(plain.status, 0) << c.name << ": " << plain.standardError;
    const std::string diagnostics = WithoutCr(damaged.standardError);
    if (*c.named == '\0') {
        EXPECT_EQ(diagnostics, "") << c.name;
    } else {
        EXPECT_NE(damaged.standardError.find(c.named), std::string::npos)
            << c.name << ": " << damaged.standardError;
        // One line per damage, each naming the FEN's field ("2#1#2" is a short rank too).
        std::size_t at = 0;
        // 26 is the length of the text compared, "kovrant: position: the FEN". The two numbers
        // belong together: a longer or shorter prefix needs its own count.
        for (std::size_t end; (end = diagnostics.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_EQ(diagnostics.compare(at, 26, "kovrant: position: the FEN"), 0)
                << c.name << ": " << diagnostics;
    }
    EXPECT_EQ(plain.standardError, "") << c.name;
    // Two engines that both failed early would print equal reports as well. Three lines and the
    // total at the end show that perft really ran before the two are compared.
    ASSERT_GE(plain.lines.size(), 3u) << c.name;
    EXPECT_EQ(plain.lines.back().rfind("Nodes searched: ", 0), 0u) << c.name << "\n" << Joined(plain.lines);
    EXPECT_EQ(Joined(damaged.lines), Joined(plain.lines)) << c.name;
}

// Black pawns stand on d5 and f5 on either side of the white pawn on e5, so d6 and f6 are both
// squares it could take on. These are literals, joined by the compiler with the en-passant field
// written after them; the space at the end separates the two fields.
#define FEN_EP_WHITE "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq "
// The same for black: the pawn on e4 stands beside the white pawn on d4, so d3 is the one sound
// square.
#define FEN_EP_BLACK "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq "

// MissingRanksAreEmpty: four ranks are written, from 8 down to 5, so the white king lands on e5.
// In the mixed castling letters the '-' is passed over without being named. Letters by rook file
// follow the colour of the piece: H is the white rook on h1, h the black one on h8. En-passant
// field e6 lies behind the white pawn on e5 and a6 behind an empty square, so neither has a pawn
// to take. A clock above 10000 becomes 10000.
INSTANTIATE_TEST_SUITE_P(
    BadInput, DamagedFen,
    ::testing::Values(
        SameCase{"UnknownSideWordKeepsWhite", "position fen r3k3/8/8/8/8/8/8/4K2R x Kq - 0 1",
                 "position fen r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
                 "side to move 'x' is neither w nor b; white keeps the move"},
        SameCase{"UpperCaseSideWordKeepsBlack",
                 "position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1\nposition fen r3k3/8/8/8/8/8/8/4K2R W Kq - 0 1",
                 "position fen r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1",
                 "side to move 'W' is neither w nor b; black keeps the move"},
        SameCase{"MissingSideKeepsBlack",
                 "position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1\nposition fen r3k3/8/8/8/8/8/8/4K2R",
                 "position fen r3k3/8/8/8/8/8/8/4K2R b - - 0 1", "names no side to move; black keeps the move"},
        SameCase{"OtherLettersInTheCastlingField", "position fen r3k2r/8/8/8/8/8/8/R3K2R w xKyQ-kzq? - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                 "castling letters 'xyz?' name no corner rook"},
        SameCase{"CastlingLettersInAnyOrder", "position fen r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        SameCase{"CastlingLetterTwice", "position fen r3k2r/8/8/8/8/8/8/R3K2R b KKqq - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1"},
        SameCase{"MissingRanksAreEmpty", "position fen 4k3/8/8/4K3 w - - 0 1",
                 "position fen 4k3/8/8/4K3/8/8/8/8 w - - 0 1",
                 "placement ends at rank 5; the ranks below it are empty"},
        SameCase{"RanksBeyondTheEighthAreNotRead", "position fen 4k3/8/8/8/8/8/8/4K3/QQQQ/qq w - - 0 1",
                 "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", "ranks beyond the eighth are not read"},
        SameCase{"OtherCharactersSkipOneSquareEach", "position fen 4k3/8/8/8/8/8/8/x.?*K3 w - - 0 1",
                 "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1",
                 "placement characters 'x.?*' are no pieces; each leaves one square empty"},
        SameCase{"ZeroIsNoDigit", "position fen 4k3/8/8/8/8/8/8/0000K3 w - - 0 1",
                 "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", "placement characters '0' are no pieces"},
        SameCase{"OtherCharactersAmongPieces",
                 "position fen rnbqkbnr/pppppppp/8/8/xxxxxxxx/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                 "position startpos", "placement characters 'x' are no pieces"},
        SameCase{"OtherCharactersMixedWithDigits", "position fen 4k3/8/8/8/8/2#1#2/8/R3K3 w Q - 0 1",
                 "position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "placement characters '#' are no pieces"},
        SameCase{"MissingFieldsAfterTheSide", "position fen r3k2r/8/8/8/8/8/8/R3K2R w",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        SameCase{"MoveCountersOfAnyText", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - many moves",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                 "half-move clock 'many' is no count of plies; read as 0"},
        SameCase{"EnPassantOnTheWrongRank", "position fen " FEN_EP_WHITE "f3 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3",
                 "en-passant field 'f3' names no square that a pawn has just passed; read as -"},
        SameCase{"EnPassantWithoutAVictim", "position fen " FEN_EP_WHITE "e6 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3", "en-passant field 'e6'"},
        SameCase{"EnPassantBehindAnEmptySquare", "position fen " FEN_EP_WHITE "a6 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3", "en-passant field 'a6'"},
        SameCase{"EnPassantOnAnOccupiedSquare",
                 "position fen rnbqkbnr/ppp1p1pp/3p4/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
                 "position fen rnbqkbnr/ppp1p1pp/3p4/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3",
                 "en-passant field 'd6'"},
        SameCase{"EnPassantNamingNoSquare", "position fen " FEN_EP_WHITE "z9 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3", "en-passant field 'z9'"},
        SameCase{"EnPassantOfOneCharacter", "position fen " FEN_EP_WHITE "f 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3", "en-passant field 'f'"},
        SameCase{"EnPassantRankBeforeFile", "position fen " FEN_EP_WHITE "6f 0 3",
                 "position fen " FEN_EP_WHITE "- 0 3", "en-passant field '6f'"},
        SameCase{"EnPassantMissing", "position fen " FEN_EP_WHITE, "position fen " FEN_EP_WHITE "- 0 3"},
        SameCase{"EnPassantInUpperCase", "position fen " FEN_EP_WHITE "F6 0 3",
                 "position fen " FEN_EP_WHITE "f6 0 3"},
        SameCase{"EnPassantOfTheOtherSide", "position fen " FEN_EP_BLACK "d6 0 2",
                 "position fen " FEN_EP_BLACK "- 0 2", "en-passant field 'd6'"},
        SameCase{"EnPassantBehindOwnPawn", "position fen " FEN_EP_BLACK "e3 0 2",
                 "position fen " FEN_EP_BLACK "- 0 2", "en-passant field 'e3'"},
        SameCase{"ClockBeyondItsCeiling", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 123456 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 10000 1",
                 "half-move clock '123456' is beyond 10000; read as 10000"},
        SameCase{"NegativeClock", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - -5 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                 "half-move clock '-5' is no count of plies"},
        SameCase{"ShortRank", "position fen r3k2r/8/8/8/8/8/7/R3K2R w KQkq - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                 "rank 2 '7' has 7 squares; the rest of it is empty"},
        // Castling rights by the files of the corner rooks, as some GUIs write every FEN.
        SameCase{"CastlingByRookFiles", "position fen r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        SameCase{"CastlingByRookFilesWhiteOnly", "position fen r3k2r/8/8/8/8/8/8/R3K2R b HA - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R b KQ - 0 1"},
        SameCase{"CastlingByRookFilesMixed", "position fen r3k2r/8/8/8/8/8/8/R3K2R w Ah - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1"},
        SameCase{"CastlingFileWithoutItsRook", "position fen r3k2r/8/8/8/8/8/8/R3K3 w HAha - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R3K3 w Qkq - 0 1",
                 "castling letters 'H' name no corner rook of a king on its start square; dropped"},
        SameCase{"CastlingFileOfNoCornerRook", "position fen r3k2r/8/8/8/8/8/8/RB2K2R w Bb - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/RB2K2R w - - 0 1", "castling letters 'Bb' name no corner rook"},
        SameCase{"CastlingFileWithTheKingAway", "position fen r3k2r/8/8/8/8/8/8/R4K1R w HAha - 0 1",
                 "position fen r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1", "castling letters 'HA' name no corner rook"}),
    [](const ::testing::TestParamInfo<SameCase>& p) { return std::string(p.param.name); });

TEST(BadInput, SoundEnPassantFieldsAreSeen) {
    // The comparisons above could not tell an en-passant square from none if perft did
    // not show it: a sound field changes the report.
    const std::vector<std::pair<std::string, std::string>> sound = {
        {FEN_EP_WHITE "f6 0 3", FEN_EP_WHITE "- 0 3"},
        {FEN_EP_WHITE "d6 0 3", FEN_EP_WHITE "- 0 3"},
        {FEN_EP_BLACK "d3 0 2", FEN_EP_BLACK "- 0 2"},
    };
    for (const auto& [fen, plain] : sound) {
        const EngineRun withSquare = PerftOf("position fen " + fen, 2);
        // Checked first, since a run that failed would also differ from the plain report and the
        // next comparison would pass for the wrong reason.
        EXPECT_EQ(withSquare.status, 0) << fen;
        // With the square set, the pawn has one capture more at the first ply, so both the list of
        // moves and the total change.
        EXPECT_NE(Joined(withSquare.lines), Joined(PerftOf("position fen " + plain, 2).lines)) << fen;
    }
}

// Also serves StrangePosition below, whose FENs are loaded and so leave the reason empty.
struct RefusedFenCase {
    const char* name;
    const char* fen;
    const char* reason = "";  // why it cannot be loaded, as the diagnostic ends
};
class UnsearchableFen : public ::testing::TestWithParam<RefusedFenCase> {};

TEST_P(UnsearchableFen, EndsWithStatusOneAndOneDiagnostic) {
    const RefusedFenCase& c = GetParam();
    // The commands after the FEN are there to show that none of them is carried out: a second
    // readyok or a perft report would make the output longer than the two lines expected.
    const EngineRun run =
        RunEngine(std::string("isready\nposition fen ") + c.fen + " moves e2e4\nisready\nperft 1\nquit\n");
    EXPECT_EQ(run.status, 1) << c.fen;
    EXPECT_EQ(run.lines, (std::vector<std::string>{Banner, "readyok"})) << c.fen;
    EXPECT_EQ(run.standardError.rfind("kovrant: position: cannot set up the FEN '", 0), 0u) << run.standardError;
    const std::string diagnostic = WithoutCr(run.standardError);
    // The diagnostic quotes the FEN before the reason, so the reason is compared at the end of the
    // text, with its LF.
    const std::string ending = std::string(c.reason) + "\n";
    // The length is compared first: sizes are unsigned, and with a text shorter than the ending
    // the subtraction would wrap to a huge position at which compare throws.
    EXPECT_TRUE(diagnostic.size() >= ending.size() &&
                diagnostic.compare(diagnostic.size() - ending.size(), ending.size(), ending) == 0)
        << c.name << ": " << diagnostic;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
}

// Squares are added up along a rank, 4 + 5 = 9 for '45', and a character that is no piece counts
// as one. The white king is looked for first, so a board without kings reports that one. With
// KingsTouching white is to move and black's king stands next to white's, which counts as black
// being in check. OnlyAPlacement and GarbagePlacement name fewer than eight ranks, but it is the
// missing king that refuses them.
INSTANTIATE_TEST_SUITE_P(
    BadInput, UnsearchableFen,
    ::testing::Values(RefusedFenCase{"DigitNine", "4k3/9/8/8/8/8/8/4K3 w - - 0 1",
                                     "rank 7 '9' has 9 squares, more than eight"},
                      RefusedFenCase{"PieceAfterEightEmpty", "4k3/8p/8/8/8/8/8/4K3 w - - 0 1",
                                     "rank 7 '8p' has more than eight squares"},
                      RefusedFenCase{"DigitsPastEight", "4k3/45/8/8/8/8/8/4K3 w - - 0 1",
                                     "rank 7 '45' has 9 squares, more than eight"},
                      RefusedFenCase{"NineOtherCharacters", "4k3/xxxxxxxxx/8/8/8/8/8/4K3 w - - 0 1",
                                     "rank 7 'xxxxxxxxx' has 9 squares, more than eight"},
                      RefusedFenCase{"KingPastTheHFile", "8/8/8/8/8/8/8/4K3k w - - 0 1",
                                     "rank 1 '4K3k' has more than eight squares"},
                      RefusedFenCase{"NoKings", "8/8/8/8/8/8/8/8 w - - 0 1", "no white king"},
                      RefusedFenCase{"NoWhiteKing", "4k3/8/8/8/8/8/8/8 b - - 0 1", "no white king"},
                      RefusedFenCase{"NoBlackKing", "8/8/8/8/8/8/8/4K3 w - - 0 1", "no black king"},
                      RefusedFenCase{"TwoBlackKings", "k3k3/8/8/8/8/8/8/4K3 w - - 0 1", "2 black kings"},
                      RefusedFenCase{"KingsTouching", "8/8/8/3kK3/8/8/8/8 w - - 0 1",
                                     "the side not to move (black) is in check"},
                      RefusedFenCase{"OtherSideCheckedByAKnight", "4k3/8/8/8/8/3n4/8/4K3 b - - 0 1",
                                     "the side not to move (white) is in check"},
                      RefusedFenCase{"OtherSideCheckedByAPawn", "4k3/8/8/8/8/8/3p4/4K3 b - - 0 1",
                                     "the side not to move (white) is in check"},
                      RefusedFenCase{"BlackCheckedWithWhiteToMove", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
                                     "the side not to move (black) is in check"},
                      RefusedFenCase{"OnlyAPlacement", "k7", "no white king"},
                      RefusedFenCase{"GarbagePlacement", "\xff\xfe\x01/\x02", "no white king"}),
    [](const ::testing::TestParamInfo<RefusedFenCase>& p) { return std::string(p.param.name); });

// Positions no game reaches but whose FEN the loader takes: they must not break the
// move generator or the search.
class StrangePosition : public ::testing::TestWithParam<RefusedFenCase> {};

// Perft runs the move generator to three plies without any search, then come a search that ends by
// its limits and one that ends by stop. A failure thus shows which of the three the position
// breaks.
TEST_P(StrangePosition, PerftsAndSearches) {
    const RefusedFenCase& c = GetParam();
    EngineProcess engine;
    engine.Send(std::string("position fen ") + c.fen);
    engine.Send("perft 3");
    ASSERT_TRUE(engine.WaitForPrefix("Nodes searched: ", 60s)) << c.name << "\n" << engine.Transcript();
    // A board full of queens makes the capture search enormous; a time limit still holds.
    engine.Send("go depth 4 movetime 1500");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 60s)) << c.name << "\n" << engine.Transcript();
    engine.Send("position fen " + std::string(c.fen));
    engine.Send("go infinite");
    // The engine has to answer this while it is searching, so a position that keeps the search too
    // busy to listen fails here and not at the stop.
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok", 20s)) << c.name << "\n" << engine.Transcript();
    engine.Send("stop");
    ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 20s)) << c.name << "\n" << engine.Transcript();
    // These FENs are odd but not damaged, so castling rights without a rook or pawns on the last
    // rank bring no diagnostic.
    EXPECT_EQ(engine.StandardError(), "") << c.name;
    ExpectStillWorking(engine, c.name);
}

// In DoubleCheck the rook on a1 and the knight on f3 both attack the king on e1, so only a king
// move helps. In EnPassantIntoCheck the capture b5c6 takes both pawns off the fifth rank at once
// and opens the line from the rook on h5 to the king on a5, so it must not be played although
// neither pawn is pinned by itself.
INSTANTIATE_TEST_SUITE_P(
    BadInput, StrangePosition,
    ::testing::Values(
        RefusedFenCase{"CastlingRightsWithoutRooks", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1"},
        RefusedFenCase{"CastlingRightsWithTheKingsAway", "r6r/3k4/8/8/8/8/3K4/R6R w KQkq - 0 1"},
        RefusedFenCase{"CastlingRightsWithOtherPiecesOnTheCorners", "n3k2b/8/8/8/8/8/8/B3K2N b KQkq - 0 1"},
        RefusedFenCase{"PawnsOnTheirLastAndFirstRanks", "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1"},
        RefusedFenCase{"BlackPawnsOnTheFirstRankBlackToMove", "4k3/8/8/8/8/8/8/pp2K1pp b - - 0 1"},
        RefusedFenCase{"TwoHundredSixtyMovesOfQueens", "QQQQQQQK/Q6Q/Q6Q/Q6Q/Q6Q/QQ5Q/rrQ4Q/krQQQQQQ w - - 0 1"},
        RefusedFenCase{"MostPieces", "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1"},
        RefusedFenCase{"DoubleCheck", "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1"},
        RefusedFenCase{"EnPassantIntoCheck", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1"}),
    [](const ::testing::TestParamInfo<RefusedFenCase>& p) { return std::string(p.param.name); });
