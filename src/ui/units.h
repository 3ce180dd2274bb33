#pragma once
// Toolkit geometry is in units of uiScale pixels square. Panels paint at one
// pixel per unit and are enlarged when presented, so the interface keeps its
// pixel-art look at every scale.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::ui {

using platform::Rect;

std::int32_t uiScale();
// Only setUiScale (panel.h) changes the scale.
void storeUiScale(std::int32_t scale);

// Floor division: -1 pixel is unit -1 at scale 2.
std::int32_t toUnits(std::int32_t pixels);
// Covers every pixel of the pixel rectangle.
Rect rectToUnitsOutward(const Rect& pixels);
// Units to pixels.
Rect scaleRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// Copies the unit rectangle of the back buffer onto the window canvas,
// enlarged by the scale.
void blitScaled(const platform::Canvas& window, const Rect& units,
                const platform::Surface& backBuffer);

}  // namespace zem::ui
