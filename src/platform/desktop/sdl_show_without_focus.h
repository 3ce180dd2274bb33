#pragma once
// Showing a window that must not take the keyboard (a tooltip, a drop-down
// list, anything shown without activation). SDL 2.26 on an X server without
// a window manager gives the input focus to every window it shows, since no
// window manager would; once such a window hid again, nobody would have the
// focus. Desktop backend internals; user-interface thread only.

struct SDL_Window;

namespace zem::platform {

// Shows `window` and leaves the X input focus where it was: with our window,
// with another program's, or with nobody's.
void showWithoutFocus(SDL_Window* window);

}  // namespace zem::platform
