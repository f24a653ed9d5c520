// test/protocol/engine_process.h: the engine as a GUI sees it, a child process on pipes.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// The command that starts the engine under test: KOVRANT_ENGINE, words split at spaces
// (for example "wine build-win32/kovrant.exe").
std::vector<std::string> EngineCommand();

// What differs when the engine under test is the Windows build (the runner built for
// that run knows it): its unflushed lines
// (banner, TEST's report, the perft cross-check) end with CR LF, and reals are printed
// with the decimal separator of its regional settings.
bool EngineIsWindows();
char EngineDecimalSeparator();
// The width of the engine's pointers, 32 or 64: as the runner's own, unless the build
// says otherwise (the Windows programs, driven from a 64-bit Linux runner).
int EngineBits();
// The largest Hash option (MB) of the engine under test: 2048 for the 32-bit programs,
// 65536 for the 64-bit ones.
int EngineLargestHashMb();
// The engine under test reads Syzygy tables (its build had Fathom) and offers their options.
bool EngineHasTablebases();
// The folder of the 3-4 piece Syzygy tables the tests probe (a path the engine under test
// reads, also under wine); it may be missing, and the tests that need it then skip.
std::string SyzygyTestFolder();
// The engine's whole reply to UCI, "id name ..." to "uciok", with its options in order.
std::vector<std::string> UciReply();
// The raw text (RawLines) of an unflushed line: text, plus "\r" on Windows.
std::string UnflushedLine(const std::string& text);
// The Threads option every engine the harness starts searches with: KOVRANT_TEST_THREADS
// when it is set (the harness then sets the option before the test's own commands, or
// as the first argument), else 1. A test whose expectation holds for one thread only
// (exact node counts, reports at exact multiples of 100000 nodes) skips itself above 1.
int EngineThreads();

class EngineProcess {
public:
    explicit EngineProcess(std::vector<std::string> command = EngineCommand());
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Writes text plus "\n" (or exactly the bytes given, with SendRaw).
    void Send(const std::string& line);
    void SendRaw(const std::string& bytes);
    // Closes the engine's standard input: end of input.
    void CloseInput();

    // Wait until a line equal to text / starting with prefix arrives after the lines
    // already consumed by earlier waits; true when it came in time.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds timeout);
    bool WaitForPrefix(const std::string& prefix, std::chrono::milliseconds timeout);
    // The last line matched by WaitForLine / WaitForPrefix.
    const std::string& LastMatch() const { return lastMatch_; }
    // Waits until no new line has arrived for quiet (or timeout passes); returns all lines.
    std::vector<std::string> LinesAfterQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

    // Exit status once the process has ended, or -1 if it has not ended in time (then
    // it is killed); a death by a signal gives 128 + the signal.
    int WaitForExit(std::chrono::milliseconds timeout);
    bool Exited();

    // The memory the engine's process holds in RAM, in KB (VmRSS; the process keeps its
    // id through the wrappers that exec it, wine's among them); -1 when unreadable.
    long long ResidentKb();

    // Every standard-output line so far, with CR kept off (Windows-style endings are
    // recorded in sawCarriageReturn), and standard error.
    std::vector<std::string> Lines();
    std::vector<std::string> RawLines();  // with any trailing CR kept
    std::string StandardError();
    std::string Transcript();

private:
    void ReadLoop(int fd, bool isStdout);
    bool WaitFor(const std::string& text, bool prefix, std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    int stderrFd_ = -1;
    std::thread outReader_;
    std::thread errReader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;  // raw, CR kept
    std::string partial_;
    std::string stderr_;
    std::vector<std::string> sent_;
    std::size_t consumed_ = 0;
    std::string lastMatch_;
    bool outClosed_ = false;
    bool errClosed_ = false;
    std::optional<int> status_;
};

// The memory this machine can give a new process now, in MB (MemAvailable); -1 when
// unknown.
long long AvailableMemoryMb();

// Runs the engine on the whole input at once, closes its input and collects everything.
struct EngineRun {
    std::vector<std::string> lines;  // standard output, CR stripped
    std::string standardError;
    int status;
};
EngineRun RunEngine(const std::string& input, std::chrono::milliseconds timeout = 10s);
// Starts the engine with these arguments after its command and no input at all.
EngineRun RunEngineWithArguments(const std::vector<std::string>& arguments,
                                 std::chrono::milliseconds timeout = 10s);
