#pragma once
// The tooltip text of a breakpoint: the value its y stands for on its curve.

#include <cstddef>
#include <cstdint>

#include "graph/graph_view.h"

namespace zem {

// "+24.00 st" (pitch), "250.00%" (duration), "80.00 ms" (grain) for a y of
// the curve; truncated to `size`.
void formatCurveValue(std::int32_t curve, double y, char* text, std::size_t size);

// The graph's text provider: point `index` of the current curve.
bool graphPointText(const GraphView& view, std::int32_t index, char* text, std::size_t size);

}  // namespace zem
