// A program that installs the crash reporter as the application does and
// then writes into the unmapped first page, for the tests that the report
// lands beside the executable, or in the state folder where that cannot be
// written.
#include <climits>
#include <cstdint>

#include "diag/crash_directory.h"
#include "diag/crash_reporter.h"

int main() {
  char dir[PATH_MAX];
  if (!zem::crashReportDirectory(dir, sizeof dir)) return 2;
  if (!zem::installCrashReporter(dir, "zem", "zem")) return 3;
  // Just above address 0: never mapped, and not the null pointer that the
  // undefined-behaviour checker would stop at first.
  volatile std::uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
  return 4;
}
