#pragma once
// The edits the graph makes to a curve, apart from its window: inserting,
// moving and deleting breakpoints and moving a whole segment. Points stay in
// order of x, interior points at least kPointGap from their neighbours' x, the
// end points at x 0 and 1, and every y within -1..1.

#include <cstdint>

#include "audio/curves.h"

namespace zem {

inline constexpr double kPointGap = 0.00001;

// Inserts a linear point at x (clamped to kPointGap..1 - kPointGap) before
// the first point from index 1 whose x is not less, but never after the end
// point; its y is left for the caller to set. The new index, or -1 when the
// curve is full.
std::int32_t insertPoint(Curve& curve, double x);

// Moves point `index` to y and, unless it is an end point, to x kept between
// its neighbours. False (nothing changed) for an invalid index.
bool movePoint(Curve& curve, std::int32_t index, double x, double y);

// Removes an interior point; end points and invalid indices stay.
bool deletePoint(Curve& curve, std::int32_t index);

// The segment under x: the last i with x at or past point i, at most the last
// segment.
std::int32_t segmentAt(const Curve& curve, double x);

// Moves points i and i + 1 to y0 + d and y1 + d, d limited so that neither
// leaves -1..1. False for an invalid segment.
bool moveSegment(Curve& curve, std::int32_t i, double y0, double y1, double d);

}  // namespace zem
