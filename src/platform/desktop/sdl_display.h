#pragma once
// The monitors as SDL sees them: which one is nearest a point, its usable
// area (work area), all screens together, and a monitor's density.

#include <cstdint>

#include "platform/geometry.h"

namespace zem::platform {

// Index of the rectangle containing the point, else of the one nearest to
// it; -1 when count is 0.
int nearestDisplay(const Rect* bounds, int count, Point point);

// SDL's index of the monitor nearest the point; -1 when SDL knows none.
int sdlDisplayAt(Point point);

// The usable bounds (screen minus panels and docks) of the monitor nearest
// the point; its full bounds when SDL cannot tell the usable part.
Rect sdlWorkAreaAt(Point point);

// The union of all monitors' bounds.
Rect sdlScreenBounds();

// The monitor's diagonal density rounded; 96 when SDL cannot tell (Xvfb).
std::uint32_t sdlDisplayDpi(int display);

}  // namespace zem::platform
