#pragma once
// 32-bit pixel surfaces: window framebuffers, back buffers and DIB-like
// scratch images. Every pixel is a colour value 0x00BBGGRR (red in the low
// byte); rows are top-down without padding, so pixels[y * width + x] is the
// pixel at (x, y). A Canvas is where drawing goes: a surface seen through an
// origin and a clip rectangle, which is how a window paints into its own part
// of the screen without knowing where that part is.

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace zem::platform {

using Colour = std::uint32_t;

inline constexpr Colour rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline constexpr std::uint32_t redOf(Colour c) { return c & 0xFF; }
inline constexpr std::uint32_t greenOf(Colour c) { return (c >> 8) & 0xFF; }
inline constexpr std::uint32_t blueOf(Colour c) { return (c >> 16) & 0xFF; }

// Window icons also carry an opacity in the top byte, 0xAABBGGRR: 0 is
// transparent, 255 opaque. Everywhere else the top byte is 0 and unused.
inline constexpr Colour rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return rgb(r, g, b) | ((a & 0xFF) << 24);
}
inline constexpr std::uint32_t alphaOf(Colour c) { return c >> 24; }

struct Surface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Colour> pixels;
};

// Gives the surface the size, every pixel black. False (surface emptied) for a
// negative size or when memory runs out; a 0 x 0 surface is valid.
bool createSurface(Surface& surface, std::int32_t width, std::int32_t height);
// Changes the size keeping the pixels of the common top-left part; new pixels
// are black.
bool resizeSurface(Surface& surface, std::int32_t width, std::int32_t height);
void releaseSurface(Surface& surface);

// Outside the surface: nothing is written, and the read gives 0.
Colour surfacePixel(const Surface& surface, std::int32_t x, std::int32_t y);

struct Canvas {
  Surface* surface = nullptr;
  Point origin;  // where the canvas's (0, 0) lies on the surface
  Rect clip;     // in surface coordinates, within the surface
};

// The whole surface, origin (0, 0).
Canvas canvasFor(Surface& surface);
// The same canvas with its clip further limited to `rect` (canvas coordinates).
Canvas clipCanvas(const Canvas& canvas, const Rect& rect);

}  // namespace zem::platform
