#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace zem::platform {

struct Event {
  bool manualReset;
  bool signalled;
};

namespace {

// One lock and one condition for all events keeps waiting for either of two
// events simple and race-free; the program has a handful of events and every
// waiter re-checks its own, so a wake-up meant for another event costs only a
// loop turn.
std::mutex& eventLock() {
  static std::mutex lock;
  return lock;
}

std::condition_variable& eventChanged() {
  static std::condition_variable changed;
  return changed;
}

// Consumes the signal of an auto-reset event; true when `event` is signalled.
bool take(Event* event) {
  if (!event->signalled) {
    return false;
  }
  if (!event->manualReset) {
    event->signalled = false;
  }
  return true;
}

WaitResult waitFor(Event* first, Event* second, std::uint32_t timeoutMs) {
  if (first == nullptr) {
    return WaitResult::kFailed;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> hold(eventLock());
  for (;;) {
    if (take(first)) {
      return WaitResult::kFirst;
    }
    if (second != nullptr && take(second)) {
      return WaitResult::kSecond;
    }
    if (timeoutMs == kWaitForever) {
      eventChanged().wait(hold);
    } else if (eventChanged().wait_until(hold, deadline) == std::cv_status::timeout) {
      // The state may have changed together with the time-out.
      if (take(first)) {
        return WaitResult::kFirst;
      }
      if (second != nullptr && take(second)) {
        return WaitResult::kSecond;
      }
      return WaitResult::kTimeout;
    }
  }
}

}  // namespace

EventHandle createEvent(bool manualReset, bool initiallySignalled) {
  return new (std::nothrow) Event{manualReset, initiallySignalled};
}

void closeEvent(EventHandle event) {
  delete event;
}

bool setEvent(EventHandle event) {
  if (event == nullptr) {
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(eventLock());
    event->signalled = true;
  }
  eventChanged().notify_all();
  return true;
}

bool resetEvent(EventHandle event) {
  if (event == nullptr) {
    return false;
  }
  std::lock_guard<std::mutex> hold(eventLock());
  event->signalled = false;
  return true;
}

WaitResult waitEvent(EventHandle event, std::uint32_t timeoutMs) {
  return waitFor(event, nullptr, timeoutMs);
}

WaitResult waitEither(EventHandle first, EventHandle second, std::uint32_t timeoutMs) {
  if (second == nullptr) {
    return WaitResult::kFailed;
  }
  return waitFor(first, second, timeoutMs);
}

}  // namespace zem::platform
