// search/helpers.h: the helper threads that search beside the search thread (Threads).
#pragma once
#include <cstdint>

// The Threads option: threads that search, the search thread and Threads - 1 helpers.
// Command loop only.
extern int ThreadsOption;

// The Threads option's setter, with no search running: ends the pool's helpers and
// starts Threads - 1 new ones, idle until a search calls them. A helper that cannot be
// started is said on standard error once; the searches go on with those that started.
void SetThreads(std::int32_t threads);
// Helpers running in the pool, idle or searching.
int PoolHelpers();
// By the search thread once its search has begun: gives each helper a copy of record 0
// and the board and sets it searching. Nothing when the pool is empty.
void StartHelpers();
// By the search thread before it answers: raises StopFlag when helpers search, and
// waits until every one of them has stopped.
void StopHelpers();
// Ends every helper of the pool (QUIT, the end of input); Threads 1 afterwards.
void EndHelpers();
