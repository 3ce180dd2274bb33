/*
 * Checks the thread functions by starting real threads, joining them and comparing what they left
 * behind. Each routine gets a pointer to a variable or record on the test's stack and writes its
 * findings there. The test reads them only after joinThread succeeds, which orders the memory
 * accesses and keeps the stack object alive while the thread uses it.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace zem::platform {
namespace {

std::uint32_t addOne(void* parameter) {
  int* value = static_cast<int*>(parameter);
  *value += 1;
  return 0xC0FFEEu;
}

TEST(Thread, RunsRoutineWithParameterAndHandsBackItsResult) {
  int value = 41;
  ThreadHandle thread = startThread(addOne, &value);
  ASSERT_NE(thread, nullptr);
  std::uint32_t code = 0;
  ASSERT_TRUE(joinThread(thread, &code));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(code, 0xC0FFEEu);
}

TEST(Thread, RefusesMissingRoutineAndNullJoin) {
  EXPECT_EQ(startThread(nullptr, nullptr), nullptr);
  EXPECT_FALSE(joinThread(nullptr));
}

struct SelfJoin {
  std::atomic<ThreadHandle> self{nullptr};
  // Starts true, so the test fails unless joinSelf really stored a refusal.
  bool joined = true;
};

std::uint32_t joinSelf(void* parameter) {
  SelfJoin* record = static_cast<SelfJoin*>(parameter);
  ThreadHandle self;
  // The new thread can get here before startThread has returned in the test, so it spins until the
  // test publishes the handle.
  while ((self = record->self.load()) == nullptr) {
  }
  record->joined = joinThread(self);
  return 0;
}

TEST(Thread, CannotJoinItself) {
  SelfJoin record;
  ThreadHandle thread = startThread(joinSelf, &record);
  ASSERT_NE(thread, nullptr);
  record.self = thread;
  ASSERT_TRUE(joinThread(thread));
  EXPECT_FALSE(record.joined);
}

std::uint32_t storeId(void* parameter) {
  *static_cast<ThreadId*>(parameter) = currentThreadId();
  return 0;
}

TEST(Thread, IdsAreStablePerThreadAndDistinctBetweenThreads) {
  const ThreadId mine = currentThreadId();
  EXPECT_EQ(currentThreadId(), mine);
  // Equal to mine at first, so a routine that stored nothing would fail the last check.
  ThreadId other = mine;
  ThreadHandle thread = startThread(storeId, &other);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(joinThread(thread));
  EXPECT_NE(other, mine);
}

struct PriorityProbe {
  bool raised = false;
  int niceBefore = 0;
  int niceAfter = 0;
};

int niceOfThisThread() {
  // On Linux the nice value belongs to a thread, and PRIO_PROCESS accepts a thread id.
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

std::uint32_t raise(void* parameter) {
  PriorityProbe* probe = static_cast<PriorityProbe*>(parameter);
  probe->niceBefore = niceOfThisThread();
  probe->raised = raiseThreadPriority();
  probe->niceAfter = niceOfThisThread();
  return 0;
}

TEST(Thread, RaisingPriorityChangesOnlyTheCallingThread) {
  const int mainNice = niceOfThisThread();
  PriorityProbe probe;
  ThreadHandle thread = startThread(raise, &probe);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(joinThread(thread));
  if (geteuid() == 0) {
    EXPECT_TRUE(probe.raised);
  }
  // A lower nice value means a higher priority; a refused raise must leave it unchanged.
  if (probe.raised) {
    EXPECT_LT(probe.niceAfter, probe.niceBefore);
  } else {
    EXPECT_EQ(probe.niceAfter, probe.niceBefore);
  }
  EXPECT_EQ(niceOfThisThread(), mainNice);
}

}  // namespace
}  // namespace zem::platform
