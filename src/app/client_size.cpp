/*
 * Records the client size asked for as a property of the window and converts client sizes to outer
 * ones by adding the window's frame. The setter writes the record before it touches the window,
 * and the getter prefers that record to the measured client area. The work area checks use the
 * same conversion and pick the screen by the window's centre.
 */
#include "app/client_size.h"

#include "platform/display.h"

namespace zem {

using platform::Rect;
using platform::Window;

namespace {

// Height goes in the upper 16 bits and width in the lower: 182 by 350 becomes 0x015E00B6. Each
// must fit in 16 bits, and 0 by 0 packs to zero, which reads back as no record.
std::intptr_t packSize(std::int32_t width, std::int32_t height) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(height) << 16) |
                                    (static_cast<std::uint32_t>(width) & 0xFFFFu));
}

platform::Point centreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

void setClientSize(Window window, std::int32_t width, std::int32_t height) {
  platform::setProperty(window, kClientSizeProperty, packSize(width, height));
  // The record is already written, so a size set while minimised is still what getClientSize
  // returns.
  if (platform::isIconic(window)) return;
  const Rect client = platform::clientRect(window);
  if (client.right - client.left == width && client.bottom - client.top == height) return;
  const Size outer = outerSizeForClient(window, width, height);
  platform::setWindowPos(window, 0, 0, outer.width, outer.height,
                         platform::kPosNoMove | platform::kPosNoZOrder | platform::kPosNoActivate);
}

Size getClientSize(Window window) {
  const auto packed = static_cast<std::uint32_t>(platform::property(window, kClientSizeProperty));
  if (packed != 0) {
    return {static_cast<std::int32_t>(packed & 0xFFFFu), static_cast<std::int32_t>(packed >> 16)};
  }
  const Rect client = platform::clientRect(window);
  return {client.right - client.left, client.bottom - client.top};
}

Size outerSizeForClient(Window window, std::int32_t width, std::int32_t height) {
  const Rect outer = platform::windowRect(window);
  const Rect client = platform::clientRect(window);
  if (platform::isWindow(window) && outer.right > outer.left && outer.bottom > outer.top) {
    // Outer minus client is the frame. With outer width 186 and client width 182, a client of 236
    // needs 236 + 4 = 240.
    return {outer.right - outer.left + width - (client.right - client.left),
            outer.bottom - outer.top + height - (client.bottom - client.top)};
  }
  const Rect insets =
      platform::frameInsets(platform::windowStyle(window), platform::windowExStyle(window));
  return {width + insets.left + insets.right, height + insets.top + insets.bottom};
}

Rect monitorWorkArea(platform::Point point) { return platform::workArea(point); }

bool fitsWorkArea(Window window, std::int32_t width, std::int32_t height) {
  const Rect work = monitorWorkArea(centreOf(platform::windowRect(window)));
  const Size outer = outerSizeForClient(window, width, height);
  return outer.width <= work.right - work.left && outer.height <= work.bottom - work.top;
}

void clampToWorkArea(Window window) {
  const Rect r = platform::windowRect(window);
  const Rect work = monitorWorkArea(centreOf(r));
  std::int32_t x = r.left;
  std::int32_t y = r.top;
  // Right and bottom are corrected first so that left and top win. On a work area from 0 to 1000,
  // a window 1200 wide at 0 moves to -200, then back to 0.
  if (r.right > work.right) x -= r.right - work.right;
  if (r.bottom > work.bottom) y -= r.bottom - work.bottom;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  if (x == r.left && y == r.top) return;
  platform::setWindowPos(window, x, y, 0, 0,
                         platform::kPosNoSize | platform::kPosNoZOrder | platform::kPosNoActivate);
}

}  // namespace zem
