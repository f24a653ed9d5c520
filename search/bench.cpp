// search/bench.cpp: the bench command, a fixed set of searches whose node total is the
// search's behaviour signature.
#include "search/bench.h"

#include <cstdint>
#include <string>

#include "base/console.h"
#include "base/random.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/keys.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/nodes.h"
#include "search/think.h"
#include "search/threadstate.h"

namespace {

struct BenchPosition {
    const char* fen;
    std::uint8_t depth;
};

// From the opening to bare endings, each with the depth it is searched to.
constexpr BenchPosition BenchPositions[] = {
#include "bench/positions.inc"
};

// Keys and root shuffle are drawn from this seed before every position, so that each
// search is the same on every run and build whatever came before it.
constexpr std::uint32_t BenchSeed = 20241222;

}  // namespace

void BenchCommand() {
    // Every position starts from empty tables of the Hash option's default size.
    const std::int32_t optionMb = HashOptionMb;
    if (!ResizeTables(DefaultHashMb))
        Diagnose("bench: tables of " + std::to_string(DefaultHashMb) +
                 " MB cannot be allocated; the count below is not comparable");

    std::int64_t nodes = 0;
    std::int64_t micros = 0;  // of the searches alone, not of emptying 32 MB for each
    for (const BenchPosition& position : BenchPositions) {
        SeedRandom(BenchSeed);
        InitKeys();
        ClearTables();
        LoadFen(position.fen);
        ResetSearchLimits();
        SearchLimits.depth = position.depth;
        PonderSearch.store(false, std::memory_order_relaxed);
        StopFlag.store(false, std::memory_order_relaxed);
        const std::int64_t start = ClockMicros();
        SearchThread();  // on this thread: the loop reads no command until bench is done
        micros += ClockMicros() - start;
        nodes += SearchNodes();
    }
    const std::int64_t ms = micros / 1000;

    // As after UCINEWGAME, with the option's tables and a clock seed again.
    SeedRandom(ClockSeed());
    if (!ResizeTables(optionMb))
        Diagnose("bench: the tables of the Hash option cannot be allocated again; those of bench stay");
    LoadFen(StartFen);
    ClearTables();

    WriteLine("Nodes searched: " + std::to_string(nodes));
    WriteLine("Nodes/second: " + std::to_string(ms > 0 ? nodes * 1000 / ms : 0));
}
