#include "platform/desktop/sdl_show_without_focus.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace zem::platform {

void showWithoutFocus(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    SDL_ShowWindow(window);
    return;
  }
  Display* display = info.info.x11.display;
  ::Window before = None;
  int beforeRevert = RevertToNone;
  XGetInputFocus(display, &before, &beforeRevert);
  SDL_ShowWindow(window);
  ::Window after = None;
  int afterRevert = RevertToNone;
  XGetInputFocus(display, &after, &afterRevert);
  if (after != info.info.x11.window || after == before) return;
  XSetInputFocus(display, before, beforeRevert, CurrentTime);
  // Once synced, the shown window's focus events wait in the queue SDL reads:
  // nobody may see it take the focus, or the window that gets it would be
  // activated. Our window that had the focus loses and regains it in one
  // batch of events, which is no loss (sdl_events.h).
  XSync(display, False);
  XEvent event;
  while (XCheckTypedWindowEvent(display, after, FocusIn, &event) ||
         XCheckTypedWindowEvent(display, after, FocusOut, &event)) {
  }
}

}  // namespace zem::platform
