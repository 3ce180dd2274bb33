/*
 * Converts between pixels and units through one shared scale, which storeUiScale keeps at 1 or
 * more so that toUnits never divides by zero.
 */
#include "ui/units.h"

#include "platform/draw.h"

namespace zem::ui {
namespace {

std::int32_t gScale = 1;

std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  // Plain division gives -1 / 2 = 0; a remainder with unlike signs takes one off, giving -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int32_t uiScale() { return gScale; }
void storeUiScale(std::int32_t scale) { gScale = scale < 1 ? 1 : scale; }

std::int32_t toUnits(std::int32_t pixels) { return floorDiv(pixels, gScale); }

Rect rectToUnitsOutward(const Rect& p) {
  // Adding gScale - 1 rounds the far edges up: at scale 2, pixels 3 to 5 become units 1 to 3.
  return {toUnits(p.left), toUnits(p.top), toUnits(p.right + gScale - 1),
          toUnits(p.bottom + gScale - 1)};
}

Rect scaleRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {left * gScale, top * gScale, right * gScale, bottom * gScale};
}

void blitScaled(const platform::Canvas& window, const Rect& r,
                const platform::Surface& backBuffer) {
  if (gScale == 1) {
    platform::copyPixels(window, {r.left, r.top}, backBuffer, {r.left, r.top},
                         {r.right - r.left, r.bottom - r.top});
    return;
  }
  platform::stretchPixels(window, scaleRect(r.left, r.top, r.right, r.bottom), backBuffer, r);
}

}  // namespace zem::ui
