// frontend/uci.cpp: the command loop.
#include "frontend/uci.h"

#include "base/console.h"
#include "base/random.h"
#include "base/words.h"
#include "eval/eval.h"
#include "eval/param.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/tests.h"
#include "search/bench.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/sortmoves.h"
#include "search/think.h"

bool SearchRunning() {
    if (SearchThreadId == 0) return false;
    // A command that follows the bestmove line belongs after the search, even when the
    // thread has not quite returned yet.
    if (SearchAnswered.load(std::memory_order_relaxed)) {
        WaitForThread(SearchThreadId);
        SearchThreadId = 0;
        return false;
    }
    if (ThreadHasEnded(SearchThreadId)) SearchThreadId = 0;
    return SearchThreadId != 0;
}

void StopSearchAndWait() {
    if (SearchThreadId == 0) return;
    StopFlag.store(true, std::memory_order_relaxed);
    WaitForThread(SearchThreadId);
    SearchThreadId = 0;
}

namespace {

// The search runs on one thread: Threads is announced for controllers that set it on
// every engine, accepts 1 and changes nothing; any other value is refused.
void ThreadsOptionCommand(std::string& rest) {
    std::int32_t threads = 1;
    ReadSpinValue(rest, "Threads", 1, 1, threads);
}

void SetOptionCommand(std::string& rest) {
    NextWord(rest, ' ');  // "name"
    const std::string option = ToUpper(NextWord(rest, ' '));
    if (option == "HASH") {
        StopSearchAndWait();
        HashOptionCommand(rest);
    } else if (option == "PONDER") {
        NextWord(rest, ' ');  // "value"
        const std::string word = NextWord(rest, ' ');
        const std::string value = ToUpper(word);
        if (value == "TRUE")
            PonderOption.store(true, std::memory_order_relaxed);
        else if (value == "FALSE")
            PonderOption.store(false, std::memory_order_relaxed);
        else
            Diagnose("setoption: Ponder value '" + word + "' is refused; it takes true or false");
    } else if (option == "UCI_LIMITSTRENGTH") {
        LimitStrengthOptionCommand(rest);
    } else if (option == "UCI_ELO") {
        EloOptionCommand(rest);
    } else if (option == "MULTIPV") {
        MultiPvOptionCommand(rest);
    } else if (option == "CLEAR") {
        if (ToUpper(rest) != "HASH") return;
        StopSearchAndWait();
        ClearHashCommand(rest);
    } else if (option == "THREADS") {
        ThreadsOptionCommand(rest);
    }
}

void UciCommand() {
    WriteLine(std::string("id name ") + Banner);
    WriteLine("id author Selvardin");
    WriteLine("option name Hash type spin default 32 min " + std::to_string(SmallestHashMb) + " max " +
              std::to_string(LargestHashMb));
    WriteLine("option name Ponder type check default true");
    WriteLine("option name Clear Hash type button");
    WriteLine("option name MultiPV type spin default 1 min 1 max 32");
    WriteLine("option name UCI_LimitStrength type check default false");
    WriteLine(std::string("option name UCI_Elo type spin default ") + std::to_string(DefaultElo) + " min " +
              std::to_string(MinElo) + " max " + std::to_string(MaxElo));
    WriteLine("option name Threads type spin default 1 min 1 max 1");
    WriteLine("uciok");
}

}  // namespace

bool StartUp() {
    SeedRandom(ClockSeed());  // keys, and the root shuffle, differ from run to run
    InitSquareTables();
    InitKeys();
    HashSizeMb = 32;
    PonderOption = true;
    if (!AllocateTables()) {
        Diagnose("the hash tables of 32 MB cannot be allocated; the engine cannot start");
        return false;
    }
    WriteUnflushedLine(Banner);
    LoadFen(StartFen);
    return true;
}

void NewGameCommand() {
    LoadFen(StartFen);
    ClearTables();
}

bool HandleCommand(const std::string& line) {
    // Controllers may put any run of spaces and tabs between words and around them.
    std::string rest = SingleSpaced(line);
    const std::string command = ToUpper(NextWord(rest, ' '));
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
        PositionCommand(rest);
    } else if (command == "GO") {
        StopSearchAndWait();
        GoCommand(rest);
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
            PerftCommand(rest);
        } else if (command == "BENCH") {
            BenchCommand(rest);
        } else {
            EvalCommand(rest);
        }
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
        if (SearchThreadId != 0) {
            if (ThreadHasEnded(SearchThreadId))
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
