/*
 * Checks the crash reporter first with hand-made fault records passed straight to crashFilter,
 * then with real faults in forked children. The fixture supplies a temporary folder for the
 * report, memory that ends at an unreadable page, and a reader that splits the report into lines.
 * The fault record tests compare exact text, while the child test parses the lines, since its
 * addresses differ from run to run. Installing sets process-wide state, so a test installs the
 * reporter before it relies on a report.
 */
#include "diag/crash_reporter.h"
#include "test/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace zem {
namespace {

using platform::FaultRecord;

// Pads with zeros to 16 digits, as the report does, so 0x10 becomes 0000000000000010; the 17th
// byte holds the terminator.
std::string hex16(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016lx", static_cast<unsigned long>(value));
  return text;
}

// Takes `text` from the front of `rest`.
bool take(std::string_view& rest, std::string_view text) {
  // substr shortens its result when too little text is left, so a short `rest` simply fails to
  // match. A failed match leaves `rest` as it was.
  if (rest.substr(0, text.size()) != text) return false;
  rest.remove_prefix(text.size());
  return true;
}

// Takes exactly `digits` lower-case hexadecimal digits from the front of `rest`.
bool takeHex(std::string_view& rest, std::size_t digits, std::uint64_t& value) {
  if (rest.size() < digits) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    char c = rest[i];
    // Upper-case digits map to -1 and fail, which holds the report to lower case.
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  // The digits are dropped only once they have all been accepted. After a failure `rest` is
  // unchanged, but `value` may hold a partial number.
  rest.remove_prefix(digits);
  return true;
}

// Holds what the report tests share. Memory from guardedBlock stays mapped until TearDown, so a
// test may keep pointers into it for its whole body.
class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override { page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
  void TearDown() override {
    for (auto& [address, length] : mappings_) munmap(address, length);
  }

  // The report's lines; every line must end in CR LF.
  std::vector<std::string> reportLines() {
    // Binary mode keeps the carriage returns in the text, so that the line endings can be checked
    // below.
    std::ifstream in(dir_.file("ZEM.CRASH"), std::ios::binary);
    EXPECT_TRUE(in.good()) << "no report";
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // The `end == start` test comes before the look at text[end - 1], which for a newline at
      // offset 0 would index before the text. A bare newline is therefore a failure, whereas CR LF
      // alone yields an empty line.
      if (end == std::string::npos || end == start || text[end - 1] != '\r') {
        ADD_FAILURE() << "line without CR LF after offset " << start;
        break;
      }
      // The length leaves out the carriage return: for "ab\r\n" at offset 0, `end` is 3 and two
      // characters are kept.
      lines.push_back(text.substr(start, end - 1 - start));
      start = end + 1;
    }
    return lines;
  }

  // `readable` bytes of memory followed by an unreadable page.
  unsigned char* guardedBlock(std::size_t readable) {
    // `readable` must be a whole number of pages, because mprotect takes a page-aligned address
    // and the guard page starts right after the readable bytes.
    std::size_t length = readable + page_;
    void* mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mapping, MAP_FAILED);
    mappings_.push_back({mapping, length});
    auto* bytes = static_cast<unsigned char*>(mapping);
    EXPECT_EQ(mprotect(bytes + readable, page_, PROT_NONE), 0);
    return bytes;
  }

  test::TempDir dir_{"zem-crash"};
  std::size_t page_ = 4096;
  std::vector<std::pair<void*, std::size_t>> mappings_;
};

// Covers the separator, the cut to eight characters, the upper-casing and the length limit.
// "/AVERYLON.CRASH" has 15 characters, so with the terminator the longest directory is kPathSize -
// 16 characters, the same limit the reporter computes.
TEST(CrashReportPath, IsBuiltFromDirectoryAndName) {
  // The longest directory whose report path still fits, terminator included.
  const std::size_t kLongest = platform::kPathSize - 1 - std::strlen("/AVERYLON.CRASH");
  struct Case {
    std::string directory;
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"/opt/zem", "zem", "/opt/zem/ZEM.CRASH"},
      {"/opt/zem/", "zem", "/opt/zem/ZEM.CRASH"},
      {"/", "zem", "/ZEM.CRASH"},
      {"", "zem", "ZEM.CRASH"},
      {"d", "averylongname", "d/AVERYLON.CRASH"},
      {"d", "Mixed-1z", "d/MIXED-1Z.CRASH"},
      {"d", "", "d/.CRASH"},
      {std::string(kLongest, 'a'), "averylongname", std::string(kLongest, 'a') + "/AVERYLON.CRASH"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(installCrashReporter(c.directory.c_str(), c.name, "zem")) << c.directory;
    EXPECT_EQ(crashReportPath(), c.expected);
  }
  // A cut directory would name some other place.
  EXPECT_FALSE(installCrashReporter(std::string(kLongest + 1, 'a').c_str(), "zem", "zem"));
  // The last case above installed successfully, so an empty path here shows that a refusal clears
  // the earlier one.
  EXPECT_STREQ(crashReportPath(), "");
}

// Feeds made-up records to crashFilter to pin down when the offset and the access text appear.
TEST_F(CrashReporterTest, ExceptionLineNamesCodeAddressAndAccess) {
  const std::uintptr_t base = 0x400000;
  struct Case {
    std::uint32_t code;
    std::uintptr_t address;
    bool hasAccess;
    bool write;
    std::uintptr_t accessAddress;
    const char* expected;
  };
  // The image spans 0x400000 up to but not including 0x420000. So 0x41ffff gets the offset 1ffff,
  // while 0x420000 and 0x3fffff get none. The c000001d case sets hasAccess and still expects no
  // access text, since that is written for access violations alone.
  const Case cases[] = {
      {0xC0000005, 0x401234, true, true, 0,
       "exception c0000005 at 0000000000401234 (exe + 00001234), writing 0000000000000000"},
      {0xC0000005, 0x7f0000001000, true, false, 0xdeadbeef0,
       "exception c0000005 at 00007f0000001000, reading 0000000deadbeef0"},
      {0xC0000005, 0x400000, false, false, 0,
       "exception c0000005 at 0000000000400000 (exe + 00000000)"},
      {0xC0000005, 0x420000, false, false, 0, "exception c0000005 at 0000000000420000"},
      {0xC000001D, 0x41ffff, true, true, 0x10,
       "exception c000001d at 000000000041ffff (exe + 0001ffff)"},
      {0x40000015, 0x3fffff, false, false, 0, "exception 40000015 at 00000000003fffff"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(installCrashReporter(dir_.path().c_str(), "zem", "zem"));
    FaultRecord fault{};
    fault.code = c.code;
    fault.address = c.address;
    fault.hasAccess = c.hasAccess;
    fault.accessWrite = c.write;
    fault.accessAddress = c.accessAddress;
    fault.imageBase = base;
    fault.imageSize = 0x20000;
    // No word can be read at address 0, so the walk ends at once and adds no lines.
    fault.stackPointer = 0;
    fault.readWord = platform::readMemoryWord;
    crashFilter(fault);
    std::vector<std::string> lines = reportLines();
    // Title, exception, image base, four rows of registers and the stack heading make eight lines.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "zem crash");
    EXPECT_EQ(lines[1], c.expected);
    EXPECT_EQ(lines[2], "image base 0000000000400000");
  }
}

// Compares a whole report with its expected text, using a small stack whose words sit on and
// around the limits of the address filter.
TEST_F(CrashReporterTest, RegistersAndStackCodeAddresses) {
  const std::uintptr_t base = 0x555500000000;
  const std::size_t size = 0x20000;
  // Of these eight words, those at byte offsets 0x08, 0x10 and 0x28 pass the filter. The others
  // are the two excluded bounds, zero, the base itself and the largest 64-bit value.
  const std::uint64_t words[] = {
      base + 4096, base + 4097, base + size - 1, base + size, 0, base + 0x2345, base, ~0ull};
  unsigned char* block = guardedBlock(page_);
  // The words end exactly where the unreadable page begins, so the walk must cope with a failed
  // read right after the eighth word.
  unsigned char* top = block + page_ - sizeof words;
  std::memcpy(top, words, sizeof words);

  ASSERT_TRUE(installCrashReporter(dir_.path().c_str(), "zem", "a title"));
  FaultRecord fault{};
  fault.code = 0xC0000094;
  fault.address = base + 0x1500;
  fault.imageBase = base;
  fault.imageSize = size;
  for (int i = 0; i < platform::kFaultRegisterCount; ++i) {
    // Gives each register one repeated digit, so that a swapped pair would show: index 7 becomes
    // 7777777777777777.
    fault.registers[i] = 0x1111111111111111ull * static_cast<std::uint64_t>(i % 16);
  }
  // Sixteen different digits also reveal a value printed in the wrong order or cut short.
  fault.registers[15] = 0xfedcba9876543210ull;
  fault.stackPointer = reinterpret_cast<std::uintptr_t>(top);
  fault.readWord = platform::readMemoryWord;
  crashFilter(fault);

  const std::vector<std::string> expected = {
      "a title crash",
      "exception c0000094 at 0000555500001500 (exe + 00001500)",
      "image base 0000555500000000",
      "rax 0000000000000000 rbx 1111111111111111 rcx 2222222222222222 rdx 3333333333333333",
      "rsi 4444444444444444 rdi 5555555555555555 rbp 6666666666666666 rsp 7777777777777777",
      "r8 8888888888888888 r9 9999999999999999 r10 aaaaaaaaaaaaaaaa r11 bbbbbbbbbbbbbbbb",
      "r12 cccccccccccccccc r13 dddddddddddddddd r14 eeeeeeeeeeeeeeee r15 fedcba9876543210",
      "stack, exe + offsets:",
      // Neither the header page's end, the image's end nor the base itself;
      // the walk stops at the unreadable page after the last word.
      "  [rsp+0008] 0000000000001001",
      "  [rsp+0010] 000000000001ffff",
      "  [rsp+0028] 0000000000002345",
  };
  EXPECT_EQ(reportLines(), expected);
}

// Fills three pages with words that pass the filter, so that the walk's own limit ends it and not
// the unreadable page.
TEST_F(CrashReporterTest, StackWalkCoversEightKilobytes) {
  const std::uintptr_t base = 0x400000;
  std::size_t readable = 3 * page_;
  unsigned char* block = guardedBlock(readable);
  std::vector<std::uint64_t> words(readable / 8, base + 0x1234);
  std::memcpy(block, words.data(), readable);

  ASSERT_TRUE(installCrashReporter(dir_.path().c_str(), "zem", "zem"));
  FaultRecord fault{};
  fault.imageBase = base;
  fault.imageSize = 0x10000;
  fault.stackPointer = reinterpret_cast<std::uintptr_t>(block);
  fault.readWord = platform::readMemoryWord;
  crashFilter(fault);
  std::vector<std::string> lines = reportLines();
  // 8192 bytes hold 1024 words of eight bytes, each giving a line after the eight fixed ones. The
  // last word starts at 8184, which is 0x1ff8.
  ASSERT_EQ(lines.size(), 8u + 1024u);
  EXPECT_EQ(lines[8], "  [rsp+0000] 0000000000001234");
  EXPECT_EQ(lines.back(), "  [rsp+1ff8] 0000000000001234");
}

// The first half gives a title of 120 characters and expects 95 of them. The second half points
// the reporter at a folder that does not exist.
TEST_F(CrashReporterTest, TitleIsCutAndAnUnwritablePathWritesNothing) {
  std::string title(120, 't');
  ASSERT_TRUE(installCrashReporter(dir_.path().c_str(), "zem", title.c_str()));
  FaultRecord fault{};
  fault.readWord = platform::readMemoryWord;
  crashFilter(fault);
  std::vector<std::string> lines = reportLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string(95, 't') + " crash");

  // Installing succeeds because the directory is not looked up at that point; the failure comes
  // when crashFilter opens the file, and it must return without making the folder.
  ASSERT_TRUE(installCrashReporter(dir_.file("missing").c_str(), "zem", "zem"));
  crashFilter(fault);
  EXPECT_NE(access(dir_.file("missing").c_str(), F_OK), 0);
}

// --- Real faults in a child process -------------------------------------

[[gnu::noinline]] void markerFunction() { asm volatile(""); }

// Known values in every register the compiler lets us take; rdi holds the
// target address, and an in-image address lies on top of the stack.
#define ZEM_LOAD_PATTERN                   \
  "pushq %%rsi\n\t"                        \
  "movabsq $0x0101010101010101, %%rax\n\t" \
  "movabsq $0x0202020202020202, %%rbx\n\t" \
  "movabsq $0x0303030303030303, %%rcx\n\t" \
  "movabsq $0x0404040404040404, %%rdx\n\t" \
  "movabsq $0x0505050505050505, %%rsi\n\t" \
  "movabsq $0x0909090909090909, %%r8\n\t"  \
  "movabsq $0x0a0a0a0a0a0a0a0a, %%r9\n\t"  \
  "movabsq $0x0b0b0b0b0b0b0b0b, %%r10\n\t" \
  "movabsq $0x0c0c0c0c0c0c0c0c, %%r11\n\t" \
  "movabsq $0x0d0d0d0d0d0d0d0d, %%r12\n\t" \
  "movabsq $0x0e0e0e0e0e0e0e0e, %%r13\n\t" \
  "movabsq $0x0f0f0f0f0f0f0f0f, %%r14\n\t" \
  "movabsq $0x1010101010101010, %%r15\n\t"

// rsi and rdi are missing here because the asm statements name them as operands, and a register
// cannot be both operand and clobber.
#define ZEM_PATTERN_CLOBBERS \
  "rax", "rbx", "rcx", "rdx", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "cc", "memory"

// Addresses set up before the fork. The child inherits the mappings, so they mean the same there,
// and the parent can compare them with the report.
struct FaultTargets {
  char* guardPage;
  const void* marker;
  volatile unsigned char* pastEndOfFile;
};

// The pattern pushes the marker from rsi before overwriting rsi, so the marker is the top word of
// the stack when the store faults. The push is not undone, since control does not get past the
// store. Being kept out of line places the faulting instruction near this function's address,
// which the test checks.
[[gnu::noinline]] void writeGuardPage(const FaultTargets& t) {
  char* target = t.guardPage;
  const void* marker = t.marker;
  asm volatile(ZEM_LOAD_PATTERN "movb $1, (%%rdi)\n\t"
               : "+D"(target), "+S"(marker)
               :
               : ZEM_PATTERN_CLOBBERS);
}

// The faulting load does not complete, so al keeps its pattern byte and rax can be checked whole.
[[gnu::noinline]] void readGuardPage(const FaultTargets& t) {
  char* target = t.guardPage;
  const void* marker = t.marker;
  asm volatile(ZEM_LOAD_PATTERN "movb (%%rdi), %%al\n\t"
               : "+D"(target), "+S"(marker)
               :
               : ZEM_PATTERN_CLOBBERS);
}

// Clearing ecx makes the divisor zero, and the processor's divide error arrives as SIGFPE.
[[gnu::noinline]] void divideByZero(const FaultTargets&) {
  asm volatile("xorl %%ecx, %%ecx\n\tdivl %%ecx" : : : "eax", "ecx", "edx", "cc");
}

[[gnu::noinline]] void illegalInstruction(const FaultTargets&) { asm volatile("ud2"); }

// The mapped file is empty, so no part of the page is backed by it and the read raises SIGBUS
// rather than SIGSEGV. The empty asm statement uses the value that was read.
[[gnu::noinline]] void readPastEndOfFile(const FaultTargets& t) {
  unsigned char value = *t.pastEndOfFile;
  asm volatile("" : : "r"(value));
}

[[gnu::noinline]] void callAbort(const FaultTargets&) { std::abort(); }

// One kind of fault and what its report should say. inImage tells whether the exception address
// lies in the executable, and knownRegisters whether the fault function loaded the register
// pattern first.
struct FaultCase {
  const char* name;
  void (*fault)(const FaultTargets&);
  int signal;
  const char* code;
  const char* access;  // "writing", "reading" or nullptr
  bool inImage;
  bool knownRegisters;
};

// Each case forks a child that installs the reporter and faults; the parent then checks the signal
// that ended it and takes the report apart. An exit status of 2 would mean that installing failed,
// and 3 that the fault function returned.
TEST_F(CrashReporterTest, FaultsInAChildAreReportedAndTheChildDiesOfItsSignal) {
  const FaultCase cases[] = {
      {"write", writeGuardPage, SIGSEGV, "c0000005", "writing", true, true},
      {"read", readGuardPage, SIGSEGV, "c0000005", "reading", true, true},
      {"divide", divideByZero, SIGFPE, "c0000094", nullptr, true, false},
      {"illegal", illegalInstruction, SIGILL, "c000001d", nullptr, true, false},
      {"bus", readPastEndOfFile, SIGBUS, "c0000006", nullptr, true, false},
      {"abort", callAbort, SIGABRT, "40000015", nullptr, false, false},
  };
  std::uintptr_t base = 0;
  std::size_t size = 0;
  // A forked child keeps its parent's address layout, so the image base found here also holds for
  // the reports.
  ASSERT_TRUE(platform::executableImage(base, size));

  // Skips the readable page, leaving a pointer to the first byte of the unreadable one.
  unsigned char* guard = guardedBlock(page_) + page_;
  int file = open(dir_.file("bus").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  void* empty = mmap(nullptr, page_, PROT_READ, MAP_SHARED, file, 0);
  // The mapping outlives the descriptor, so the file can be closed here.
  close(file);
  ASSERT_NE(empty, MAP_FAILED);
  mappings_.push_back({empty, page_});
  FaultTargets targets{reinterpret_cast<char*>(guard),
                       reinterpret_cast<const void*>(&markerFunction),
                       static_cast<volatile unsigned char*>(empty)};

  // The order must match the report's rows, and it also fixes the pattern values checked below by
  // index.
  const char* names[] = {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
                         "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15"};

  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a case that wrote no report would be judged by the one left from the case
    // before.
    unlink(dir_.file("ZEM.CRASH").c_str());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!installCrashReporter(dir_.path().c_str(), "zem", "zem")) _exit(2);
      c.fault(targets);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);

    std::vector<std::string> lines = reportLines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "zem crash");
    std::string_view rest = lines[1];
    std::uint64_t code = 0;
    std::uint64_t address = 0;
    ASSERT_TRUE(take(rest, "exception ") && takeHex(rest, 8, code) && take(rest, " at ") &&
                takeHex(rest, 16, address))
        << lines[1];
    // hex16 gives 16 digits, and dropping the first eight leaves the width at which the report
    // prints the code.
    EXPECT_EQ(hex16(code).substr(8), c.code);
    std::uint64_t offset = 0;
    bool hasOffset = take(rest, " (exe + ");
    EXPECT_EQ(hasOffset, c.inImage) << lines[1];
    if (hasOffset) {
      ASSERT_TRUE(takeHex(rest, 8, offset) && take(rest, ")")) << lines[1];
      EXPECT_EQ(offset, address - base);
      EXPECT_LT(address - base, size);
    }
    if (c.access != nullptr) {
      std::uint64_t accessed = 0;
      ASSERT_TRUE(take(rest, ", ") && take(rest, c.access) && take(rest, " ") &&
                  takeHex(rest, 16, accessed))
          << lines[1];
      EXPECT_EQ(accessed, reinterpret_cast<std::uintptr_t>(guard));
    }
    // Nothing may be left over, so a case without an expected access also fails if the report
    // mentions one.
    EXPECT_EQ(rest, "") << lines[1];
    EXPECT_EQ(lines[2], "image base " + hex16(base));

    std::uint64_t registers[16];
    for (int line = 0; line < 4; ++line) {
      rest = lines[3 + line];
      for (int i = 0; i < 4; ++i) {
        // A space comes before each name but the first in a row, and the check after the loop
        // rejects a trailing one.
        ASSERT_TRUE((i == 0 || take(rest, " ")) && take(rest, names[line * 4 + i]) &&
                    take(rest, " ") && takeHex(rest, 16, registers[line * 4 + i]))
            << lines[3 + line];
      }
      EXPECT_EQ(rest, "") << lines[3 + line];
    }
    EXPECT_EQ(lines[7], "stack, exe + offsets:");

    std::uint64_t next = 0;  // stack lines rise in steps of whole words
    for (std::size_t i = 8; i < lines.size(); ++i) {
      rest = lines[i];
      std::uint64_t word = 0;
      ASSERT_TRUE(take(rest, "  [rsp+") && takeHex(rest, 4, offset) && take(rest, "] ") &&
                  takeHex(rest, 16, word) && rest.empty())
          << lines[i];
      // Offsets may skip words that failed the filter but must not repeat or go back: after 0008
      // the next is at least 0010.
      EXPECT_GE(offset, next);
      EXPECT_EQ(offset % 8, 0u);
      EXPECT_GT(word, 4096u);
      EXPECT_LT(word, size);
      next = offset + 8;
    }
    // At least the return address into this test lies on the stack.
    EXPECT_GT(lines.size(), 8u);

    if (c.knownRegisters) {
      // Leaves out rdi, which holds the target, and rbp and rsp, which the pattern does not set.
      // The value follows from the index: rbx at 1 is 0202020202020202, and r15 at 15 is
      // 1010101010101010.
      const int patterned[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15};
      for (int i : patterned) {
        EXPECT_EQ(registers[i], 0x0101010101010101ull * static_cast<std::uint64_t>(i + 1))
            << names[i];
      }
      EXPECT_EQ(registers[5], reinterpret_cast<std::uintptr_t>(guard));
      std::uintptr_t faultCode = reinterpret_cast<std::uintptr_t>(c.fault);
      // The address lies strictly after the function's start because the pattern's instructions
      // run before the one that faults.
      EXPECT_TRUE(address > faultCode && address < faultCode + 256);
      auto marker = reinterpret_cast<std::uintptr_t>(&markerFunction);
      // The marker was pushed last, so it must be the first stack line, at offset 0.
      EXPECT_EQ(lines[8], "  [rsp+0000] " + hex16(marker - base));
    }
  }
}

}  // namespace
}  // namespace zem
