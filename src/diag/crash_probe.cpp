// A program that installs the crash reporter as the application does and
// then writes into the unmapped first page, for the test that the report
// lands beside the executable.
#include <climits>
#include <cstdint>

#include "diag/crash_reporter.h"
#include "platform/file.h"

int main() {
  char dir[PATH_MAX];
  if (!zem::platform::executableDirectory(dir, sizeof dir)) return 2;
  if (!zem::installCrashReporter(dir, "zem", "zem")) return 3;
  // Just above address 0: never mapped, and not the null pointer that the
  // undefined-behaviour checker would stop at first.
  volatile std::uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
  return 4;
}
