/*
 * Turns a breakpoint's y into a number with the unit of its curve. graphPointText finds the point
 * through the view, and formatCurveValue scales y and adds the unit.
 */
#include "graph/point_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/format_fixed.h"

namespace zem {

namespace {

void append(char* text, std::size_t size, const char* tail) {
  const std::size_t used = std::strlen(text);
  // Keeps a byte for the terminator: with size 8 and 6 characters used, room is 1, so " st" adds
  // just its space.
  const std::size_t room = size - 1 - used;
  const std::size_t length = std::min(std::strlen(tail), room);
  std::memcpy(text + used, tail, length);
  text[used + length] = '\0';
}

}  // namespace

void formatCurveValue(std::int32_t curve, double y, char* text, std::size_t size) {
  if (size == 0) return;
  switch (curve) {
    case kPitchCurve:
      formatFixed(text, size, 24.0 * y, 2, false, true);
      append(text, size, " st");
      break;
    case kDurationCurve:
      // The two bases meet at 100% for y = 0; y = 1 gives 1000% and y = -1 gives 25%.
      formatFixed(text, size, 100.0 * (y >= 0.0 ? std::pow(10.0, y) : std::pow(4.0, y)), 2, false,
                  false);
      append(text, size, "%");
      break;
    default:
      // y = 1 gives 200 ms and y = -1 gives 4 ms.
      formatFixed(text, size, 80.0 + y * (y >= 0.0 ? 120.0 : 76.0), 2, false, false);
      append(text, size, " ms");
      break;
  }
}

bool graphPointText(const GraphView& view, std::int32_t index, char* text, std::size_t size) {
  const Curve* curve = currentCurve(view);
  if (curve == nullptr || index < 0 || index >= curve->count) return false;
  formatCurveValue(*view.current, curve->points[index].y, text, size);
  return true;
}

}  // namespace zem
