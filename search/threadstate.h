// search/threadstate.h: what each search thread has of its own, in one block per thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>
#include <type_traits>

#include "platform/platform.h"
#include "position/board.h"

constexpr int MaxThreads = 256;            // the Threads option's largest value
constexpr int HistorySlots = 1537;         // [HistoryIndex 1..1536]; [0] unused
constexpr int MaxFrames = MaxListPly + 1;  // history frames open at once: one a ply

// A thread's block: its position first (where ThisPosition finds it), then what its
// search writes. The search of one thread reads and writes only its own block, but for
// the node counts that the search thread adds up. The tables computed once (keys,
// geometry, evaluation weights) and the hash tables are shared.
struct SearchThreadState {
    PositionState position;

    // Ordering tables (sortmoves)
    Move killers[MaxListPly + 1][2];  // [ply 1..50][first, second]; [0] unused
    std::int32_t historyHits[HistorySlots];
    std::int32_t historyTries[HistorySlots];
    std::int32_t historyRatios[HistorySlots];  // hits * HistoryScale / tries, kept with the counters
    std::int32_t rootOrder[SlotsPerPly + 1];   // [1..300] slots of ply 0's list
    std::int32_t rootScores[SlotsPerPly + 1];  // [1..300] their scores
    bool listOrdered[MaxListPly + 1];          // ply's list is in its whole order
    // Open frames of the nodes whose quiet moves are still to be scored, innermost last.
    // Frames from firstUncopied on have seen no change since they opened and read the
    // ratios themselves; each earlier one reads the copy frameCopyOf names, taken at the
    // first change after it opened and shared by the frames open then. A copy is taken
    // over only once every frame reading it has closed.
    std::int32_t frameCopies[MaxFrames][HistorySlots];
    int frameCopyOf[MaxFrames];
    int openFrames;
    int firstUncopied;

    // Root moves a pass of the root search leaves out (nodes): with several lines, each
    // pass after the first finds the best of the moves the earlier passes of the
    // iteration did not take. Indexed by the move's slot number in ply 0's list.
    bool rootExcluded[SlotsPerPly + 1];
    int rootExcludedCount;
    // The root search runs as a pass of a several-line iteration: the iteration reports
    // its lines once they are all found, and line 1's pass only its new best moves.
    bool severalLines;

    // Nodes of this search on this thread; a helper also publishes its count every
    // ClockInterval nodes, for the search thread to add up.
    std::int64_t nodes;
    std::atomic<std::int64_t> sharedNodes;
    // The deepest ply a node of this iteration reached, quiescence included (the search
    // thread's for its reports).
    int selDepth;
    // The search thread: it keeps the clock, reports and answers. Helpers do none of it.
    bool reports;
    // A helper's draws for its random root order (the search thread draws from the
    // program's generator).
    std::mt19937 random;
    // Positions of this search that the endgame tables answered on this thread: written
    // by the thread alone, read by the search thread's reports.
    std::atomic<std::int64_t> tableHits;
};

// ThisPosition reads a thread's block as its position, so the block begins with it.
static_assert(std::is_standard_layout_v<SearchThreadState> && offsetof(SearchThreadState, position) == 0);

// The command loop's block, also the search thread's, which works on the loop's position
// while the loop waits; and the helpers' blocks, [1..] as their numbers, taken from the
// free store when the pool starts them (a block is too large to keep one for each of
// the MaxThreads in the program image).
extern SearchThreadState LoopThreadState;
extern SearchThreadState* HelperStates[MaxThreads];  // [0] unused
// Helpers that take part in the search now (Threads - 1 once they have started).
extern std::atomic<int> ActiveHelpers;

inline SearchThreadState& ThisThread() { return *static_cast<SearchThreadState*>(ThreadBlock()); }

// Nodes of this search on every thread: the search thread's own count and what each
// helper has published. Asked by the search thread, and by the loop after a search.
inline std::int64_t SearchNodes() {
    std::int64_t total = LoopThreadState.nodes;
    const int helpers = ActiveHelpers.load(std::memory_order_relaxed);
    for (int i = 1; i <= helpers; ++i) total += HelperStates[i]->sharedNodes.load(std::memory_order_relaxed);
    return total;
}
// Positions the endgame tables answered in this search, on every thread.
inline std::int64_t SearchTableHits() {
    std::int64_t total = LoopThreadState.tableHits.load(std::memory_order_relaxed);
    const int helpers = ActiveHelpers.load(std::memory_order_relaxed);
    for (int i = 1; i <= helpers; ++i) total += HelperStates[i]->tableHits.load(std::memory_order_relaxed);
    return total;
}
