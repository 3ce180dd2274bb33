// The look of each kind of control, in units. Colours are palette indices.

#include <algorithm>

#include "ui/bitmap_font.h"
#include "ui/drop_down.h"
#include "ui/panel_paint.h"
#include "ui/primitives.h"
#include "ui/rounding.h"
#include "ui/text.h"

namespace zem::ui {
namespace {

// The start of an object of `size` centred in [a, b).
std::int32_t centre(std::int32_t a, std::int32_t b, std::int32_t size) {
  // An odd amount of spare room puts the larger half first: size 9 in 0 to 22 starts at 7, leaving
  // 6 after it.
  return a + (b - a - size + 1) / 2;
}

// The top of the text cell of a control's single line: the capitals 5 units
// below the top of an 18-unit row.
std::int32_t textLine(const Rect& r) { return textTop(r.top + textRowOffset(r)); }

void text(const Canvas& canvas, std::int32_t x, std::int32_t y, const char* s, std::int32_t index,
          std::int32_t alignment) {
  drawText(canvas, x, y, s, paletteColour(index), alignment);
}

void focusRing(const Canvas& canvas, const Rect& r) { frameIndex(canvas, r, 15); }

void paintLabel(const Canvas& canvas, const Control& c) {
  const bool right = (c.flags & kFlagRightAligned) != 0;
  // A right-aligned label is anchored at inner.right, the edge addLabel was given as x.
  text(canvas, right ? c.inner.right : c.inner.left, textTop(c.inner.top + 5), c.label, 5,
       right ? kAlignRight : kAlignLeft);
}

void paintTab(const Canvas& canvas, const Panel* p, std::int32_t i) {
  const Control& c = p->controls[i];
  const Rect& r = c.rect;
  // Selection wins over hover, so a selected tab looks the same with the pointer on it. The
  // background comes first because it fills the whole rect under the swatch and label.
  if (c.flags & kFlagChecked) {
    fillUnits(canvas, r.left, r.top, r.right, r.bottom, 12);
    if (c.flags & kFlagUnderlined) {
      fillUnits(canvas, r.left, r.bottom - 1, r.right, r.bottom, 13);
    } else {
      frameIndex(canvas, r, 13);
    }
  } else if ((c.flags & kFlagClickable) && p->hoverIndex == i) {
    fillUnits(canvas, r.left, r.top, r.right, r.bottom, 10);
  }
  // Half the difference from the standard height of 18, negated. A tab 22 high gives -2, which
  // moves the swatch and text down by 2 and keeps them centred.
  const std::int32_t d = (r.top - r.bottom + 18) / 2;
  const Rect swatch{c.inner.left, c.inner.top - d + 4, c.inner.left + 8, c.inner.top - d + 14};
  if (c.flags & kFlagOutlineSwatch) {
    frameColour(canvas, swatch, c.colour);
  } else {
    fillColour(canvas, swatch.left, swatch.top, swatch.right, swatch.bottom, c.colour);
  }
  const Colour ink = (c.flags & kFlagOwnTextColour) ? c.textColour : paletteColour(6);
  // The swatch is 8 wide, so the label starts 5 units after it.
  drawText(canvas, c.inner.left + 13, textTop(c.inner.top - d + 6), c.label, ink, kAlignLeft);
}

void paintSlider(const Canvas& canvas, const Panel* p, std::int32_t i) {
  const Control& c = p->controls[i];
  const bool enabled = !(c.flags & kFlagDisabled);
  const bool lit = isLit(p, i);
  const std::int32_t l = c.inner.left, t = c.inner.top, r = c.inner.right;
  // The highlight fills the whole rect and must come before everything else the slider draws.
  if (enabled && lit) fillUnits(canvas, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, 10);
  if (enabled && isKeyboardFocused(p, i)) focusRing(canvas, c.rect);
  const std::int32_t y = textTop(t + 4);
  text(canvas, l, y, c.label, enabled ? 5 : 8, kAlignLeft);
  text(canvas, r, y, c.text, enabled ? 6 : 8, kAlignRight);
  const std::int32_t y0 = t + 15;
  fillUnits(canvas, l, y0, r, y0 + 1, 28);
  fillUnits(canvas, l, y0 + 1, r, y0 + 2, 27);
  // The last position of the knob's left edge: the knob is 5 wide and ends at r when the value is
  // at its maximum.
  const std::int32_t e = r - 5;
  std::int32_t x = l;
  // An empty or reversed range leaves the knob at the left end, which avoids a division by zero
  // and a clamp with swapped bounds.
  if (c.maxValue > c.minValue) {
    // The 64-bit type keeps the product below from overflowing for wide ranges. With l = 0 and r =
    // 105, e is 100, and value 50 in 0 to 200 puts the knob at 25.
    const std::int64_t v = std::clamp(c.value, c.minValue, c.maxValue);
    x = l + static_cast<std::int32_t>(roundDiv((v - c.minValue) * (e - l),
                                               static_cast<std::int64_t>(c.maxValue) - c.minValue));
  }
  // The fill runs from this origin to the knob's middle, x + 2. With l = 0, e = 100 and x = 25, a
  // plain slider fills 0 to 27 and a centred one 27 to 52.
  const std::int32_t o = (c.flags & kFlagCentred) ? (e + l) / 2 + 2 : l;
  if (enabled && o != x + 2) {
    // The knob can lie on either side of a centred origin, so the ends are put in order here.
    fillUnits(canvas, std::min(o, x + 2), y0, std::max(o, x + 2), y0 + 2, 23);
  }
  // The first matching state wins: disabled, pressed, lit, then plain.
  const std::int32_t face = !enabled ? 3 : p->pressedIndex == i ? 23 : lit ? 32 : 31;
  fillUnits(canvas, x, t + 12, x + 5, t + 20, face);
  frameIndex(canvas, {x, t + 12, x + 5, t + 20}, enabled ? 29 : 28);
  // The shadow lies one unit right of and below the knob. At the maximum it ends at r + 1, still
  // inside the rect addSlider sets, so invalidating the control covers it.
  fillUnits(canvas, x + 5, t + 13, x + 6, t + 21, 28);
  fillUnits(canvas, x + 1, t + 20, x + 6, t + 21, 28);
}

void paintCheckBox(const Canvas& canvas, const Panel* p, std::int32_t i) {
  const Control& c = p->controls[i];
  const bool enabled = !(c.flags & kFlagDisabled);
  // In a row 18 high this puts the 11-unit box at 4 to 15, with 4 units above and 3 below.
  const std::int32_t top = c.rect.top + (c.rect.bottom - c.rect.top - 10) / 2;
  const Rect box{c.rect.left, top, c.rect.left + 11, top + 11};
  fillUnits(canvas, box.left, box.top, box.right, box.bottom, enabled && isHot(p, i) ? 30 : 18);
  wellBox(canvas, box);
  if (isKeyboardFocused(p, i)) focusRing(canvas, box);
  if (c.flags & kFlagChecked) {
    // The mark is 5 units square, leaving 3 units on each side of the box.
    fillUnits(canvas, box.left + 3, box.top + 3, box.left + 8, box.top + 8, enabled ? 20 : 8);
  }
  text(canvas, c.inner.left + 13, textLine(c.rect), c.label, enabled ? 6 : 8, kAlignLeft);
}

// Draws a triangle pointing right, one column at a time. Each column is centred on the same
// height: a column 8 high starts 1 unit down, the last one, 2 high, starts 4 down. The offset s
// moves the glyph along with a pressed button.
void paintPlayGlyph(const Canvas& canvas, const Rect& r, std::int32_t s, std::int32_t ink) {
  static constexpr std::int32_t kHeights[9] = {10, 10, 8, 8, 6, 6, 4, 4, 2};
  const std::int32_t x = centre(r.left, r.right, 9) + s;
  const std::int32_t y = centre(r.top, r.bottom, 10) + s;
  for (std::int32_t k = 0; k < 9; ++k) {
    const std::int32_t top = y + (10 - kHeights[k]) / 2;
    fillUnits(canvas, x + k, top, x + k + 1, top + kHeights[k], ink);
  }
}

void paintDiskGlyph(const Canvas& canvas, const Rect& r, std::int32_t s, std::int32_t ink) {
  const std::int32_t x = centre(r.left, r.right, 12) + s;
  const std::int32_t y = centre(r.top, r.bottom, 12) + s;
  // The top row stops one unit short, which cuts the right corner. The fills after the body paint
  // details over it, so their order matters.
  fillUnits(canvas, x, y, x + 10, y + 1, ink);
  fillUnits(canvas, x, y + 1, x + 11, y + 11, ink);
  fillUnits(canvas, x + 2, y, x + 8, y + 4, 3);
  fillUnits(canvas, x + 5, y + 1, x + 7, y + 3, ink);
  fillUnits(canvas, x + 2, y + 6, x + 9, y + 10, 18);
}

void paintButton(const Canvas& canvas, const Panel* p, std::int32_t i) {
  const Control& c = p->controls[i];
  const Rect& r = c.rect;
  const bool enabled = !(c.flags & kFlagDisabled);
  // A button looks held while its checked flag is set, or during a press as long as pressedInside
  // is true; it can come up again while pressedIndex still names it.
  const bool down = (c.flags & kFlagChecked) || (p->pressedIndex == i && p->pressedInside);
  // A held button shifts its glyph or label one unit right and down to match the sunken frame.
  const std::int32_t s = down ? 1 : 0;
  const std::int32_t ink = enabled ? 6 : 8;
  fillUnits(canvas, r.left, r.top, r.right, r.bottom, down || (enabled && isHot(p, i)) ? 10 : 3);
  if (down) {
    sunkenBox(canvas, r);
  } else {
    raisedBox(canvas, r);
  }
  // The ring uses the same rect as the frame, so it is drawn after it to stay visible.
  if (isKeyboardFocused(p, i)) focusRing(canvas, r);
  // With several glyph flags set, play goes before stop and stop before disk.
  if (c.flags & kFlagPlayGlyph) {
    paintPlayGlyph(canvas, r, s, ink);
  } else if (c.flags & kFlagStopGlyph) {
    const std::int32_t x = centre(r.left, r.right, 8) + s;
    const std::int32_t y = centre(r.top, r.bottom, 8) + s;
    fillUnits(canvas, x, y, x + 8, y + 8, ink);
  } else if (c.flags & kFlagDiskGlyph) {
    paintDiskGlyph(canvas, r, s, ink);
  } else {
    const std::int32_t x = r.left + (r.right - r.left - textWidth(c.label)) / 2;
    text(canvas, x + s, textLine(r) + s, c.label, ink, kAlignLeft);
  }
}

void paintField(const Canvas& canvas, const Panel* p, std::int32_t i) {
  const Control& c = p->controls[i];
  const Rect& r = c.rect;
  const bool enabled = !(c.flags & kFlagDisabled);
  const bool hot = isHot(p, i);
  const bool open = dropDownOpenFor(p, i);
  fillUnits(canvas, r.left, r.top, r.right, r.bottom, enabled && hot ? 30 : 18);
  wellBox(canvas, r);
  if (isKeyboardFocused(p, i)) focusRing(canvas, r);
  const std::int32_t ink = enabled ? 20 : 8;
  const std::int32_t x0 = c.inner.left + 4;
  std::int32_t x1 = c.inner.right - 4;
  if (c.flags & kFlagDropDown) {
    // Leaves 4 units between the text and the button. A field from 0 to 100 has text room from 4
    // to 80 and its button from 84 to 98.
    x1 = c.inner.right - 20;
    const Rect b{r.right - 16, r.top + 2, r.right - 2, r.bottom - 2};
    fillUnits(canvas, b.left, b.top, b.right, b.bottom, open || hot ? 10 : 3);
    if (open) {
      sunkenBox(canvas, b);
    } else {
      raisedBox(canvas, b);
    }
    const std::int32_t s = open ? 1 : 0;
    const std::int32_t ax = centre(b.left, b.right, 7) + s;
    const std::int32_t ay = centre(b.top, b.bottom, 4) + s;
    // Four rows of 7, 5, 3 and 1 units form an arrow pointing down.
    for (std::int32_t k = 0; k < 4; ++k) {
      fillUnits(canvas, ax + k, ay + k, ax + 7 - k, ay + k + 1, enabled ? 6 : 8);
    }
  }
  char shown[kControlTextSize + 4];
  // The text is shortened before it is centred, so the position comes from the width of what is
  // actually shown.
  truncateText(c.text, x1 - x0, shown, sizeof shown);
  text(canvas, x0 + (x1 - x0 - textWidth(shown)) / 2, textLine(r), shown, ink, kAlignLeft);
}

}  // namespace

// Picks the painter by kind; an unknown kind draws nothing. Neither the index nor kFlagHidden is
// tested here, so the caller decides which controls to paint.
void paintControl(const Canvas& canvas, const Panel* p, std::int32_t i) {
  switch (p->controls[i].kind) {
    case kKindLabel:
      paintLabel(canvas, p->controls[i]);
      break;
    case kKindTab:
      paintTab(canvas, p, i);
      break;
    case kKindSlider:
      paintSlider(canvas, p, i);
      break;
    case kKindCheckBox:
      paintCheckBox(canvas, p, i);
      break;
    case kKindButton:
      paintButton(canvas, p, i);
      break;
    case kKindField:
      paintField(canvas, p, i);
      break;
    default:
      break;
  }
}

}  // namespace zem::ui
