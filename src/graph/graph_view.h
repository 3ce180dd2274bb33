#pragma once
// The graph editor's record: which curves it edits, how it looks, and the
// state of its window, tooltip, back buffer and segment drag. The program has
// one graph (graphView()); its window procedure and every call in graph.h
// work on that one. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/curves.h"
#include "audio/source.h"
#include "platform/controls/controls.h"
#include "platform/draw.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem {

// Sent (not posted) to the parent with both parameters 0: the curves changed,
// or the current curve or its selected point did.
inline constexpr std::uint32_t kGraphChangeMessage = platform::kMsgApp + 2;
inline constexpr std::uint32_t kGraphSelectionMessage = platform::kMsgApp + 3;

inline constexpr std::uintptr_t kGraphWindowId = 114;
inline constexpr const char* kGraphClass = "zemGraph";
// The graph's size in logical pixels.
inline constexpr std::int32_t kGraphWidth = 212;
inline constexpr std::int32_t kGraphHeight = 100;
// Timer 1 tracks the tooltip while the graph is shown.
inline constexpr std::uintptr_t kGraphTooltipTimer = 1;
inline constexpr std::uint32_t kGraphTooltipPeriodMs = 60;

struct GraphView;
// Writes the tooltip text of point `index` of the current curve; false (no
// text) for an index outside the curve.
using GraphTextProvider = bool (*)(const GraphView& view, std::int32_t index, char* text,
                                   std::size_t size);

// Created on the first paint, kept until the window is destroyed; the back
// buffer follows the logical client size.
struct GraphPaintResources {
  bool created = false;
  platform::Surface backBuffer;
  platform::Pen gridPen;
  platform::Pen centrePen;
  platform::Pen overviewPen;
  platform::Pen darkPens[kCurveCount];   // 1 pixel
  platform::Pen lightPens[kCurveCount];  // 2 pixels
  platform::Colour lightBrushes[kCurveCount] = {};
  std::vector<platform::Point> polyline;  // one point per column, reused
};

// What a middle-button press recorded.
struct SegmentDrag {
  std::int32_t index = -1;    // the segment from point index to index + 1
  std::int32_t startY = 0;    // logical mouse y at the press
  double startY0 = 0.0;       // the two end points' y at the press
  double startY1 = 0.0;
  std::int32_t button = -1;   // 2: the middle button
};

struct GraphView {
  Curve* curves = nullptr;  // the editing set's three curves
  std::int32_t curveCount = 0;
  std::int32_t* current = nullptr;  // the set's current curve index
  std::int32_t* drag = nullptr;     // the set's drag state: 0 idle, 1 point, 2 segment
  std::uint32_t curveKeys[kCurveCount] = {};  // "QWE"
  std::uint32_t changeMessage = kGraphChangeMessage;
  std::uint32_t selectionMessage = kGraphSelectionMessage;

  platform::Colour lightColours[kCurveCount] = {};
  platform::Colour darkColours[kCurveCount] = {};
  platform::Colour gridColour = 0;
  platform::Colour centreColour = 0;
  platform::Colour overviewColour = 0;
  std::int32_t verticalDivisions = 8;
  std::int32_t horizontalDivisions = 4;
  float overviewMax[kOverviewColumns] = {};
  float overviewMin[kOverviewColumns] = {};
  std::int32_t overviewLength = kOverviewColumns;

  GraphTextProvider textProvider = nullptr;
  std::int32_t scale = 1;  // physical pixels per logical pixel

  platform::Window window = nullptr;
  platform::Window tooltip = nullptr;
  platform::ToolInfo tool;
  char tooltipText[platform::kToolTextSize] = "";

  GraphPaintResources paint;
  SegmentDrag segment;
};

GraphView& graphView();

// Points the view at `set`, with the graph's colours, keys, messages and text
// provider, an empty overview and pixel scale 1. Window, tooltip and painting
// resources are left alone.
void initGraphView(GraphView& view, CurveSet& set);

// The current curve, or nullptr while the view edits nothing or the index is
// out of range.
Curve* currentCurve(const GraphView& view);

}  // namespace zem
