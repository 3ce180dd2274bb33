#pragma once
// The millisecond tick count. Wraps around every 49.7 days, like the classic
// counter. A test backend may install its own clock.

#include <cstdint>

namespace zem::platform {

std::uint32_t tickCount();

using TickSource = std::uint32_t (*)();
// nullptr restores the system's monotonic clock.
void setTickSource(TickSource source);

}  // namespace zem::platform
