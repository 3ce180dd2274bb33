#pragma once
// Copying a window's framebuffer (0x00BBGGRR pixels) to an SDL window
// surface of any 32-bit RGB format, enlarged by a whole factor with
// nearest-neighbour sampling so that pixel art stays sharp.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::platform {

struct PixelLayout {
  int redShift;
  int greenShift;
  int blueShift;
};

// The shifts of an SDL 32-bit pixel format with 8-bit channels; false for
// any other format.
bool pixelLayoutOf(std::uint32_t sdlFormat, PixelLayout& layout);

// Copies `area` of the framebuffer to `target` (rows `targetPitch` bytes
// apart, `targetSize` pixels), each pixel becoming a scale x scale block.
// The area is clipped to the framebuffer and to the part of the target that
// holds whole blocks, since the two may disagree while a resize is under
// way. Returns the target rectangle written (empty when nothing was).
Rect presentScaled(const Surface& framebuffer, Rect area, void* target, int targetPitch,
                   Size targetSize, PixelLayout layout, int scale);

}  // namespace zem::platform
