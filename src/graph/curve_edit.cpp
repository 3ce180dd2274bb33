#include "graph/curve_edit.h"

#include <algorithm>

namespace zem {

namespace {

// Low bound first, so that between two neighbours closer than two gaps the
// point sits at the right neighbour's limit and never passes it. std::clamp
// may not be given a low bound above the high one.
double keepBetween(double v, double low, double high) { return std::min(std::max(v, low), high); }

}  // namespace

std::int32_t insertPoint(Curve& curve, double x) {
  if (curve.count >= kMaxCurvePoints || curve.count < 2) return -1;
  x = std::clamp(x, kPointGap, 1.0 - kPointGap);
  std::int32_t i = 1;
  while (i < curve.count - 1 && curve.points[i].x < x) ++i;
  for (std::int32_t j = curve.count; j > i; --j) curve.points[j] = curve.points[j - 1];
  curve.points[i] = CurvePoint{x, 0.0, kShapeLinear};
  ++curve.count;
  return i;
}

bool movePoint(Curve& curve, std::int32_t index, double x, double y) {
  if (index < 0 || index >= curve.count) return false;
  CurvePoint& point = curve.points[index];
  point.y = y;
  if (index > 0 && index < curve.count - 1) {
    point.x = keepBetween(x, curve.points[index - 1].x + kPointGap,
                          curve.points[index + 1].x - kPointGap);
  }
  return true;
}

bool deletePoint(Curve& curve, std::int32_t index) {
  if (index <= 0 || index >= curve.count - 1) return false;
  for (std::int32_t j = index; j + 1 < curve.count; ++j) curve.points[j] = curve.points[j + 1];
  --curve.count;
  return true;
}

std::int32_t segmentAt(const Curve& curve, double x) {
  std::int32_t i = 0;
  while (i + 2 < curve.count && x >= curve.points[i + 1].x) ++i;
  return i;
}

bool moveSegment(Curve& curve, std::int32_t i, double y0, double y1, double d) {
  if (i < 0 || i + 1 >= curve.count) return false;
  d = keepBetween(d, -1.0 - std::min(y0, y1), 1.0 - std::max(y0, y1));
  curve.points[i].y = y0 + d;
  curve.points[i + 1].y = y1 + d;
  return true;
}

}  // namespace zem
