// test/fuzz/command_fuzz.cpp: arbitrary bytes as command lines. Searches are bounded to a
// small depth, the long self-tests are left out, and a hash size is kept small so that
// one input stays fast; everything else goes to the command loop as it came.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/words.h"
#include "frontend/uci.h"
#include "fuzz_platform.h"
#include "hash/hash.h"
#include "position/fen.h"
#include "search/control.h"
#include "search/helpers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

static bool Bounded(std::string& line) {
    std::string rest = SingleSpaced(line);  // as the command loop cuts it into words
    const std::string command = ToUpper(NextWord(rest, ' '));
    if (command == "TEST" || command == "BENCH") return false;
    if (command == "GO") line += " depth 2";
    if (command == "PERFT") {
        std::int32_t depth = 0;
        if (ParseInteger(NextWord(rest, ' '), depth) && depth > 3) return false;
    }
    if (command == "SETOPTION") {
        NextWord(rest, ' ');
        if (ToUpper(NextWord(rest, ' ')) == "HASH") {
            NextWord(rest, ' ');
            std::int32_t mb = 0;
            if (ParseInteger(NextWord(rest, ' '), mb) && mb > 64) return false;
        }
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    StopSearchAndWait();
    LoadFen(StartFen);
    ClearTables();
    PonderOption = true;
    std::string line;
    bool going = true;
    auto run = [&] {
        if (!going || !Bounded(line)) return;
        try {
            going = HandleCommand(line);
        } catch (const FuzzExit&) {
            going = false;  // the engine would have ended here
        }
    };
    for (std::size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n' || c == '\r') {
            run();
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    run();
    StopSearchAndWait();
    // Each input starts as the program does, with no helpers; and no helper may be left
    // waiting on the pool when the fuzzer's exit takes its condition variables down.
    EndHelpers();
    return 0;
}
