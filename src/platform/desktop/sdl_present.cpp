/*
 * Turns an SDL pixel format into channel shifts and uses such shifts to copy part of a
 * framebuffer, enlarged, into a 32-bit target. pixelLayoutOf has to succeed first for the target's
 * format, since presentScaled takes its layout unchecked. Clipping is done in framebuffer pixels;
 * the scale comes in when the target is addressed.
 */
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
    // An absent channel has mask 0 and leaves shift at 32; testing shift > 24 first avoids a shift
    // by the full width, which is undefined. A 10-bit mask such as 0x3FF00000 stops at 20 and
    // leaves 0x3FF, so it is refused.
    if (shift > 24 || (masks[i] >> shift) != 0xFFu) return false;
    shifts[i] = shift;
  }
  layout = {shifts[0], shifts[1], shifts[2]};
  return true;
}

Rect presentScaled(const Surface& framebuffer, Rect area, void* target, int targetPitch,
                   Size targetSize, PixelLayout layout, int scale) {
  // Also keeps the divisions below from dividing by zero.
  if (scale < 1) return {};
  // The division rounds down, dropping blocks that fit only in part: a target 5 wide at scale 2
  // takes 2 columns.
  const Rect whole{0, 0, std::min(framebuffer.width, targetSize.width / scale),
                   std::min(framebuffer.height, targetSize.height / scale)};
  const Rect clipped = intersectRects(area, whole);
  if (rectIsEmpty(clipped)) return {};
  auto* bytes = static_cast<unsigned char*>(target);
  const std::size_t blockRowBytes = static_cast<std::size_t>(rectWidth(clipped)) * scale * 4;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    const Colour* source =
        framebuffer.pixels.data() + static_cast<std::size_t>(y) * framebuffer.width;
    unsigned char* firstRow = bytes + static_cast<std::size_t>(y) * scale * targetPitch +
                              static_cast<std::size_t>(clipped.left) * scale * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(firstRow);
    for (int x = clipped.left; x < clipped.right; ++x) {
      const Colour colour = source[x];
      const std::uint32_t mapped = (redOf(colour) << layout.redShift) |
                                   (greenOf(colour) << layout.greenShift) |
                                   (blueOf(colour) << layout.blueShift);
      for (int i = 0; i < scale; ++i) *out++ = mapped;
    }
    // The other rows of the block repeat the first one.
    for (int i = 1; i < scale; ++i) {
      // Only the clipped blocks' bytes are copied, not a whole pitch, so pixels beside the area
      // and row padding stay as they were.
      std::memcpy(firstRow + static_cast<std::size_t>(i) * targetPitch, firstRow, blockRowBytes);
    }
  }
  return {clipped.left * scale, clipped.top * scale, clipped.right * scale,
          clipped.bottom * scale};
}

}  // namespace zem::platform
