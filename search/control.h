// search/control.h: the flags through which the command loop steers a running search.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/platform.h"

// The only state that crosses between the command loop's thread and a running search
// thread. Each flag stands for itself and guards no other data, so relaxed order is
// enough; the board and the limits pass to the search with the thread's start and come
// back with its join.
// The handshake: GO clears StopFlag and SearchAnswered and starts the thread. STOP, or
// the search's own poll when the time is spent, sets StopFlag; the search then unwinds
// and answers. Just before it writes its bestmove line the search raises SearchAnswered:
// from then on it only writes that line and returns, so the loop joins it and treats
// the search as over.
extern std::atomic<bool> StopFlag;        // written by STOP and the search's own poll; cleared by GO
extern std::atomic<bool> PonderSearch;    // written by GO (ponder) and PONDERHIT; read by the search
extern std::atomic<bool> PonderOption;    // written by SETOPTION Ponder; read when bestmove is written
extern std::atomic<bool> SearchAnswered;  // written by the search; cleared by GO; read by the loop
// No controller will send STOP or PONDERHIT any more: the commands come from the program's
// arguments, or standard input has ended. Raised by the command loop, never cleared; a
// search that would wait for those commands then answers once it has a searched move.
extern std::atomic<bool> ControllerGone;
// The search thread that the last GO started; 0 when none is known to run. Written and
// read by the command loop's thread only.
extern ThreadId SearchThreadId;

// Search-thread state (written by that thread only): the speed its poll last reported.
extern std::int64_t LastNps;  // 0 before the first report

// The readers every part of the search uses.
inline bool Stopped() { return StopFlag.load(std::memory_order_relaxed); }
inline bool Pondering() { return PonderSearch.load(std::memory_order_relaxed); }
inline bool Unattended() { return ControllerGone.load(std::memory_order_relaxed); }

// The command loop's side of the handshake. True while the last started search thread
// has not ended; forgets an ended one.
bool SearchRunning();
// Stops a running search as STOP would and waits until its thread has ended (its
// bestmove is written). Nothing happens when no search runs.
void StopSearchAndWait();
