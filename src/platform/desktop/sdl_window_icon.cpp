#include "platform/desktop/sdl_window_icon.h"

#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zem::platform {
namespace {

bool hasPixels(const Surface& icon) { return icon.width > 0 && icon.height > 0; }

// _NET_WM_ICON is a list of (width, height, ARGB pixels), each value in a
// long, as format-32 properties always are in Xlib.
void appendNetWmIcon(std::vector<unsigned long>& data, const Surface& icon) {
  if (!hasPixels(icon)) return;
  data.push_back(static_cast<unsigned long>(icon.width));
  data.push_back(static_cast<unsigned long>(icon.height));
  for (Colour c : icon.pixels) {
    data.push_back(static_cast<unsigned long>(alphaOf(c) << 24 | redOf(c) << 16 | greenOf(c) << 8 |
                                              blueOf(c)));
  }
}

bool setX11Icons(SDL_Window* window, const Surface& small, const Surface& large) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  std::vector<unsigned long> data;
  appendNetWmIcon(data, small);
  appendNetWmIcon(data, large);
  if (data.empty()) {
    XDeleteProperty(display, info.info.x11.window, property);
  } else {
    XChangeProperty(display, info.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
  }
  XFlush(display);
  return true;
}

}  // namespace

void setSdlWindowIcon(SDL_Window* window, const Surface& small, const Surface& large) {
  if (!window || setX11Icons(window, small, large)) return;
  // Elsewhere SDL keeps one image: the larger scales down better.
  const Surface& icon = hasPixels(large) ? large : small;
  if (!hasPixels(icon)) return;
  // 0xAABBGGRR is SDL's ABGR8888; SDL copies the pixels it needs.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Colour*>(icon.pixels.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace zem::platform
