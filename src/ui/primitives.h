#pragma once
// Rectangle primitives on a canvas, in the canvas's own coordinates: they
// never scale (the toolkit paints in units at one pixel per unit and enlarges
// the result). Rectangles are half-open.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "ui/palette.h"

namespace zem::ui {

using platform::Canvas;
using platform::Rect;

void fillUnits(const Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t paletteIndex);
void fillColour(const Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom, Colour colour);
// One pixel inside the rectangle.
void frameIndex(const Canvas& canvas, const Rect& rect, std::int32_t paletteIndex);
void frameColour(const Canvas& canvas, const Rect& rect, Colour colour);

// A one-pixel border: top row and left column in `light`, bottom row and
// right column in `dark`. The pass that runs last owns the top-right and
// bottom-left corners: dark unless `lightLast`.
void bevel(const Canvas& canvas, const Rect& rect, std::int32_t light, std::int32_t dark,
           bool lightLast);
void raisedBox(const Canvas& canvas, const Rect& rect);  // a button at rest
void sunkenBox(const Canvas& canvas, const Rect& rect);  // a button held down
void wellBox(const Canvas& canvas, const Rect& rect);    // a check box's well

}  // namespace zem::ui
