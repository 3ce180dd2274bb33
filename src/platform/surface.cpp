/*
 * Allocates, resizes and reads pixel surfaces, and derives clipped canvases from them. The size
 * fields and the pixel vector change together, which the row arithmetic relies on. A canvas keeps
 * a pointer to its surface but a copy of the bounds, so make it anew after a resize.
 */
#include "platform/surface.h"

#include <algorithm>
#include <new>

namespace zem::platform {

bool createSurface(Surface& surface, std::int32_t width, std::int32_t height) {
  releaseSurface(surface);
  if (width < 0 || height < 0) return false;
  try {
    surface.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  surface.width = width;
  surface.height = height;
  return true;
}

bool resizeSurface(Surface& surface, std::int32_t width, std::int32_t height) {
  if (width == surface.width && height == surface.height) return true;
  // Building the new picture aside means a failed createSurface leaves the old pixels and size as
  // they were.
  Surface next;
  if (!createSurface(next, width, height)) return false;
  const std::int32_t w = std::min(width, surface.width);
  const std::int32_t h = std::min(height, surface.height);
  for (std::int32_t y = 0; y < h; ++y) {
    std::copy_n(surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface.width, w,
                next.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  surface = std::move(next);
  return true;
}

void releaseSurface(Surface& surface) {
  surface.pixels.clear();
  surface.pixels.shrink_to_fit();
  surface.width = 0;
  surface.height = 0;
}

Colour surfacePixel(const Surface& surface, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return 0;
  return surface.pixels[static_cast<std::size_t>(y) * surface.width + x];
}

Canvas canvasFor(Surface& surface) {
  return Canvas{&surface, {0, 0}, {0, 0, surface.width, surface.height}};
}

Canvas clipCanvas(const Canvas& canvas, const Rect& rect) {
  Canvas result = canvas;
  // rect is shifted by the origin before the intersection: with origin (10, 20), {0, 0, 5, 5}
  // becomes {10, 20, 15, 25}.
  result.clip = intersectRects(canvas.clip, offsetRect(rect, canvas.origin.x, canvas.origin.y));
  return result;
}

}  // namespace zem::platform
