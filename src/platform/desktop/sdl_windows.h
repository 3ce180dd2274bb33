#pragma once
// The SDL windows behind our top-level windows. Desktop backend internals;
// user-interface thread only.

#include <cstdint>

#include "platform/window.h"

struct SDL_Surface;
struct SDL_Window;

namespace zem::platform {

struct NativeWindow {
  Window window = nullptr;
  SDL_Window* sdl = nullptr;
  TopLevelKind kind = TopLevelKind::kNormal;
  Size client;  // in our pixels; the SDL window is `scale` times larger
  std::int32_t scale = 1;
  std::uint32_t dpi = 96;
  // Only for displays whose pixels are not 32-bit (see presentNative).
  SDL_Surface* staging = nullptr;
};

// Registers the pair; false when out of memory.
bool addNativeWindow(const NativeWindow& native);
void removeNativeWindow(Window window);
NativeWindow* nativeWindowOf(Window window);
// The record of an SDL window id from an event; nullptr for windows that are
// not ours (or already gone).
NativeWindow* nativeWindowForId(std::uint32_t sdlWindowId);

}  // namespace zem::platform
