#pragma once
// Manual- and auto-reset events, the only way the program's threads wait for
// each other. Every call is safe from any thread, including an audio callback:
// setting an event only takes a short internal lock and never blocks on a
// waiter.

#include <cstdint>

namespace zem::platform {

struct Event;
using EventHandle = Event*;

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// A manual-reset event stays signalled until resetEvent; an auto-reset event
// is cleared again by the one wait it releases. nullptr when out of memory.
EventHandle createEvent(bool manualReset, bool initiallySignalled);
// Nothing happens for nullptr. No thread may be waiting on it any more.
void closeEvent(EventHandle event);

bool setEvent(EventHandle event);
bool resetEvent(EventHandle event);

enum class WaitResult {
  kFirst,   // the (first) event was signalled
  kSecond,  // the second event was signalled and the first was not
  kTimeout,
  kFailed,  // a null handle
};

// Waits up to `timeoutMs` milliseconds (0 polls, kWaitForever never times
// out) for the event.
WaitResult waitEvent(EventHandle event, std::uint32_t timeoutMs);
// Waits for whichever of two events is signalled first. When both are, the
// first wins and only it is consumed (if it auto-resets).
WaitResult waitEither(EventHandle first, EventHandle second, std::uint32_t timeoutMs);

}  // namespace zem::platform
