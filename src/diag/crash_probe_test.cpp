#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "test/temp_dir.h"

namespace {

// Who runs the installed copy: root may write anywhere, so a root test runs
// it as nobody.
constexpr uid_t kNobody = 65534;

std::string probeDirectory() {
  const char* binary = std::getenv("ZEM_BINARY_DIR");
  return binary ? std::string(binary) + "/src/diag" : std::string();
}

struct Environment {
  std::optional<std::string> stateHome;  // XDG_STATE_HOME; unset when empty
  std::optional<std::string> home;
};

// Runs the probe from "/" with that environment, as `user` when given;
// returns its wait status.
int runProbe(const std::string& probe, const Environment& env, std::optional<uid_t> user) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (env.stateHome) {
      setenv("XDG_STATE_HOME", env.stateHome->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    if (env.home) {
      setenv("HOME", env.home->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    if (user && (setgid(*user) != 0 || setuid(*user) != 0)) _exit(7);
    if (chdir("/") != 0) _exit(5);
    execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
    _exit(6);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

void expectDiedOfSegv(int status) {
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

void expectReport(const std::string& report) {
  std::ifstream in(report, std::ios::binary);
  ASSERT_TRUE(in.good()) << report;
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "zem crash\r");
  EXPECT_EQ(second.rfind("exception c0000005 at ", 0), 0u) << second;
  EXPECT_NE(second.find(", writing 0000000000000010\r"), std::string::npos) << second;
}

// The program writes its report next to itself, whatever the current
// directory, and still dies of the signal it got.
TEST(CrashProbe, ReportLandsBesideTheExecutableAndTheProcessDiesOfItsSignal) {
  const std::string dir = probeDirectory();
  ASSERT_FALSE(dir.empty());
  const std::string report = dir + "/ZEM.CRASH";
  unlink(report.c_str());
  const char* home = std::getenv("HOME");
  expectDiedOfSegv(runProbe(dir + "/crash_probe", {{}, home ? home : "/nonexistent"}, {}));
  expectReport(report);
  unlink(report.c_str());
}

// Installed in a folder the user cannot write, the program puts its report
// in the user's state folder, making the folders it needs.
TEST(CrashProbe, InstalledWhereTheUserCannotWriteTheReportGoesToTheStateFolder) {
  const std::string built = probeDirectory();
  ASSERT_FALSE(built.empty());
  const zem::test::TempDir root("zem_crash_state");
  namespace fs = std::filesystem;
  const std::optional<uid_t> user =
      geteuid() == 0 ? std::optional<uid_t>(kNobody) : std::optional<uid_t>();
  const uid_t owner = user ? *user : geteuid();
  ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
  const std::string bin = root.file("bin");
  const std::string writable = root.file("user");
  ASSERT_TRUE(fs::create_directory(bin));
  ASSERT_TRUE(fs::create_directory(writable));
  ASSERT_EQ(chown(writable.c_str(), owner, owner), 0);
  const std::string probe = bin + "/crash_probe";
  fs::copy_file(built + "/crash_probe", probe);
  if (!user) {
    ASSERT_EQ(chmod(bin.c_str(), 0555), 0);
  }

  struct Case {
    const char* name;
    Environment env;
    std::string folder;  // where the report lands; empty: nowhere
    std::string made;    // the first folder the program had to make
  };
  const Case cases[] = {
      {"XDG_STATE_HOME",
       {writable + "/state/deep", writable + "/home"},
       writable + "/state/deep/zem",
       writable + "/state"},
      {"HOME without XDG_STATE_HOME",
       {{}, writable + "/home"},
       writable + "/home/.local/state/zem",
       writable + "/home"},
      {"a relative XDG_STATE_HOME is ignored",
       {"state", writable + "/home2"},
       writable + "/home2/.local/state/zem",
       writable + "/home2"},
      {"neither", {{}, {}}, "", ""},
      {"a state folder that cannot be made", {bin + "/state", {}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectDiedOfSegv(runProbe(probe, c.env, user));
    EXPECT_FALSE(fs::exists(bin + "/ZEM.CRASH"));
    if (c.folder.empty()) {
      EXPECT_FALSE(fs::exists(bin + "/state"));
      continue;
    }
    expectReport(c.folder + "/ZEM.CRASH");
    struct stat made {};
    ASSERT_EQ(stat(c.made.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "the state folder is the user's alone";
    EXPECT_EQ(made.st_uid, owner);
  }
  chmod(bin.c_str(), 0755);
}

}  // namespace
