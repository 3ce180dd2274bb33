#pragma once
// The seam between the platform's common code and a backend. The common code
// (window tree, queue, dispatch, timers, capture and focus rules, paint
// coalescing, compositing children into their top-level framebuffer) is the
// same for every backend; a backend only creates and presents top-level
// windows, waits for and translates input, keeps the clock, knows the
// screens, shows cursors, and delivers dropped files.
//
// Each backend library defines startPlatform (message_loop.h), which fills a
// Backend and calls installBackend. Backend functions run on the
// user-interface thread, except wake, which any thread may call.

#include <cstdint>

#include "platform/cursor.h"
#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::platform {

// What the common code tells a backend about a top-level window.
struct NativeWindowInfo {
  TopLevelKind kind = TopLevelKind::kNormal;
  Window owner = nullptr;
  Rect client;             // client area in screen coordinates
  std::int32_t scale = 1;  // see setWindowScale
  const char* title = "";
  bool topmost = false;
};

// Raw input and desktop events, as a backend reports them.
struct InputEvent {
  enum class Kind {
    kMouseMove,
    kButtonDown,  // button: 0 left, 1 right, 2 middle
    kButtonUp,
    kWheel,    // delta: multiples of kWheelDelta, positive away from the user
    kKeyDown,  // key: virtual key; repeat: an auto-repeat
    kKeyUp,
    kFocusGained,   // the program got the desktop's focus (window: which one)
    kFocusLost,     // the program lost it to another program
    kCloseRequest,  // the desktop asked to close `window`
    kExposed,       // `window` needs presenting again (its pixels are unchanged)
    kMoved,         // the desktop moved `window`: position = its new client origin
    kMinimized,     // `window` was minimised (repeat false) or restored (true)
    kDpiChanged,    // `window` now lies on a screen of `dpi`
    kDrop,          // a file path dropped on `window` at `position`
    kDropComplete,  // the end of the paths of one drop
  };
  Kind kind = Kind::kMouseMove;
  // The top-level window the event happened in, nullptr when not known (the
  // position is then in screen coordinates).
  Window window = nullptr;
  // Client coordinates of `window` in its own pixels (the desktop's divided
  // by the window's scale, rounding down), else screen coordinates.
  Point position;
  std::int32_t button = 0;
  std::int32_t delta = 0;
  std::uint32_t key = 0;
  bool repeat = false;
  std::uint32_t dpi = 96;
  const char* path = nullptr;  // kDrop; copied at once
};

// Queues an event; the common code turns it into messages when the loop
// fetches input. User-interface thread (or a backend that locks itself out
// of it); backends call it from poll and wait.
void queueInput(const InputEvent& event);

struct Backend {
  const char* name = "";
  // Milliseconds on the backend's clock (it also drives tickCount).
  std::uint32_t (*now)() = nullptr;
  // Turns every native event that is waiting into queueInput calls.
  void (*poll)() = nullptr;
  // Optional: called by peekMessage before it looks at the queue.
  void (*peek)() = nullptr;
  // Sleeps until a native event arrives, wake is called, or `timeoutMs`
  // passes (kWaitForever: no limit), then polls.
  void (*wait)(std::uint32_t timeoutMs) = nullptr;
  // Any thread: makes a running or the next wait return at once.
  void (*wake)() = nullptr;
  // Called last by shutdownPlatform, after every window was destroyed.
  void (*shutdown)() = nullptr;

  // Top-level windows. create returns false when the native window cannot
  // be made; the common code then fails createWindow.
  bool (*createWindow)(Window window, const NativeWindowInfo& info) = nullptr;
  void (*destroyWindow)(Window window) = nullptr;
  void (*showWindow)(Window window, bool visible, bool activate) = nullptr;
  // New client area in screen coordinates.
  void (*placeWindow)(Window window, const Rect& client) = nullptr;
  void (*setTitle)(Window window, const char* title) = nullptr;
  void (*setScale)(Window window, std::int32_t scale) = nullptr;
  void (*setIcon)(Window window, const Surface& small, const Surface& large) = nullptr;
  // Raise and give the desktop's focus (setForegroundWindow, activation).
  void (*raiseWindow)(Window window) = nullptr;
  // Shows `dirty` (framebuffer coordinates) of the composited framebuffer.
  void (*present)(Window window, const Surface& framebuffer, const Rect& dirty) = nullptr;

  Rect (*screenRect)() = nullptr;
  Rect (*workArea)(Point screen) = nullptr;
  std::uint32_t (*screenDpi)(Point screen) = nullptr;
  Rect (*frameInsets)(std::uint32_t style, std::uint32_t exStyle) = nullptr;

  // nullptr hides the pointer. The record tells a system cursor (systemId
  // not 0) from a mask cursor.
  void (*setCursor)(Cursor cursor) = nullptr;
  // Called once per cursor at shutdown so the backend frees its native one.
  void (*releaseCursor)(Cursor cursor) = nullptr;
  // Pointer grab at the desktop level while a capture exists.
  void (*grabMouse)(bool on) = nullptr;
};

// The cursor data the common code keeps; `native` belongs to the backend.
struct CursorRecord {
  std::uint32_t systemId = 0;  // 0 for a mask cursor
  std::int32_t width = 0, height = 0;
  Point hotSpot;
  std::uint8_t andMask[64 * 8] = {};  // rows of 8 bytes (64 bits)
  std::uint8_t xorMask[64 * 8] = {};
  void* native = nullptr;
};

// Makes `backend` (copied) the running one; called from startPlatform.
void installBackend(const Backend& backend);

}  // namespace zem::platform
