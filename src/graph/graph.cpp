/*
 * Creates and places the graph window and carries out the commands that reach it from outside its
 * own mouse and key handling. They all work on the one view returned by graphView(), which
 * createGraph must set up before the others are of use. Changes to a curve or to the selection are
 * stored first and then announced to the parent, so its handler reads the new state.
 */
#include "graph/graph.h"

#include <algorithm>

#include "graph/graph_mouse.h"
#include "graph/graph_tooltip.h"
#include "graph/graph_view.h"
#include "platform/controls/controls.h"
#include "platform/cursor.h"

namespace zem {

using platform::Window;

namespace {

// Holds only until placeGraph moves the window; these two are not multiplied by the scale.
constexpr std::int32_t kCreatedX = 8;
constexpr std::int32_t kCreatedY = 90;
// Where the main window's graph layout puts it, in units of the scale.
constexpr std::int32_t kPlacedX = 12;
constexpr std::int32_t kPlacedY = 76;

// When registering fails, a class already present under this name is accepted if it runs
// graphProc. One with another procedure is refused, as its windows would not behave as a graph.
bool registerGraphClass() {
  platform::WindowClass graphClass;
  graphClass.name = kGraphClass;
  graphClass.procedure = graphProc;
  graphClass.cursor = platform::systemCursor(platform::kCursorArrow);
  graphClass.hasBackground = false;
  platform::WindowClass existing;
  return platform::registerClass(graphClass) ||
         (platform::classInfo(kGraphClass, existing) && existing.procedure == graphProc);
}

void repaint(const GraphView& view) { platform::invalidateRect(view.window, nullptr, false); }

}  // namespace

Window createGraph(Window parent) {
  GraphView& view = graphView();
  initGraphView(view, editingCurves());
  if (!platform::registerStandardControls() || !registerGraphClass()) return nullptr;
  const Window window = platform::createWindow(
      0, kGraphClass, nullptr, platform::kStyleChild | platform::kStyleTabStop, kCreatedX,
      kCreatedY, kGraphWidth, kGraphHeight, parent, kGraphWindowId, &view);
  if (window == nullptr) return nullptr;
  if (!createGraphTooltip(view)) {
    // Without its tooltip the graph counts as not made, so the window is taken down again before
    // returning.
    platform::destroyWindow(window);
    return nullptr;
  }
  return window;
}

void placeGraph(std::int32_t scale) {
  GraphView& view = graphView();
  // The geometry code divides by the scale, so it must not be 0. At scale 2 the window goes to
  // (24, 152) with size 424 x 200.
  view.scale = std::max(scale, 1);
  platform::moveWindow(view.window, kPlacedX * view.scale, kPlacedY * view.scale,
                       kGraphWidth * view.scale, kGraphHeight * view.scale, true);
  repaint(view);
}

void selectCurve(std::int32_t index) {
  GraphView& view = graphView();
  if (view.current == nullptr || index < 0 || index >= view.curveCount) return;
  *view.current = index;
  hideGraphTooltip(view);
  sendSelection(view);
  repaint(view);
}

void setPointShape(std::int32_t shape) {
  GraphView& view = graphView();
  Curve* curve = currentCurve(view);
  // The selection may be -1, so it is checked against the point count before it is used as an
  // index.
  if (curve == nullptr || curve->selected < 0 || curve->selected >= curve->count || shape < 0 ||
      shape >= kCurveShapeCount) {
    return;
  }
  curve->points[curve->selected].shape = shape;
  reportChange();
}

void reportChange() {
  const GraphView& view = graphView();
  repaint(view);
  platform::sendMessage(platform::parentWindow(view.window), view.changeMessage, 0, 0);
}

void cancelDrag() {
  GraphView& view = graphView();
  hideGraphTooltip(view);
  if (view.drag != nullptr) *view.drag = 0;
  // The null test matters: with no window, a null result meaning no capture could compare equal. A
  // capture held by another window is left alone.
  if (view.window != nullptr && platform::captureWindow() == view.window) {
    platform::releaseCapture();
  }
}

// No length is passed, so each array must hold at least kOverviewColumns values.
void setOverview(const float* maxima, const float* minima) {
  GraphView& view = graphView();
  std::copy(maxima, maxima + kOverviewColumns, view.overviewMax);
  std::copy(minima, minima + kOverviewColumns, view.overviewMin);
  repaint(view);
}

}  // namespace zem
