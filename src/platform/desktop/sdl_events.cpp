#include "platform/desktop/sdl_events.h"

#include <algorithm>
#include <atomic>

#include <SDL2/SDL.h>

#include "platform/backend.h"
#include "platform/desktop/sdl_display.h"
#include "platform/desktop/sdl_grab.h"
#include "platform/desktop/sdl_keys.h"
#include "platform/desktop/sdl_windows.h"

namespace zem::platform {
namespace {

// 0 while stopped. The flag keeps a burst of posts from another thread from
// filling SDL's queue with wake events: one waiting is enough.
std::atomic<std::uint32_t> wakeType{0};
std::atomic<bool> wakePending{false};

bool focusLossPending = false;

void queue(InputEvent::Kind kind, NativeWindow* native, Point position = {}) {
  InputEvent input;
  input.kind = kind;
  input.window = native ? native->window : nullptr;
  input.position = position;
  queueInput(input);
}

std::int32_t buttonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

std::int32_t floorDivide(std::int32_t value, std::int32_t divisor) {
  const std::int32_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// SDL positions are in the SDL window's pixels; ours are `scale` times
// larger. Floor division keeps a position left of the window negative.
Point toClient(const NativeWindow& native, std::int32_t x, std::int32_t y) {
  return {floorDivide(x, native.scale), floorDivide(y, native.scale)};
}

// SDL's drop events carry no position: the pointer is where the drop was.
// SDL has said which window took the drop, so a pointer that seems to lie
// outside it (a display that does not tell where the pointer is) counts as
// on its edge rather than losing the user's files.
Point dropPointIn(const NativeWindow& native) {
  int pointerX = 0, pointerY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&pointerX, &pointerY);
  SDL_GetWindowPosition(native.sdl, &windowX, &windowY);
  const Point at = toClient(native, pointerX - windowX, pointerY - windowY);
  return {std::clamp(at.x, 0, std::max(native.client.width - 1, 0)),
          std::clamp(at.y, 0, std::max(native.client.height - 1, 0))};
}

void translateWindowEvent(const SDL_WindowEvent& event) {
  NativeWindow* native = nativeWindowForId(event.windowID);
  if (!native) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusLossPending = false;
      queue(InputEvent::Kind::kFocusGained, native);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusLossPending = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // SDL's last move before a leave is held inside the window; without
      // this the pointer would seem to stay on the window's edge (and a
      // hovered control would never let go).
      if (SDL_GetMouseFocus() == nullptr) {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        queue(InputEvent::Kind::kMouseMove, nullptr, {x, y});
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      queue(InputEvent::Kind::kCloseRequest, native);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      queue(InputEvent::Kind::kExposed, native);
      break;
    case SDL_WINDOWEVENT_MOVED:
      queue(InputEvent::Kind::kMoved, native, {event.data1, event.data2});
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      InputEvent input;
      input.kind = InputEvent::Kind::kMinimized;
      input.window = native->window;
      input.repeat = event.event == SDL_WINDOWEVENT_RESTORED;
      queueInput(input);
      break;
    }
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
      const std::uint32_t dpi = sdlDisplayDpi(event.data1);
      if (dpi == native->dpi) break;
      native->dpi = dpi;
      InputEvent input;
      input.kind = InputEvent::Kind::kDpiChanged;
      input.window = native->window;
      input.dpi = dpi;
      queueInput(input);
      break;
    }
    default:
      break;
  }
}

void translateKey(const SDL_KeyboardEvent& event) {
  const std::uint32_t key = virtualKeyFromSdl(event.keysym.sym, event.keysym.scancode);
  if (key == 0) return;
  NativeWindow* native = nativeWindowForId(event.windowID);
  InputEvent input;
  input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
  input.window = native ? native->window : nullptr;
  input.key = key;
  input.repeat = event.repeat != 0;
  queueInput(input);
}

void translateButton(const SDL_MouseButtonEvent& event) {
  const std::int32_t button = buttonIndex(event.button);
  NativeWindow* native = nativeWindowForId(event.windowID);
  if (button < 0 || !native) return;
  InputEvent input;
  input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kButtonDown
                                                 : InputEvent::Kind::kButtonUp;
  input.window = native->window;
  input.position = toClient(*native, event.x, event.y);
  input.button = button;
  queueInput(input);
}

void translateWheel(const SDL_MouseWheelEvent& event) {
  NativeWindow* native = nativeWindowForId(event.windowID);
  // SDL sums smooth scrolling into whole notches in `y`; a notch is a
  // classic delta of 120.
  std::int32_t notches = event.y;
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (!native || notches == 0) return;
  InputEvent input;
  input.kind = InputEvent::Kind::kWheel;
  input.window = native->window;
  input.position = toClient(*native, event.mouseX, event.mouseY);
  input.delta = notches * kWheelDelta;
  queueInput(input);
}

void translateDrop(const SDL_DropEvent& event) {
  NativeWindow* native = nativeWindowForId(event.windowID);
  if (native && event.type == SDL_DROPFILE && event.file) {
    InputEvent input;
    input.kind = InputEvent::Kind::kDrop;
    input.window = native->window;
    input.position = dropPointIn(*native);
    input.path = event.file;
    queueInput(input);
  } else if (native && event.type == SDL_DROPCOMPLETE) {
    queue(InputEvent::Kind::kDropComplete, native, dropPointIn(*native));
  }
}

}  // namespace

bool startSdlEvents() {
  const Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) return false;
  wakePending.store(false);
  focusLossPending = false;
  wakeType.store(type);
  return true;
}

void wakeSdlEvents() {
  const std::uint32_t type = wakeType.load();
  if (type == 0 || wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  if (SDL_PushEvent(&event) != 1) wakePending.store(false);
}

void stopSdlEvents() { wakeType.store(0); }

void translateSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      NativeWindow* native = nativeWindowForId(event.motion.windowID);
      if (native) {
        queue(InputEvent::Kind::kMouseMove, native,
              toClient(*native, event.motion.x, event.motion.y));
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translateButton(event.button);
      break;
    case SDL_MOUSEWHEEL:
      translateWheel(event.wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      translateKey(event.key);
      break;
    case SDL_WINDOWEVENT:
      translateWindowEvent(event.window);
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      translateDrop(event.drop);
      // SDL hands the path over to us.
      SDL_free(event.drop.file);
      break;
    default:
      if (event.type == wakeType.load()) wakePending.store(false);
      break;
  }
}

void finishSdlEventBatch() {
  takeWaitingPointerGrab();
  if (!focusLossPending) return;
  focusLossPending = false;
  if (SDL_GetKeyboardFocus() == nullptr) queue(InputEvent::Kind::kFocusLost, nullptr);
}

}  // namespace zem::platform
