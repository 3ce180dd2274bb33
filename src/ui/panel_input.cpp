// The panel's window procedure: mouse, wheel and keys become changes of the
// controls and notifications to the program.

#include <cstdint>

#include "platform/keys.h"
#include "platform/message_loop.h"
#include "platform/window.h"
#include "ui/control_state.h"
#include "ui/drop_down.h"
#include "ui/notifications.h"
#include "ui/panel.h"
#include "ui/panel_cursors.h"
#include "ui/panel_paint.h"
#include "ui/rounding.h"
#include "ui/toolkit_procs.h"
#include "ui/units.h"

namespace zem::ui {
namespace {

using namespace zem::platform;

// Null until the creation message has stored the record in the window's user data.
Panel* panelOf(Window window) { return reinterpret_cast<Panel*>(windowUserData(window)); }

Point unitPoint(std::int32_t x, std::int32_t y) { return {toUnits(x), toUnits(y)}; }
Point unitPoint(LParam lParam) { return unitPoint(signedLow(lParam), signedHigh(lParam)); }

// The window test matters: without it a record with no window would match when nobody holds the
// capture, as both handles are null.
bool holdsCapture(const Panel* p) { return p->window && captureWindow() == p->window; }

// Key 0 means no key is assigned; the 0x8000 bit of the key state says the key is held.
bool isDown(std::uint32_t key) { return key != 0 && (keyState(key) & 0x8000) != 0; }

// The panel itself or a window directly below it.
bool isPanelOrChild(const Panel* p, Window w) {
  return w && (w == p->window || parentWindow(w) == p->window);
}

// Later controls win where rectangles overlap.
std::int32_t hitTest(const Panel* p, Point at) {
  // Controls that isFocusable refuses are passed over, so the mouse reaches whatever lies beneath
  // them.
  for (std::int32_t i = p->controlCount - 1; i >= 0; --i) {
    if (isFocusable(p->controls[i]) && rectContains(p->controls[i].rect, at)) return i;
  }
  return -1;
}

// Clamps and stores; notifies 0 when the value changed.
bool setValue(Panel* p, std::int32_t i, std::int64_t v) {
  // Callers add steps in 64 bits, so the sum cannot overflow before the clamp, and the later
  // narrowing fits because the limits are 32-bit. The value is stored before the notification, so
  // the notify routine reads the new one.
  Control& c = p->controls[i];
  if (v < c.minValue) v = c.minValue;
  if (v > c.maxValue) v = c.maxValue;
  if (v == c.value) return false;
  c.value = static_cast<std::int32_t>(v);
  invalidateControl(p, i);
  notifyControl(p, i, kNotifyValueChanged);
  return true;
}

// A key or notch that leaves the value as it was, such as Right at the maximum, sends neither
// code.
void setValueAndFinish(Panel* p, std::int32_t i, std::int64_t v) {
  if (setValue(p, i, v)) notifyControl(p, i, kNotifyChangeDone);
}

// Sliders and buttons record themselves in pressedIndex and take the capture, to be finished by
// release or captureLost. Other kinds act at once, on the press itself.
void press(Panel* p, Point at, bool doubleClick) {
  const std::int32_t i = hitTest(p, at);
  if (p->focusMarkVisible) {
    p->focusMarkVisible = false;
    invalidateControl(p, p->focusIndex);
  }
  // Taking the focus can run gainFocus, which may choose a first control; setFocusIndex below then
  // replaces it with the pressed one. A child window that already has the focus keeps it.
  if (!isPanelOrChild(p, focusWindow())) setFocus(p->window);
  if (i < 0) return;
  Control& c = p->controls[i];
  if (isFocusable(c)) setFocusIndex(p, i);
  switch (c.kind) {
    case kKindSlider:
      p->dragAnchorX = at.x;
      p->dragAnchorY = at.y;
      // The drag computes from this starting point and value, not from the previous move.
      p->dragAnchorValue = c.value;
      p->dragFine = isDown(p->fineDragKey);
      p->pressedIndex = i;
      setCapture(p->window);
      invalidateControl(p, i);
      break;
    case kKindButton:
      p->pressedIndex = i;
      p->pressedInside = true;
      setCapture(p->window);
      invalidateControl(p, i);
      break;
    case kKindCheckBox:
      c.flags ^= kFlagChecked;
      invalidateControl(p, i);
      notifyControl(p, i, kNotifyActivated);
      break;
    default:
      notifyControl(p, i, kNotifyActivated);
      break;
  }
  // Comes after the activation notification of the same press, and a check box has by then toggled
  // again.
  if (doubleClick && p->pressedIndex < 0) notifyControl(p, i, kNotifyDoubleClick);
}

void drag(Panel* p, std::int32_t i, Point at) {
  Control& c = p->controls[i];
  const bool fine = isDown(p->fineDragKey);
  if (fine != p->dragFine) {
    // Re-anchoring where the thumb is makes the key change the speed, not
    // the value.
    p->dragFine = fine;
    p->dragAnchorX = at.x;
    p->dragAnchorY = at.y;
    p->dragAnchorValue = c.value;
  }
  // Right and up both increase the value; y grows downwards, hence the subtraction. With an inner
  // width of 100, a range of 0 to 200 and an anchor value of 50, moving 15 right and 5 up gives 20
  // * 200 / 100 = 40, so 90; with the fine key held it is 10, so 60.
  const std::int64_t d = static_cast<std::int64_t>(at.x - p->dragAnchorX) - (at.y - p->dragAnchorY);
  std::int64_t length = c.inner.right - c.inner.left;
  // Keeps the divisor above zero for a control with an empty inner rectangle.
  if (length < 1) length = 1;
  const std::int64_t divisor = fine ? 4 * length : length;
  const std::int64_t range = static_cast<std::int64_t>(c.maxValue) - c.minValue;
  // Working from the anchor keeps rounding from piling up, and moving the pointer back restores
  // the value. setValue clamps positions past either end.
  setValue(p, i, p->dragAnchorValue + roundDiv(d * range, divisor));
}

void mouseMove(Panel* p, Point at) {
  // While a control is held the hover does not change: a slider follows the pointer anywhere, and
  // a button just tracks whether the pointer is over it.
  if (p->pressedIndex >= 0 && holdsCapture(p)) {
    const std::int32_t i = p->pressedIndex;
    if (p->controls[i].kind == kKindSlider) {
      drag(p, i, at);
      return;
    }
    const bool inside = rectContains(p->controls[i].rect, at);
    if (inside != p->pressedInside) {
      p->pressedInside = inside;
      invalidateControl(p, i);
    }
    return;
  }
  setHover(p, hitTest(p, at));
}

void release(Panel* p, Point at) {
  const std::int32_t i = p->pressedIndex;
  if (i < 0) return;
  const bool button = p->controls[i].kind == kKindButton;
  const bool inside = rectContains(p->controls[i].rect, at);
  // Cleared before the capture goes, so that the capture-loss handling that
  // follows finds nothing pressed.
  p->pressedIndex = -1;
  p->pressedInside = false;
  if (holdsCapture(p)) releaseCapture();
  invalidateControl(p, i);
  // A slider reports completion wherever the pointer is, even if its value never changed. A button
  // released outside its rectangle reports nothing, which lets the user back out of a press.
  if (!button) {
    notifyControl(p, i, kNotifyChangeDone);
  } else if (inside) {
    notifyControl(p, i, kNotifyActivated);
  }
}

void captureLost(Panel* p, Window newHolder) {
  const std::int32_t i = p->pressedIndex;
  // The panel being named as the new holder is not a loss. Otherwise a held slider keeps its value
  // and reports completion, while a held button is cancelled silently.
  if (i < 0 || newHolder == p->window) return;
  p->pressedIndex = -1;
  p->pressedInside = false;
  invalidateControl(p, i);
  if (p->controls[i].kind != kKindButton) notifyControl(p, i, kNotifyChangeDone);
}

void resetClick(Panel* p, Point at, bool right) {
  const std::int32_t i = hitTest(p, at);
  if (i < 0) return;
  Control& c = p->controls[i];
  // Either button resets a slider to its default; on other controls the middle button does
  // nothing.
  if (c.kind == kKindSlider) {
    setValueAndFinish(p, i, c.defaultValue);
  } else if (right) {
    notifyControl(p, i, kNotifyRightClick);
  }
}

void wheel(Panel* p, WParam wParam, LParam lParam) {
  // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are
  // converted to client pixels before units.
  const Point client = screenToClient(p->window, {signedLow(lParam), signedHigh(lParam)});
  const std::int32_t i = hitTest(p, unitPoint(client.x, client.y));
  // Ignoring the wheel during a press keeps a slider from jumping away from its drag anchor.
  if (i < 0 || p->pressedIndex >= 0) return;
  // A partial notch counts for nothing and is not carried over.
  const std::int32_t notches = signedHigh(wParam) / kWheelDelta;
  Control& c = p->controls[i];
  if (c.kind == kKindSlider) {
    setValueAndFinish(p, i, c.value + static_cast<std::int64_t>(notches) * c.step);
  } else if (notches != 0 && c.kind == kKindField) {
    notifyControl(p, i, kNotifyFieldWheel);
  }
}

// Returns false for keys a slider does not use, so that the window procedure passes them to the
// default handling. Up and Down do not arrive here, as keyDown spends them on moving the focus.
bool sliderKey(Panel* p, std::int32_t f, std::uint32_t key) {
  const Control& c = p->controls[f];
  const std::int64_t step = c.step;
  std::int64_t v = c.value;
  switch (key) {
    case kKeyLeft:
      v -= step;
      break;
    case kKeyRight:
      v += step;
      break;
    case kKeyPageUp:
      // Page Up raises the value and Page Down lowers it, by ten steps: from 50 with step 2 to 70
      // or 30, before clamping.
      v += 10 * step;
      break;
    case kKeyPageDown:
      v -= 10 * step;
      break;
    case kKeyHome:
      v = c.minValue;
      break;
    case kKeyEnd:
      v = c.maxValue;
      break;
    case kKeyDelete:
    case kKeyBackspace:
      v = c.defaultValue;
      break;
    default:
      return false;
  }
  setValueAndFinish(p, f, v);
  return true;
}

bool keyDown(Panel* p, std::uint32_t key) {
  // Modifiers alone must not bring up the focus mark, since Shift may just be held to slow a drag.
  if (key == kKeyShift || key == kKeyControl || key == kKeyAlt) return false;
  std::int32_t f = p->focusIndex;
  // An index that no longer names a focusable control counts as no focus.
  if (f >= 0 && (f >= p->controlCount || !canTakeFocus(p->controls[f]))) f = -1;
  const bool markWasVisible = p->focusMarkVisible;
  if (!markWasVisible) {
    p->focusMarkVisible = true;
    invalidateControl(p, f);
  }
  if (key == kKeyUp || key == kKeyDown) {
    moveFocus(p, key == kKeyUp ? -1 : +1);
    return true;
  }
  // With nothing focused, the horizontal keys, Home and End enter the controls from one side or
  // the other; other keys are left unhandled.
  if (f < 0) {
    if (key == kKeyLeft || key == kKeyHome)
      moveFocus(p, -1);
    else if (key == kKeyRight || key == kKeyEnd)
      moveFocus(p, +1);
    else
      return false;
    return true;
  }
  Control& c = p->controls[f];
  if (c.kind == kKindSlider) return sliderKey(p, f, key);
  if (key == kKeyLeft || key == kKeyRight) {
    moveFocus(p, key == kKeyLeft ? -1 : +1);
    return true;
  }
  if (key != kKeyReturn) return false;
  // The first Enter after mouse use only shows where the focus is.
  if (markWasVisible) {
    if (c.kind == kKindCheckBox) {
      // Toggled before the notification, so the notify routine sees the new state.
      c.flags ^= kFlagChecked;
      invalidateControl(p, f);
    }
    notifyControl(p, f, kNotifyActivated);
  }
  return true;
}

// Mouse moves stop arriving once the pointer has left, so this poll clears the hover. It keeps
// running while the pointer is over the panel or a direct child, or while the panel holds the
// capture, and stops itself otherwise.
void hoverTick(Panel* p) {
  if (isPanelOrChild(p, windowFromPoint(cursorPosition())) || holdsCapture(p)) return;
  killTimer(p->window, kHoverTimer);
  p->hoverTimerOn = false;
  setHover(p, -1);
}

bool setPanelCursor(Panel* p, Window over, LParam lParam) {
  // The low word of lParam is the hit-test code; child windows and non-client areas are left to
  // the default handling.
  if (over != p->window || signedLow(static_cast<WParam>(lParam)) != kHitClient) return false;
  const Point client = screenToClient(p->window, cursorPosition());
  const std::int32_t i = hitTest(p, unitPoint(client.x, client.y));
  std::uint32_t id = kCursorArrow;
  if (i >= 0) id = p->controls[i].kind == kKindSlider ? kCursorSizeWe : kCursorHand;
  setCursor(toolkitCursor(id));
  return true;
}

void gainFocus(Panel* p) {
  const std::int32_t f = p->focusIndex;
  // A focus index that is still usable is kept, so returning to the panel resumes at the same
  // control; otherwise the search starts before the first one.
  if (f < 0 || f >= p->controlCount || !canTakeFocus(p->controls[f])) {
    p->focusIndex = findFocusable(p, -1, +1);
  }
  invalidateControl(p, p->focusIndex);
}

// The list belongs to the panel's top-level window, not to the panel, so it
// is not destroyed with it unless closed here.
void destroyed(Panel* p) {
  if (dropDown().ownerPanel == p) closeDropDown();
  // The record outlives its window, so the buffer is given back here and its size zeroed to match.
  releaseSurface(p->backBuffer);
  p->backBufferWidth = 0;
  p->backBufferHeight = 0;
  killTimer(p->window, kHoverTimer);
  p->hoverTimerOn = false;
}

}  // namespace

// Attaches the record on creation, then turns pixel positions into units and hands each message to
// its helper. Returning early marks a message as handled; breaking out of the switch passes it to
// the default procedure.
LResult panelProcedure(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgNcCreate) {
    const auto* info = reinterpret_cast<const CreateInfo*>(lParam);
    auto* panel = static_cast<Panel*>(info->param);
    setWindowUserData(window, reinterpret_cast<std::intptr_t>(panel));
    // Messages sent before createWindow returns already need the handle, which createPanel stores
    // only afterwards.
    if (panel) panel->window = window;
    return defaultWindowProc(window, message, wParam, lParam);
  }
  Panel* p = panelOf(window);
  if (!p) return defaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case kMsgDestroy:
      destroyed(p);
      return 0;
    case kMsgSetFocus:
      gainFocus(p);
      return 0;
    case kMsgKillFocus:
      invalidateControl(p, p->focusIndex);
      return 0;
    case kMsgPaint:
      paintPanel(p);
      return 0;
    case kMsgEraseBackground:
      // Reports the background as erased, so it is not wiped before paintPanel draws, which would
      // flicker.
      return 1;
    case kMsgSetCursor:
      if (setPanelCursor(p, reinterpret_cast<Window>(wParam), lParam)) return 1;
      break;
    case kMsgGetDialogCode: {
      const auto* asked = reinterpret_cast<const Message*>(lParam);
      LResult code = kDialogWantArrows | kDialogWantChars;
      // Enter is claimed only when the dialog code asks about that very key press, so it reaches
      // keyDown instead of the dialog's default button; Tab stays with dialog navigation.
      if (asked && asked->message == kMsgKeyDown && asked->wParam == kKeyReturn) {
        code |= kDialogWantAllKeys;
      }
      return code;
    }
    case kMsgKeyDown:
      // An open list gets the keys first, so arrows do not move the panel's focus behind it.
      if (dropDownOpen()) {
        sendMessage(dropDown().listWindow, message, wParam, lParam);
        return 0;
      }
      if (keyDown(p, static_cast<std::uint32_t>(wParam))) return 0;
      break;
    case kMsgCommand:
    case kMsgNotify:
    case kMsgHScroll:
    case kMsgVScroll:
    case kMsgDropFiles:
      // Messages from child windows and file drops go on to the parent, whose answer is returned.
      return sendMessage(parentWindow(window), message, wParam, lParam);
    case kMsgTimer:
      if (wParam == kHoverTimer) {
        hoverTick(p);
        return 0;
      }
      break;
    case kMsgMouseMove:
      mouseMove(p, unitPoint(lParam));
      return 0;
    case kMsgLButtonDown:
    // A double click arrives in place of the second button-down, so it has to go through press as
    // well or fast clicking would lose every other press.
    case kMsgLButtonDoubleClick:
      press(p, unitPoint(lParam), message == kMsgLButtonDoubleClick);
      return 0;
    case kMsgLButtonUp:
      release(p, unitPoint(lParam));
      return 0;
    case kMsgRButtonDown:
    case kMsgContextMenu:
      return 0;
    case kMsgRButtonUp:
    case kMsgMButtonUp:
      resetClick(p, unitPoint(lParam), message == kMsgRButtonUp);
      return 0;
    case kMsgMouseWheel:
      wheel(p, wParam, lParam);
      return 0;
    case kMsgCaptureChanged:
      // For this message lParam is the window gaining the capture.
      captureLost(p, reinterpret_cast<Window>(lParam));
      return 0;
    default:
      break;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

}  // namespace zem::ui
