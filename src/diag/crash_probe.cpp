// A program that installs the crash reporter as the application does and
// then writes through a null pointer, for the test that the report lands
// beside the executable.
#include <climits>

#include "diag/crash_reporter.h"
#include "platform/file.h"

int main() {
  char dir[PATH_MAX];
  if (!zem::platform::executableDirectory(dir, sizeof dir)) return 2;
  if (!zem::installCrashReporter(dir, "zem", "zem")) return 3;
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 4;
}
