#include "platform/desktop/sdl_grab.h"

#include <SDL2/SDL.h>

namespace zem::platform {
namespace {

bool wanted = false;
bool atRisk = false;

bool pointerInside(SDL_Window* window) {
  int pointerX = 0, pointerY = 0, x = 0, y = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&pointerX, &pointerY);
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  return pointerX >= x && pointerX < x + width && pointerY >= y && pointerY < y + height;
}

}  // namespace

void setPointerGrab(bool on) {
  wanted = on;
  atRisk = false;
  // Fails when none of our windows has the keyboard focus; the capture then
  // holds inside our windows only.
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void notePointerGrabAtRisk() { atRisk = wanted; }

void restorePointerGrab() {
  if (!atRisk) return;
  atRisk = false;
  // SDL grabs for the window with the keyboard focus.
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window || !pointerInside(window)) return;
  // SDL believes it still holds the grab, so only a release makes it grab.
  SDL_CaptureMouse(SDL_FALSE);
  SDL_CaptureMouse(SDL_TRUE);
}

}  // namespace zem::platform
