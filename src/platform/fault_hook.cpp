#include "platform/fault_hook.h"

#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>

namespace zem::platform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr long kPageFaultTrap = 14;
constexpr unsigned long kPageFaultWriteBit = 2;

FaultHandler gHandler = nullptr;
std::uintptr_t gImageBase = 0;
std::size_t gImageSize = 0;
// 0: no fault yet, 1: the first fault is being handled, 2: it has been.
std::atomic<int> gFaultState{0};
int gProbePipe[2] = {-1, -1};
// Big enough for the handler and the report's number conversions, also with
// the sanitizers' larger frames.
alignas(16) unsigned char gAlternateStack[64 * 1024];

std::uint32_t faultCode(int signal, int detail) {
  switch (signal) {
    case SIGSEGV:
      return kFaultAccessViolation;
    case SIGBUS:
      return detail == BUS_ADRALN ? kFaultMisalignment : kFaultInPageError;
    case SIGILL:
      return detail == ILL_PRVOPC || detail == ILL_PRVREG ? kFaultPrivilegedInstruction
                                                          : kFaultIllegalInstruction;
    case SIGFPE:
      switch (detail) {
        case FPE_INTDIV:
          return kFaultIntegerDivideByZero;
        case FPE_INTOVF:
          return kFaultIntegerOverflow;
        case FPE_FLTDIV:
          return kFaultFloatDivideByZero;
        case FPE_FLTOVF:
          return kFaultFloatOverflow;
        case FPE_FLTUND:
          return kFaultFloatUnderflow;
        case FPE_FLTRES:
          return kFaultFloatInexact;
        default:
          return kFaultFloatInvalid;
      }
    default:
      return kFaultAbort;
  }
}

FaultRecord describeFault(int signal, const siginfo_t& info, const ucontext_t& context) {
  const greg_t* gregs = context.uc_mcontext.gregs;
  FaultRecord record{};
  record.signal = signal;
  record.code = faultCode(signal, info.si_code);
  record.address = static_cast<std::uintptr_t>(gregs[REG_RIP]);
  // Only a page fault knows the address it touched and whether it wrote;
  // a SIGSEGV sent by kill() or a protection fault does not.
  record.hasAccess = signal == SIGSEGV && info.si_code > 0 && gregs[REG_TRAPNO] == kPageFaultTrap;
  if (record.hasAccess) {
    record.accessWrite = (static_cast<unsigned long>(gregs[REG_ERR]) & kPageFaultWriteBit) != 0;
    record.accessAddress = reinterpret_cast<std::uintptr_t>(info.si_addr);
  }
  record.imageBase = gImageBase;
  record.imageSize = gImageSize;
  constexpr int kOrder[kFaultRegisterCount] = {
      REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP,
      REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15,
  };
  for (int i = 0; i < kFaultRegisterCount; ++i) {
    record.registers[i] = static_cast<std::uint64_t>(gregs[kOrder[i]]);
  }
  record.stackPointer = static_cast<std::uintptr_t>(gregs[REG_RSP]);
  record.readWord = readMemoryWord;
  return record;
}

void onFault(int signal, siginfo_t* info, void* context) {
  int expected = 0;
  if (gFaultState.compare_exchange_strong(expected, 1)) {
    gHandler(describeFault(signal, *info, *static_cast<const ucontext_t*>(context)));
    gFaultState.store(2);
  } else {
    // Reporting a second fault would overwrite the first report, and
    // ending the process now would cut it short.
    while (gFaultState.load() != 2) {
      timespec pause{0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // Blocked until the handler returns; then the default action ends us.
  raise(signal);
}

int findExecutable(dl_phdr_info* info, std::size_t, void* data) {
  auto* range = static_cast<std::uintptr_t*>(data);
  std::uintptr_t low = UINTPTR_MAX;
  std::uintptr_t high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    std::uintptr_t end = start + segment.p_memsz;
    if (start < low) low = start;
    if (end > high) high = end;
  }
  range[0] = low;
  range[1] = high;
  return 1;  // the first entry is the executable itself
}

bool openProbePipe() {
  return gProbePipe[0] >= 0 || pipe2(gProbePipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

}  // namespace

bool executableImage(std::uintptr_t& base, std::size_t& size) {
  std::uintptr_t range[2] = {UINTPTR_MAX, 0};
  dl_iterate_phdr(findExecutable, range);
  if (range[0] >= range[1]) return false;
  auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  base = range[0] & ~(page - 1);
  size = ((range[1] + page - 1) & ~(page - 1)) - base;
  return true;
}

bool readMemoryWord(std::uintptr_t address, std::uint64_t& word) {
  // The kernel copies the word into the pipe and reports an unreadable
  // address as an error rather than a signal. The raw system call keeps
  // memory checkers from vetting a read that is meant to go anywhere.
  if (!openProbePipe()) return false;
  if (syscall(SYS_write, gProbePipe[1], address, sizeof word) != static_cast<long>(sizeof word)) {
    return false;
  }
  return read(gProbePipe[0], &word, sizeof word) == static_cast<ssize_t>(sizeof word);
}

bool installFaultHook(FaultHandler handler) {
  if (handler == nullptr || !executableImage(gImageBase, gImageSize) || !openProbePipe()) {
    return false;
  }
  gHandler = handler;

  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  if (sigaltstack(&stack, nullptr) != 0) return false;

  struct sigaction action {};
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the handler then ends the process at once instead of
  // entering it again.
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kFatalSignals) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

}  // namespace zem::platform
