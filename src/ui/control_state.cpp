/*
 * Keeps a panel's control data and its hover, press and focus indices in step with the screen. The
 * setters compare first and do nothing when the value is unchanged; otherwise they store it and
 * invalidate what it affects. invalidateControl ignores an index out of range, so the old and new
 * index can both be passed to it even when one is -1. Events reach the program through the panel's
 * notify routine.
 */
#include "ui/control_state.h"

#include <cstring>

#include "platform/window.h"
#include "ui/units.h"

namespace zem::ui {
namespace {

bool inRange(const Panel* panel, std::int32_t index) {
  return index >= 0 && index < panel->controlCount;
}

}  // namespace

bool setControlText(Panel* panel, std::int32_t index, const char* text) {
  if (!inRange(panel, index)) return false;
  // The text is cut to the stored length before comparing, so a long text that differs only past
  // its 31st character counts as unchanged.
  char copy[kControlTextSize];
  std::strncpy(copy, text ? text : "", kControlTextSize - 1);
  copy[kControlTextSize - 1] = '\0';
  Control& c = panel->controls[index];
  if (std::strcmp(c.text, copy) == 0) return false;
  std::memcpy(c.text, copy, kControlTextSize);
  invalidateControl(panel, index);
  return true;
}

bool setControlFlags(Panel* panel, std::int32_t index, std::uint32_t mask, bool on) {
  if (!inRange(panel, index)) return false;
  Control& c = panel->controls[index];
  const std::uint32_t flags = on ? (c.flags | mask) : (c.flags & ~mask);
  if (flags == c.flags) return false;
  c.flags = flags;
  if (!isFocusable(c)) {
    // The hover is dropped directly, without the notification setHover would send. focusIndex is
    // left as it is.
    if (panel->hoverIndex == index) panel->hoverIndex = -1;
    if (panel->pressedIndex == index) cancelPress(panel);
  }
  invalidateControl(panel, index);
  return true;
}

void invalidateControl(Panel* panel, std::int32_t index) {
  if (!inRange(panel, index) || !panel->window) return;
  const Control& c = panel->controls[index];
  const Rect u = platform::uniteRects(c.rect, c.inner);
  const Rect pixels = scaleRect(u.left, u.top, u.right, u.bottom);
  platform::invalidateRect(panel->window, &pixels, false);
}

void invalidatePanel(Panel* panel) {
  if (panel->window) platform::invalidateRect(panel->window, nullptr, false);
}

Rect controlScreenRect(Panel* panel, std::int32_t index) {
  if (!inRange(panel, index)) return {};
  const Rect& r = panel->controls[index].rect;
  const Rect pixels = scaleRect(r.left, r.top, r.right, r.bottom);
  // Converts one corner and moves the whole rectangle by the same shift, so the size is kept.
  const platform::Point topLeft =
      platform::clientToScreen(panel->window, {pixels.left, pixels.top});
  return offsetRect(pixels, topLeft.x - pixels.left, topLeft.y - pixels.top);
}

void setHover(Panel* panel, std::int32_t index) {
  if (index == panel->hoverIndex) return;
  const std::int32_t old = panel->hoverIndex;
  panel->hoverIndex = index;
  invalidateControl(panel, old);
  invalidateControl(panel, index);
  // hoverIndex is already updated here, so the notify routine sees the new state. Leaving for -1
  // is notified too.
  notifyControl(panel, index, 7);
  // hoverTimerOn keeps a move between controls from starting the timer again.
  if (index >= 0 && !panel->hoverTimerOn && panel->window) {
    platform::setTimer(panel->window, kHoverTimer, kHoverTimerPeriodMs);
    panel->hoverTimerOn = true;
  }
}

void cancelPress(Panel* panel) {
  const std::int32_t pressed = panel->pressedIndex;
  panel->pressedIndex = -1;
  panel->pressedInside = false;
  invalidateControl(panel, pressed);
  // Releases the capture only if this panel's window holds it, so that of another window, such as
  // an open list, stays.
  if (panel->window && platform::captureWindow() == panel->window) platform::releaseCapture();
}

void setFocusIndex(Panel* panel, std::int32_t index) {
  if (index == panel->focusIndex) return;
  const std::int32_t old = panel->focusIndex;
  panel->focusIndex = index;
  invalidateControl(panel, old);
  invalidateControl(panel, index);
}

std::int32_t findFocusable(Panel* panel, std::int32_t from, std::int32_t direction) {
  const std::int32_t n = panel->controlCount;
  if (n <= 0) return -1;
  std::int32_t i = from;
  // Without a starting point the search begins just outside the array: forward tries 0 first,
  // backward n - 1.
  if (from < 0) i = direction > 0 ? -1 : n;
  for (std::int32_t tried = 0; tried < n; ++tried) {
    // The second modulo is needed because % keeps the sign: from 0 backwards with n = 5, -1
    // becomes 4. After n steps the search is back at its start, so a sole focusable control finds
    // itself.
    i = ((i + direction) % n + n) % n;
    if (canTakeFocus(panel->controls[i])) return i;
  }
  return -1;
}

void moveFocus(Panel* panel, std::int32_t direction) {
  const std::int32_t found = findFocusable(panel, panel->focusIndex, direction);
  // With nothing to focus, the present focus stays.
  if (found >= 0) setFocusIndex(panel, found);
}

std::int32_t notifyControl(Panel* panel, std::int32_t index, std::int32_t code) {
  return panel->notify ? panel->notify(panel, index, code) : 0;
}

}  // namespace zem::ui
