/*
 * Draws filled rectangles, one-pixel frames and the bevelled edges of controls on a canvas. The
 * index variants look their colour up in the palette at the moment of the call, so a later palette
 * change does not recolour pixels already drawn. The box shapes are layered from bevel and
 * fillUnits, and where strips overlap, the later one wins.
 */
#include "ui/primitives.h"

#include "platform/draw.h"

namespace zem::ui {

void fillUnits(const Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t paletteIndex) {
  platform::fillRect(canvas, {left, top, right, bottom}, paletteColour(paletteIndex));
}

void fillColour(const Canvas& canvas, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom, Colour colour) {
  platform::fillRect(canvas, {left, top, right, bottom}, colour);
}

void frameIndex(const Canvas& canvas, const Rect& rect, std::int32_t paletteIndex) {
  platform::frameRect(canvas, rect, paletteColour(paletteIndex));
}

void frameColour(const Canvas& canvas, const Rect& rect, Colour colour) {
  platform::frameRect(canvas, rect, colour);
}

void bevel(const Canvas& canvas, const Rect& r, std::int32_t light, std::int32_t dark,
           bool lightLast) {
  auto lightPass = [&] {
    fillUnits(canvas, r.left, r.top, r.right, r.top + 1, light);
    fillUnits(canvas, r.left, r.top, r.left + 1, r.bottom, light);
  };
  auto darkPass = [&] {
    fillUnits(canvas, r.left, r.bottom - 1, r.right, r.bottom, dark);
    fillUnits(canvas, r.right - 1, r.top, r.right, r.bottom, dark);
  };
  if (lightLast) {
    darkPass();
    lightPass();
  } else {
    lightPass();
    darkPass();
  }
}

void raisedBox(const Canvas& canvas, const Rect& r) {
  bevel(canvas, r, 27, 29, false);
  // In a 6 by 5 box this is row 3, columns 1 to 4, and the next strip is column 4, rows 1 to 3, so
  // both lie just inside the border.
  fillUnits(canvas, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, 28);
  fillUnits(canvas, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, 28);
}

// Both the colours and the last pass swap, so index 29 owns the two shared corners here just as it
// does in raisedBox.
void sunkenBox(const Canvas& canvas, const Rect& r) {
  bevel(canvas, r, 29, 27, true);
  fillUnits(canvas, r.left + 1, r.top + 1, r.right - 1, r.top + 2, 28);
  fillUnits(canvas, r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, 28);
}

void wellBox(const Canvas& canvas, const Rect& r) {
  bevel(canvas, r, 28, 27, true);
  bevel(canvas, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 29, 3, true);
}

}  // namespace zem::ui
