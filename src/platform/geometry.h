#pragma once
// Points, sizes and half-open rectangles in whole pixels, as every window and
// drawing call of the platform layer takes them.

#include <algorithm>
#include <cstdint>

namespace zem::platform {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are excluded.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline std::int32_t rectWidth(const Rect& r) { return r.right - r.left; }
inline std::int32_t rectHeight(const Rect& r) { return r.bottom - r.top; }
inline bool rectIsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline bool rectContains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

inline Rect offsetRect(const Rect& r, std::int32_t dx, std::int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// An empty result is returned as the all-zero rectangle.
inline Rect intersectRects(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return rectIsEmpty(r) ? Rect{} : r;
}

// The smallest rectangle covering both; an empty operand is ignored.
inline Rect uniteRects(const Rect& a, const Rect& b) {
  if (rectIsEmpty(a)) return rectIsEmpty(b) ? Rect{} : b;
  if (rectIsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace zem::platform
