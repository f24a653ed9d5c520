// frontend/util.h: console lines, words, the clock and the random generator.
#pragma once
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

inline constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* Banner = "Kovrant v 1.1d";

// Clock reading of the last StartClock, in microseconds. Written by the search thread
// when it starts and by TEST on the main thread, never both at once.
extern std::int64_t StartTime;
// The process-wide random generator, seeded once at start-up (bench re-seeds it).
extern std::mt19937 RandomGenerator;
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

// Cuts the first word off rest at the first separator and drops that separator.
std::string NextWord(std::string& rest, char separator);
// The same cut on a view of the line, which only moves the view's start: a loop over
// the words of a long line stays linear.
std::string NextWord(std::string_view& rest, char separator);

// ASCII-only case changes; other bytes stay as they are.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// A decimal integer with an optional sign. False (value unchanged) for anything else;
// values beyond 32 bits saturate.
bool ParseInteger(std::string_view word, std::int32_t& value);

// Real number in general format: at most 15 significant digits, no exponent, no
// trailing zeros, no point for whole values, the platform's decimal separator.
std::string FormatReal(double value);

void StartClock();
// Whole milliseconds since StartClock, truncated.
std::int64_t ElapsedMs();

void SeedRandom(std::uint32_t seed);
// Uniform integer in [0, n), n >= 1.
std::uint32_t RandomBelow(std::uint32_t n);

// A fixed buffer for building output lines without allocating (the search's reports).
struct LineBuffer {
    static constexpr int Capacity = 1024;
    char text[Capacity];
    int length = 0;
    void Append(std::string_view part);
    void AppendInt(std::int64_t value);
    std::string_view View() const { return {text, std::size_t(length)}; }
};
