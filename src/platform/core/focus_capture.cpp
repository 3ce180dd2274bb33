/*
 * Keeps the active window, the keyboard focus and the mouse capture in the shared state and tells
 * the windows about each change. Focusing a window first activates its top-level window, and
 * activation can in turn set the focus through the default window procedure, so the two call each
 * other. Messages run procedures that may change this state or destroy windows, which is why the
 * state is written before the gaining window is told and checked again after a send.
 */
#include "platform/core/state.h"

namespace zem::platform {

namespace {

bool inside(Window root, Window window) {
  return root && window && (window == root || isChild(root, window));
}

// The enabled, visible popup of `owner` highest in the z-order, looking
// through disabled popups into theirs (a dialog over the progress window).
Window enabledOwnedPopup(Window owner) {
  const std::vector<Window>& list = platformState().topLevels;
  // The topmost window is at the back of the list, hence the walk in reverse.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    WindowRecord* r = findWindow(*it);
    if (!r || r->owner != owner || !r->visible) continue;
    if (!(r->style & kStyleDisabled)) return *it;
    if (Window deeper = enabledOwnedPopup(*it)) return deeper;
  }
  return nullptr;
}

// The window that takes the focus the desktop gives to `window`: a disabled
// one hands it on to its enabled popup (the progress window, a dialog), as
// desktops do; nullptr when none can take it.
Window focusTarget(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r || r->parent || (r->exStyle & (kExStyleNoActivate | kExStyleTransparent))) {
    return nullptr;
  }
  return (r->style & kStyleDisabled) ? enabledOwnedPopup(window) : window;
}

void notifyAllTopLevels(std::uint32_t message, WParam wParam) {
  // Works on a copy, since a procedure may create or destroy windows while the loop runs; isWindow
  // then skips those that are gone.
  std::vector<Window> list = platformState().topLevels;
  for (Window w : list) {
    if (isWindow(w)) sendMessage(w, message, wParam, 0);
  }
}

}  // namespace

Window activateWindow(Window topLevel, std::uint32_t how) {
  auto& state = platformState();
  Window old = state.active;
  WindowRecord* r = findWindow(topLevel);
  if (!r || r->parent || topLevel == old) return old;
  if (WindowRecord* o = findWindow(old)) {
    // The focus is noted before the message goes out, because the procedure may move it; the
    // default handling of kMsgActivate restores it later.
    if (inside(old, state.focus)) o->lastFocus = state.focus;
    sendMessage(old, kMsgActivate, kActivateInactive, reinterpret_cast<LParam>(topLevel));
  }
  // The window losing activation may have destroyed the new one in its procedure, so the earlier
  // record cannot be used.
  r = findWindow(topLevel);
  if (!r || r->destroying) return old;
  // Must be set before kMsgActivate is sent: its default handling calls setFocus, which would
  // start the activation again if the window were not yet active.
  state.active = topLevel;
  state.lastActive = topLevel;
  raiseAmongSiblings(*r);
  if (state.programFocused && state.backend.raiseWindow) state.backend.raiseWindow(topLevel);
  sendMessage(topLevel, kMsgActivate, how, reinterpret_cast<LParam>(old));
  // A procedure that handled the activation itself may have left the focus
  // in the window that was active before.
  if (state.active == topLevel && state.focus && !inside(topLevel, state.focus)) {
    setFocus(nullptr);
  }
  return old;
}

Window setActiveWindow(Window window) {
  auto& state = platformState();
  if (!window) {
    Window old = state.active;
    if (old) {
      if (inside(old, state.focus)) setFocus(nullptr);
      state.active = nullptr;
      sendMessage(old, kMsgActivate, kActivateInactive, 0);
    }
    return old;
  }
  Window top = topLevelOf(window);
  if (!top) return nullptr;
  return activateWindow(top, kActivateActive);
}

Window activeWindow() { return platformState().active; }

Window foregroundWindow() {
  auto& state = platformState();
  return state.programFocused ? state.active : nullptr;
}

bool setForegroundWindow(Window window) {
  auto& state = platformState();
  Window top = topLevelOf(window);
  if (!top) return false;
  // Raised even when the program lacks the focus, unlike in activateWindow, which leaves the
  // desktop's order alone in that case.
  if (state.backend.raiseWindow) state.backend.raiseWindow(top);
  activateWindow(top, kActivateActive);
  return true;
}

// Returns the window that had the focus on entry, or nullptr if the given window does not exist. A
// null window just removes the focus.
Window setFocus(Window window) {
  auto& state = platformState();
  Window old = state.focus;
  if (!window) {
    if (old) {
      state.focus = nullptr;
      sendMessage(old, kMsgKillFocus, 0, 0);
    }
    return old;
  }
  if (!isWindow(window)) return nullptr;
  Window top = topLevelOf(window);
  if (state.active != top) activateWindow(top, kActivateActive);
  // Activation may already have given the focus to this window or destroyed it; in both cases
  // nothing is left to do.
  if (state.focus == window || !isWindow(window)) return old;
  // This can differ from old, since the activation above may have moved the focus in between.
  Window previous = state.focus;
  state.focus = window;
  if (previous) sendMessage(previous, kMsgKillFocus, reinterpret_cast<WParam>(window), 0);
  // The procedure that lost the focus may have passed it elsewhere, and then this window must not
  // be told it has it.
  if (state.focus == window) {
    sendMessage(window, kMsgSetFocus, reinterpret_cast<WParam>(previous), 0);
  }
  return old;
}

Window focusWindow() { return platformState().focus; }

Window setCapture(Window window) {
  auto& state = platformState();
  Window old = state.capture;
  if (!isWindow(window) || window == old) return old;
  state.capture = window;
  // The backend grab starts only with the first capture; handing the capture from one window to
  // another keeps the grab that is in place.
  if (!old && state.systemCapture && state.backend.grabMouse) state.backend.grabMouse(true);
  if (old) sendMessage(old, kMsgCaptureChanged, 0, reinterpret_cast<LParam>(window));
  return old;
}

bool releaseCapture() {
  auto& state = platformState();
  Window old = state.capture;
  if (!old) return true;
  // Cleared before the message, so that a procedure calling releaseCapture in reply finds no
  // capture and the calls do not recurse.
  state.capture = nullptr;
  if (state.systemCapture && state.backend.grabMouse) state.backend.grabMouse(false);
  sendMessage(old, kMsgCaptureChanged, 0, 0);
  return true;
}

Window captureWindow() { return platformState().capture; }

void setSystemMouseCapture(bool on) {
  auto& state = platformState();
  if (state.systemCapture == on) return;
  // Switching the setting during a capture takes or drops the backend grab at once.
  if (state.capture && state.backend.grabMouse) state.backend.grabMouse(on);
  state.systemCapture = on;
}

void programFocusLost() {
  auto& state = platformState();
  if (!state.programFocused) return;
  state.programFocused = false;
  releaseCapture();
  if (Window a = state.active) {
    if (WindowRecord* r = findWindow(a); r && inside(a, state.focus)) r->lastFocus = state.focus;
    // programFocusGained falls back to this window when the desktop names none that can take the
    // focus.
    state.lastActive = a;
    state.active = nullptr;
    sendMessage(a, kMsgActivate, kActivateInactive, 0);
  }
  notifyAllTopLevels(kMsgActivateApp, 0);
  setFocus(nullptr);
  // No key releases arrive while another program has the focus.
  for (auto& k : state.physical) k = 0;
  // Clears the down bit but keeps the toggle bit, so 0x81 becomes 0x01.
  for (auto& k : state.keys) k &= static_cast<std::uint8_t>(~0x80);
}

void programFocusGained(Window window) {
  auto& state = platformState();
  Window target = focusTarget(window);
  // When the program already has the focus this is only a switch between its windows, so
  // kMsgActivateApp is not sent again.
  if (state.programFocused) {
    if (target && target != state.active) activateWindow(target, kActivateActive);
    return;
  }
  state.programFocused = true;
  notifyAllTopLevels(kMsgActivateApp, 1);
  if (!target) target = focusTarget(state.lastActive);
  if (target && isWindowVisible(target)) activateWindow(target, kActivateActive);
}

}  // namespace zem::platform
