#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The installed program writes its report next to itself, whatever the
// current directory, and still dies of the signal it got.
TEST(CrashProbe, ReportLandsBesideTheExecutableAndTheProcessDiesOfItsSignal) {
  const char* binary = std::getenv("ZEM_BINARY_DIR");
  ASSERT_NE(binary, nullptr);
  const std::string dir = std::string(binary) + "/src/diag";
  const std::string probe = dir + "/crash_probe";
  const std::string report = dir + "/ZEM.CRASH";
  unlink(report.c_str());

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir("/") != 0) _exit(5);
    execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
    _exit(6);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::ifstream in(report, std::ios::binary);
  ASSERT_TRUE(in.good()) << report;
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "zem crash\r");
  EXPECT_EQ(second.rfind("exception c0000005 at ", 0), 0u) << second;
  EXPECT_NE(second.find(", writing 0000000000000010\r"), std::string::npos) << second;
  unlink(report.c_str());
}

}  // namespace
