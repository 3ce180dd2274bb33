#pragma once
// Painting the graph: a black plot with its grid, the source's overview, the
// two other curves dim, the current one bright with its breakpoints as 7 x 7
// boxes (the selected one filled). The picture is drawn at logical size into
// a back buffer and enlarged by the pixel scale in one stretch, so it stays
// crisp at every scale.

#include "graph/graph_view.h"

namespace zem {

// The paint message: the resources made on first use, the picture drawn into
// the back buffer at the window's logical size, then enlarged onto the window.
void paintGraph(GraphView& view);

void releaseGraphPaint(GraphView& view);

}  // namespace zem
