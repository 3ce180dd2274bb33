#pragma once
// The main window's client size and where it lies on the desktop. The size
// the program asked for is recorded on the window (property "mqClient"), so
// that it survives a change of the desktop's frame or density.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/window.h"

namespace zem {

inline constexpr char kClientSizeProperty[] = "mqClient";

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Records the size and resizes the window to it (not while minimised).
void setClientSize(platform::Window window, std::int32_t width, std::int32_t height);
// The recorded size, or the current client area when none is recorded.
Size getClientSize(platform::Window window);
// The outer size a window of this client size has, from the window's current
// frame (or its styles' frame while it has no rectangle yet).
Size outerSizeForClient(platform::Window window, std::int32_t width, std::int32_t height);

// The usable area of the screen nearest to the point.
platform::Rect monitorWorkArea(platform::Point point);
// Whether a window of this client size fits the work area at its centre.
bool fitsWorkArea(platform::Window window, std::int32_t width, std::int32_t height);
// Moves the window back inside the work area at its centre, its top-left
// corner first.
void clampToWorkArea(platform::Window window);

}  // namespace zem
