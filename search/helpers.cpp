// search/helpers.cpp: the pool of helper threads and a helper's search.
#include "search/helpers.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>

#include "base/console.h"
#include "hash/hash.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/nodes.h"
#include "search/root.h"
#include "search/sortmoves.h"
#include "search/threadstate.h"

int ThreadsOption = 1;

namespace {

constexpr int MaxDepth = 50;  // deepest iteration, as the search thread's

// The pool. Its mutex guards every field below; the helpers wait on Called for a search
// or the end of the pool, the search thread on Finished for the helpers of its search.
std::mutex PoolMutex;
std::condition_variable Called;
std::condition_variable Finished;
int StartedHelpers = 0;          // helpers 1..StartedHelpers run
ThreadId HelperIds[MaxThreads];  // [1..StartedHelpers]; [0] unused
unsigned SearchNumber = 0;       // advanced by each search that calls the helpers
unsigned PoolSearchNumber = 0;   // SearchNumber when the pool was started: its helpers wait for the next
int Searching = 0;               // helpers of the current search not yet stopped
bool PoolEnding = false;

// A helper's search: iterative deepening of the root on its own block, its root order
// drawn from its own generator, until StopFlag. Odd helpers start one ply deeper, so that
// the threads do not all search the same depths at the same time.
void HelperSearch(int index) {
    SearchThreadState& t = ThisThread();
    t.nodes = 0;
    t.tableHits.store(0, std::memory_order_relaxed);
    ClearOrdering();
    if (PrepareRootList(t.random) > 0) {
        PvLine line;
        for (int d = 1 + index % 2; d <= MaxDepth && !Stopped(); ++d) {
            SortRootMoves();
            line.words[0] = 0;
            SearchRoot(std::uint8_t(d), 0, line);
        }
    }
    t.sharedNodes.store(t.nodes, std::memory_order_relaxed);
}

void HelperMain(void* argument) {
    const int index = int(reinterpret_cast<std::intptr_t>(argument));
    std::unique_lock<std::mutex> lock(PoolMutex);
    // A search called before this thread got here counts on it already; one that ran
    // before the pool began does not.
    unsigned seen = PoolSearchNumber;
    for (;;) {
        Called.wait(lock, [&] { return PoolEnding || SearchNumber != seen; });
        if (PoolEnding) return;
        seen = SearchNumber;
        lock.unlock();
        HelperSearch(index);
        lock.lock();
        if (--Searching == 0) Finished.notify_all();
    }
}

}  // namespace

void SetThreads(std::int32_t threads) {
    EndHelpers();
    ThreadsOption = threads;
    {
        std::lock_guard<std::mutex> lock(PoolMutex);
        PoolSearchNumber = SearchNumber;
    }
    for (int i = 1; i < threads; ++i) {
        auto* state = new (std::nothrow) SearchThreadState();
        if (state != nullptr) {
            state->reports = false;
            state->random.seed(ClockSeed());
        }
        HelperStates[i] = state;
        const ThreadId id =
            state == nullptr ? 0 : StartThread(HelperMain, reinterpret_cast<void*>(std::intptr_t(i)), state);
        if (id == 0) {
            delete state;
            HelperStates[i] = nullptr;
            Diagnose("setoption: Threads: helper " + std::to_string(i) +
                     " could not be started; searching with " + std::to_string(i) +
                     (i == 1 ? " thread" : " threads"));
            break;
        }
        std::lock_guard<std::mutex> lock(PoolMutex);
        HelperIds[i] = id;
        StartedHelpers = i;
    }
}

int PoolHelpers() {
    std::lock_guard<std::mutex> lock(PoolMutex);
    return StartedHelpers;
}

void StartHelpers() {
    std::lock_guard<std::mutex> lock(PoolMutex);
    if (StartedHelpers == 0) return;
    const PositionState& game = ThisPosition();
    for (int i = 1; i <= StartedHelpers; ++i) {
        PositionState& copy = HelperStates[i]->position;
        for (int s = 0; s < 256; ++s) copy.board[s] = game.board[s];
        copy.plies[0] = game.plies[0];
        HelperStates[i]->sharedNodes.store(0, std::memory_order_relaxed);
    }
    ActiveHelpers.store(StartedHelpers, std::memory_order_relaxed);
    ReplaceDeeperFrom(&ThisPosition());
    Searching = StartedHelpers;
    ++SearchNumber;
    Called.notify_all();
}

void StopHelpers() {
    std::unique_lock<std::mutex> lock(PoolMutex);
    if (Searching == 0) return;
    StopFlag.store(true, std::memory_order_relaxed);
    Finished.wait(lock, [] { return Searching == 0; });
}

void EndHelpers() {
    int helpers;
    {
        std::lock_guard<std::mutex> lock(PoolMutex);
        PoolEnding = true;
        helpers = StartedHelpers;
        Called.notify_all();
    }
    for (int i = 1; i <= helpers; ++i) {
        WaitForThread(HelperIds[i]);
        delete HelperStates[i];
        HelperStates[i] = nullptr;
    }
    std::lock_guard<std::mutex> lock(PoolMutex);
    PoolEnding = false;
    StartedHelpers = 0;
    ActiveHelpers.store(0, std::memory_order_relaxed);
    ThreadsOption = 1;
}
