#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "diag/crash_reporter.h"
#include "platform/thread.h"
#include "test/temp_dir.h"

namespace zem {
namespace {

// Each frame keeps a buffer alive across the call, so the recursion can
// neither be turned into a loop nor stay small.
[[gnu::noinline]] std::uint64_t recurse(std::uint64_t depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == UINT64_MAX) return 0;
  return recurse(depth + 1) + static_cast<std::uint64_t>(frame[0]);
}

std::uint32_t overflowStack(void*) { return static_cast<std::uint32_t>(recurse(0)); }

// A worker thread that runs out of stack still leaves a report: the fault
// handler runs on that thread's own signal stack.
TEST(WorkerFault, AStackOverflowOnAWorkerThreadIsReported) {
  const test::TempDir dir("zem-worker-fault");
  const std::string report = dir.file("ZEM.CRASH");

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!installCrashReporter(dir.path().c_str(), "zem", "zem")) _exit(2);
    platform::ThreadHandle worker = platform::startThread(overflowStack, nullptr);
    if (worker == nullptr) _exit(3);
    platform::joinThread(worker, nullptr);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::ifstream in(report, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no report";
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "zem crash\r");
  EXPECT_EQ(second.rfind("exception c0000005 at ", 0), 0u) << second;
}

}  // namespace
}  // namespace zem
