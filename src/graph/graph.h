#pragma once
// The graph editor: the child window in which the three curves of the
// editing CurveSet are drawn over the source's overview and edited with the
// mouse and keys. Every change is sent at once to the parent window
// (kGraphChangeMessage, kGraphSelectionMessage in graph_view.h), which keeps
// its controls in step. User-interface thread only.
//
// Mouse: left press on a point picks it up and drags it; beside the curve it
// adds a point there (while the curve has fewer than 64); right press deletes
// an interior point; middle press drags the segment under the pointer up and
// down. Keys: Q, W, E select the pitch, duration or grain curve; 1 to 4 give
// the selected point's segment a shape (linear, log, exp, smooth).

#include <cstdint>

#include "platform/window.h"

namespace zem {

// Creates the graph (hidden, at (8, 90), 212 x 100, pixel scale 1) over the
// application's editing curves, and its tooltip. nullptr when the window
// cannot be made.
platform::Window createGraph(platform::Window parent);

// Pixel scale (at least 1); the graph moves to (12, 76) x scale with size
// (212, 100) x scale.
void placeGraph(std::int32_t scale);

// Makes curve 0, 1 or 2 the current one, hides the tooltip, tells the parent
// and repaints; other indices are ignored.
void selectCurve(std::int32_t index);

// Shape 0 to 3 for the current curve's selected point; nothing without one.
void setPointShape(std::int32_t shape);

// Repaints and tells the parent that the curves changed.
void reportChange();

// Ends any drag: hides the tooltip, drag state idle, capture released. Call
// before resetting the curves under the graph.
void cancelDrag();

// Copies a source's overview (kOverviewColumns maxima and minima) and
// repaints.
void setOverview(const float* maxima, const float* minima);

platform::LResult graphProc(platform::Window window, std::uint32_t message, platform::WParam wParam,
                            platform::LParam lParam);

}  // namespace zem
