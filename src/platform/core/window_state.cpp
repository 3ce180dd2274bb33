/*
 * Shows, hides, enables and disables windows, and moves capture, focus and activation away from
 * windows that can no longer hold them. Hiding or destroying the active top-level window hands
 * activation to a successor chosen from its owner and the stacking order. Visibility and input are
 * judged along the whole parent chain, while each record stores just its own flags. Messages sent
 * on the way may destroy the window, so showWindow and enableWindow look its record up again
 * afterwards.
 */
#include "platform/core/state.h"

namespace zem::platform {

namespace {

bool activates(std::int32_t command, const WindowRecord& record) {
  if (command == kShowNoActivate || command == kShowNa || command == kShowMinimized) return false;
  if (record.exStyle & (kExStyleNoActivate | kExStyleTransparent)) return false;
  return true;
}

// Another top-level window to activate when `leaving` stops being active:
// its owner when that can take it, else the topmost one that can.
Window successorOf(Window leaving) {
  // A candidate must be visible, enabled and not being destroyed, and its style must permit
  // activation.
  auto canActivate = [leaving](Window w) {
    WindowRecord* r = findWindow(w);
    return r && w != leaving && r->visible && !r->destroying && !(r->style & kStyleDisabled) &&
           !(r->exStyle & (kExStyleNoActivate | kExStyleTransparent));
  };
  Window owner = ownerWindow(leaving);
  if (canActivate(owner)) return owner;
  const auto& list = platformState().topLevels;
  // Walked backwards because the end of the list is the top of the stack.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    WindowRecord* r = findWindow(*it);
    if (!canActivate(*it)) continue;
    // Popup lists and tooltips belong to another window's moment.
    if (topLevelKind(r->style, r->exStyle, r->owner != nullptr) == TopLevelKind::kPopupMenu) {
      continue;
    }
    return *it;
  }
  return nullptr;
}

}  // namespace

// Works while the record and its parent links still exist, since isChild has to recognise the
// descendants. Capture goes first, then activation, then any focus still inside: a child's focus
// passes to its parent, a top-level window's is cleared.
void forgetWindowInFocus(Window root) {
  auto& state = platformState();
  auto inside = [root](Window w) { return w && (w == root || isChild(root, w)); };
  if (inside(state.capture)) releaseCapture();
  WindowRecord* r = findWindow(root);
  if (!r) return;
  if (!r->parent && state.active == root) {
    Window next = successorOf(root);
    if (next) {
      setActiveWindow(next);
    } else {
      if (inside(state.focus)) setFocus(nullptr);
      state.active = nullptr;
    }
  }
  if (inside(state.focus)) setFocus(r->parent && isWindow(r->parent) ? r->parent : nullptr);
  if (inside(state.lastActive)) state.lastActive = nullptr;
}

// Returns whether the window was visible before, not whether the call succeeded.
bool showWindow(Window window, std::int32_t command) {
  auto& state = platformState();
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  const bool wasVisible = r->visible;
  const bool show = command != kShowHide;
  if (show == wasVisible) {
    // Showing a visible top-level window again changes no flag but can still activate it.
    if (show && !r->parent && activates(command, *r)) setActiveWindow(window);
    return wasVisible;
  }
  // Sent before the flag changes, so the handler still finds the old visibility.
  sendMessage(window, kMsgShowWindow, show ? 1 : 0, 0);
  r = findWindow(window);
  if (!r) return wasVisible;
  if (!show) {
    r->visible = false;
    if (r->parent) {
      Rect area = r->client;
      // The parent has to repaint what the child covered, and the top-level picture is then
      // composed again for that area.
      invalidateRect(r->parent, &area, true);
      if (WindowRecord* top = findWindow(topLevelOf(window))) {
        composeArea(*top, rectInTopLevel(*r));
      }
    } else {
      if (state.capture && (state.capture == window || isChild(window, state.capture))) {
        releaseCapture();
      }
      if (state.backend.showWindow) state.backend.showWindow(window, false, false);
      if (state.active == window) {
        Window next = successorOf(window);
        if (next) {
          setActiveWindow(next);
        } else {
          // With no successor, the hidden window is remembered as the last active one.
          state.lastActive = window;
        }
      }
    }
    return wasVisible;
  }
  r->visible = true;
  r->iconic = command == kShowMinimized;
  invalidateTree(window, true);
  if (!r->parent) {
    const bool activate = activates(command, *r);
    if (state.backend.showWindow) state.backend.showWindow(window, true, activate);
    if (activate) setActiveWindow(window);
  } else if (WindowRecord* top = findWindow(topLevelOf(window))) {
    composeArea(*top, rectInTopLevel(*r));
  }
  return wasVisible;
}

// One hidden ancestor hides everything below it: a child with its own flag set inside a hidden
// parent gives false.
bool isWindowVisible(Window window) {
  WindowRecord* r = findWindow(window);
  while (r) {
    if (!r->visible) return false;
    if (!r->parent) return true;
    r = findWindow(r->parent);
  }
  return false;
}

bool isIconic(Window window) {
  WindowRecord* r = findWindow(window);
  return r && r->iconic;
}

// Returns whether the window was disabled before the call, which is false for an unknown handle
// too.
bool enableWindow(Window window, bool enable) {
  auto& state = platformState();
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  const bool wasDisabled = (r->style & kStyleDisabled) != 0;
  // Nothing to change: enabling (!enable is false) a window that was not disabled (false) returns
  // here without a message.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    r->style &= ~kStyleDisabled;
  } else {
    r->style |= kStyleDisabled;
    auto inside = [window](Window w) { return w && (w == window || isChild(window, w)); };
    if (inside(state.capture)) releaseCapture();
    if (inside(state.focus)) {
      // Remembered so that the focus comes back when the window is enabled
      // again, as after a modal dialog.
      if (WindowRecord* top = findWindow(topLevelOf(state.focus))) top->lastFocus = state.focus;
      setFocus(nullptr);
    }
  }
  sendMessage(window, kMsgEnable, enable ? 1 : 0, 0);
  r = findWindow(window);
  // Focus is restored just for the active top-level window, and not when something already took
  // it, for instance in the kMsgEnable handler.
  if (enable && r && !r->parent && state.active == window && !state.focus) {
    Window last = r->lastFocus;
    // The remembered window may have been destroyed, hidden or disabled meanwhile; the top-level
    // window itself then takes the focus.
    const bool usable = isWindow(last) && (last == window || isChild(window, last)) &&
                        takesInput(last) && isWindowVisible(last);
    setFocus(usable ? last : window);
  }
  return wasDisabled;
}

bool isWindowEnabled(Window window) {
  WindowRecord* r = findWindow(window);
  return r && !(r->style & kStyleDisabled);
}

// Unlike isWindowEnabled, which reads the window's own flag, this also fails when an ancestor is
// disabled: an enabled button in a disabled dialog takes no input.
bool takesInput(Window window) {
  WindowRecord* r = findWindow(window);
  while (r) {
    if (r->style & kStyleDisabled) return false;
    if (!r->parent) return true;
    r = findWindow(r->parent);
  }
  return false;
}

}  // namespace zem::platform
