// search/think.h: the driver of a search (iterative deepening to the bestmove line)
// and the GO command that starts it.
#pragma once
#include <cstdint>

#include "search/score.h"

// Writes the principal variation of a completed iteration into the table, an exact
// entry per move, and restores the Board.
void StorePv(std::int32_t score, std::uint8_t depth, const PvLine& line);
// What every search starts from: the search clock started, a new table generation, the
// time budget of SearchLimits for record 0's side to move, the node count, the reports'
// speed, the iteration and pondering marks, the shown line 1, and killers and history
// cleared.
void BeginSearch();
// The whole search of record 0 under SearchLimits: budget, root list, iterative
// deepening, and at the end the bestmove line (SearchAnswered raised just before it).
// The search thread's body; bench runs it on the command loop's thread.
void SearchThread();
// GO, once its words are in SearchLimits and PonderSearch: adds the strength plan and the
// root lines of the options, clears StopFlag and starts SearchThread. When no thread can
// be started, says so on standard error and runs the search on the caller's thread, with
// the limits given as far as they end it without STOP or PONDERHIT.
void GoCommand();
