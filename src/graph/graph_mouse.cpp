/*
 * Turns mouse presses, moves and releases at logical positions into curve edits, drags and
 * messages to the parent. The state shared between calls is the number behind view.drag: 0 for no
 * drag, 1 for the selected point, 2 for a segment whose starting heights are kept in view.segment.
 * A press sets it and takes the capture, moves edit the curve while the capture is held, and the
 * matching release clears it. A press during a drag starts nothing new.
 */
#include "graph/graph_mouse.h"

#include "graph/curve_edit.h"
#include "graph/graph.h"
#include "graph/graph_geometry.h"
#include "graph/graph_tooltip.h"
#include "platform/cursor.h"

namespace zem {

using platform::Point;

namespace {

constexpr std::int32_t kMiddleButton = 2;

bool dragging(const GraphView& view) { return *view.drag != 0; }
bool holdsCapture(const GraphView& view) { return platform::captureWindow() == view.window; }

void showSizeNsCursor() { platform::setCursor(platform::systemCursor(platform::kCursorSizeNs)); }

// The selected point follows the pointer.
void movePointTo(GraphView& view, const GraphGeometry& g, Point at) {
  Curve* curve = currentCurve(view);
  // A plot without width or height has no span to map the pointer onto.
  if (curve == nullptr || g.w < 1 || g.h < 1) return;
  if (movePoint(*curve, curve->selected, columnToX(g, at.x), mouseYToValue(g, at.y))) {
    reportChange();
  }
}

void moveSegmentTo(GraphView& view, const GraphGeometry& g, std::int32_t row) {
  Curve* curve = currentCurve(view);
  const SegmentDrag& s = view.segment;
  if (curve == nullptr || g.h < 1) return;
  // The shift is measured from the row of the press, so limiting one move does not distort the
  // next. With h 99, going from row 60 to row 40 gives 0.404.
  const double d = (row - s.startY) * -2.0 / g.h;
  if (moveSegment(*curve, s.index, s.startY0, s.startY1, d)) reportChange();
}

}  // namespace

void sendSelection(const GraphView& view) {
  platform::sendMessage(platform::parentWindow(view.window), view.selectionMessage, 0, 0);
}

void graphLeftDown(GraphView& view, Point at) {
  platform::setFocus(view.window);
  const GraphGeometry g = windowGeometry(view.window, view.scale);
  Curve* curve = currentCurve(view);
  if (curve == nullptr || dragging(view) || !rectContains(g.plot, at)) return;
  std::int32_t i = hitTest(g, *curve, at);
  if (i < 0 && curve->count < kMaxCurvePoints) i = insertPoint(*curve, columnToX(g, at.x));
  // This is -1 when the press missed and the curve is full, which clears the old selection.
  curve->selected = i;
  *view.drag = i >= 0 ? 1 : 0;
  if (i >= 0) {
    platform::setCapture(view.window);
    movePointTo(view, g, at);
    showGraphTooltip(view, i, at);
  }
  sendSelection(view);
}

void graphLeftUp(GraphView& view, Point at) {
  if (*view.drag == 2) return;
  *view.drag = 0;
  platform::releaseCapture();
  hoverGraphTooltip(view, at);
}

void graphRightDown(GraphView& view, Point at) {
  Curve* curve = currentCurve(view);
  if (curve == nullptr || dragging(view)) return;
  const std::int32_t hit = hitTest(windowGeometry(view.window, view.scale), *curve, at);
  // A miss passes -1 here and ends the same way as a refused end point.
  if (!deletePoint(*curve, hit)) return;
  curve->selected = -1;
  reportChange();
}

void graphMiddleDown(GraphView& view, Point at) {
  platform::setFocus(view.window);
  const GraphGeometry g = windowGeometry(view.window, view.scale);
  Curve* curve = currentCurve(view);
  if (curve == nullptr || curve->count < 2 || dragging(view) || !rectContains(g.plot, at)) return;
  const std::int32_t i = segmentAt(*curve, columnToX(g, at.x));
  // Reading points[i + 1] relies on the count of at least 2 tested above.
  view.segment = SegmentDrag{i, at.y, curve->points[i].y, curve->points[i + 1].y, kMiddleButton};
  curve->selected = i;
  *view.drag = 2;
  platform::setCapture(view.window);
  showSizeNsCursor();
  showGraphTooltip(view, i, at);
  platform::invalidateRect(view.window, nullptr, false);
  sendSelection(view);
}

void graphMiddleUp(GraphView& view) {
  if (*view.drag != 2 || view.segment.button != kMiddleButton) return;
  *view.drag = 0;
  // The capture is released only if this window still has it, so that another window's capture is
  // left alone.
  if (holdsCapture(view)) platform::releaseCapture();
}

void graphMouseMove(GraphView& view, Point at) {
  const GraphGeometry g = windowGeometry(view.window, view.scale);
  // A drag whose capture is gone moves nothing; the pointer then counts as hovering.
  if (*view.drag == 2 && holdsCapture(view)) {
    showSizeNsCursor();
    moveSegmentTo(view, g, at.y);
    showGraphTooltip(view, view.segment.index, at);
  } else if (*view.drag == 1 && holdsCapture(view)) {
    movePointTo(view, g, at);
    const Curve* curve = currentCurve(view);
    showGraphTooltip(view, curve != nullptr ? curve->selected : -1, at);
  } else {
    hoverGraphTooltip(view, at);
  }
}

}  // namespace zem
