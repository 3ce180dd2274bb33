#include "platform/desktop/sdl_grab.h"

#include <SDL2/SDL.h>

namespace zem::platform {
namespace {

bool waiting = false;

// True when the grab was taken. SDL cannot grab while none of our windows
// has the keyboard focus; until one has, the capture holds inside our
// windows only.
bool grabIfInside() {
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) return false;
  int pointerX = 0, pointerY = 0, x = 0, y = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&pointerX, &pointerY);
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  if (pointerX < x || pointerX >= x + width || pointerY < y || pointerY >= y + height) {
    return false;
  }
  SDL_CaptureMouse(SDL_TRUE);
  return true;
}

}  // namespace

void setPointerGrab(bool on) {
  if (on) {
    waiting = !grabIfInside();
    return;
  }
  waiting = false;
  SDL_CaptureMouse(SDL_FALSE);
}

void takeWaitingPointerGrab() {
  if (waiting) waiting = !grabIfInside();
}

}  // namespace zem::platform
