// base/console.h: command lines in, reply lines out, diagnostics and the process's end.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

// Set once standard input has ended; from then on ReadLine returns "" at once.
extern bool InputEnded;

// Blocks for the next line of standard input and returns it without its end (LF, CR
// or CR LF). No length limit.
std::string ReadLine();

// Writes one whole line and flushes it, under the output lock; both threads call it.
// Exits the process when standard output can no longer be written.
void WriteLine(std::string_view text);
// Writes a line without a flush of its own (banner, perft report): it reaches the
// controller at the latest with the next WriteLine.
void WriteUnflushedLine(std::string_view text);
// Ends the process at once with status, after the pending output and never inside
// another thread's line; static destructors do not run.
[[noreturn]] void EndProcess(int status);
// One diagnostic line "kovrant: <text>" on standard error.
void Diagnose(std::string_view text);
// Diagnostics written so far (any thread).
extern std::atomic<int> DiagnosticCount;
