/*
 * Keeps one tracking tooltip in step with the pointer by sending it messages. The timer's round in
 * trackGraphTooltip chooses between the dragged point and the one under the pointer, and either
 * way ends in showGraphTooltip or hideGraphTooltip. They share state in the view: the tooltip
 * handle, the tool record that names the tool, and the text buffer that record points to. Until
 * createGraphTooltip has made the window, showing and hiding do nothing.
 */
#include "graph/graph_tooltip.h"

#include "graph/graph_geometry.h"

namespace zem {

using platform::LParam;
using platform::Point;
using platform::Window;

namespace {

// Where the tip goes relative to the pointer, in physical pixels.
constexpr std::int32_t kTipOffsetX = 12;
constexpr std::int32_t kTipOffsetY = 16;

LParam toolParam(GraphView& view) { return reinterpret_cast<LParam>(&view.tool); }

Point cursorInGraph(const GraphView& view) {
  const Point client = platform::screenToClient(view.window, platform::cursorPosition());
  return {toLogical(client.x, view.scale), toLogical(client.y, view.scale)};
}

}  // namespace

bool createGraphTooltip(GraphView& view) {
  view.tooltip = platform::createTooltip(view.window);
  if (view.tooltip == nullptr) return false;
  view.tooltipText[0] = '\0';
  view.tool = platform::ToolInfo{};
  view.tool.flags = platform::kToolTrack | platform::kToolAbsolute;
  view.tool.owner = view.window;
  view.tool.id = 1;
  // Points at the view's own buffer, so the view must stay at its address while the tool is in
  // use.
  view.tool.text = view.tooltipText;
  return platform::sendMessage(view.tooltip, platform::kTooltipAddTool, 0, toolParam(view)) == 1;
}

void showGraphTooltip(GraphView& view, std::int32_t index, Point at) {
  if (view.tooltip == nullptr) return;
  const Window parent = platform::parentWindow(view.window);
  // The text provider is called first and writes into tooltipText, so the buffer can change even
  // when the tip ends up hidden.
  const bool shown =
      view.textProvider != nullptr &&
      view.textProvider(view, index, view.tooltipText, sizeof view.tooltipText) &&
      platform::isWindowVisible(view.window) && parent != nullptr &&
      platform::isWindowEnabled(parent);
  if (!shown) {
    hideGraphTooltip(view);
    return;
  }
  platform::sendMessage(view.tooltip, platform::kTooltipUpdateText, 0, toolParam(view));
  // At scale 2, logical (10, 20) becomes client (10 * 2 + 12, 20 * 2 + 16) = (32, 56).
  const Point screen = platform::clientToScreen(
      view.window, {at.x * view.scale + kTipOffsetX, at.y * view.scale + kTipOffsetY});
  platform::sendMessage(view.tooltip, platform::kTooltipTrackPosition, 0,
                        platform::packPoint(screen.x, screen.y));
  platform::sendMessage(view.tooltip, platform::kTooltipTrackActivate, 1, toolParam(view));
}

void hideGraphTooltip(GraphView& view) {
  if (view.tooltip == nullptr) return;
  platform::sendMessage(view.tooltip, platform::kTooltipTrackActivate, 0, toolParam(view));
}

void hoverGraphTooltip(GraphView& view, Point at) {
  const Curve* curve = currentCurve(view);
  const std::int32_t hit =
      curve != nullptr ? hitTest(windowGeometry(view.window, view.scale), *curve, at) : -1;
  if (hit >= 0) {
    showGraphTooltip(view, hit, at);
  } else {
    hideGraphTooltip(view);
  }
}

void trackGraphTooltip(GraphView& view) {
  const Point at = cursorInGraph(view);
  const Window parent = platform::parentWindow(view.window);
  const Window holder = platform::captureWindow();
  if (platform::foregroundWindow() != parent || (holder != nullptr && holder != view.window)) {
    hideGraphTooltip(view);
    return;
  }
  const Curve* curve = currentCurve(view);
  if (view.drag != nullptr && *view.drag != 0 && curve != nullptr) {
    // A drag uses the selected point without a hit test, so the tip stays even when the pointer
    // has left the point.
    showGraphTooltip(view, curve->selected, at);
  } else {
    hoverGraphTooltip(view, at);
  }
}

}  // namespace zem
