// The shared behaviour tests' driver for the desktop backend: a private Xvfb
// for the test process, real input injected into it (XTEST), and the real
// clock, so that SDL's translation is what the tests exercise. Injected
// input waits in SDL's connection until the next pump, as queued input does
// on the headless backend.

#include <utility>

#include "platform/clock.h"
#include "platform/desktop/x11_test_input.h"
#include "platform/message_loop.h"
#include "platform/tests/driver.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zem::platform::testdriver {

bool start() { return x11test::startPrivateServer() && x11test::startPlatformOnServer(); }
void stop() { shutdownPlatform(); }
void pump() { dispatchPendingMessages(); }

void pass(std::uint32_t ms) {
  const std::uint32_t start = tickCount();
  for (;;) {
    dispatchPendingMessages();
    const std::uint32_t elapsed = tickCount() - start;
    if (elapsed >= ms) break;
    waitForMessages(ms - elapsed);
  }
}

void moveMouse(Point screen) { x11test::movePointer(screen); }
void pressButton(std::int32_t button) { x11test::setButton(button, true); }
void releaseButton(std::int32_t button) { x11test::setButton(button, false); }
void turnWheel(std::int32_t delta) { x11test::turnWheel(delta / kWheelDelta); }
void pressKey(std::uint32_t virtualKey) { x11test::setKey(virtualKey, true); }
void releaseKey(std::uint32_t virtualKey) { x11test::setKey(virtualKey, false); }
void loseFocus() { x11test::focusElsewhere(); }
void regainFocus(Window window) { x11test::focusWindow(window); }

Colour shownPixel(Window topLevel, Point client) {
  return x11test::screenPixel(topLevel, client);
}

// What the window manager reads: _NET_WM_ICON's (width, height, ARGB
// pixels) runs.
std::vector<Surface> shownIcons(Window topLevel) {
  std::vector<Surface> icons;
  Display* display = x11test::displayOf(topLevel);
  if (!display) return icons;
  XSync(display, False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, x11test::x11WindowOf(topLevel),
                         XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16, False,
                         XA_CARDINAL, &actualType, &format, &count, &after, &data) != Success) {
    return icons;
  }
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long at = 0; data && format == 32 && at + 2 <= count;) {
    const unsigned long width = values[at], height = values[at + 1];
    if (width == 0 || height == 0 || width * height > count - at - 2) break;
    Surface icon;
    createSurface(icon, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (unsigned long i = 0; i < width * height; ++i) {
      const unsigned long argb = values[at + 2 + i];
      icon.pixels[i] = rgba(argb >> 16, argb >> 8, argb, argb >> 24);
    }
    icons.push_back(std::move(icon));
    at += 2 + width * height;
  }
  if (data) XFree(data);
  return icons;
}

}  // namespace zem::platform::testdriver
