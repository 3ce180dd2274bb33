#pragma once
// The toolkit's 33 fixed colours, addressed by index, and a colour blend.
// A palette colour is what the drawing calls of the platform take, so an
// index stands for a brush.

#include <cstdint>

#include "platform/surface.h"

namespace zem::ui {

using platform::Colour;

inline constexpr std::int32_t kPaletteSize = 33;

// The colour of an entry; 0 for an index outside the table.
Colour paletteColour(std::int32_t index);
// Replaces all 33 entries.
void setPalette(const Colour (&table)[kPaletteSize]);
// Back to the built-in table (the toolkit's shutdown).
void resetPalette();

// Per channel a + (b - a) * weight / 256, truncating towards zero; the top
// byte of the result is 0.
Colour blendColour(Colour a, Colour b, std::int32_t weight);

}  // namespace zem::ui
