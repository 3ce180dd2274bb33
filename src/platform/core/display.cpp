/*
 * Answers questions about the screen through optional backend hooks; without them the screen is an
 * empty rectangle, the work area is the whole screen and the resolution is 96 dpi.
 */
#include "platform/display.h"

#include "platform/core/state.h"

namespace zem::platform {

namespace {

constexpr std::uint32_t kClassicDpi = 96;

}  // namespace

Rect screenRect() {
  const auto& backend = platformState().backend;
  return backend.screenRect ? backend.screenRect() : Rect{};
}

Rect workArea(Point screen) {
  const auto& backend = platformState().backend;
  return backend.workArea ? backend.workArea(screen) : screenRect();
}

std::uint32_t screenDpi(Point screen) {
  const auto& backend = platformState().backend;
  return backend.screenDpi ? backend.screenDpi(screen) : kClassicDpi;
}

}  // namespace zem::platform
