#pragma once
// What the graph window does with the mouse, at logical positions.

#include "graph/graph_view.h"
#include "platform/geometry.h"

namespace zem {

void graphLeftDown(GraphView& view, platform::Point at);
void graphLeftUp(GraphView& view, platform::Point at);
void graphRightDown(GraphView& view, platform::Point at);
void graphMiddleDown(GraphView& view, platform::Point at);
void graphMiddleUp(GraphView& view);
void graphMouseMove(GraphView& view, platform::Point at);

// Tells the parent that the current curve or its selection changed.
void sendSelection(const GraphView& view);

}  // namespace zem
