#pragma once
// Interception of fatal faults. The handler runs on an alternate stack inside
// a signal handler: it may only use async-signal-safe calls (open, write,
// lseek, close; no heap, no stdio, no locks). When it returns, the signal's
// default action is restored and the signal raised again, so the process
// ends the way it would have without the hook.

#include <cstddef>
#include <cstdint>

namespace zem::platform {

#if defined(__x86_64__)
// The general registers in the order a report lists them, four a line.
inline constexpr const char* kFaultRegisterNames[] = {
    "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
    "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
};
inline constexpr const char* kStackPointerName = "rsp";
#else
#error "fault hook: no register layout for this architecture"
#endif
inline constexpr int kFaultRegisterCount =
    static_cast<int>(sizeof kFaultRegisterNames / sizeof kFaultRegisterNames[0]);

// Classic exception codes, so that a report reads the same on every system.
enum : std::uint32_t {
  kFaultAccessViolation = 0xC0000005,        // SIGSEGV
  kFaultInPageError = 0xC0000006,            // SIGBUS, a mapped page that cannot be read
  kFaultMisalignment = 0x80000002,           // SIGBUS, misaligned access
  kFaultIllegalInstruction = 0xC000001D,     // SIGILL
  kFaultPrivilegedInstruction = 0xC0000096,  // SIGILL, privileged opcode
  kFaultFloatDivideByZero = 0xC000008E,      // SIGFPE
  kFaultFloatInexact = 0xC000008F,           // SIGFPE
  kFaultFloatInvalid = 0xC0000090,           // SIGFPE, and any other floating fault
  kFaultFloatOverflow = 0xC0000091,          // SIGFPE
  kFaultFloatUnderflow = 0xC0000093,         // SIGFPE
  kFaultIntegerDivideByZero = 0xC0000094,    // SIGFPE
  kFaultIntegerOverflow = 0xC0000095,        // SIGFPE
  kFaultAbort = 0x40000015,                  // SIGABRT
};

// What a report needs to know about one fault.
struct FaultRecord {
  int signal;
  std::uint32_t code;
  std::uintptr_t address;  // the faulting instruction
  bool hasAccess;          // a page fault: accessWrite and accessAddress are known
  bool accessWrite;
  std::uintptr_t accessAddress;
  // The executable's own mapping, measured when the hook was installed.
  std::uintptr_t imageBase;
  std::size_t imageSize;
  std::uint64_t registers[kFaultRegisterCount];  // kFaultRegisterNames order
  std::uintptr_t stackPointer;
  // Reads one word without faulting; false when it cannot be read.
  bool (*readWord)(std::uintptr_t address, std::uint64_t& word);
};

using FaultHandler = void (*)(const FaultRecord& fault);

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate stack of
// the calling thread (call it from the main thread at start-up). Faults on
// other threads are caught too: threads made by startThread (thread.h) get
// an alternate stack of their own, so even an overflow of a worker's stack
// is reported. Only the first fault is handed to `handler`; a fault on
// another thread meanwhile waits for it.
bool installFaultHook(FaultHandler handler);

// The executable's mapping: lowest loaded address and the extent of all its
// loadable segments.
bool executableImage(std::uintptr_t& base, std::size_t& size);

// Reads a word of our own memory through the kernel, so an unmapped or
// protected address gives false instead of a second fault. Async-signal-safe;
// one caller at a time.
bool readMemoryWord(std::uintptr_t address, std::uint64_t& word);

}  // namespace zem::platform
