// platform/platform.h: everything that differs between the Linux and the Windows builds.
// Each function is defined once per system, in posix.cpp and posix_threads.cpp or in
// win32.cpp (but for the inline helpers both share); no other file asks which system
// it is built for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Console set-up before the first line: binary standard input, the standard-output
// handle the reply lines go to, and no signal on a closed pipe.
void PlatformInit();

// Reads one byte of standard input; -1 at its end.
int ReadInputByte();

// Writes one reply line: text and a single LF in one write, delivered at once.
// Returns false when standard output can no longer be written.
// The caller serialises calls (util's WriteLine holds the output lock).
bool WriteRawLine(const char* text, std::size_t length);

// Writes a line through the ordinary buffered text output without flushing it (the
// banner and the perft report lines; Windows ends them with CR LF). WriteRawLine
// delivers whatever such lines are still pending before its own line.
void WriteBufferedLine(const char* text, std::size_t length);

// Delivers every pending buffered line.
void FlushOutput();

// A monotonic clock in microseconds from an arbitrary origin.
std::int64_t ClockMicros();

// Seed for the random generator at start-up: the finest clocks the system has, mixed
// with the process id and a count of the calls, so that engines started at the same
// moment, and two calls in a row, draw differently.
std::uint32_t ClockSeed();

// The seed's ingredients stirred together: every bit of each word moves about half the
// bits of the result (the 64-bit finaliser of a splittable generator, folded to 32 bits).
inline std::uint32_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (const std::uint64_t word : {a, b, c, d}) {
        h += word + 0x9E3779B97F4A7C15u;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBu;
        h ^= h >> 31;
    }
    return std::uint32_t(h ^ (h >> 32));
}

// The decimal separator of printed real numbers.
char DecimalSeparator();
// What joins the folders of a list of paths, as the system's own PATH joins them.
char PathListSeparator();

// Search-thread handles: 0 is no thread.
using ThreadId = std::uintptr_t;
// Starts entry on a new thread with the default stack; 0 when it could not be started.
ThreadId StartThread(void (*entry)());
// The same for a thread that searches: block becomes its block (see ThreadBlock) before
// entry runs; an entry may take an argument (a helper its number).
ThreadId StartThread(void (*entry)(), void* block);
ThreadId StartThread(void (*entry)(void*), void* argument, void* block);
// True once the thread has ended; an ended thread's resources are released here or
// by WaitForThread, after which the id is no longer valid.
bool ThreadHasEnded(ThreadId thread);
// Blocks until the thread has ended and releases it.
void WaitForThread(ThreadId thread);

// The calling thread's own search state, its block: set for a thread that searches
// before its entry runs (StartThread), for the program's first thread once at start-up,
// and read wherever the search needs it. Linux keeps the pointer in a thread-local
// variable, read in one move off the segment register. Windows keeps it in the last of
// the 64 slots that each thread's environment block holds itself, taken at start-up, and
// reads it in one move off the segment register too, whose base is the environment block
// itself (gs on x86-64, fs on x86). The read names no memory, so the compiler makes it
// once in a function however much the function stores, for the answer never changes on
// a thread. (The compiler's own thread-local variables are emulated there, a call for
// each use: bench nodes/s 0.47x; the slot read again after every store: 0.93x; the read
// in a call of its own, shared within a function: bench 0.97x of this one, perft alike.)
void SetThreadBlock(void* block);
#if defined(_WIN32)
inline void* ThreadBlock() {
    void* block;
#if defined(__x86_64__)
    asm("movq %%gs:0x1678, %0" : "=r"(block));  // TlsSlots[63]: 0x1480 + 63 * 8
#else
    asm("movl %%fs:0xF0C, %0" : "=r"(block));  // TlsSlots[63]: 0xE10 + 63 * 4
#endif
    return block;
}
#else
extern thread_local constinit void* ThreadBlockPointer;
inline void* ThreadBlock() { return ThreadBlockPointer; }
#endif

// The command loop's pause after reading a line while a search thread still runs.
void PauseWhileSearching();

// Memory of count elements of size bytes each, all zero, for the hash tables; nullptr
// when it cannot be had. It takes real memory only as it is written. Linux backs it
// with huge pages where the kernel allows it, which spares the search a page walk on
// most probes. Give it back with FreeTableMemory.
void* AllocateTableMemory(std::size_t count, std::size_t size);
void FreeTableMemory(void* memory);

// Sleeps for about ms milliseconds.
void SleepMs(int ms);

// Ends the process at once with status, without static destructors, after delivering
// pending output.
[[noreturn]] void ExitNow(int status);
