#pragma once
// Where things are on the graph, in logical pixels (physical pixels divided
// by the graph's scale). Drawing, hit testing and dragging all use these
// mappings, so a point is picked up exactly where its box is drawn.

#include <cstdint>

#include "audio/curves.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace zem {

struct GraphGeometry {
  std::int32_t width = 0;   // logical client size W x H
  std::int32_t height = 0;
  platform::Rect plot;      // (0, 0, W - 1, H - 1)
  std::int32_t w = 0;       // W - 1
  std::int32_t h = 0;       // H - 1
};

// From a client size in physical pixels.
GraphGeometry graphGeometry(platform::Size client, std::int32_t scale);

// The geometry of the window's client area at this moment.
GraphGeometry windowGeometry(platform::Window window, std::int32_t scale);

// Floor division, so that -1 stays -1 at every scale.
std::int32_t toLogical(std::int32_t physical, std::int32_t scale);
// A mouse message's client position in logical pixels.
platform::Point logicalMouse(platform::LParam lParam, std::int32_t scale);

// The pixel a curve point is drawn at.
platform::Point pointPixel(const GraphGeometry& g, const CurvePoint& point);
// The curve x of a pixel column.
double columnToX(const GraphGeometry& g, std::int32_t column);
// The curve y of a mouse row, within -1..1.
double mouseYToValue(const GraphGeometry& g, std::int32_t row);

// The last point of the curve within 8 logical pixels of `at`, so that of two
// overlapping points the one with the higher index wins; -1 for none.
std::int32_t hitTest(const GraphGeometry& g, const Curve& curve, platform::Point at);

}  // namespace zem
