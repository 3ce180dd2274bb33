#pragma once
// The desktop's screens: their usable areas (without panels and docks) and
// their pixel density.

#include <cstdint>

#include "platform/geometry.h"

namespace zem::platform {

// The bounds of all screens together.
Rect screenRect();
// The usable area of the screen nearest to the point.
Rect workArea(Point screen);
// Dots per inch of the screen nearest to the point; 96 is the classic
// density of scale 1. A window moved to a screen of another density gets
// kMsgDpiChanged.
std::uint32_t screenDpi(Point screen);

}  // namespace zem::platform
