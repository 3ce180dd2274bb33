#pragma once
// The drawing operations of the toolkit and the graph, on a Canvas in its own
// coordinates. Everything is clipped to the canvas; rectangles are half-open.
// Nothing here blends or anti-aliases: a pixel is either written with the
// exact colour or left alone.

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::platform {

void fillRect(const Canvas& canvas, const Rect& rect, Colour colour);
// A one-pixel border just inside the rectangle.
void frameRect(const Canvas& canvas, const Rect& rect, Colour colour);
void setPixel(const Canvas& canvas, std::int32_t x, std::int32_t y, Colour colour);
// 0 outside the clip.
Colour getPixel(const Canvas& canvas, std::int32_t x, std::int32_t y);

// A solid pen. Width 1 draws the classic one-pixel line that leaves out its
// last point. A wider pen stamps a width x width square on every point of that
// line, the last point included, reaching (width - 1) / 2 pixels right and
// down and width / 2 pixels left and up of the point: a 2-pixel pen covers the
// point and the pixels to its left and above it.
struct Pen {
  Colour colour = 0;
  std::int32_t width = 1;
};

// From `from` to `to`; the pixels are those of the Bresenham line, which
// reaches the same pixels whichever end it starts at.
void drawLine(const Canvas& canvas, Point from, Point to, const Pen& pen);
// Moves to points[0] and draws a line to each following point in turn.
void drawPolyline(const Canvas& canvas, const Point* points, std::size_t count, const Pen& pen);
// A frame of the pen's width inside `rect`, filled inside the frame with
// `fill` when `filled`; the drawn area is exactly `rect`.
void drawRectangle(const Canvas& canvas, const Rect& rect, const Pen& pen, bool filled,
                   Colour fill);

// Copies the `size` pixels at `from` in the source to `to` on the canvas.
void copyPixels(const Canvas& canvas, Point to, const Surface& source, Point from, Size size);
// Nearest-neighbour stretch of `from` (source coordinates) onto `to`; at
// whole-number scales every source pixel becomes an exact block.
void stretchPixels(const Canvas& canvas, const Rect& to, const Surface& source, const Rect& from);

// A 1-bit image: `height` rows of `bytesPerRow` bytes, the most significant
// bit first, 1 = ink. Not owned.
struct Mask {
  const std::uint8_t* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bytesPerRow = 0;
};

// Paints `colour` at `to` + (i, j) wherever bit (from.x + i, from.y + j) of
// the mask is 1, for the `size` block at `from`; other pixels keep theirs.
void drawMask(const Canvas& canvas, Point to, const Mask& mask, Point from, Size size,
              Colour colour);

}  // namespace zem::platform
