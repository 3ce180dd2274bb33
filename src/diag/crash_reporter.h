#pragma once
// Writes a plain-text report beside the executable when the process dies of
// a fault: the exception, the registers and the code addresses found on the
// stack, as offsets into the executable's image. The process then dies of
// its signal as it would have without the reporter.

#include "platform/fault_hook.h"

namespace zem {

// The report goes to "<directory>/<NAME>.CRASH" (the first 8 characters of
// name, upper-cased; no separator when directory is empty) and starts with
// the title (at most 95 characters). A directory too long for the path to fit
// in platform::kPathSize is refused rather than cut, since a cut path names
// another place. Returns
// whether the reporter is in place.
bool installCrashReporter(const char* directory, const char* name, const char* title);

// Writes the report for one fault; runs inside the fault handler.
void crashFilter(const platform::FaultRecord& fault);

// Where crashFilter writes; empty before installCrashReporter succeeded.
const char* crashReportPath();

}  // namespace zem
