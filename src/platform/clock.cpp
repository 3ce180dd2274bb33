/*
 * Gives a millisecond count from the installed source, or from the system's monotonic clock when
 * none is installed. The atomic pointer lets the source change while other threads ask for the
 * time.
 */
#include "platform/clock.h"

#include <atomic>
#include <time.h>

namespace zem::platform {

namespace {

std::atomic<TickSource> installedSource{nullptr};

std::uint32_t monotonicTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  // Keeping the low 32 bits makes 4294967295 wrap to 0.
  return static_cast<std::uint32_t>(ms);
}

}  // namespace

std::uint32_t tickCount() {
  TickSource source = installedSource.load(std::memory_order_acquire);
  return source != nullptr ? source() : monotonicTicks();
}

void setTickSource(TickSource source) { installedSource.store(source, std::memory_order_release); }

}  // namespace zem::platform
