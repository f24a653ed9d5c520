// platform/threads.h: what the systems' thread starts share, for the platform layer's own
// files only. Each system defines StartSystemThread; platform/threads.cpp the rest.
#pragma once
#include "platform/platform.h"

// What a started thread runs, handed to it from the free store: its block is set (none for
// a thread that does not search), then its entry runs; the record is freed first.
struct ThreadStart {
    void (*entry)();
    void (*entryWithArgument)(void*);
    void* argument;
    void* block;
};
// Runs a started thread's record; the system's thread function calls it first.
void RunThreadStart(void* start);
// Starts a system thread that runs RunThreadStart(start); 0 when it could not be started
// (the caller still owns start then).
ThreadId StartSystemThread(ThreadStart* start);
