#pragma once
// A graph window in a test parent on the headless backend, at a pixel scale,
// with input at logical positions and the parent's messages written down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/curves.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"
#include "platform/window.h"

namespace zem::graphtest {

using platform::Colour;
using platform::Point;
using platform::Window;

inline std::vector<std::string> parentLog;

inline platform::LResult parentProc(Window window, std::uint32_t message, platform::WParam wParam,
                                    platform::LParam lParam) {
  if (message == kGraphChangeMessage || message == kGraphSelectionMessage) {
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, 0);
    parentLog.push_back(message == kGraphChangeMessage ? "change" : "selection");
    return 0;
  }
  return platform::defaultWindowProc(window, message, wParam, lParam);
}

// The parent's client area starts at screen (0, 0) and is large enough for
// the graph at scale 3.
class GraphWindow {
 public:
  void open(std::int32_t scale) {
    scale_ = scale;
    ASSERT_TRUE(platform::startPlatform());
    platform::WindowClass parentClass;
    parentClass.name = "zemGraphTestParent";
    parentClass.procedure = parentProc;
    parentClass.hasBackground = true;
    ASSERT_TRUE(platform::registerClass(parentClass));
    parent = platform::createWindow(0, "zemGraphTestParent", "graph test",
                                    platform::kStyleOverlapped, 0, 0, 700, 560, nullptr, 0,
                                    nullptr);
    ASSERT_NE(parent, nullptr);
    platform::showWindow(parent, platform::kShow);
    resetCurveSet(editingCurves());
    graph = createGraph(parent);
    ASSERT_NE(graph, nullptr);
    placeGraph(scale);
    platform::showWindow(graph, platform::kShow);
    platform::headless::pump();
    parentLog.clear();
  }
  void close() {
    platform::shutdownPlatform();
    parentLog.clear();
  }

  // The screen position of a logical pixel: its last physical pixel, so that
  // a position that is not divided by rounding down lands in the next pixel.
  Point screen(Point logical) const {
    return platform::clientToScreen(
        graph, {logical.x * scale_ + scale_ - 1, logical.y * scale_ + scale_ - 1});
  }
  void move(Point logical) {
    platform::headless::mouseMove(screen(logical));
    platform::headless::pump();
  }
  void down(Point logical, std::int32_t button = 0) {
    move(logical);
    platform::headless::mouseDown(button);
    platform::headless::pump();
  }
  void up(std::int32_t button = 0) {
    platform::headless::mouseUp(button);
    platform::headless::pump();
  }
  void click(Point logical, std::int32_t button = 0) {
    down(logical, button);
    up(button);
  }
  void key(std::uint32_t virtualKey) {
    platform::headless::pressKey(virtualKey);
    platform::headless::pump();
  }

  // The colour shown for a logical pixel of the graph; 0xFFFFFFFF when its
  // scale x scale block is not one colour.
  Colour pixel(std::int32_t x, std::int32_t y) const {
    platform::headless::pump();
    const platform::Surface* frame = platform::windowFramebuffer(parent);
    const Point origin = platform::screenToClient(parent, platform::clientToScreen(graph, {0, 0}));
    const std::int32_t left = origin.x + x * scale_;
    const std::int32_t top = origin.y + y * scale_;
    const Colour first = platform::surfacePixel(*frame, left, top);
    for (std::int32_t j = 0; j < scale_; ++j) {
      for (std::int32_t i = 0; i < scale_; ++i) {
        if (platform::surfacePixel(*frame, left + i, top + j) != first) return 0xFFFFFFFFu;
      }
    }
    return first;
  }

  Curve& curve(std::int32_t which) { return editingCurves().curves[which]; }
  Curve& current() { return curve(editingCurves().currentCurve); }
  std::int32_t drag() const { return editingCurves().dragState; }
  // Replaces a curve's points; nothing selected.
  void setPoints(std::int32_t which, std::initializer_list<CurvePoint> points) {
    Curve& c = curve(which);
    c.count = 0;
    for (const CurvePoint& p : points) c.points[c.count++] = p;
    c.selected = -1;
    platform::invalidateRect(graph, nullptr, false);
    platform::headless::pump();
  }
  bool tooltipShown() const { return platform::isWindowVisible(graphView().tooltip); }
  std::string tooltipText() const { return graphView().tooltipText; }
  std::int32_t scale() const { return scale_; }

  Window parent = nullptr;
  Window graph = nullptr;

 private:
  std::int32_t scale_ = 1;
};

}  // namespace zem::graphtest
