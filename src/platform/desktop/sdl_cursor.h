#pragma once
// Mouse cursors on SDL: the classic system cursor identifiers mapped to
// SDL's system cursors, and two-colour cursors from classic AND/XOR masks.

#include <cstdint>
#include <vector>

namespace zem::platform {

// The SDL system cursor (an SDL_SystemCursor value) for a classic cursor
// identifier such as 32512 (arrow); the arrow for unknown identifiers.
int sdlSystemCursorFor(std::uint32_t cursorId);

// SDL's cursor bitmaps: `data` and `mask`, one bit per pixel, most
// significant bit first, rows padded to whole bytes; `width` is a multiple
// of 8 as SDL requires.
struct SdlCursorBits {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> mask;
};

// Converts classic masks (rows `rowBytes` apart, most significant bit first;
// AND set = transparent, XOR set = white or, over a transparent pixel,
// inverting) into SDL's form, in which mask set = opaque and data set =
// black, or inverting where the pixel is not opaque.
SdlCursorBits sdlCursorBitsFromMasks(const std::uint8_t* andMask, const std::uint8_t* xorMask,
                                     int rowBytes, int width, int height);

}  // namespace zem::platform
