/*
 * Looks classic cursor identifiers up in a fixed table, and recodes AND/XOR masks pixel by pixel
 * into SDL's two bitmaps. The two functions share no state and neither calls SDL, so both work
 * before SDL is started.
 */
#include "platform/desktop/sdl_cursor.h"

#include <SDL2/SDL_mouse.h>

namespace zem::platform {
namespace {

struct CursorPair {
  std::uint32_t cursorId;
  SDL_SystemCursor cursor;
};

constexpr CursorPair kCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},     {32513, SDL_SYSTEM_CURSOR_IBEAM},
    {32514, SDL_SYSTEM_CURSOR_WAIT},      {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {32642, SDL_SYSTEM_CURSOR_SIZENWSE},  {32643, SDL_SYSTEM_CURSOR_SIZENESW},
    {32644, SDL_SYSTEM_CURSOR_SIZEWE},    {32645, SDL_SYSTEM_CURSOR_SIZENS},
    {32646, SDL_SYSTEM_CURSOR_SIZEALL},   {32648, SDL_SYSTEM_CURSOR_NO},
    {32649, SDL_SYSTEM_CURSOR_HAND},      {32650, SDL_SYSTEM_CURSOR_WAITARROW},
};

// The leftmost pixel is the top bit of its byte: x = 9 reads byte 1 of the row, shifted right by
// 6.
bool bitAt(const std::uint8_t* rows, int rowBytes, int x, int y) {
  return (rows[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

int sdlSystemCursorFor(std::uint32_t cursorId) {
  for (const CursorPair& pair : kCursors) {
    if (pair.cursorId == cursorId) return pair.cursor;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

SdlCursorBits sdlCursorBitsFromMasks(const std::uint8_t* andMask, const std::uint8_t* xorMask,
                                     int rowBytes, int width, int height) {
  SdlCursorBits bits;
  // With rows shorter than the width, bitAt would read into the next row, or past the end of the
  // last one. Callers recognise the refusal by width 0 and empty vectors.
  if (width < 1 || height < 1 || rowBytes * 8 < width) return bits;
  // Rounds up to whole bytes: 9 becomes 16, 8 stays 8.
  bits.width = (width + 7) / 8 * 8;
  bits.height = height;
  const int targetRowBytes = bits.width / 8;
  // Zero in both bitmaps means transparent, so the padding columns, which the loop never visits,
  // show nothing.
  bits.data.assign(static_cast<std::size_t>(targetRowBytes) * height, 0);
  bits.mask.assign(static_cast<std::size_t>(targetRowBytes) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool transparent = bitAt(andMask, rowBytes, x, y);
      const bool light = bitAt(xorMask, rowBytes, x, y);
      // Opaque: black unless XOR says white. Transparent: inverting when
      // XOR is set, else nothing.
      const bool data = transparent ? light : !light;
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
      const std::size_t at = static_cast<std::size_t>(y) * targetRowBytes + x / 8;
      if (data) bits.data[at] |= bit;
      if (!transparent) bits.mask[at] |= bit;
    }
  }
  return bits;
}

}  // namespace zem::platform
