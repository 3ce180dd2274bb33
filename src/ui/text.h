#pragma once
// Text in the loaded bitmap font (bitmap_font.h), always at one pixel per
// font pixel: a panel paints in units and is enlarged as a whole.

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::ui {

// Alignments of drawText: where x lies on the text.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignRight = 2;
inline constexpr std::int32_t kAlignCentre = 6;

// y is the top of the glyph cell. Centred text of odd width has its extra
// pixel right of x.
void drawText(const platform::Canvas& canvas, std::int32_t x, std::int32_t y, const char* text,
              platform::Colour colour, std::int32_t alignment);
// Rotated a quarter turn counter-clockwise: it reads upwards from y - 1 with
// the tops of the glyphs towards x.
void drawTextVertical(const platform::Canvas& canvas, std::int32_t x, std::int32_t y,
                      const char* text, platform::Colour colour);

// The text, or as much of it as fits in `width` followed by "..." (never more
// than 31 characters before the ellipsis; "..." alone at worst).
void truncateText(const char* text, std::int32_t width, char* out, std::size_t outSize);

// Where a text cell starts so that the capitals of a line whose top is y sit
// at y: y minus the font's top offset.
std::int32_t textTop(std::int32_t y);
// The offset of a text line inside a control of the rectangle's height: 5 in
// an 18-unit row, moved by half the difference in taller or lower ones.
std::int32_t textRowOffset(const platform::Rect& rect);

}  // namespace zem::ui
