// platform/threads.cpp: the thread starts of both systems, around each one's own start.
#include "platform/threads.h"

#include "platform/testhooks.h"

namespace {
bool ThreadStartRefused = false;  // RefuseThreadStart

ThreadId Start(const ThreadStart& start) {
    if (ThreadStartRefused) return 0;
    // The new thread may read the record after this call has returned, so it cannot live on this
    // stack.
    auto* copy = new ThreadStart(start);
    const ThreadId thread = StartSystemThread(copy);
    // After a successful start the record belongs to the new thread, which may already have freed
    // it.
    if (thread == 0) delete copy;
    return thread;
}
}  // namespace

void RunThreadStart(void* start) {
    const ThreadStart call = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    SetThreadBlock(call.block);
    // Each StartThread overload fills one of the two entry pointers, so a null entry here selects
    // the one that takes an argument.
    if (call.entry != nullptr)
        call.entry();
    else
        call.entryWithArgument(call.argument);
}

ThreadId StartThread(void (*entry)()) { return Start(ThreadStart{entry, nullptr, nullptr, nullptr}); }

ThreadId StartThread(void (*entry)(), void* block) { return Start(ThreadStart{entry, nullptr, nullptr, block}); }

ThreadId StartThread(void (*entry)(void*), void* argument, void* block) {
    return Start(ThreadStart{nullptr, entry, argument, block});
}

void RefuseThreadStart(bool refuse) { ThreadStartRefused = refuse; }
