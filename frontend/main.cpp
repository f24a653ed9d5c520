// frontend/main.cpp: the program entry of Kovrant.
#include "frontend/uci.h"
#include "platform/platform.h"
#include "search/helpers.h"

// With arguments, each is one command line, as if typed, and the program ends after the
// last (--help or -h among them: the usage alone); without, it reads its commands from
// standard input.
int main(int argc, char** argv) {
    PlatformInit();
    if (AsksForUsage(argc - 1, argv + 1)) {
        WriteUsage();
        FlushOutput();
        return 0;
    }
    if (!StartUp()) return 1;
    int status = 0;
    if (argc > 1)
        status = RunCommandLines(argc - 1, argv + 1);
    else
        CommandLoop();
    EndHelpers();
    FlushOutput();
    return status;
}
