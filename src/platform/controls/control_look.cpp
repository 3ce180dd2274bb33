/*
 * Paints the standard controls from plain arguments, keeping no state between calls. Each painter
 * first fills its whole client area, so nothing of an earlier look shows through, and then lays
 * border, text or bar over it. Right and bottom edges are exclusive throughout.
 */
#include "platform/controls/control_look.h"

#include "platform/draw.h"

namespace zem::platform {

namespace {

Rect inset(const Rect& r, std::int32_t by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A dotted ring one pixel inside `r`, the classic sign of the keyboard focus.
void focusRing(const Canvas& canvas, const Rect& r, Colour colour) {
  // Steps of two leave every other pixel untouched, which makes the dots; the last column and row
  // are at right - 1 and bottom - 1.
  for (std::int32_t x = r.left; x < r.right; x += 2) {
    setPixel(canvas, x, r.top, colour);
    setPixel(canvas, x, r.bottom - 1, colour);
  }
  for (std::int32_t y = r.top; y < r.bottom; y += 2) {
    setPixel(canvas, r.left, y, colour);
    setPixel(canvas, r.right - 1, y, colour);
  }
}

}  // namespace

void paintStaticText(const Canvas& canvas, const Rect& client, const char* text, bool enabled) {
  fillRect(canvas, client, kControlFace);
  drawUiText(canvas, client, text, enabled ? kControlText : kControlDisabledText,
             TextAlign::kLeft);
}

void paintButton(const Canvas& canvas, const Rect& client, const char* text,
                 const ButtonLook& look) {
  fillRect(canvas, client, look.pressed ? kControlPressed : kControlFace);
  // The default button wears the accent on its border, as the desktop's
  // suggested action does.
  frameRect(canvas, client, look.isDefault && look.enabled ? kControlAccent : kControlBorder);
  if (look.isDefault && look.enabled) {
    frameRect(canvas, inset(client, 1), kControlAccent);
  }
  Rect label = client;
  if (look.pressed) {
    // Shifting only the label by one pixel makes the button seem to sink while its border stays
    // put.
    label = offsetRect(label, 1, 1);
  }
  drawUiText(canvas, label, text, look.enabled ? kControlText : kControlDisabledText,
             TextAlign::kCenter);
  if (look.focused) {
    focusRing(canvas, inset(client, 3), kControlText);
  }
}

void paintProgressBar(const Canvas& canvas, const Rect& client, std::int64_t filled,
                      std::int64_t range) {
  fillRect(canvas, client, kControlTrough);
  frameRect(canvas, client, kControlBorder);
  const Rect inner = inset(client, 1);
  // Returning here also keeps a range of zero from reaching the division below.
  if (range <= 0 || filled <= 0 || rectIsEmpty(inner)) {
    return;
  }
  const std::int64_t clamped = filled < range ? filled : range;
  // Multiplies before dividing, in 64 bits, and rounds down: 250 of 1000 parts of a 262-pixel
  // inner width give 65.
  const auto width = static_cast<std::int32_t>(rectWidth(inner) * clamped / range);
  fillRect(canvas, {inner.left, inner.top, inner.left + width, inner.bottom}, kControlAccent);
}

void paintTooltip(const Canvas& canvas, const Rect& client, const char* text) {
  fillRect(canvas, client, kTooltipFace);
  drawUiText(canvas, client, text, kTooltipText, TextAlign::kCenter);
}

}  // namespace zem::platform
