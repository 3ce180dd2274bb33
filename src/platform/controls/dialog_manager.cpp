/*
 * Gives a window full of controls its dialog keyboard handling. A message loop offers each message
 * to isDialogMessage, which takes those meant for the dialog or its children and passes key
 * presses to handleKey before normal dispatch. handleKey asks the focused control which keys it
 * wants for itself, then turns Tab into a focus move, Enter into a button click and Escape into a
 * cancel command. No state is kept here: the child list, styles and focus are read afresh for each
 * key.
 */
#include <algorithm>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/keys.h"

namespace zem::platform {

namespace {

// The key message travels along in lParam, so a control can base its answer on the key. With no
// window the code is 0, which claims no keys.
LResult dialogCode(Window window, const Message& message) {
  return window != nullptr
             ? sendMessage(window, kMsgGetDialogCode, 0, reinterpret_cast<LParam>(&message))
             : 0;
}

bool isPushButton(LResult code) {
  return (code & (kDialogDefaultPushButton | kDialogUndefaultPushButton)) != 0;
}

// The dialog's controls in creation order.
std::vector<Window> controlsOf(Window dialog) {
  // The first call only counts, the second fills. Taking the smaller of the two sizes drops
  // unfilled entries if the number of children changed in between.
  std::vector<Window> children(childWindows(dialog, nullptr, 0));
  const std::size_t count = childWindows(dialog, children.data(), children.size());
  children.resize(std::min(children.size(), count));
  return children;
}

bool takesFocus(Window child) {
  return (windowStyle(child) & kStyleTabStop) != 0 && isWindowVisible(child) &&
         isWindowEnabled(child);
}

// The next (or previous) tab stop after the focus, in creation order, round.
void moveFocus(Window dialog, bool backwards) {
  std::vector<Window> stops;
  for (Window child : controlsOf(dialog)) {
    if (takesFocus(child)) {
      stops.push_back(child);
    }
  }
  if (stops.empty()) {
    return;
  }
  const Window focus = focusWindow();
  // An index equal to the size means that the focus is on none of the stops; Tab then starts at
  // the first and Shift+Tab at the last.
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // The isChild test lets a stop count as focused when the focus is on a window inside it.
    if (stops[i] == focus || isChild(stops[i], focus)) {
      at = i;
    }
  }
  std::size_t next;
  if (at == stops.size()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    // Going back adds size - 1 because the index is unsigned and must not drop below zero. With
    // three stops, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
    next = (at + (backwards ? stops.size() - 1 : 1)) % stops.size();
  }
  setFocus(stops[next]);
}

Window defaultButton(Window dialog, const Message& message) {
  for (Window child : controlsOf(dialog)) {
    if ((dialogCode(child, message) & kDialogDefaultPushButton) != 0) {
      return child;
    }
  }
  return nullptr;
}

// Sends the parent the same kind of command as a real button click, so the dialog needs one
// handler for both.
void sendCommand(Window dialog, std::uintptr_t id) {
  sendMessage(dialog, kMsgCommand, packWords(static_cast<std::uint32_t>(id), kButtonClickedCode),
              reinterpret_cast<LParam>(childWithId(dialog, id)));
}

bool handleKey(Window dialog, const Message& message) {
  const Window focus = focusWindow();
  const LResult focusCode = dialogCode(focus, message);
  if ((focusCode & kDialogWantAllKeys) != 0) {
    return false;
  }
  switch (message.wParam) {
    case kKeyTab:
      if ((focusCode & kDialogWantTab) != 0) {
        return false;
      }
      moveFocus(dialog, keyState(kKeyShift) < 0);
      return true;
    case kKeyReturn: {
      // The focused push button stands in for the default one.
      Window target = isPushButton(focusCode) ? focus : defaultButton(dialog, message);
      // A disabled target swallows Enter: nothing is clicked, and kIdOk is sent only when there is
      // no target at all.
      if (target != nullptr && isWindowEnabled(target)) {
        sendMessage(target, kButtonClick, 0, 0);
      } else if (target == nullptr) {
        sendCommand(dialog, kIdOk);
      }
      return true;
    }
    case kKeyEscape:
      sendCommand(dialog, kIdCancel);
      return true;
    default:
      return false;
  }
}

}  // namespace

// True means the message has been fully dealt with, so the caller must not dispatch it again. A
// key used up by handleKey is neither translated nor dispatched, so the focused control doesn't
// see it.
bool isDialogMessage(Window dialog, const Message& message) {
  if (dialog == nullptr || message.window == nullptr ||
      (message.window != dialog && !isChild(dialog, message.window))) {
    return false;
  }
  if (message.message == kMsgKeyDown && handleKey(dialog, message)) {
    return true;
  }
  translateMessage(message);
  dispatchMessage(message);
  return true;
}

}  // namespace zem::platform
