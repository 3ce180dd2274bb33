#pragma once
// Threads of the program: the playback and render workers. A thread handle is
// owned by whoever started it and is released by joinThread.

#include <cstdint>

namespace zem::platform {

struct Thread;
using ThreadHandle = Thread*;
using ThreadId = std::uint64_t;
using ThreadRoutine = std::uint32_t (*)(void* parameter);

// Starts `routine` with `parameter` on a new thread with the default stack.
// nullptr when the system refuses a thread.
ThreadHandle startThread(ThreadRoutine routine, void* parameter);

// Waits without a time-out for the thread to end, stores its routine's result
// in `exitCode` when given, and frees the handle. False (handle kept) when the
// thread is the caller itself or the wait fails.
bool joinThread(ThreadHandle thread, std::uint32_t* exitCode = nullptr);

// Identifies the calling thread; distinct live threads have distinct ids.
ThreadId currentThreadId();

// Gives the calling thread a higher scheduling priority than the program's
// other threads, as the playback thread wants. Ordinary users may not raise
// priorities on Linux: the result says whether it worked, and callers carry
// on at normal priority when it did not.
bool raiseThreadPriority();

}  // namespace zem::platform
