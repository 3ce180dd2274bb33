/*
 * Writes pixels straight into a surface's array. Callers pass canvas coordinates; adding the
 * canvas origin gives surface coordinates, which are then cut to the canvas clip and the surface
 * bounds before a pixel is touched. Fills, frames, lines and masks go through fillRect or setPixel
 * for this, while the copy and the stretch work out one clipped target rectangle and then write it
 * row by row. On a canvas without a surface nothing is drawn, and getPixel returns 0.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cstdlib>

namespace zem::platform {

namespace {

// The canvas's clip, made safe against a clip that reaches past the surface.
Rect usableClip(const Canvas& canvas) {
  if (!canvas.surface) return {};
  return intersectRects(canvas.clip, {0, 0, canvas.surface->width, canvas.surface->height});
}

void fillSurfaceRect(const Canvas& canvas, const Rect& surfaceRect, Colour colour) {
  Rect r = intersectRects(surfaceRect, usableClip(canvas));
  Surface& s = *canvas.surface;
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    // Rows lie one after another without padding, so row y starts at y * width; the cast keeps
    // that product out of 32 bits.
    auto row = s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width;
    std::fill(row + r.left, row + r.right, colour);
  }
}

void stamp(const Canvas& canvas, Point p, const Pen& pen) {
  if (pen.width <= 1) {
    setPixel(canvas, p.x, p.y, pen.colour);
    return;
  }
  // An even width cannot be centred and leans left and up: width 4 at x = 10 covers 8 to 11.
  const std::int32_t left = p.x - pen.width / 2;
  const std::int32_t top = p.y - pen.width / 2;
  fillRect(canvas, {left, top, left + pen.width, top + pen.width}, pen.colour);
}

}  // namespace

void fillRect(const Canvas& canvas, const Rect& rect, Colour colour) {
  if (!canvas.surface) return;
  fillSurfaceRect(canvas, offsetRect(rect, canvas.origin.x, canvas.origin.y), colour);
}

void frameRect(const Canvas& canvas, const Rect& rect, Colour colour) {
  // Without this test a rectangle of zero width would still get one-pixel strips beside it.
  if (rectIsEmpty(rect)) return;
  fillRect(canvas, {rect.left, rect.top, rect.right, rect.top + 1}, colour);
  fillRect(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  fillRect(canvas, {rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  fillRect(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void setPixel(const Canvas& canvas, std::int32_t x, std::int32_t y, Colour colour) {
  if (!canvas.surface) return;
  Point p{x + canvas.origin.x, y + canvas.origin.y};
  if (!rectContains(usableClip(canvas), p)) return;
  canvas.surface->pixels[static_cast<std::size_t>(p.y) * canvas.surface->width + p.x] = colour;
}

Colour getPixel(const Canvas& canvas, std::int32_t x, std::int32_t y) {
  if (!canvas.surface) return 0;
  Point p{x + canvas.origin.x, y + canvas.origin.y};
  if (!rectContains(usableClip(canvas), p)) return 0;
  return canvas.surface->pixels[static_cast<std::size_t>(p.y) * canvas.surface->width + p.x];
}

// Steps in any direction with one integer error term. From (0, 0) to (3, 1) the error starts at 3
// - 1 = 2, and the points passed are (0, 0), (1, 0), (2, 1) and (3, 1).
void drawLine(const Canvas& canvas, Point from, Point to, const Pen& pen) {
  const std::int32_t dx = std::abs(to.x - from.x);
  const std::int32_t dy = -std::abs(to.y - from.y);
  const std::int32_t sx = from.x < to.x ? 1 : -1;
  const std::int32_t sy = from.y < to.y ? 1 : -1;
  std::int32_t error = dx + dy;
  Point p = from;
  for (;;) {
    const bool last = p == to;
    // A thin pen stops before its last point and a wide one after stamping it, so a line of one
    // point is empty with the first and one square with the second.
    if (last && pen.width <= 1) return;
    stamp(canvas, p, pen);
    if (last) return;
    // Taken once for both tests below, which may both pass; x and y then move together in a
    // diagonal step.
    const std::int32_t e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      p.y += sy;
    }
  }
}

void drawPolyline(const Canvas& canvas, const Point* points, std::size_t count, const Pen& pen) {
  for (std::size_t i = 1; i < count; ++i) drawLine(canvas, points[i - 1], points[i], pen);
}

void drawRectangle(const Canvas& canvas, const Rect& rect, const Pen& pen, bool filled,
                   Colour fill) {
  if (rectIsEmpty(rect)) return;
  const std::int32_t w = std::max(1, pen.width);
  if (filled)
    fillRect(canvas, {rect.left + w, rect.top + w, rect.right - w, rect.bottom - w}, fill);
  // The limits with min and max keep a pen wider than the rectangle inside it: at rect width 3 and
  // pen width 5 the left strip ends at rect.right.
  fillRect(canvas, {rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + w)},
           pen.colour);
  fillRect(canvas, {rect.left, std::max(rect.top, rect.bottom - w), rect.right, rect.bottom},
           pen.colour);
  fillRect(canvas, {rect.left, rect.top, std::min(rect.right, rect.left + w), rect.bottom},
           pen.colour);
  fillRect(canvas, {std::max(rect.left, rect.right - w), rect.top, rect.right, rect.bottom},
           pen.colour);
}

void copyPixels(const Canvas& canvas, Point to, const Surface& source, Point from, Size size) {
  if (!canvas.surface || size.width <= 0 || size.height <= 0) return;
  // Limit the block to the source first, then to the clip.
  Rect src = intersectRects({from.x, from.y, from.x + size.width, from.y + size.height},
                            {0, 0, source.width, source.height});
  if (rectIsEmpty(src)) return;
  // Columns and rows cut off the source move the destination by as much: with from.x = -1 the
  // block starts one pixel further right.
  const Point dest{to.x + canvas.origin.x + (src.left - from.x),
                   to.y + canvas.origin.y + (src.top - from.y)};
  Rect target = intersectRects({dest.x, dest.y, dest.x + rectWidth(src), dest.y + rectHeight(src)},
                               usableClip(canvas));
  if (rectIsEmpty(target)) return;
  Surface& s = *canvas.surface;
  const bool sameSurface = &s == &source;
  const std::int32_t width = rectWidth(target);
  auto copyRow = [&](std::int32_t y) {
    const std::int32_t sy = src.top + (y - dest.y);
    const std::int32_t sx = src.left + (target.left - dest.x);
    auto in = source.pixels.begin() + static_cast<std::ptrdiff_t>(sy) * source.width + sx;
    auto out = s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width + target.left;
    // Within one row a copy to the right must run from its end, or it would read pixels it has
    // just overwritten.
    if (sameSurface && out > in) {
      std::copy_backward(in, in + width, out + width);
    } else {
      std::copy(in, in + width, out);
    }
  };
  // Overlapping copies within one surface go in the direction that keeps the
  // source intact.
  if (sameSurface && dest.y > src.top) {
    for (std::int32_t y = target.bottom - 1; y >= target.top; --y) copyRow(y);
  } else {
    for (std::int32_t y = target.top; y < target.bottom; ++y) copyRow(y);
  }
}

void stretchPixels(const Canvas& canvas, const Rect& to, const Surface& source, const Rect& from) {
  if (!canvas.surface || rectIsEmpty(to) || rectIsEmpty(from)) return;
  const Rect dest = offsetRect(to, canvas.origin.x, canvas.origin.y);
  const Rect target = intersectRects(dest, usableClip(canvas));
  if (rectIsEmpty(target)) return;
  // 64 bits, as the products of offsets and sizes below can pass the 32-bit range.
  const std::int64_t dw = rectWidth(to), dh = rectHeight(to);
  const std::int64_t sw = rectWidth(from), sh = rectHeight(from);
  // Target column x shows source column from.left + (x - dest.left) * sw / dw.
  // That column grows with x, so the columns inside the source are one run
  // [left, right), and along it the column is stepped without a division per
  // pixel: this is every frame of a scaled window.
  auto sourceColumn = [&](std::int64_t x) { return from.left + (x - dest.left) * sw / dw; };
  std::int64_t left = target.left, right = target.right;
  while (left < right && sourceColumn(left) < 0) ++left;
  while (right > left && sourceColumn(right - 1) >= source.width) --right;
  if (left >= right) return;
  Surface& s = *canvas.surface;
  const Colour* lastRow = nullptr;
  // Matches no row, since negative source rows are skipped before the comparison.
  std::int64_t lastSy = -1;
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    const std::int64_t sy = from.top + (y - dest.top) * sh / dh;
    if (sy < 0 || sy >= source.height) continue;
    Colour* row = &s.pixels[static_cast<std::size_t>(y) * s.width];
    if (sy == lastSy) {
      // Enlarging repeats source rows, so the last finished target row is copied rather than
      // worked out again.
      std::copy(lastRow + left, lastRow + right, row + left);
    } else {
      const Colour* in = &source.pixels[static_cast<std::size_t>(sy) * source.width];
      const std::int64_t start = (left - dest.left) * sw;
      std::int64_t sx = from.left + start / dw;
      std::int64_t remainder = start % dw;
      for (std::int64_t x = left; x < right; ++x) {
        row[x] = in[sx];
        remainder += sw;
        // A loop because shrinking can pass several source columns per pixel: with sw = 13 and dw
        // = 7 the columns read are 0, 1, 3, 5 and so on.
        while (remainder >= dw) {
          remainder -= dw;
          ++sx;
        }
      }
    }
    lastRow = row;
    lastSy = sy;
  }
}

void drawMask(const Canvas& canvas, Point to, const Mask& mask, Point from, Size size,
              Colour colour) {
  if (!mask.bits) return;
  for (std::int32_t j = 0; j < size.height; ++j) {
    const std::int32_t my = from.y + j;
    if (my < 0 || my >= mask.height) continue;
    for (std::int32_t i = 0; i < size.width; ++i) {
      const std::int32_t mx = from.x + i;
      // Bits outside the mask count as blank; the last test also holds when width claims more bits
      // than a row has bytes for.
      if (mx < 0 || mx >= mask.width || mx / 8 >= mask.bytesPerRow) continue;
      const std::uint8_t byte = mask.bits[static_cast<std::size_t>(my) * mask.bytesPerRow + mx / 8];
      // Bit 7 is the leftmost: column 10 sits in byte 1 and is shifted down by 5.
      if ((byte >> (7 - mx % 8)) & 1) setPixel(canvas, to.x + i, to.y + j, colour);
    }
  }
}

}  // namespace zem::platform
