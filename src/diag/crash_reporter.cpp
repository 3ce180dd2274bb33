/*
 * Prepares the report's path and title in static buffers at installation, then turns a fault
 * record into text when the fault hook calls back. An empty path is the shared sign that no
 * reporter is in place, and crashFilter returns at once on it. The report runs from title and
 * exception through image base and registers to a filtered walk up the stack.
 */
#include "diag/crash_reporter.h"

#include <cstddef>
#include <cstring>

#include "diag/report_stream.h"
#include "platform/file.h"

namespace zem {

namespace {

constexpr std::size_t kMaxName = 8;
// Room for the "/", the name and ".CRASH" after the directory.
constexpr std::size_t kMaxDirectory = platform::kPathSize - 1 - 1 - kMaxName - 6;
constexpr std::size_t kMaxTitle = 95;
constexpr std::uintptr_t kHeaderPage = 4096;
constexpr std::uintptr_t kStackWalkBytes = 8192;

char gReportPath[platform::kPathSize];
char gReportTitle[kMaxTitle + 1];

}  // namespace

bool installCrashReporter(const char* directory, const char* name, const char* title) {
  // Clearing the path first means that a refused directory also switches off a reporter installed
  // earlier, since crashFilter does nothing while the path is empty.
  gReportPath[0] = '\0';
  std::size_t length = std::strlen(directory);
  if (length > kMaxDirectory) return false;
  std::memcpy(gReportPath, directory, length);
  if (length > 0 && gReportPath[length - 1] != '/') gReportPath[length++] = '/';
  for (std::size_t i = 0; i < kMaxName && name[i] != '\0'; ++i) {
    char c = name[i];
    gReportPath[length++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // sizeof counts the terminator, so this copy also ends the path.
  std::memcpy(gReportPath + length, ".CRASH", sizeof ".CRASH");
  std::size_t titleLength = strnlen(title, kMaxTitle);
  std::memcpy(gReportTitle, title, titleLength);
  gReportTitle[titleLength] = '\0';
  // The hook goes in last, because crashFilter may run as soon as it is installed and reads both
  // buffers.
  if (platform::installFaultHook(crashFilter)) return true;
  gReportPath[0] = '\0';
  return false;
}

const char* crashReportPath() { return gReportPath; }

void crashFilter(const platform::FaultRecord& fault) {
  if (gReportPath[0] == '\0') return;
  ReportStream* report = openStream(gReportPath, "w");
  if (report == nullptr) return;

  std::uintptr_t base = fault.imageBase;
  streamPrintf(*report, "%s crash\nexception %08lx at %016lx", gReportTitle,
               static_cast<unsigned long>(fault.code), static_cast<unsigned long>(fault.address));
  // Testing the lower bound first keeps the unsigned subtraction from wrapping; an address just
  // past the image gets no offset.
  if (fault.address >= base && fault.address - base < fault.imageSize) {
    streamPrintf(*report, " (exe + %08lx)", static_cast<unsigned long>(fault.address - base));
  }
  if (fault.code == platform::kFaultAccessViolation && fault.hasAccess) {
    streamPrintf(*report, ", %s %016lx", fault.accessWrite ? "writing" : "reading",
                 static_cast<unsigned long>(fault.accessAddress));
  }
  streamPrintf(*report, "\nimage base %016lx\n", static_cast<unsigned long>(base));
  for (int i = 0; i < platform::kFaultRegisterCount; ++i) {
    streamPrintf(*report, "%s %016lx%s", platform::kFaultRegisterNames[i],
                 static_cast<unsigned long>(fault.registers[i]), i % 4 == 3 ? "\n" : " ");
  }
  streamPrintf(*report, "stack, exe + offsets:\n");

  // Words at the image's first page (its headers) are no code addresses.
  std::uintptr_t low = base + kHeaderPage;
  std::uintptr_t high = base + fault.imageSize;
  for (std::uintptr_t offset = 0; offset < kStackWalkBytes; offset += sizeof(std::uint64_t)) {
    std::uint64_t word;
    if (!fault.readWord(fault.stackPointer + offset, word)) break;
    // Both bounds are exclusive: with base 0x400000 the word 0x401000 is skipped, while 0x401001
    // is listed as offset 0x1001.
    if (low < word && word < high) {
      streamPrintf(*report, "  [%s+%04x] %016lx\n", platform::kStackPointerName,
                   static_cast<unsigned>(offset), static_cast<unsigned long>(word - base));
    }
  }
  closeStream(*report);
}

}  // namespace zem
