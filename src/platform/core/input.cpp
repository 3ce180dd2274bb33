// Turns the backends' raw input into messages, with the routing rules of
// the program's windows: capture first, else the window under the pointer;
// keys to the focus; activation on a click; double clicks for classes that
// ask for them.

#include <cstdlib>

#include "platform/core/state.h"
#include "platform/keys.h"

namespace zem::platform {

namespace {

constexpr std::uint32_t kDoubleClickTime = 500;
constexpr std::int32_t kDoubleClickDistance = 2;

// This table and the next three share one index, the button number of the event: left, right,
// middle.
constexpr std::uint32_t kButtonKeys[3] = {kKeyLeftButton, kKeyRightButton, kKeyMiddleButton};
constexpr std::uint32_t kDownMessages[3] = {kMsgLButtonDown, kMsgRButtonDown, kMsgMButtonDown};
constexpr std::uint32_t kUpMessages[3] = {kMsgLButtonUp, kMsgRButtonUp, kMsgMButtonUp};
constexpr std::uint32_t kDoubleMessages[3] = {kMsgLButtonDoubleClick, kMsgRButtonDoubleClick,
                                              kMsgMButtonDoubleClick};

// Reads the state as of the last converted event. It runs ahead of the keys array, which for a
// delivered press or release changes only when takeInput removes the message.
bool physicallyDown(std::uint32_t key) { return platformState().physical[key & 0xFF] != 0; }

WParam mouseKeys() {
  WParam keys = 0;
  if (physicallyDown(kKeyLeftButton)) keys |= kMouseKeyLeft;
  if (physicallyDown(kKeyRightButton)) keys |= kMouseKeyRight;
  if (physicallyDown(kKeyMiddleButton)) keys |= kMouseKeyMiddle;
  if (physicallyDown(kKeyShift)) keys |= kMouseKeyShift;
  if (physicallyDown(kKeyControl)) keys |= kMouseKeyControl;
  return keys;
}

// Fills the single ready slot that takeInput hands out. A key of 0 means that removing the message
// changes no key state.
void makeReady(Window window, std::uint32_t number, WParam wParam, LParam lParam, std::uint32_t key,
               bool down) {
  auto& state = platformState();
  ReadyInput ready;
  ready.message.window = window;
  ready.message.message = number;
  ready.message.wParam = wParam;
  ready.message.lParam = lParam;
  ready.message.time = platformNow();
  ready.message.point = state.cursorPos;
  ready.key = key;
  ready.down = down;
  state.ready = ready;
}

Point screenPosition(const InputEvent& event) {
  // Event positions are relative to the client area of the event's window; without a valid window
  // they are taken as screen positions.
  if (isWindow(event.window)) return clientToScreen(event.window, event.position);
  return event.position;
}

// The window the pointer is over, preferring the top-level window the
// desktop reported (another program's window may lie above ours).
Window windowUnder(const InputEvent& event, Point screen) {
  WindowRecord* top = findWindow(event.window);
  if (top && !top->parent && top->visible && !(top->exStyle & kExStyleTransparent)) {
    return hitTestTopLevel(*top, event.position);
  }
  return windowFromPoint(screen);
}

void applyKeyState(std::uint32_t key, bool down) {
  std::uint8_t& k = platformState().keys[key & 0xFF];
  if (down) {
    // The toggle bit flips only on the change from up to down, so repeats leave it alone: 0x00
    // becomes 0x81 on a press, stays so while repeating, turns 0x01 on release and 0x80 on the
    // next press.
    if (!(k & 0x80)) k ^= 1;
    k |= 0x80;
  } else {
    k &= static_cast<std::uint8_t>(~0x80);
  }
}

// Makes the message for a mouse event; false when no window takes it.
bool convertMouseMessage(const InputEvent& event) {
  auto& state = platformState();
  const Point screen = screenPosition(event);
  state.cursorPos = screen;
  const bool down = event.kind == InputEvent::Kind::kButtonDown;
  const bool up = event.kind == InputEvent::Kind::kButtonUp;
  // A button number out of range is treated as the left button, which keeps the table lookups in
  // bounds.
  const int button = (event.button >= 0 && event.button < 3) ? event.button : 0;
  // Recorded before any return, so the state is right even if no window takes the event, and
  // mouseKeys already counts a button being pressed.
  if (down || up) state.physical[kButtonKeys[button]] = down ? 1 : 0;

  if (event.kind == InputEvent::Kind::kWheel) {
    // Without the focus (another program has it) the wheel scrolls the
    // window under the pointer, as on the desktops.
    Window target = state.focus    ? state.focus
                    : state.active ? state.active
                                   : windowUnder(event, screen);
    if (!target || !takesInput(target)) return false;
    // The low half of wParam holds the buttons and modifiers, the high half the delta as 16 bits:
    // -120 is stored as 0xFF88.
    makeReady(target, kMsgMouseWheel,
              mouseKeys() | (static_cast<WParam>(static_cast<std::uint16_t>(event.delta)) << 16),
              packPoint(screen.x, screen.y), 0, false);
    return true;
  }

  Window target = state.capture;
  const bool captured = target != nullptr;
  if (!captured) target = windowUnder(event, screen);
  // A capturing window gets the event even if it does not take input; the check applies only to a
  // window found under the pointer.
  if (!target || (!captured && !takesInput(target))) return false;

  std::uint32_t number = down ? kDownMessages[button] : up ? kUpMessages[button] : kMsgMouseMove;
  if (!captured) {
    if (down) {
      Window top = topLevelOf(target);
      if (top != state.active) {
        // The window is asked before its top-level window is activated. lParam holds the hit code
        // in the low word and the number of the button message above it.
        LResult answer = sendMessage(target, kMsgMouseActivate, reinterpret_cast<WParam>(top),
                                     kHitClient | static_cast<LParam>(number << 16));
        if (answer == kMouseActivate || answer == kMouseActivateAndEat) {
          activateWindow(top, kActivateClick);
        }
        // Activating and swallowing the click are separate choices, so an eaten click may still
        // have activated the window above. convertMouse then records the button state.
        if (answer == kMouseActivateAndEat || answer == kMouseNoActivateAndEat) return false;
        // The procedures run by the question and the activation may have destroyed the target.
        if (!isWindow(target)) return false;
      }
    }
    // Not sent during a capture, so the cursor the capturing window chose stays in place.
    sendMessage(target, kMsgSetCursor, reinterpret_cast<WParam>(target),
                kHitClient | static_cast<LParam>(number << 16));
    if (!isWindow(target)) return false;
  }

  if (down) {
    WindowRecord* r = findWindow(target);
    const bool wantsDouble = r && (r->windowClass->info.style & kClassDoubleClicks);
    const std::uint32_t now = platformNow();
    // A second press counts as double only with the same button, in the same window, at most 500
    // later and at most 2 pixels away on each axis. After a press at x = 10, x = 12 still
    // qualifies and x = 13 does not.
    if (wantsDouble && state.lastClickButton == button && state.lastClickWindow == target &&
        now - state.lastClickTime <= kDoubleClickTime &&
        std::abs(screen.x - state.lastClickPos.x) <= kDoubleClickDistance &&
        std::abs(screen.y - state.lastClickPos.y) <= kDoubleClickDistance) {
      number = kDoubleMessages[button];
      // Forgetting the button keeps a third quick press from pairing with the second: three
      // presses give down, double click, down.
      state.lastClickButton = -1;
    } else {
      state.lastClickButton = button;
      state.lastClickWindow = target;
      state.lastClickTime = now;
      state.lastClickPos = screen;
    }
  }
  // Converted only now, because the procedures called above may have moved the window.
  Point client = screenToClient(target, screen);
  makeReady(target, number, mouseKeys(), packPoint(client.x, client.y),
            (down || up) ? kButtonKeys[button] : 0, down);
  return true;
}

// A press or release that reaches no window still counts for keyState, so
// that no key or button stays down there.
void convertMouse(const InputEvent& event) {
  if (convertMouseMessage(event)) return;
  const bool down = event.kind == InputEvent::Kind::kButtonDown;
  if (down || event.kind == InputEvent::Kind::kButtonUp) {
    const int button = (event.button >= 0 && event.button < 3) ? event.button : 0;
    applyKeyState(kButtonKeys[button], down);
  }
}

void convertKey(const InputEvent& event) {
  auto& state = platformState();
  const std::uint32_t key = event.key & 0xFF;
  const bool down = event.kind == InputEvent::Kind::kKeyDown;
  // Must be read before the next line overwrites the state. The event's own repeat mark also
  // counts, which covers a held key whose state programFocusLost has cleared.
  const bool wasDown = physicallyDown(key) || (down && event.repeat);
  state.physical[key] = down ? 1 : 0;
  Window target = state.focus ? state.focus : state.active;
  if (!target || !takesInput(target)) {
    // With no message to carry the change, the key state is updated at once instead of in
    // takeInput.
    applyKeyState(key, down);
    return;
  }
  // When Alt itself is released its state is already 0 here, so the key is checked as well; its
  // release still counts as a system key.
  const bool alt = physicallyDown(kKeyAlt) || (!down && key == kKeyAlt);
  const bool control = physicallyDown(kKeyControl);
  // Control cancels the system form: Alt+X and a plain F10 give the system messages, Control+Alt+X
  // the ordinary ones.
  const bool system = !control && (alt || key == kKeyF10);
  std::uint32_t flags = 1;
  if (alt) flags |= kKeyFlagAltDown;
  if (down) {
    if (wasDown) flags |= kKeyFlagWasDown;
  } else {
    flags |= kKeyFlagWasDown | kKeyFlagReleased;
  }
  std::uint32_t number =
      down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
  makeReady(target, number, key, static_cast<LParam>(flags), key, down);
}

void finishDropInput(const InputEvent& event) {
  auto& state = platformState();
  if (state.dropPaths.empty()) return;
  Point screen = state.dropPosition;
  InputEvent at = event;
  at.window = state.dropWindow;
  // The target is searched at the position saved with the first path of the drop, not at that of
  // the completing event.
  at.position = isWindow(at.window) ? screenToClient(at.window, screen) : screen;
  Window target = windowUnder(at, screen);
  // Climbs from the window found to the nearest parent that accepts files, and stops at a window
  // without the child style.
  while (target && !(windowExStyle(target) & kExStyleAcceptFiles)) {
    target = (windowStyle(target) & kStyleChild) ? parentWindow(target) : nullptr;
  }
  auto record = std::make_unique<DropRecord>();
  // The paths leave the state before the target is checked, so that a drop nobody accepts does not
  // mix with the next one.
  record->paths = std::move(state.dropPaths);
  state.dropPaths.clear();
  state.dropWindow = nullptr;
  if (!target) return;
  record->point = screenToClient(target, screen);
  record->inClient = rectContains(clientRect(target), record->point);
  // The handle is the address of the record, which the state owns until finishDrop removes it.
  DropHandle handle = record.get();
  state.drops.push_back(std::move(record));
  makeReady(target, kMsgDropFiles, reinterpret_cast<WParam>(handle), 0, 0, false);
}

// Turns one queued event into at most a ready message. Some kinds, such as focus changes and
// moves, act at once by calling procedures and leave the slot empty, so takeInput goes on to the
// next event.
void convert(const QueuedInput& queued) {
  auto& state = platformState();
  const InputEvent& event = queued.event;
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::kMouseMove:
    case Kind::kButtonDown:
    case Kind::kButtonUp:
    case Kind::kWheel:
      convertMouse(event);
      break;
    case Kind::kKeyDown:
    case Kind::kKeyUp:
      convertKey(event);
      break;
    case Kind::kFocusGained:
      programFocusGained(event.window);
      break;
    case Kind::kFocusLost:
      programFocusLost();
      break;
    case Kind::kCloseRequest:
      if (isWindow(event.window) && takesInput(event.window)) {
        makeReady(event.window, kMsgClose, 0, 0, 0, false);
      }
      break;
    case Kind::kExposed:
      representWindow(event.window);
      break;
    case Kind::kMoved:
      if (WindowRecord* r = findWindow(event.window); r && !r->parent) {
        // Shifts the client area to the reported corner and keeps its size: with left at 100 and a
        // reported x of 130 it moves by 30.
        r->client = offsetRect(r->client, event.position.x - r->client.left,
                               event.position.y - r->client.top);
        sendMessage(event.window, kMsgMove, 0, packPoint(event.position.x, event.position.y));
      }
      break;
    case Kind::kMinimized:
      // For this kind the repeat field carries the direction: false marks the window as iconic,
      // true as restored.
      if (WindowRecord* r = findWindow(event.window)) r->iconic = !event.repeat;
      break;
    case Kind::kDpiChanged:
      if (WindowRecord* r = findWindow(event.window); r && !r->parent) {
        r->dpi = event.dpi;
        // The message holds a pointer to this local, so it is good only while the procedure runs.
        Rect suggested = windowRect(event.window);
        sendMessage(event.window, kMsgDpiChanged, packWords(event.dpi, event.dpi),
                    reinterpret_cast<LParam>(&suggested));
      }
      break;
    case Kind::kDrop:
      // Each file arrives as its own event; the first one fixes the window and position for the
      // whole drop.
      if (state.dropPaths.empty()) {
        state.dropWindow = event.window;
        state.dropPosition = screenPosition(event);
      }
      state.dropPaths.push_back(queued.path);
      break;
    case Kind::kDropComplete:
      finishDropInput(event);
      break;
  }
}

}  // namespace

void queueInput(const InputEvent& event) {
  auto& state = platformState();
  if (!state.started) return;
  // Only the latest position of a run of moves matters.
  if (event.kind == InputEvent::Kind::kMouseMove && !state.input.empty() &&
      state.input.back().event.kind == InputEvent::Kind::kMouseMove &&
      state.input.back().event.window == event.window) {
    // Any other event in between ends the run, so a press keeps its place between the moves around
    // it.
    state.input.back().event.position = event.position;
    return;
  }
  // The path is copied and the pointer cleared, so the queue entry does not depend on the caller's
  // buffer.
  QueuedInput queued{event, event.path ? event.path : ""};
  queued.event.path = nullptr;
  state.input.push_back(std::move(queued));
}

// Converts queued events until one yields a message. Without remove the message stays in the slot,
// and the next call returns the same one.
bool takeInput(Message& message, bool remove) {
  auto& state = platformState();
  while (!state.ready && !state.input.empty()) {
    // Taken off the queue before conversion, because convert may run procedures that queue or take
    // input themselves.
    QueuedInput queued = std::move(state.input.front());
    state.input.pop_front();
    convert(queued);
  }
  if (!state.ready) return false;
  message = state.ready->message;
  if (remove) {
    // The key state changes with the removal of the message, so it matches the input the program
    // has taken and not what is still queued.
    if (state.ready->key) applyKeyState(state.ready->key, state.ready->down);
    state.ready.reset();
  }
  return true;
}

// ---- Dropped files ----

void acceptDroppedFiles(Window window, bool accept) {
  std::uint32_t ex = windowExStyle(window);
  setWindowExStyle(window, accept ? (ex | kExStyleAcceptFiles) : (ex & ~kExStyleAcceptFiles));
}

std::size_t droppedFileCount(DropHandle drop) { return drop ? drop->paths.size() : 0; }

// Returns the full length without the terminator, even if the copy is cut: a path of 10 characters
// with a size of 5 copies 4 and a null, and returns 10. A null out just asks for the length.
std::size_t droppedFile(DropHandle drop, std::size_t index, char* out, std::size_t size) {
  if (!drop || index >= drop->paths.size()) return 0;
  const std::string& path = drop->paths[index];
  if (out && size > 0) {
    std::size_t n = std::min(path.size(), size - 1);
    path.copy(out, n);
    out[n] = '\0';
  }
  return path.size();
}

// The result tells whether the point lies in the client area; for a valid handle out is filled in
// either case.
bool dropPoint(DropHandle drop, Point& out) {
  if (!drop) return false;
  out = drop->point;
  return drop->inClient;
}

// Destroys the record, so the handle and its paths must not be used afterwards. A handle that is
// not in the list changes nothing.
void finishDrop(DropHandle drop) {
  std::erase_if(platformState().drops, [drop](const auto& d) { return d.get() == drop; });
}

}  // namespace zem::platform
