#pragma once
// Painting the graph: a black plot with its grid, the source's overview, the
// two other curves dim, the current one bright with its breakpoints as 7 x 7
// boxes (the selected one filled). The picture is drawn at logical size into
// a back buffer and enlarged by the pixel scale in one stretch, so it stays
// crisp at every scale.

#include "graph/graph_geometry.h"
#include "graph/graph_view.h"

namespace zem {

// Draws the picture into view.paint.backBuffer, which must be g's logical
// size and have its pens (prepareGraphPaint).
void drawGraphPicture(GraphView& view, const GraphGeometry& g);

// Creates the painting resources on first use and sizes the back buffer;
// false when the back buffer cannot be had.
bool prepareGraphPaint(GraphView& view, const GraphGeometry& g);

// The whole paint message: picture, then the back buffer to the window.
void paintGraph(GraphView& view);

void releaseGraphPaint(GraphView& view);

}  // namespace zem
