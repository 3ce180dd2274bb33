#include "platform/thread.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

namespace zem::platform {

struct Thread {
  pthread_t id;
  ThreadRoutine routine;
  void* parameter;
  std::uint32_t result;
};

namespace {

// Room for a fault handler to run on when the thread's own stack is gone.
constexpr std::size_t kSignalStackSize = 64 * 1024;

void* threadEntry(void* argument) {
  Thread* thread = static_cast<Thread*>(argument);
  // Signal stacks belong to a thread: without one of its own, a worker that
  // overflows its stack would die without a crash report.
  std::unique_ptr<char[]> signalStack(new (std::nothrow) char[kSignalStackSize]);
  if (signalStack) {
    stack_t stack{};
    stack.ss_sp = signalStack.get();
    stack.ss_size = kSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) signalStack.reset();
  }
  thread->result = thread->routine(thread->parameter);
  if (signalStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
  return nullptr;
}

// How far the playback thread's nice value drops below the process's: enough
// for the scheduler to prefer it over the user-interface thread.
constexpr int kRaisedNiceStep = 5;

}  // namespace

ThreadHandle startThread(ThreadRoutine routine, void* parameter) {
  if (routine == nullptr) {
    return nullptr;
  }
  Thread* thread = new (std::nothrow) Thread{};
  if (thread == nullptr) {
    return nullptr;
  }
  thread->routine = routine;
  thread->parameter = parameter;
  if (pthread_create(&thread->id, nullptr, threadEntry, thread) != 0) {
    delete thread;
    return nullptr;
  }
  return thread;
}

bool joinThread(ThreadHandle thread, std::uint32_t* exitCode) {
  if (thread == nullptr || pthread_equal(thread->id, pthread_self())) {
    return false;
  }
  if (pthread_join(thread->id, nullptr) != 0) {
    return false;
  }
  if (exitCode != nullptr) {
    *exitCode = thread->result;
  }
  delete thread;
  return true;
}

ThreadId currentThreadId() {
  return static_cast<ThreadId>(syscall(SYS_gettid));
}

bool raiseThreadPriority() {
  // On Linux a thread id names one thread for setpriority, so only the caller
  // changes, not the whole process.
  const id_t self = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (nice == -1 && errno != 0) {
    return false;
  }
  return setpriority(PRIO_PROCESS, self, nice - kRaisedNiceStep) == 0;
}

}  // namespace zem::platform
