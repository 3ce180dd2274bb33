/*
 * Keeps one process-wide list of window records and finds them by our window or by SDL's id, with
 * a linear search. The list holds copies and does not free the SDL objects they point to.
 */
#include "platform/desktop/sdl_windows.h"

#include <new>
#include <vector>

#include <SDL2/SDL_video.h>

namespace zem::platform {
namespace {

// A handful of top-level windows at most: a list beats a map.
std::vector<NativeWindow>& natives() {
  static std::vector<NativeWindow> list;
  return list;
}

}  // namespace

bool addNativeWindow(const NativeWindow& native) {
  try {
    natives().push_back(native);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void removeNativeWindow(Window window) {
  auto& list = natives();
  std::erase_if(list, [window](const NativeWindow& n) { return n.window == window; });
}

// The pointer refers into the list: adding or removing a record can invalidate it, so it must not
// be kept across either.
NativeWindow* nativeWindowOf(Window window) {
  for (NativeWindow& native : natives()) {
    if (native.window == window) return &native;
  }
  return nullptr;
}

NativeWindow* nativeWindowForId(std::uint32_t sdlWindowId) {
  for (NativeWindow& native : natives()) {
    if (SDL_GetWindowID(native.sdl) == sdlWindowId) return &native;
  }
  return nullptr;
}

}  // namespace zem::platform
