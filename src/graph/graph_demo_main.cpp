// zem-graph-demo: the graph editor on its own in a window, over the overview
// of a WAVE file (or of a made-up decaying tone), for trying it by hand.
//
// usage: zem-graph-demo [--scale N] [FILE.wav]
//
// Once the window is first painted it prints "ready X Y SCALE" (the graph's
// top-left corner on the screen), so that a script can point at it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/curves.h"
#include "audio/source.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "platform/controls/control_look.h"
#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/message_loop.h"
#include "platform/window.h"

namespace {

using namespace zem;
using namespace zem::platform;

constexpr const char* kDemoClass = "zemGraphDemo";
// The window around the graph in the graph's units: the graph sits at
// (12, 76) and is 212 x 100.
constexpr std::int32_t kDemoWidth = 236;
constexpr std::int32_t kDemoHeight = 188;
constexpr const char* kCurveNames[kCurveCount] = {"pitch", "duration", "grain"};

struct Demo {
  std::int32_t scale = 2;
  Window window = nullptr;
  Window status = nullptr;
  bool announced = false;
};
Demo demo;

// What the main window's panel would show: the current curve and the
// selected point's shape.
void showState() {
  const CurveSet& set = editingCurves();
  const Curve& curve = set.curves[set.currentCurve];
  char text[96];
  if (curve.selected >= 0 && curve.selected < curve.count) {
    std::snprintf(text, sizeof text, "%s curve, point %d of %d, %s", kCurveNames[set.currentCurve],
                  curve.selected + 1, curve.count,
                  kCurveShapeNames[curve.points[curve.selected].shape]);
  } else {
    std::snprintf(text, sizeof text, "%s curve, %d points, none selected",
                  kCurveNames[set.currentCurve], curve.count);
  }
  setWindowText(demo.status, text);
}

LResult demoProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case kGraphChangeMessage:
    case kGraphSelectionMessage:
      showState();
      return 0;
    case kMsgPaint: {
      const LResult result = defaultWindowProc(window, message, wParam, lParam);
      if (!demo.announced) {
        const Window graph = childWithId(window, kGraphWindowId);
        const Point origin = clientToScreen(graph, {0, 0});
        std::printf("ready %d %d %d\n", origin.x, origin.y, demo.scale);
        std::fflush(stdout);
        demo.announced = true;
      }
      return result;
    }
    case kMsgKeyDown:
      // The main window's keys: the curve letters select a curve wherever
      // the focus is.
      for (std::int32_t c = 0; c < kCurveCount; ++c) {
        if (wParam == graphView().curveKeys[c]) {
          selectCurve(c);
          return 0;
        }
      }
      break;
    case kMsgDestroy:
      postQuitMessage(0);
      return 0;
    default:
      break;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

// A plucked tone dying away, for when no file is given.
void madeUpOverview(float* maxima, float* minima) {
  for (std::int32_t k = 0; k < kOverviewColumns; ++k) {
    const double envelope = 0.9 * std::pow(10.0, -static_cast<double>(k) / 110.0);
    const double beat = 0.75 + 0.25 * std::sin(static_cast<double>(k) * 0.35);
    maxima[k] = static_cast<float>(envelope * beat);
    minima[k] = static_cast<float>(-envelope * (1.6 - beat));
  }
}

Window label(const char* text, std::int32_t row) {
  const std::int32_t s = demo.scale;
  return createWindow(0, kStaticClass, text, kStyleChild | kStyleVisible, 12 * s,
                      (6 + 16 * row) * s, 212 * s, 14 * s, demo.window, 0, nullptr);
}

int usage() {
  std::fputs("usage: zem-graph-demo [--scale N] [FILE.wav]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      demo.scale = std::atoi(argv[++i]);
      if (demo.scale < 1 || demo.scale > 4) return usage();
    } else if (argv[i][0] == '-' || path != nullptr) {
      return usage();
    } else {
      path = argv[i];
    }
  }

  float maxima[kOverviewColumns];
  float minima[kOverviewColumns];
  if (path != nullptr) {
    static Source source;
    const char* message = nullptr;
    if (!loadSource(source, path, &message, nullptr, nullptr)) {
      std::fprintf(stderr, "zem-graph-demo: %s: %s\n", path, message ? message : "cannot open file");
      return 1;
    }
    std::memcpy(maxima, source.overviewMax, sizeof maxima);
    std::memcpy(minima, source.overviewMin, sizeof minima);
    destroySource(source);
  } else {
    madeUpOverview(maxima, minima);
  }

  if (!startPlatform()) {
    std::fputs("zem-graph-demo: no display\n", stderr);
    return 1;
  }
  WindowClass demoClass;
  demoClass.name = kDemoClass;
  demoClass.procedure = demoProc;
  demoClass.cursor = systemCursor(kCursorArrow);
  demoClass.hasBackground = true;
  demoClass.background = kControlFace;
  if (!registerClass(demoClass) || !registerStandardControls()) return 1;
  const std::uint32_t style = kStyleCaption | kStyleSysMenu;
  const Rect insets = frameInsets(style, 0);
  demo.window = createWindow(0, kDemoClass, "zem graph", style, kUseDefault, kUseDefault,
                             kDemoWidth * demo.scale + insets.left + insets.right,
                             kDemoHeight * demo.scale + insets.top + insets.bottom, nullptr, 0,
                             nullptr);
  if (demo.window == nullptr) return 1;
  label("left: add or drag a point   right: delete", 0);
  label("middle: drag a segment   Q W E: curve   1-4: shape", 1);
  demo.status = label("", 3);

  resetCurveSet(editingCurves());
  const Window graph = createGraph(demo.window);
  if (graph == nullptr) return 1;
  placeGraph(demo.scale);
  setOverview(maxima, minima);
  selectCurve(kPitchCurve);
  showWindow(demo.window, kShow);
  showWindow(graph, kShow);
  setFocus(graph);

  Message message;
  while (getMessage(message) > 0) {
    translateMessage(message);
    dispatchMessage(message);
  }
  shutdownPlatform();
  return static_cast<int>(message.wParam);
}
