#pragma once
// Copying a window's framebuffer (0x00BBGGRR pixels) to an SDL window
// surface of any 32-bit RGB format, enlarged by a whole factor with
// nearest-neighbour sampling so that pixel art stays sharp.

#include <cstdint>

namespace zem::platform {

struct PixelLayout {
  int redShift;
  int greenShift;
  int blueShift;
};

// The shifts of an SDL 32-bit pixel format with 8-bit channels; false for
// any other format.
bool pixelLayoutOf(std::uint32_t sdlFormat, PixelLayout& layout);

struct PresentRect {
  int left;
  int top;
  int right;
  int bottom;
};

// Copies `area` (in framebuffer pixels, clipped to width x height) of the
// framebuffer, whose rows are `stride` pixels apart, to `target`, each pixel
// becoming a scale x scale block.
void presentScaled(const std::uint32_t* pixels, int width, int height, int stride,
                   PresentRect area,
                   void* target, int targetPitch, PixelLayout layout, int scale);

}  // namespace zem::platform
