// The graph window's procedure: messages to the mouse handlers, the keys,
// the tooltip timer and painting.

#include "graph/graph.h"
#include "graph/graph_geometry.h"
#include "graph/graph_mouse.h"
#include "graph/graph_paint.h"
#include "graph/graph_tooltip.h"
#include "graph/graph_view.h"
#include "platform/cursor.h"

namespace zem {

using namespace platform;

namespace {

// Null before kMsgNcCreate has stored the view and again after detach has cleared it.
GraphView* viewOf(Window window) { return reinterpret_cast<GraphView*>(windowUserData(window)); }

// Releases what belongs to the window but leaves the view record itself, which can then serve a
// new window. Clearing the user data makes viewOf return null, so messages arriving after
// kMsgDestroy go to the default procedure.
void detach(GraphView& view, Window window) {
  killTimer(window, kGraphTooltipTimer);
  if (view.tooltip != nullptr) destroyWindow(view.tooltip);
  view.tooltip = nullptr;
  releaseGraphPaint(view);
  view.window = nullptr;
  setWindowUserData(window, 0);
}

void showOrHide(GraphView& view, Window window, bool shown) {
  if (shown) {
    setTimer(window, kGraphTooltipTimer, kGraphTooltipPeriodMs);
    return;
  }
  killTimer(window, kGraphTooltipTimer);
  // Only the graph's own capture is given up; one held by another window is left alone.
  if (captureWindow() == window) releaseCapture();
  hideGraphTooltip(view);
}

// Over a point of the current curve the pointer becomes the four-way cursor.
bool setPointCursor(const GraphView& view, Window window) {
  const Curve* curve = currentCurve(view);
  if (curve == nullptr) return false;
  const Point client = screenToClient(window, cursorPosition());
  const Point at{toLogical(client.x, view.scale), toLogical(client.y, view.scale)};
  // A miss returns false, and graphProc then lets the default procedure choose the cursor.
  if (hitTest(windowGeometry(window, view.scale), *curve, at) < 0) return false;
  setCursor(systemCursor(kCursorSizeAll));
  return true;
}

// Returns true when the key was used. Curve keys are tried before the digits, so a curve key set
// to a digit would win over the point shape.
bool handleKey(const GraphView& view, std::uint32_t key) {
  for (std::int32_t c = 0; c < view.curveCount; ++c) {
    if (key == view.curveKeys[c]) {
      selectCurve(c);
      return true;
    }
  }
  if (key >= '1' && key <= '4') {
    // '1' to '4' become shapes 0 to 3, so '3' passes 2.
    setPointShape(static_cast<std::int32_t>(key - '1'));
    return true;
  }
  return false;
}

}  // namespace

LResult graphProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  // The view arrives as the creation parameter and is stored here, because later messages find it
  // only through the user data. The window handle is recorded at the same time, ready for code
  // that works from the view during the rest of creation.
  if (message == kMsgNcCreate) {
    auto* view = static_cast<GraphView*>(reinterpret_cast<const CreateInfo*>(lParam)->param);
    setWindowUserData(window, reinterpret_cast<std::intptr_t>(view));
    if (view != nullptr) view->window = window;
    return defaultWindowProc(window, message, wParam, lParam);
  }
  GraphView* view = viewOf(window);
  if (view == nullptr) return defaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case kMsgDestroy:
      detach(*view, window);
      return 0;
    case kMsgPaint:
      paintGraph(*view);
      return 0;
    case kMsgEraseBackground:
      // A nonzero result reports the background as erased, which avoids a flash of background
      // before each paint.
      return 1;
    case kMsgShowWindow:
      showOrHide(*view, window, wParam != 0);
      // Breaks rather than returns, so the default procedure also sees the message.
      break;
    case kMsgSetCursor:
      // Returning 1 stops here; going on to the default procedure could replace the four-way
      // cursor.
      if (setPointCursor(*view, window)) return 1;
      break;
    case kMsgKeyDown:
      if (handleKey(*view, static_cast<std::uint32_t>(wParam))) return 0;
      break;
    case kMsgTimer:
      if (wParam == kGraphTooltipTimer) trackGraphTooltip(*view);
      return 0;
    case kMsgMouseMove:
      // Mouse positions come in physical pixels and are converted with the view's scale, so the
      // handlers work in logical ones.
      graphMouseMove(*view, logicalMouse(lParam, view->scale));
      return 0;
    case kMsgLButtonDown:
      graphLeftDown(*view, logicalMouse(lParam, view->scale));
      return 0;
    case kMsgLButtonUp:
      graphLeftUp(*view, logicalMouse(lParam, view->scale));
      return 0;
    case kMsgRButtonDown:
      graphRightDown(*view, logicalMouse(lParam, view->scale));
      return 0;
    case kMsgMButtonDown:
      graphMiddleDown(*view, logicalMouse(lParam, view->scale));
      return 0;
    case kMsgMButtonUp:
      graphMiddleUp(*view);
      return 0;
    case kMsgCaptureChanged:
      *view->drag = 0;
      hideGraphTooltip(*view);
      return 0;
    default:
      break;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

}  // namespace zem
