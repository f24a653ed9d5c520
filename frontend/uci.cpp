// frontend/uci.cpp: the command loop.
#include "frontend/uci.h"

#include "base/console.h"
#include "base/random.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "frontend/commands.h"
#include "frontend/options.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/tests.h"
#include "search/bench.h"
#include "search/control.h"
#include "search/sortmoves.h"
#include "search/think.h"

namespace {

void UciCommand() {
    WriteLine(std::string("id name ") + Banner);
    WriteLine("id author Selvardin");
    WriteOptionLines();
    WriteLine("uciok");
}

}  // namespace

bool StartUp() {
    SeedRandom(ClockSeed());  // keys, and the root shuffle, differ from run to run
    InitSquareTables();
    InitKeys();
    if (const OptionRow* refused = SetDefaultOptions()) {
        Diagnose("the hash tables of " + std::to_string(refused->byDefault) +
                 " MB cannot be allocated; the engine cannot start");
        return false;
    }
    WriteUnflushedLine(Banner);
    LoadFen(StartFen);
    return true;
}

void NewGameCommand() {
    LoadFen(StartFen, Chess960Option);
    ClearTables();
}

bool HandleCommand(const std::string& line) {
    // Controllers may put any run of spaces and tabs between words and around them.
    std::string rest = SingleSpaced(line);
    const std::string word = NextWord(rest, ' ');
    const std::string command = ToUpper(word);
    if (command == "QUIT" || command == "EXIT") return false;
    if (command == "UCI") {
        UciCommand();
    } else if (command == "ISREADY") {
        WriteLine("readyok");
    } else if (command == "UCINEWGAME") {
        StopSearchAndWait();
        NewGameCommand();
    } else if (command == "POSITION") {
        StopSearchAndWait();
        ReadPositionWords(rest);
    } else if (command == "GO") {
        StopSearchAndWait();
        ReadGoWords(rest);
        GoCommand();
    } else if (command == "SETOPTION") {
        SetOptionCommand(rest);
    } else if (command == "PONDERHIT") {
        PonderSearch.store(false, std::memory_order_relaxed);
    } else if (command == "STOP") {
        StopFlag.store(true, std::memory_order_relaxed);
    } else if (command == "TEST" || command == "PERFT" || command == "BENCH" || command == "EVAL") {
        // These use the board and the tables that a running search owns.
        if (SearchRunning()) {
            Diagnose(ToLower(command) + ": refused while a search runs; send stop first");
        } else if (command == "TEST") {
            ClearOrdering();
            PerftTest(6, StartFen);
        } else if (command == "PERFT") {
            ReadPerftWords(rest);
        } else if (command == "BENCH") {
            BenchCommand();
        } else {
            EvalCommand();
        }
    } else if (!command.empty()) {
        Diagnose(Quoted(word) + " is no command; ignored");
    }
    return true;
}

int RunCommandLines(int count, const char* const* lines) {
    // No controller will send STOP or PONDERHIT: a search that would wait for them
    // answers once it has a searched move, as at the end of input.
    ControllerGone.store(true, std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        const std::string line = lines[i];
        if (!HandleCommand(line)) break;
        // Each GO is answered before the next line is taken.
        if (SearchThreadId != 0) {
            WaitForThread(SearchThreadId);
            SearchThreadId = 0;
        }
    }
    return DiagnosticCount.load(std::memory_order_relaxed) == 0 ? 0 : 1;
}

bool AsksForUsage(int count, const char* const* arguments) {
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") return true;
    }
    return false;
}

void WriteUsage() {
    WriteLine(Banner);
    WriteLine("usage: kovrant [COMMAND ...]");
    WriteLine("A UCI chess engine: without arguments it reads UCI commands on standard input and");
    WriteLine("answers on standard output (uci, isready, ucinewgame, position, go, stop, ponderhit,");
    WriteLine("setoption, quit; and bench, perft N, eval, test). Each argument is taken as one such");
    WriteLine("command line, in order, and the program ends after the last, with status 1 when a");
    WriteLine("command was refused: kovrant bench, kovrant \"position startpos\" \"perft 5\".");
    WriteLine("Input that is ignored or read otherwise than written is named on standard error.");
    WriteLine("  -h, --help   this text");
}

void CommandLoop() {
    for (;;) {
        const std::string line = ReadLine();
        if (line.empty() && InputEnded) {
            // The controller has gone: a search that ends by itself may finish and
            // answer; one that would wait for STOP answers once it has a searched move.
            if (SearchRunning()) {
                ControllerGone.store(true, std::memory_order_relaxed);
                WaitForThread(SearchThreadId);
                SearchThreadId = 0;
            }
            return;
        }
        // Only while a search runs: one that has written its bestmove is over, also when
        // its thread has not quite returned (the next GO would otherwise wait the pause).
        if (SearchThreadId != 0) {
            if (!SearchRunning())
                SearchThreadId = 0;
            else
                PauseWhileSearching();
        }
        if (!HandleCommand(line)) {
            if (SearchThreadId != 0 && !ThreadHasEnded(SearchThreadId)) EndProcess(0);
            SearchThreadId = 0;
            return;
        }
    }
}
