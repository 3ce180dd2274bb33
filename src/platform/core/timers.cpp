/*
 * Keeps window timers in a flat list and computes from it both the next timer message and how long
 * the loop may sleep. Nothing fires by itself: a timer shows up only when the loop asks for a due
 * one.
 */
#include <algorithm>

#include "platform/core/state.h"

namespace zem::platform {

namespace {

constexpr std::uint32_t kMinimumPeriod = 10;

// Tick counts wrap: compare by signed distance.
std::int32_t untilDue(const Timer& timer, std::uint32_t now) {
  // With due = 5 and now = 0xFFFFFFFB the difference is 10, although due is the smaller number.
  // This holds while the two are less than 2^31 ms apart.
  return static_cast<std::int32_t>(timer.due - now);
}

}  // namespace

bool setTimer(Window window, std::uintptr_t id, std::uint32_t periodMs) {
  auto& timers = platformState().timers;
  if (!isWindow(window)) return false;
  // A period of 0 becomes 10 ms; without the minimum such a timer would be due at every fetch.
  const std::uint32_t period = std::max(periodMs, kMinimumPeriod);
  const std::uint32_t due = platformNow() + period;
  for (auto& t : timers) {
    // Setting an existing window and id pair restarts that timer instead of adding a second one.
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = due;
      return true;
    }
  }
  timers.push_back({window, id, period, due});
  return true;
}

bool killTimer(Window window, std::uintptr_t id) {
  return std::erase_if(platformState().timers,
                       [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void removeTimersOf(Window window) {
  std::erase_if(platformState().timers, [&](const Timer& t) { return t.window == window; });
}

std::uint32_t timeUntilNextTimer() {
  const auto& timers = platformState().timers;
  if (timers.empty()) return kWaitForever;
  const std::uint32_t now = platformNow();
  std::int32_t best = untilDue(timers.front(), now);
  for (const auto& t : timers) best = std::min(best, untilDue(t, now));
  // An overdue timer gives 0, so the loop does not sleep.
  return best <= 0 ? 0 : static_cast<std::uint32_t>(best);
}

// The earliest due timer; with `take`, it is rescheduled a period from now
// (missed periods are not made up for).
bool dueTimer(Message& message, bool take) {
  auto& timers = platformState().timers;
  const std::uint32_t now = platformNow();
  Timer* best = nullptr;
  for (auto& t : timers) {
    if (untilDue(t, now) > 0) continue;
    // The most overdue timer wins, and on a tie the one earlier in the list.
    if (!best || untilDue(t, now) < untilDue(*best, now)) best = &t;
  }
  if (!best) return false;
  message = Message{};
  message.window = best->window;
  message.message = kMsgTimer;
  message.wParam = best->id;
  // With period 10, due 100 and now 135, the next due time is 145 and one message stands for the
  // missed ones. Without `take` the timer stays due.
  if (take) best->due = now + best->period;
  return true;
}

}  // namespace zem::platform
