/*
 * Implements a push button that turns mouse, Space and kButtonClick input into a command message
 * for its parent. Each input message edits a copy of the state and hands it to update, which
 * stores it and repaints only if the pressed look differs. Mouse presses depend on the capture and
 * Space presses on the focus, so losing either one ends the matching press without a click. The
 * dialog code reported here tells a dialog whether this is its default button.
 */
#include "platform/controls/control_look.h"
#include "platform/controls/control_procs.h"
#include "platform/controls/control_window.h"
#include "platform/controls/controls.h"
#include "platform/keys.h"

namespace zem::platform {

namespace {

// A press by the mouse holds the capture and shows as pressed while the
// pointer is over the button; a press by Space lasts until Space comes up.
// Only a release that ends a press over the button clicks it.
struct ButtonState {
  bool mouseDown = false;
  bool keyDown = false;
  // Kept up to date only while mouseDown is set, because moves without a press are ignored.
  bool pointerInside = false;
};

bool shownPressed(const ButtonState& s) {
  return s.keyDown || (s.mouseDown && s.pointerInside);
}

// A button without a parent has nobody to notify, so the click is dropped.
void click(Window window) {
  const Window parent = parentWindow(window);
  if (parent != nullptr) {
    sendMessage(parent, kMsgCommand, packWords(static_cast<std::uint32_t>(windowId(window)),
                                               kButtonClickedCode),
                reinterpret_cast<LParam>(window));
  }
}

bool inside(Window window, LParam lParam) {
  const auto packed = static_cast<std::uintptr_t>(lParam);
  // The pointer coordinates are signed, since under capture the pointer can be left of or above
  // the client area: a low word of 0xFFFB means x = -5.
  return rectContains(clientRect(window), {signedLow(packed), signedHigh(packed)});
}

// Sets the pressed look and repaints when it changed.
void update(Window window, ButtonState& s, const ButtonState& next) {
  // The old look has to be taken before the assignment, as s is overwritten by it.
  const bool was = shownPressed(s);
  s = next;
  if (shownPressed(s) != was) {
    invalidateRect(window, nullptr, false);
  }
}

}  // namespace

LResult pushButtonProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  ButtonState* s = nullptr;
  LResult result = 0;
  if (controlPrologue(window, message, wParam, lParam, s, result)) {
    return result;
  }
  ButtonState next = *s;
  switch (message) {
    case kMsgPaint:
      paintControl(window, [window, s](const Canvas& canvas, const Rect& client) {
        char text[kControlTextSize];
        windowText(window, text, sizeof text);
        ButtonLook look;
        look.pressed = shownPressed(*s);
        look.focused = focusWindow() == window;
        look.isDefault = (windowStyle(window) & kButtonTypeMask) == kButtonDefault;
        look.enabled = isWindowEnabled(window);
        paintButton(canvas, client, text, look);
      });
      return 0;
    case kMsgLButtonDown:
    // The second press of a quick pair can arrive as a double click. Treating it as an ordinary
    // press lets fast clicking count every time.
    case kMsgLButtonDoubleClick:
      setFocus(window);
      setCapture(window);
      next.mouseDown = true;
      next.pointerInside = inside(window, lParam);
      update(window, *s, next);
      return 0;
    case kMsgMouseMove:
      if (s->mouseDown) {
        next.pointerInside = inside(window, lParam);
        update(window, *s, next);
      }
      return 0;
    case kMsgLButtonUp: {
      // Decided before the state changes, because update clears mouseDown.
      const bool clicked = s->mouseDown && inside(window, lParam);
      next.mouseDown = false;
      update(window, *s, next);
      // By now mouseDown is already false, so a capture change caused by the release finds no
      // press left to end.
      if (captureWindow() == window) {
        releaseCapture();
      }
      if (clicked) {
        // The click comes last because the parent's handler can run any code, even destroy this
        // window; the state is not read afterwards.
        click(window);
      }
      return 0;
    }
    case kMsgCaptureChanged:
      next.mouseDown = false;
      update(window, *s, next);
      return 0;
    case kMsgKeyDown:
      // Auto-repeat sends further key-downs with the was-down flag set; only the first one starts
      // a press.
      if (wParam == kKeySpace && (static_cast<std::uintptr_t>(lParam) & kKeyFlagWasDown) == 0) {
        next.keyDown = true;
        update(window, *s, next);
      }
      return 0;
    case kMsgKeyUp:
      // Without a recorded press, as when Space went down in another control, the release does not
      // click.
      if (wParam == kKeySpace && s->keyDown) {
        next.keyDown = false;
        update(window, *s, next);
        click(window);
      }
      return 0;
    case kMsgSetFocus:
      invalidateRect(window, nullptr, false);
      return 0;
    case kMsgKillFocus:
      // Forgetting the press here means that a Space release arriving later does not click.
      next.keyDown = false;
      update(window, *s, next);
      // Repaints even if the pressed look is unchanged, because the focus mark has to go.
      invalidateRect(window, nullptr, false);
      return 0;
    // Clicks at once, without showing the button as pressed; the dialog code uses it for Enter.
    case kButtonClick:
      click(window);
      return 0;
    case kMsgGetDialogCode:
      return kDialogButton | ((windowStyle(window) & kButtonTypeMask) == kButtonDefault
                                  ? kDialogDefaultPushButton
                                  : kDialogUndefaultPushButton);
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace zem::platform
