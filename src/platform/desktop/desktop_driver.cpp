// The shared behaviour tests' driver for the desktop backend: a private Xvfb
// for the test process, real input injected into it (XTEST), and the real
// clock, so that SDL's translation is what the tests exercise. Injected
// input waits in SDL's connection until the next pump, as queued input does
// on the headless backend.

#include "platform/clock.h"
#include "platform/desktop/x11_test_input.h"
#include "platform/message_loop.h"
#include "platform/tests/driver.h"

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

}  // namespace zem::platform::testdriver
