// platform/posix.cpp: the Linux side of the platform layer: the console, the start-up
// seed, table memory and the exit. The threads and the clock are in posix_threads.cpp.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/testhooks.h"

void PlatformInit() {
    // A controller that goes away must not kill us mid-line: writes then fail and the
    // engine leaves on its own.
    signal(SIGPIPE, SIG_IGN);
}

namespace {
// Read-ahead of standard input; only the command loop's thread reads it.
unsigned char InputBuffer[4096];
ssize_t InputLength = 0;
ssize_t InputNext = 0;
}  // namespace

int ReadInputByte() {
    while (InputNext == InputLength) {
        const ssize_t got = read(STDIN_FILENO, InputBuffer, sizeof InputBuffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        InputLength = got;
        InputNext = 0;
    }
    return InputBuffer[InputNext++];
}

bool WriteRawLine(const char* text, std::size_t length) {
    if (std::fwrite(text, 1, length, stdout) != length) return false;
    if (std::fputc('\n', stdout) == EOF) return false;
    return std::fflush(stdout) == 0;
}

void WriteBufferedLine(const char* text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
    std::fputc('\n', stdout);
}

void FlushOutput() { std::fflush(stdout); }

std::uint32_t ClockSeed() {
    static std::atomic<std::uint64_t> calls{0};
    using namespace std::chrono;
    const auto steady = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const auto wall = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return MixSeed(std::uint64_t(steady), std::uint64_t(wall), std::uint64_t(::getpid()),
                   calls.fetch_add(1, std::memory_order_relaxed));
}

char DecimalSeparator() { return '.'; }

char PathListSeparator() { return ':'; }

namespace {
bool TableMemoryRefused = false;  // RefuseTableMemory

// Where a table's mapping starts and how long it is, kept just below the table.
struct TableMapping {
    void* base;
    std::size_t length;
};
constexpr std::size_t HugePage = std::size_t(2) << 20;
}  // namespace

void* AllocateTableMemory(std::size_t count, std::size_t size) {
    if (TableMemoryRefused) return nullptr;
    if (size != 0 && count > (SIZE_MAX - 2 * HugePage) / size) return nullptr;
    // A fresh anonymous mapping reads as zero and takes memory only where it is written,
    // so a table costs what the search touches; one huge page more leaves room to align
    // the table on a huge page with its mapping record below it.
    const std::size_t rounded = (count * size + HugePage - 1) / HugePage * HugePage;
    const std::size_t length = rounded + HugePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(base) + sizeof(TableMapping);
    char* table = reinterpret_cast<char*>((first + HugePage - 1) / HugePage * HugePage);
#ifdef MADV_HUGEPAGE
    madvise(table, rounded, MADV_HUGEPAGE);  // a hint: refused, the table is just slower
#endif
    const TableMapping mapping{base, length};
    std::memcpy(table - sizeof(TableMapping), &mapping, sizeof mapping);
    return table;
}

void FreeTableMemory(void* memory) {
    if (memory == nullptr) return;
    TableMapping mapping;
    std::memcpy(&mapping, static_cast<char*>(memory) - sizeof(TableMapping), sizeof(TableMapping));
    munmap(mapping.base, mapping.length);
}

void RefuseTableMemory(bool refuse) { TableMemoryRefused = refuse; }

void ExitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
