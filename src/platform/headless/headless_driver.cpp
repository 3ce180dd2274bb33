// The shared behaviour tests' driver for the headless backend.

#include <utility>

#include "platform/headless/headless.h"
#include "platform/message_loop.h"
#include "platform/tests/driver.h"

namespace zem::platform::testdriver {

// Each call forwards to its headless counterpart, so the shared tests run on the in-memory desktop
// and pass moves its clock instead of sleeping. What is shown is read back from the window's
// framebuffer and the recorded icons.
bool start() { return startPlatform(); }
void stop() { shutdownPlatform(); }
void pump() { headless::pump(); }
void pass(std::uint32_t ms) { headless::runFor(ms); }
void moveMouse(Point screen) { headless::mouseMove(screen); }
void pressButton(std::int32_t button) { headless::mouseDown(button); }
void releaseButton(std::int32_t button) { headless::mouseUp(button); }
void turnWheel(std::int32_t delta) { headless::wheel(delta); }
// Only the press; headless::pressKey would release the key as well.
void pressKey(std::uint32_t virtualKey) { headless::keyDown(virtualKey); }
void releaseKey(std::uint32_t virtualKey) { headless::keyUp(virtualKey); }
void loseFocus() { headless::setProgramFocus(false); }
void regainFocus(Window window) { headless::setProgramFocus(true, window); }

Colour shownPixel(Window topLevel, Point client) {
  const Surface* framebuffer = windowFramebuffer(topLevel);
  // A window without a framebuffer reads as 0.
  return framebuffer ? surfacePixel(*framebuffer, client.x, client.y) : 0;
}

std::vector<Surface> shownIcons(Window topLevel) {
  std::vector<Surface> icons;
  // Small comes before large and empty ones are left out, so a single entry may be either size.
  for (bool large : {false, true}) {
    Surface icon = headless::shownIcon(topLevel, large);
    if (icon.width > 0 && icon.height > 0) icons.push_back(std::move(icon));
  }
  return icons;
}

}  // namespace zem::platform::testdriver
