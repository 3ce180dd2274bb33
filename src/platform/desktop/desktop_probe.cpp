// A small program on the platform layer alone, driven by
// xvfb_click_test.sh on a real X server. It opens a 160 x 100 window whose
// left half is red and right half blue, paints a green 10 x 10 square where
// the left button goes down, and reports what it receives on stdout, one line
// each. Commands arrive on stdin from another thread, as posted messages:
// "scale N" redraws the same picture N times larger, "timer MS" starts a
// timer that does nothing (to measure what a ticking timer costs), "quit"
// ends it.

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace {

using namespace zem::platform;

constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 100;
constexpr std::uint32_t kMsgScale = kMsgApp + 1;  // wParam: the new scale
constexpr std::uint32_t kMsgQuitProbe = kMsgApp + 2;
constexpr std::uint32_t kMsgStartTimer = kMsgApp + 3;  // wParam: the period

struct Probe {
  Window window = nullptr;
  std::int32_t scale = 1;
  std::vector<Point> squares;
  bool announced = false;
  // The picture at one pixel per unit, enlarged to the window when painted.
  Surface picture;
};

Probe probe;

void report(const char* format, std::int32_t a, std::int32_t b = 0) {
  std::printf(format, a, b);
  std::putchar('\n');
  std::fflush(stdout);
}

void drawPicture() {
  const Canvas canvas = canvasFor(probe.picture);
  fillRect(canvas, {0, 0, kWidth / 2, kHeight}, rgb(255, 0, 0));
  fillRect(canvas, {kWidth / 2, 0, kWidth, kHeight}, rgb(0, 0, 255));
  for (const Point& p : probe.squares) {
    fillRect(canvas, {p.x - 5, p.y - 5, p.x + 5, p.y + 5}, rgb(0, 255, 0));
  }
}

void resizeClient(Window window, std::int32_t width, std::int32_t height) {
  const Rect insets = frameInsets(windowStyle(window), windowExStyle(window));
  setWindowPos(window, 0, 0, width + insets.left + insets.right,
               height + insets.top + insets.bottom, kPosNoMove | kPosNoZOrder | kPosNoActivate);
}

LResult probeProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  const Point at{signedLow(static_cast<std::uintptr_t>(lParam)) / probe.scale,
                 signedHigh(static_cast<std::uintptr_t>(lParam)) / probe.scale};
  switch (message) {
    case kMsgPaint: {
      PaintInfo info;
      const Canvas canvas = beginPaint(window, info);
      drawPicture();
      stretchPixels(canvas, {0, 0, kWidth * probe.scale, kHeight * probe.scale}, probe.picture,
                    {0, 0, kWidth, kHeight});
      endPaint(window, info);
      if (!probe.announced) {
        const Point origin = clientToScreen(window, {0, 0});
        report("ready %d %d", origin.x, origin.y);
        probe.announced = true;
      }
      report("painted %d", probe.scale);
      return 0;
    }
    case kMsgLButtonDown:
      probe.squares.push_back(at);
      invalidateRect(window, nullptr, false);
      report("down %d %d", at.x, at.y);
      return 0;
    case kMsgLButtonDoubleClick:
      report("dblclk %d %d", at.x, at.y);
      return 0;
    case kMsgMouseMove:
      // The capture starts with the drag, not with the press.
      if ((wParam & kMouseKeyLeft) && captureWindow() != window) setCapture(window);
      if (wParam & kMouseKeyLeft) {
        std::printf("move %d %d%s\n", at.x, at.y, captureWindow() == window ? " captured" : "");
        std::fflush(stdout);
      }
      return 0;
    case kMsgLButtonUp:
      report("up %d %d", at.x, at.y);
      releaseCapture();
      return 0;
    case kMsgCaptureChanged:
      std::puts("capture lost");
      std::fflush(stdout);
      return 0;
    case kMsgKeyDown:
      report("key %d", static_cast<std::int32_t>(wParam));
      return 0;
    case kMsgMouseWheel:
      report("wheel %d", signedHigh(wParam));
      return 0;
    case kMsgScale:
      probe.scale = static_cast<std::int32_t>(wParam);
      resizeClient(window, kWidth * probe.scale, kHeight * probe.scale);
      invalidateRect(window, nullptr, false);
      return 0;
    case kMsgStartTimer:
      setTimer(window, 1, static_cast<std::uint32_t>(wParam));
      return 0;
    case kMsgTimer:
      return 0;
    case kMsgQuitProbe:
      destroyWindow(window);
      return 0;
    case kMsgDestroy:
      postQuitMessage(0);
      return 0;
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

// Reads commands until stdin closes; the loop learns of them by posted
// messages, which must wake it from its sleep.
std::uint32_t readCommands(void* parameter) {
  Window window = static_cast<Window>(parameter);
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    int value = 0;
    if (std::sscanf(line, "scale %d", &value) == 1 && value >= 1 && value <= 4) {
      postMessage(window, kMsgScale, static_cast<WParam>(value), 0);
    } else if (std::sscanf(line, "timer %d", &value) == 1 && value >= 10) {
      postMessage(window, kMsgStartTimer, static_cast<WParam>(value), 0);
    } else if (std::strncmp(line, "quit", 4) == 0) {
      postMessage(window, kMsgQuitProbe, 0, 0);
    }
  }
  return 0;
}

}  // namespace

int main() {
  if (!startPlatform()) {
    std::fputs("no display\n", stderr);
    return 2;
  }
  WindowClass windowClass;
  windowClass.name = "zemProbe";
  windowClass.procedure = probeProc;
  windowClass.style = kClassDoubleClicks;
  windowClass.cursor = systemCursor(kCursorArrow);
  if (!registerClass(windowClass) || !createSurface(probe.picture, kWidth, kHeight)) return 3;
  const std::uint32_t style = kStyleCaption | kStyleSysMenu | kStyleVisible;
  const Rect insets = frameInsets(style, 0);
  probe.window = createWindow(0, "zemProbe", "probe", style, 40, 30,
                              kWidth + insets.left + insets.right,
                              kHeight + insets.top + insets.bottom, nullptr, 0, nullptr);
  if (!probe.window) return 4;
  setFocus(probe.window);
  ThreadHandle reader = startThread(readCommands, probe.window);
  if (!reader) return 5;
  Message message;
  while (getMessage(message) > 0) {
    translateMessage(message);
    dispatchMessage(message);
  }
  joinThread(reader);
  shutdownPlatform();
  return static_cast<int>(message.wParam);
}
