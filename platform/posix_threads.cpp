// platform/posix_threads.cpp: the Linux search thread, clock and sleep. The fuzz targets
// link this file with their own console, seed, memory and exit.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/platform.h"
#include "platform/threads.h"

// Runs an entry function on a new pthread, by way of a ThreadStart copy that StartedThread hands
// to RunThreadStart, with id 0 when none starts, and supplies a monotonic clock and a sleep.
std::int64_t ClockMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
void* StartedThread(void* start) {
    RunThreadStart(start);
    return nullptr;
}
}  // namespace

ThreadId StartSystemThread(ThreadStart* start) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, StartedThread, start) != 0) return 0;
    return ThreadId(thread);
}

thread_local constinit void* ThreadBlockPointer = nullptr;

void SetThreadBlock(void* block) { ThreadBlockPointer = block; }

// A true answer has already joined the thread, so its id must not be used again.
bool ThreadHasEnded(ThreadId thread) { return pthread_tryjoin_np(pthread_t(thread), nullptr) == 0; }

void WaitForThread(ThreadId thread) { pthread_join(pthread_t(thread), nullptr); }

void PauseWhileSearching() {}

void SleepMs(int ms) {
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep leaves the unslept rest in pause, so a
    // signal does not shorten the wait.
    timespec pause{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}
