/*
 * Redraws the dirty area of a panel in units inside a buffer kept in the Panel, then copies just
 * that area to the window. paintPanel runs all of it between beginPaint and endPaint, and later
 * layers cover earlier ones, so controls with higher indices lie on top. The state tests only read
 * the panel's hover, press and focus fields.
 */
#include "ui/panel_paint.h"

#include "platform/window.h"
#include "ui/primitives.h"
#include "ui/units.h"

namespace zem::ui {
namespace {

// A buffer that is big enough is kept, so that painting allocates only when
// the panel outgrows it.
void ensureBackBuffer(Panel* p, std::int32_t width, std::int32_t height) {
  if (p->backBuffer.width >= width && p->backBuffer.height >= height && p->backBuffer.width > 0) {
    return;
  }
  if (platform::createSurface(p->backBuffer, width, height)) {
    p->backBufferWidth = width;
    p->backBufferHeight = height;
  } else {
    p->backBufferWidth = 0;
    p->backBufferHeight = 0;
  }
}

// The light edges go last and so win the two corners they share with the dark ones.
void paintRaisedFrame(const Canvas& canvas, std::int32_t w, std::int32_t h) {
  fillUnits(canvas, 0, h - 1, w, h, 28);
  fillUnits(canvas, w - 1, 0, w, h, 28);
  fillUnits(canvas, 0, 0, w, 1, 27);
  fillUnits(canvas, 0, 0, 1, h, 27);
}

}  // namespace

bool isHot(const Panel* p, std::int32_t i) {
  return i == p->hoverIndex && (p->pressedIndex < 0 || p->pressedIndex == i);
}

bool isKeyboardFocused(const Panel* p, std::int32_t i) {
  return p->focusMarkVisible && i == p->focusIndex && p->window &&
         platform::focusWindow() == p->window;
}

// Unlike isHot, this holds for a pressed control wherever the hover is.
bool isLit(const Panel* p, std::int32_t i) {
  return i == p->pressedIndex || (i == p->hoverIndex && p->pressedIndex < 0) ||
         isKeyboardFocused(p, i);
}

void paintPanel(Panel* p) {
  platform::PaintInfo info;
  const Canvas window = platform::beginPaint(p->window, info);
  const Rect client = rectToUnitsOutward(platform::clientRect(p->window));
  ensureBackBuffer(p, client.right, client.bottom);
  const Canvas buffer = platform::canvasFor(p->backBuffer);
  const Rect dirty = rectToUnitsOutward(info.paint);
  fillUnits(buffer, dirty.left, dirty.top, dirty.right, dirty.bottom, p->backgroundIndex);
  if (p->paintUnder) p->paintUnder(p, buffer, dirty);
  for (std::int32_t i = 0; i < p->controlCount; ++i) {
    const Control& c = p->controls[i];
    if (c.flags & kFlagHidden) continue;
    // The inner rectangle can be set apart from the outer one, so both count.
    if (!rectIsEmpty(platform::intersectRects(platform::uniteRects(c.rect, c.inner), dirty))) {
      paintControl(buffer, p, i);
    }
  }
  if (p->raisedFrame) paintRaisedFrame(buffer, client.right, client.bottom);
  blitScaled(window, dirty, p->backBuffer);
  platform::endPaint(p->window, info);
}

}  // namespace zem::ui
