// What a test does to the headless desktop: inject input, move the clock,
// run the loop, change the screens.

#include "platform/backend.h"
#include "platform/core/state.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/message_loop.h"

namespace zem::platform::headless {

namespace {

// Input calls fill in an event and hand it to queueInput; its messages reach the windows when the
// test pumps or runs a loop. Mouse events share the pointer position that mouseMove stores. The
// time calls alternate between moving the clock and dispatching, while runLoopFor leaves that to
// the backend's wait by setting fields it reads. The remaining calls set up the desktop or read
// the backend's window records without changing them.
void queue(InputEvent::Kind kind, Window window = nullptr) {
  InputEvent event;
  event.kind = kind;
  event.window = window;
  event.position = headlessState().pointer;
  queueInput(event);
}

}  // namespace

std::uint32_t clockNow() { return headlessState().clock.load(); }

void advanceClock(std::uint32_t ms) { moveClock(ms); }

void setClockListener(void (*listener)(std::uint32_t now, void* context), void* context) {
  auto& h = headlessState();
  h.clockListener = listener;
  h.clockContext = context;
}

std::size_t pump() {
  bool quitSeen = false;
  // dispatchReady reports a pending quit through the flag; it is dropped here, so callers learn
  // only the count.
  return dispatchReady(quitSeen);
}

// With a 60 ms timer and ms = 250, the clock stops at 60, 120, 180 and 240; the next timer is then
// 60 away with 10 left, so the loop ends and the last 10 ms pass in one move.
void runFor(std::uint32_t ms) {
  const std::uint32_t end = clockNow() + ms;
  for (;;) {
    // Timers due now must be dispatched before the next one is measured, or next would be 0 and
    // end the run early.
    pump();
    // Taken afresh on each round, because a handler or hook may have moved the clock during pump.
    const std::uint32_t left = end - clockNow();
    const std::uint32_t next = timeUntilNextTimer();
    // A due timer that pump left alone means a quit is pending: stop there.
    if (next == 0 || next == kWaitForever || next > left) break;
    advanceClock(next);
  }
  // After a pending quit this still moves the clock to the end, in one jump past any timers on the
  // way.
  advanceClock(end - clockNow());
  pump();
}

void setIdleHook(void (*hook)(void* context), void* context) {
  auto& h = headlessState();
  h.idleHook = hook;
  h.idleContext = context;
}

bool runLoopFor(std::uint32_t ms, void (*loop)(void* context), void* context) {
  auto& h = headlessState();
  // From here until the loop returns, the backend's wait moves the clock up to loopEnd instead of
  // sleeping or calling the idle hook.
  h.loopRunning = true;
  h.loopEnd = clockNow() + ms;
  h.loopStopped = false;
  loop(context);
  h.loopRunning = false;
  // Set only when wait reached the end and posted the quit itself, so a quit by the program gives
  // false.
  return h.loopStopped;
}

void setPeekHook(void (*hook)(void* context), void* context) {
  auto& h = headlessState();
  h.peekHook = hook;
  h.peekContext = context;
}

void mouseMove(Point screen) {
  // Stored before queueing, since queue copies the pointer into the event.
  headlessState().pointer = screen;
  queue(InputEvent::Kind::kMouseMove);
}

void mouseDown(std::int32_t button) {
  InputEvent event;
  event.kind = InputEvent::Kind::kButtonDown;
  event.position = headlessState().pointer;
  event.button = button;
  queueInput(event);
}

void mouseUp(std::int32_t button) {
  InputEvent event;
  event.kind = InputEvent::Kind::kButtonUp;
  event.position = headlessState().pointer;
  event.button = button;
  queueInput(event);
}

void click(Point screen, std::int32_t button) {
  // The move comes first because the press and release take their position from the stored
  // pointer.
  mouseMove(screen);
  mouseDown(button);
  mouseUp(button);
}

void wheel(std::int32_t delta) {
  InputEvent event;
  event.kind = InputEvent::Kind::kWheel;
  event.position = headlessState().pointer;
  event.delta = delta;
  queueInput(event);
}

void keyDown(std::uint32_t virtualKey, bool repeat) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKeyDown;
  event.key = virtualKey;
  event.repeat = repeat;
  queueInput(event);
}

void keyUp(std::uint32_t virtualKey) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKeyUp;
  event.key = virtualKey;
  queueInput(event);
}

void pressKey(std::uint32_t virtualKey) {
  keyDown(virtualKey);
  keyUp(virtualKey);
}

void setProgramFocus(bool focused, Window window) {
  // The window goes along in either case; for a loss it is normally the default nullptr.
  queue(focused ? InputEvent::Kind::kFocusGained : InputEvent::Kind::kFocusLost, window);
}

void requestClose(Window window) { queue(InputEvent::Kind::kCloseRequest, window); }

// Two paths make three events: one kDrop each, then a kDropComplete that closes the group. With
// count 0 only the closing event is queued.
void dropFiles(Point screen, const char* const* paths, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    InputEvent event;
    event.kind = InputEvent::Kind::kDrop;
    event.position = screen;
    event.path = paths[i];
    queueInput(event);
  }
  InputEvent done;
  done.kind = InputEvent::Kind::kDropComplete;
  done.position = screen;
  queueInput(done);
}

void changeDpi(Window window, std::uint32_t dpi) {
  InputEvent event;
  event.kind = InputEvent::Kind::kDpiChanged;
  event.window = window;
  event.dpi = dpi;
  queueInput(event);
}

void moveByUser(Window window, Point clientOrigin) {
  InputEvent event;
  event.kind = InputEvent::Kind::kMoved;
  event.window = window;
  // The position field carries the new client origin here, not the pointer, which stays where it
  // was.
  event.position = clientOrigin;
  queueInput(event);
}

void minimizeByUser(Window window, bool minimized) {
  InputEvent event;
  event.kind = InputEvent::Kind::kMinimized;
  event.window = window;
  // The repeat field carries the direction: false for minimising, true for restoring.
  event.repeat = !minimized;
  queueInput(event);
}

void setScreen(const Rect& screen, const Rect& workArea) {
  // Only the stored values change; no event is queued, unlike changeDpi, which tells a window.
  auto& h = headlessState();
  h.screen = screen;
  h.workArea = workArea;
}

void setScreenDpi(std::uint32_t dpi) { headlessState().dpi = dpi; }

void setFrameInsets(const Rect& insets) { headlessState().insets = insets; }

Cursor shownCursor() { return headlessState().shownCursor; }

bool mouseGrabbed() { return headlessState().grabbed; }

bool nativeWindowShown(Window window) {
  auto& natives = headlessState().natives;
  // find is used rather than [], so asking about an unknown or destroyed window adds no record.
  auto it = natives.find(window);
  return it != natives.end() && it->second.shown;
}

TopLevelKind nativeWindowKind(Window window) {
  auto& natives = headlessState().natives;
  auto it = natives.find(window);
  // An unknown window gives the same answer as a normal one, so this cannot tell whether a window
  // exists.
  return it == natives.end() ? TopLevelKind::kNormal : it->second.kind;
}

std::size_t presentCount(Window window) {
  auto& natives = headlessState().natives;
  auto it = natives.find(window);
  return it == natives.end() ? 0 : it->second.presents;
}

Surface shownIcon(Window window, bool large) {
  auto& natives = headlessState().natives;
  auto it = natives.find(window);
  if (it == natives.end()) return {};
  return large ? it->second.largeIcon : it->second.smallIcon;
}

}  // namespace zem::platform::headless
