#pragma once
// The graph's tracking tooltip: the value of the point under the pointer or
// being dragged, shown just below and right of the pointer.

#include <cstdint>

#include "graph/graph_view.h"
#include "platform/geometry.h"

namespace zem {

// The tooltip window with its one tool (id 1, tracked at absolute positions)
// for the view's window; false when it cannot be made.
bool createGraphTooltip(GraphView& view);

// Shows point `index` of the current curve at logical (x, y) of the graph
// when it has a text, the graph is visible and its parent enabled; hides the
// tooltip otherwise.
void showGraphTooltip(GraphView& view, std::int32_t index, platform::Point at);
void hideGraphTooltip(GraphView& view);
// The point under logical `at`, or nothing.
void hoverGraphTooltip(GraphView& view, platform::Point at);
// The timer's round: follows the pointer, and hides the tooltip while the
// parent is not in front or another window holds the mouse.
void trackGraphTooltip(GraphView& view);

}  // namespace zem
