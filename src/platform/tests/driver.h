#pragma once
// What the shared behaviour tests of the platform need from a backend, so
// that the same test source runs on each: one driver source per backend
// implements these (headless/headless_driver.cpp for the headless backend).

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::platform::testdriver {

// Starts the platform for one test (false: skip, no display); stop shuts it
// down again.
bool start();
void stop();

// Runs every message that is ready now; no time passes.
void pump();
// Lets `ms` pass on the platform's clock while the loop runs.
void pass(std::uint32_t ms);

// Input at screen positions, as the desktop would deliver it.
void moveMouse(Point screen);
void pressButton(std::int32_t button);  // 0 left, 1 right, 2 middle
void releaseButton(std::int32_t button);
void turnWheel(std::int32_t delta);
void pressKey(std::uint32_t virtualKey);
void releaseKey(std::uint32_t virtualKey);
// The program loses the desktop's focus to another program, or gets it back
// (the desktop activating `window`).
void loseFocus();
void regainFocus(Window window);

// The pixel the desktop shows at a client position of a top-level window.
Colour shownPixel(Window topLevel, Point client);

// The icons the desktop holds for a top-level window, smallest first, with
// their opacity (rgba).
std::vector<Surface> shownIcons(Window topLevel);

}  // namespace zem::platform::testdriver
