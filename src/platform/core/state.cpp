/*
 * Owns the single platform state and the backend's lifetime. The other platform code reaches
 * windows and the clock through the lookups here. A backend is installed before message loops can
 * run, and shutdown takes everything down in dependency order so that a backend can be installed
 * again.
 */
#include "platform/core/state.h"

#include "platform/clock.h"

namespace zem::platform {

PlatformState& platformState() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static PlatformState state;
  return state;
}

WindowRecord* findWindow(Window window) {
  auto& windows = platformState().windows;
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
  // A stale or null handle simply yields null. The map owns the record, so the pointer must not be
  // kept across calls that can destroy the window.
  return it == windows.end() ? nullptr : it->second.get();
}

std::uint32_t platformNow() {
  const auto& backend = platformState().backend;
  // Message times and timers share this clock, so a backend that supplies its own drives both.
  return backend.now ? backend.now() : tickCount();
}

void installBackend(const Backend& backend) {
  auto& state = platformState();
  state.backend = backend;
  state.started = true;
  state.programFocused = true;
}

const char* platformBackendName() {
  auto& state = platformState();
  return state.started ? state.backend.name : nullptr;
}

void shutdownPlatform() {
  auto& state = platformState();
  if (!state.started) return;
  // Topmost first, as the desktop would tear them down.
  while (!state.topLevels.empty()) {
    Window top = state.topLevels.back();
    destroyWindow(top);
    // Guarantees progress: if destroyWindow left the window in the list, the loop would otherwise
    // never end.
    if (!state.topLevels.empty() && state.topLevels.back() == top) state.topLevels.pop_back();
  }
  // Windows go before classes, because each record holds a plain pointer to its class.
  state.windows.clear();
  state.classes.clear();
  state.timers.clear();
  state.input.clear();
  state.ready.reset();
  state.drops.clear();
  state.dropPaths.clear();
  {
    std::lock_guard lock(state.mutex);
    state.posted.clear();
    state.quitPending = false;
    state.quitCode = 0;
    state.liveHandles.clear();
    state.wakeHook = nullptr;
  }
  // Cursors are released while their records still exist and before the backend is shut down and
  // replaced below.
  if (state.backend.releaseCursor) {
    for (auto& [id, cursor] : state.systemCursors) state.backend.releaseCursor(cursor.get());
    for (auto& cursor : state.maskCursors) state.backend.releaseCursor(cursor.get());
  }
  state.systemCursors.clear();
  state.maskCursors.clear();
  state.cursor = nullptr;
  state.focus = state.active = state.capture = state.lastActive = nullptr;
  state.dropWindow = nullptr;
  state.lastClickWindow = nullptr;
  state.lastClickButton = -1;
  state.systemCapture = true;
  for (auto& k : state.keys) k = 0;
  for (auto& k : state.physical) k = 0;
  state.cursorPos = {};
  if (state.backend.shutdown) state.backend.shutdown();
  state.backend = Backend{};
  state.started = false;
}

}  // namespace zem::platform
