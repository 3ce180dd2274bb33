#include "platform/desktop/sdl_present.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL_pixels.h>

namespace zem::platform {

bool pixelLayoutOf(std::uint32_t sdlFormat, PixelLayout& layout) {
  int bpp = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  if (!SDL_PixelFormatEnumToMasks(sdlFormat, &bpp, &red, &green, &blue, &alpha) || bpp != 32) {
    return false;
  }
  const Uint32 masks[3] = {red, green, blue};
  int shifts[3] = {};
  for (int i = 0; i < 3; ++i) {
    int shift = 0;
    while (shift < 32 && ((masks[i] >> shift) & 1u) == 0) ++shift;
    if (shift > 24 || (masks[i] >> shift) != 0xFFu) return false;
    shifts[i] = shift;
  }
  layout = {shifts[0], shifts[1], shifts[2]};
  return true;
}

void presentScaled(const std::uint32_t* pixels, int width, int height, int stride,
                   PresentRect area,
                   void* target, int targetPitch, PixelLayout layout, int scale) {
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  const int right = std::min(area.right, width);
  const int bottom = std::min(area.bottom, height);
  if (left >= right || top >= bottom || scale < 1) return;
  auto* bytes = static_cast<unsigned char*>(target);
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * scale * 4;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* source = pixels + static_cast<std::size_t>(y) * stride;
    auto* first = reinterpret_cast<std::uint32_t*>(
        bytes + static_cast<std::size_t>(y) * scale * targetPitch);
    std::uint32_t* out = first + static_cast<std::size_t>(left) * scale;
    for (int x = left; x < right; ++x) {
      const std::uint32_t colour = source[x];
      const std::uint32_t mapped = ((colour & 0xFFu) << layout.redShift) |
                                   (((colour >> 8) & 0xFFu) << layout.greenShift) |
                                   (((colour >> 16) & 0xFFu) << layout.blueShift);
      for (int i = 0; i < scale; ++i) *out++ = mapped;
    }
    // The other rows of the block repeat the first one.
    const unsigned char* firstRow = reinterpret_cast<const unsigned char*>(first + left * scale);
    for (int i = 1; i < scale; ++i) {
      std::memcpy(bytes + (static_cast<std::size_t>(y) * scale + i) * targetPitch +
                      static_cast<std::size_t>(left) * scale * 4,
                  firstRow, rowBytes);
    }
  }
}

}  // namespace zem::platform
