// The headless backend's side of the seam: an in-memory desktop whose clock
// moves only when told to (or by the time a loop slept).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/core/state.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/message_loop.h"

namespace zem::platform {

namespace headless {

// These functions are the table through which the platform core reaches an in-memory desktop, and
// they share one state object with the test-facing calls. startPlatform shuts down what ran
// before, resets that state, then installs the table. When the message loop has nothing to do,
// wait lets time pass in one of three ways: along the clock inside runLoopFor, through the idle
// hook, or by a real sleep. Window calls only update a record per window, which tests read back
// later.
HeadlessState& headlessState() {
  static HeadlessState state;
  return state;
}

void moveClock(std::uint32_t ms) {
  auto& h = headlessState();
  h.clock += ms;
  // The listener runs after the addition, so it sees the new time; a move of 0 ms also reaches it.
  if (h.clockListener) h.clockListener(h.clock.load(), h.clockContext);
}

namespace {

std::uint32_t now() { return headlessState().clock.load(); }

void poll() {}

void peek() {
  auto& h = headlessState();
  // The flag stops a hook that peeks at the queue from calling itself without end.
  if (!h.peekHook || h.peeking) return;
  h.peeking = true;
  h.peekHook(h.peekContext);
  h.peeking = false;
}

// Idle inside runLoopFor: time passes at once, up to the end, where the loop
// is told to stop.
void passLoopTime(std::uint32_t timeoutMs) {
  auto& h = headlessState();
  // Unsigned subtraction gives the right distance even when the end has wrapped past the top of 32
  // bits.
  const std::uint32_t left = h.loopEnd - h.clock.load();
  if (left == 0) {
    // The quit is posted once per run, and loopStopped later tells runLoopFor that time ran out.
    if (!h.loopStopped) {
      h.loopStopped = true;
      postQuitMessage(0);
    }
    return;
  }
  // With 10 ms left and a timer due in 60, the clock moves by 10 and the next idle call posts the
  // quit.
  moveClock(timeoutMs < left ? timeoutMs : left);
}

void wait(std::uint32_t timeoutMs) {
  auto& h = headlessState();
  // runLoopFor comes first, so an idle hook that is set stays silent during it.
  if (h.loopRunning) {
    passLoopTime(timeoutMs);
    return;
  }
  if (h.idleHook) {
    h.idleHook(h.idleContext);
    return;
  }
  std::unique_lock lock(h.mutex);
  const auto start = std::chrono::steady_clock::now();
  bool woken = true;
  if (timeoutMs == kWaitForever) {
    // The predicate makes a wake that came before this wait end it at once, and ignores spurious
    // wakeups.
    h.wakeup.wait(lock, [&] { return h.woken; });
  } else {
    woken = h.wakeup.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return h.woken; });
  }
  h.woken = false;
  // Released before the clock moves, so the listener runs without the mutex held.
  lock.unlock();
  // A timeout counts as exactly the time asked for, however late the thread really woke; an early
  // wake counts the measured time, capped at the timeout.
  std::uint32_t slept = timeoutMs;
  if (woken) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
    slept = static_cast<std::uint32_t>(std::min<long long>(elapsed, timeoutMs));
  }
  if (slept != kWaitForever) moveClock(slept);
}

void wake() {
  auto& h = headlessState();
  {
    std::lock_guard lock(h.mutex);
    h.woken = true;
  }
  h.wakeup.notify_all();
}

void shutdown() {
  auto& h = headlessState();
  h.natives.clear();
  h.idleHook = nullptr;
  h.idleContext = nullptr;
  h.peekHook = nullptr;
  h.peekContext = nullptr;
  h.shownCursor = nullptr;
  h.grabbed = false;
  setTickSource(nullptr);
}

bool createWindow(Window window, const NativeWindowInfo& info) {
  NativeWindow native;
  native.kind = info.kind;
  // Assignment replaces an older record under the same handle, so the presents start again at 0.
  headlessState().natives[window] = native;
  return true;
}

void destroyWindow(Window window) { headlessState().natives.erase(window); }

void showWindow(Window window, bool visible, bool) {
  headlessState().natives[window].shown = visible;
}

void present(Window window, const Surface&, const Rect&) {
  headlessState().natives[window].presents += 1;
}

void setIcon(Window window, const Surface& small, const Surface& large) {
  NativeWindow& native = headlessState().natives[window];
  native.smallIcon = small;
  native.largeIcon = large;
}

Rect screenRect() { return headlessState().screen; }
Rect workArea(Point) { return headlessState().workArea; }
std::uint32_t screenDpi(Point) { return headlessState().dpi; }

Rect insetsFor(std::uint32_t style, std::uint32_t) {
  // One shared bit is enough, which is how a kStyleCaption window gets the insets too.
  return (style & kStyleDialogFrame) ? headlessState().insets : Rect{};
}

void setCursor(Cursor cursor) { headlessState().shownCursor = cursor; }
void grabMouse(bool on) { headlessState().grabbed = on; }

}  // namespace

}  // namespace headless

bool startPlatform() {
  using namespace headless;
  shutdownPlatform();
  auto& h = headlessState();
  // Set directly and not through moveClock, so the listener is not told of the restart.
  h.clock = 0;
  h.pointer = {};
  h.woken = false;
  h.screen = {0, 0, 1920, 1080};
  h.workArea = {0, 0, 1920, 1040};
  h.dpi = 96;
  h.insets = {};
  setTickSource(&now);
  Backend backend;
  backend.name = "headless";
  backend.now = &now;
  backend.poll = &poll;
  backend.peek = &peek;
  backend.wait = &wait;
  backend.wake = &wake;
  backend.shutdown = &shutdown;
  backend.createWindow = &createWindow;
  backend.destroyWindow = &destroyWindow;
  backend.showWindow = &showWindow;
  backend.present = &present;
  backend.setIcon = &setIcon;
  backend.screenRect = &screenRect;
  backend.workArea = &workArea;
  backend.screenDpi = &screenDpi;
  backend.frameInsets = &insetsFor;
  backend.setCursor = &setCursor;
  backend.grabMouse = &grabMouse;
  installBackend(backend);
  return true;
}

}  // namespace zem::platform
