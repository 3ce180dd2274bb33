#pragma once
// The headless backend's own state. Internal to the headless backend.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/cursor.h"
#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::platform::headless {

struct NativeWindow {
  TopLevelKind kind = TopLevelKind::kNormal;
  bool shown = false;
  std::size_t presents = 0;
  Surface smallIcon;
  Surface largeIcon;
};

struct HeadlessState {
  std::atomic<std::uint32_t> clock{0};
  Point pointer;
  std::mutex mutex;
  std::condition_variable wakeup;
  bool woken = false;
  void (*idleHook)(void*) = nullptr;
  void* idleContext = nullptr;
  void (*peekHook)(void*) = nullptr;
  void* peekContext = nullptr;
  bool peeking = false;  // the peek hook is running
  void (*clockListener)(std::uint32_t, void*) = nullptr;
  void* clockContext = nullptr;
  // While runLoopFor runs: the clock's end, and whether the loop was told to stop.
  bool loopRunning = false;
  std::uint32_t loopEnd = 0;
  bool loopStopped = false;
  std::unordered_map<Window, NativeWindow> natives;
  Rect screen{0, 0, 1920, 1080};
  Rect workArea{0, 0, 1920, 1040};
  std::uint32_t dpi = 96;
  Rect insets;
  Cursor shownCursor = nullptr;
  bool grabbed = false;
};

HeadlessState& headlessState();

// Every move of the clock goes through here, so that its listener hears of it.
void moveClock(std::uint32_t ms);

}  // namespace zem::platform::headless
