#pragma once
// Window icons with opacity in both sizes. SDL takes one image only; on an
// X server both go into _NET_WM_ICON, where the window manager picks the
// size it needs.

#include "platform/surface.h"

struct SDL_Window;

namespace zem::platform {

void setSdlWindowIcon(SDL_Window* window, const Surface& small, const Surface& large);

}  // namespace zem::platform
