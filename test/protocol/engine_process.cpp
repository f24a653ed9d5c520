// test/protocol/engine_process.cpp: child process on pipes, with deadlines on every wait.
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts an engine as a child process and lets tests converse with it, alongside helpers that tell
// them what the engine under test should answer. Commands go down one pipe from the calling
// thread, while two reader threads run ReadLoop and gather standard output and standard error into
// buffers guarded by mutex_. Each arrival signals changed_, which wakes the waiting methods; those
// look for a line, for silence or for the end of both streams. RunEngine and
// RunEngineWithArguments wrap a whole session: start, close the input, wait for the exit, and only
// then collect the output.
std::vector<std::string> EngineCommand() {
    const char* command = std::getenv("KOVRANT_ENGINE");
    if (command == nullptr || *command == '\0') throw std::runtime_error("KOVRANT_ENGINE is not set");
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The build says which engine these tests are run against (test/CMakeLists.txt).
bool EngineIsWindows() { return KOVRANT_ENGINE_WINDOWS != 0; }

char EngineDecimalSeparator() { return KOVRANT_ENGINE_DECIMAL[0]; }

int EngineBits() {
#if defined(KOVRANT_ENGINE_BITS)
    return KOVRANT_ENGINE_BITS;
#else
    return int(sizeof(void*)) * 8;
#endif
}

int EngineLargestHashMb() { return EngineBits() == 32 ? 2048 : 65536; }

bool EngineHasTablebases() { return KOVRANT_ENGINE_TABLEBASES != 0; }

std::string SyzygyTestFolder() { return KOVRANT_SYZYGY_FOLDER; }

std::vector<std::string> UciReply() {
    std::vector<std::string> lines = {
        "id name Kovrant v 1.1d",
        "id author Selvardin",
        "option name Hash type spin default 32 min 4 max " + std::to_string(EngineLargestHashMb()),
        "option name Ponder type check default true",
        "option name Clear Hash type button",
        "option name MultiPV type spin default 1 min 1 max 500",
        "option name Move Overhead type spin default 30 min 0 max 5000",
        "option name UCI_LimitStrength type check default false",
        "option name UCI_Elo type spin default 1500 min 1350 max 1900",
        "option name Threads type spin default 1 min 1 max 256",
        "option name UCI_Chess960 type check default false",
    };
    // These options go in before "uciok", because tests compare the reply line by line and in
    // order.
    if (EngineHasTablebases()) {
        lines.insert(lines.end(), {"option name SyzygyPath type string default <empty>",
                                   "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
                                   "option name Syzygy50MoveRule type check default true",
                                   "option name SyzygyProbeLimit type spin default 7 min 0 max 7"});
    }
    lines.push_back("uciok");
    return lines;
}

std::string UnflushedLine(const std::string& text) { return EngineIsWindows() ? text + "\r" : text; }

int EngineThreads() {
    const char* value = std::getenv("KOVRANT_TEST_THREADS");
    if (value == nullptr || *value == '\0') return 1;
    // atoi gives 0 for text that doesn't start with a number, so a value such as "abc" fails the
    // range check below instead of passing as one thread.
    const int threads = std::atoi(value);
    if (threads < 1 || threads > 256) throw std::runtime_error("KOVRANT_TEST_THREADS takes 1 to 256");
    return threads;
}

namespace {
// The SETOPTION that gives an engine the harness's threads; "" with one thread, which
// is the engine's default and so sends nothing.
std::string ThreadsLine() {
    const int threads = EngineThreads();
    return threads == 1 ? "" : "setoption name Threads value " + std::to_string(threads);
}
}  // namespace

EngineProcess::EngineProcess(std::vector<std::string> command) {
    // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole test
    // runner. Ignored, it leaves write to fail with -1, and SendRaw then just returns.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The originals go once they are duplicated onto 0, 1 and 2. If the child kept in[1], it
        // would hold its own input open and never see end of input after CloseInput.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. 127 is the shell's status for a command not found, and
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the runner.
        _exit(127);
    }
    // The parent drops the child's ends. While it held out[1] or err[1], the readers would never
    // get end of file and the joins in the destructor would hang.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    stderrFd_ = err[0];
    // The readers start only after the descriptors are stored, since each one reads its member
    // when it begins.
    outReader_ = std::thread([this] { ReadLoop(stdoutFd_, true); });
    errReader_ = std::thread([this] { ReadLoop(stderrFd_, false); });
    // SETOPTION prints nothing, so the test's transcript is as without it.
    const std::string threads = ThreadsLine();
    if (!threads.empty()) Send(threads);
}

EngineProcess::~EngineProcess() {
    CloseInput();
    if (WaitForExit(5s) < 0) {
        // WaitForExit has killed it
    }
    // A reader returns at end of file or on a read error. The descriptors are closed only after
    // both joins, so that no thread is still reading a number the system could hand out again.
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
    close(stdoutFd_);
    close(stderrFd_);
}

void EngineProcess::ReadLoop(int fd, bool isStdout) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The lock is taken after read returns, so a reader blocked on a silent engine doesn't
        // keep the others out.
        std::lock_guard<std::mutex> hold(mutex_);
        if (got <= 0) {
            if (isStdout) {
                // A last line without "\n" still counts as a line. It is stored under the same
                // lock that sets outClosed_, so a waiter that sees the stream closed can see that
                // line too.
                if (!partial_.empty()) lines_.push_back(partial_);
                partial_.clear();
                outClosed_ = true;
            } else {
                errClosed_ = true;
            }
            changed_.notify_all();
            return;
        }
        if (!isStdout) {
            stderr_.append(buffer, std::size_t(got));
        } else {
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') {
                    lines_.push_back(partial_);
                    partial_.clear();
                } else {
                    // partial_ outlives a single read: "ready" in one and "ok\n" in the next make
                    // the one line "readyok".
                    partial_.push_back(buffer[i]);
                }
            }
        }
        changed_.notify_all();
    }
}

void EngineProcess::Send(const std::string& line) { SendRaw(line + "\n"); }

void EngineProcess::SendRaw(const std::string& bytes) {
    {
        // The lock covers only the record, not the write. A write can block on a full pipe while
        // the engine is itself waiting for its output to be read, and the readers need mutex_ to
        // drain it. The bytes are recorded first, so the transcript also shows commands that could
        // not be delivered.
        std::lock_guard<std::mutex> hold(mutex_);
        sent_.push_back(bytes);
    }
    if (stdinFd_ < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(stdinFd_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;  // the engine has gone; the test's waits will say so
        done += std::size_t(wrote);
    }
}

void EngineProcess::CloseInput() {
    if (stdinFd_ >= 0) close(stdinFd_);
    // With -1 stored, a second call does nothing, which the destructor relies on after a test has
    // closed the input itself, and SendRaw drops later bytes.
    stdinFd_ = -1;
}

static std::string StripCr(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool EngineProcess::WaitFor(const std::string& text, bool prefix, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (consumed_ < lines_.size()) {
            // Lines that don't match are consumed as well, so a later wait cannot find a line that
            // an earlier one passed over. Lines and Transcript still show it.
            const std::string line = StripCr(lines_[consumed_++]);
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (prefix ? line.rfind(text, 0) == 0 : line == text) {
                lastMatch_ = line;
                return true;
            }
        }
        // Tested only after the stored lines are used up, so output from an engine that has
        // already ended can still match.
        if (outClosed_) return false;
        // On a timeout with unread lines the loop goes round once more, so a line that arrived
        // right at the deadline is still examined.
        if (changed_.wait_until(hold, deadline) == std::cv_status::timeout && consumed_ == lines_.size())
            return false;
    }
}

bool EngineProcess::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) {
    return WaitFor(text, false, timeout);
}

bool EngineProcess::WaitForPrefix(const std::string& prefix, std::chrono::milliseconds timeout) {
    return WaitFor(prefix, true, timeout);
}

std::vector<std::string> EngineProcess::LinesAfterQuiet(std::chrono::milliseconds quiet,
                                                        std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        const std::size_t before = lines_.size();
        // Each new line restarts the quiet period, but never beyond the deadline. With quiet 200
        // ms and timeout 1 s, a line every 150 ms keeps this going for the full second. consumed_
        // is left alone, so later waits still see these lines.
        const auto until = std::min(deadline, std::chrono::steady_clock::now() + quiet);
        changed_.wait_until(hold, until, [&] { return lines_.size() != before || outClosed_; });
        if (outClosed_ || std::chrono::steady_clock::now() >= deadline) break;
        if (lines_.size() == before) break;
    }
    std::vector<std::string> out;
    for (const std::string& line : lines_) out.push_back(StripCr(line));
    return out;
}

bool EngineProcess::Exited() {
    // A child can be reaped only once, so the status is kept and later calls answer from it.
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // An exit with 3 gives 3; a death by signal 11 gives 128 + 11 = 139.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    return false;
}

int EngineProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Exited()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            int status = 0;
            // Blocks until the killed child is reaped. This call returns -1, but status_ holds 128
            // + 9 = 137, which a later WaitForExit returns.
            waitpid(pid_, &status, 0);
            status_ = 128 + SIGKILL;
            return -1;
        }
        std::this_thread::sleep_for(2ms);
    }
    // Let both readers take the last bytes: a diagnostic on standard error may still be
    // in its pipe when the process has gone.
    std::unique_lock<std::mutex> hold(mutex_);
    // The wait is bounded because a descendant that inherited the pipes can hold them open after
    // the engine has ended.
    changed_.wait_for(hold, 5s, [&] { return outClosed_ && errClosed_; });
    return *status_;
}

namespace {
// The number after "field:" in a /proc file of "field: value kB" lines; -1 when absent.
long long ProcField(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The colon keeps a longer field name from matching. atoll skips the blanks before the
        // number and stops at " kB". An unreadable file yields no lines and so ends at -1.
        if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1);
    }
    return -1;
}
}  // namespace

long long EngineProcess::ResidentKb() { return ProcField("/proc/" + std::to_string(pid_) + "/status", "VmRSS"); }

long long AvailableMemoryMb() {
    const long long kb = ProcField("/proc/meminfo", "MemAvailable");
    // -1 is passed on before the division, since -1 / 1024 is 0 and would read as no memory left.
    return kb < 0 ? -1 : kb / 1024;
}

std::vector<std::string> EngineProcess::Lines() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<std::string> out;
    // Holds finished lines only; text still waiting for its "\n" shows up in Transcript alone.
    for (const std::string& line : lines_) out.push_back(StripCr(line));
    return out;
}

std::vector<std::string> EngineProcess::RawLines() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
}

std::string EngineProcess::StandardError() {
    std::lock_guard<std::mutex> hold(mutex_);
    return stderr_;
}

std::string EngineProcess::Transcript() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::string text = "--- sent:\n";
    // No "\n" is added, because Send has already put one on. A block given to SendRaw gets a
    // single "> " however many lines it has.
    for (const std::string& s : sent_) text += "> " + s;
    text += "--- received:\n";
    for (const std::string& line : lines_) text += "< " + StripCr(line) + "\n";
    if (!partial_.empty()) text += "< (partial) " + partial_ + "\n";
    if (!stderr_.empty()) text += "--- stderr:\n" + stderr_;
    return text;
}

EngineRun RunEngine(const std::string& input, std::chrono::milliseconds timeout) {
    EngineProcess engine;
    engine.SendRaw(input);
    engine.CloseInput();
    const int status = engine.WaitForExit(timeout);
    // Collected after the wait, when the readers have normally reached the end of both streams. On
    // a timeout status is -1 and the lines hold what came before the kill.
    return EngineRun{engine.Lines(), engine.StandardError(), status};
}

EngineRun RunEngineWithArguments(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    std::vector<std::string> command = EngineCommand();
    // The engine reads no input when it has arguments: the option goes first among them.
    const std::string threads = ThreadsLine();
    // The whole option is one argument, spaces included, and isn't split as the words of
    // KOVRANT_ENGINE are. Without arguments it is left out, as it would otherwise become the only
    // one.
    if (!threads.empty() && !arguments.empty()) command.push_back(threads);
    command.insert(command.end(), arguments.begin(), arguments.end());
    EngineProcess engine{command};
    engine.CloseInput();
    const int status = engine.WaitForExit(timeout);
    return EngineRun{engine.Lines(), engine.StandardError(), status};
}
