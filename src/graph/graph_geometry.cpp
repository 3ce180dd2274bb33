/*
 * Converts between physical mouse positions, logical pixels and curve values, and finds the point
 * under the pointer. Logical pixels are physical ones divided by the scale, which must be at least
 * 1.
 */
#include "graph/graph_geometry.h"

#include <algorithm>

namespace zem {

using platform::Point;

namespace {

constexpr std::int32_t kHitRadiusSquared = 8 * 8;

}  // namespace

GraphGeometry graphGeometry(platform::Size client, std::int32_t scale) {
  GraphGeometry g;
  g.width = client.width / scale;
  g.height = client.height / scale;
  g.plot = {0, 0, g.width - 1, g.height - 1};
  // One less than the size, so that x = 1 falls on the last column: a width of 212 gives columns 0
  // to 211.
  g.w = g.width - 1;
  g.h = g.height - 1;
  return g;
}

GraphGeometry windowGeometry(platform::Window window, std::int32_t scale) {
  const platform::Rect client = platform::clientRect(window);
  return graphGeometry({rectWidth(client), rectHeight(client)}, scale);
}

// Rounds down, where plain division rounds towards zero. At scale 2, -1 becomes -1 and not 0, so a
// position just outside the window is not taken for its first column.
std::int32_t toLogical(std::int32_t physical, std::int32_t scale) {
  const std::int32_t q = physical / scale;
  return (physical % scale != 0 && physical < 0) ? q - 1 : q;
}

Point logicalMouse(platform::LParam lParam, std::int32_t scale) {
  const auto packed = static_cast<std::uintptr_t>(lParam);
  return {toLogical(platform::signedLow(packed), scale),
          toLogical(platform::signedHigh(packed), scale)};
}

// Rounds to the nearest pixel, with y = 1 at the top. For h = 99, y values 1, 0 and -1 give rows
// 0, 50 and 99.
Point pointPixel(const GraphGeometry& g, const CurvePoint& point) {
  return {g.plot.left + static_cast<std::int32_t>(g.w * point.x + 0.5),
          g.plot.top + static_cast<std::int32_t>(((1.0 - point.y) * g.h + 1.0) * 0.5)};
}

double columnToX(const GraphGeometry& g, std::int32_t column) {
  return static_cast<double>(column - g.plot.left) / g.w;
}

double mouseYToValue(const GraphGeometry& g, std::int32_t row) {
  return std::clamp(1.0 - (row - g.plot.top) * 2.0 / g.h, -1.0, 1.0);
}

// Searches from the last point, so where several are in reach the highest index wins, not the
// nearest.
std::int32_t hitTest(const GraphGeometry& g, const Curve& curve, Point at) {
  for (std::int32_t i = curve.count - 1; i >= 0; --i) {
    const Point p = pointPixel(g, curve.points[i]);
    const std::int32_t dx = p.x - at.x;
    const std::int32_t dy = p.y - at.y;
    if (dx * dx + dy * dy <= kHitRadiusSquared) return i;
  }
  return -1;
}

}  // namespace zem
