// frontend/uci.h: the command loop and the flags that steer a running search.
#pragma once
#include <atomic>
#include <string>

#include "platform/platform.h"

inline constexpr const char* Banner = "Kovrant v 1.1d";  // the first line, before any command

// The only state shared with a running search thread (relaxed order is enough).
extern std::atomic<bool> StopFlag;      // written by STOP and the search's own poll; cleared by GO
extern std::atomic<bool> PonderSearch;  // written by GO (ponder) and PONDERHIT; read by the search
extern std::atomic<bool> PonderOption;  // written by SETOPTION Ponder; read when bestmove is written
// Set by the search thread just before it writes its bestmove line, cleared by GO: from
// then on the thread only writes that line and returns, so the loop joins it and treats
// the search as over.
extern std::atomic<bool> SearchAnswered;
// The search thread that the last GO started; 0 when none is known to run. Main thread only.
extern ThreadId SearchThreadId;

// UCINEWGAME: the start position and empty tables.
void NewGameCommand();

// Reads and handles command lines until QUIT or EXIT (or the end of input).
void CommandLoop();

// The program's arguments as command lines, in order, each GO answered before the next;
// a QUIT or EXIT ends them early. Returns the exit status: 0, or 1 when a command was
// refused with a diagnostic.
int RunCommandLines(int count, const char* const* lines);

// Handles one command line; false when it was QUIT or EXIT.
bool HandleCommand(const std::string& line);

// True while the last started search thread has not ended; forgets an ended one.
bool SearchRunning();
// Stops a running search as STOP would and waits until its thread has ended (its
// bestmove is written). Nothing happens when no search runs.
void StopSearchAndWait();
