#pragma once
// What the desktop backend offers beyond the platform's interface, for the
// other desktop-only parts of the platform (dialogs, message boxes).

#include "platform/window.h"

struct SDL_Window;

namespace zem::platform {

// The SDL window behind a top-level window of ours (a child's top-level
// window for a child); nullptr for no window or before the desktop started.
SDL_Window* sdlWindowOf(Window window);

}  // namespace zem::platform
