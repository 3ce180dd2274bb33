/*
 * Appends controls to a panel's fixed array. Each builder works out a rectangle, lets addControl
 * claim and reset the next slot, and then adjusts that slot if one was free. setInner and setRange
 * change a slot afterwards and ignore an index out of range. Nothing here invalidates the window,
 * so a panel already on screen needs a repaint from its caller.
 */
#include "ui/control_builders.h"

#include <cstring>

#include "ui/bitmap_font.h"

namespace zem::ui {
namespace {

// strncpy adds no terminator when the source fills the space, so the last byte is set by hand. At
// most 31 characters survive, and null becomes an empty string.
void copyText(char (&out)[kControlTextSize], const char* text) {
  std::strncpy(out, text ? text : "", kControlTextSize - 1);
  out[kControlTextSize - 1] = '\0';
}

// Null for a bad index, including the -1 of a failed builder, so that result can go to setInner or
// setRange unchecked.
Control* slot(Panel* panel, std::int32_t index) {
  return index >= 0 && index < panel->controlCount ? &panel->controls[index] : nullptr;
}

}  // namespace

std::int32_t addControl(Panel* panel, std::int32_t kind, std::int32_t id, std::int32_t left,
                        std::int32_t top, std::int32_t right, std::int32_t bottom,
                        const char* label) {
  if (panel->controlCount >= kMaxControls) return -1;
  const std::int32_t index = panel->controlCount++;
  Control& c = panel->controls[index];
  // Clears whatever the slot held; value, minValue and flags therefore start at 0.
  c = Control{};
  c.kind = kind;
  c.id = id;
  c.id2 = id;
  c.rect = {left, top, right, bottom};
  c.inner = c.rect;
  copyText(c.label, label);
  c.maxValue = 100;
  c.step = 1;
  return index;
}

std::int32_t addButton(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                       const char* label, std::int32_t width) {
  if (width <= 0) width = textWidth(label) + 14;
  return addControl(panel, kKindButton, id, x, y, x + width, y + 18, label);
}

std::int32_t addGlyphButton(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                            std::uint32_t flags) {
  const std::int32_t i = addControl(panel, kKindButton, id, x, y, x + 22, y + 18, nullptr);
  // The flags select the picture in paintButton, which draws the label only when no glyph flag is
  // set.
  if (i >= 0) panel->controls[i].flags = flags;
  return i;
}

std::int32_t addField(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                      std::int32_t right, const char* text, bool withDropDown) {
  const std::int32_t i = addControl(panel, kKindField, id, x, y, right, y + 18, nullptr);
  // The array must not be indexed with -1, so a full panel is caught before the text is stored.
  if (i < 0) return i;
  copyText(panel->controls[i].text, text);
  if (withDropDown) panel->controls[i].flags |= kFlagDropDown;
  return i;
}

std::int32_t addLabel(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                      const char* text, bool rightAligned) {
  const std::int32_t width = textWidth(text);
  // With x = 100 and a text 30 wide, a right-aligned label covers 70 to 100.
  const std::int32_t left = rightAligned ? x - width : x;
  const std::int32_t i = addControl(panel, kKindLabel, id, left, y, left + width, y + 18, text);
  if (i >= 0 && rightAligned) panel->controls[i].flags |= kFlagRightAligned;
  return i;
}

std::int32_t addPanelTab(Panel* panel, std::int32_t panelWidth, const char* label,
                         platform::Colour colour) {
  const std::int32_t i = addControl(panel, kKindTab, 0, 1, 1, panelWidth - 1, 19, label);
  if (i < 0) return i;
  Control& c = panel->controls[i];
  // A panel 200 wide gets a tab from 1 to 199 with its content from 5 to 195.
  c.inner = {5, 1, panelWidth - 5, 19};
  c.flags = kFlagUnderlined | kFlagChecked;
  c.colour = colour;
  return i;
}

std::int32_t addTab(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                    std::int32_t right, const char* label, bool selected, platform::Colour colour) {
  const std::int32_t i = addControl(panel, kKindTab, id, x, y, right, y + 18, label);
  if (i < 0) return i;
  Control& c = panel->controls[i];
  c.inner = {x + 4, y, right - 4, y + 18};
  // A selected tab has a filled swatch, the others an outlined one.
  c.flags = selected ? (kFlagClickable | kFlagChecked) : (kFlagClickable | kFlagOutlineSwatch);
  c.colour = colour;
  return i;
}

std::int32_t addSlider(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                       std::int32_t right, const char* label, std::int32_t minValue,
                       std::int32_t maxValue, std::int32_t defaultValue, bool centred) {
  // The extra unit on each side leaves room for the highlight and focus ring around the groove: x
  // = 10 and right = 110 give a rect from 9 to 111.
  const std::int32_t i = addControl(panel, kKindSlider, id, x - 1, y - 1, right + 1, y + 21, label);
  if (i < 0) return i;
  Control& c = panel->controls[i];
  c.inner = {x, y, right, y + 20};
  c.minValue = minValue;
  c.maxValue = maxValue;
  c.defaultValue = defaultValue;
  // The value starts at the default; the value text stays empty until setControlText fills it.
  c.value = defaultValue;
  if (centred) c.flags |= kFlagCentred;
  return i;
}

std::int32_t addCheckBox(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                         const char* label, bool checked) {
  // The 14 units are the box and gap before the label: paintCheckBox starts the text at inner.left
  // + 13, which is x + 14, so the text ends at the right edge of the rect.
  const std::int32_t width = textWidth(label) + 14;
  const std::int32_t i = addControl(panel, kKindCheckBox, id, x, y, x + width, y + 18, label);
  if (i < 0) return i;
  Control& c = panel->controls[i];
  c.inner = {x + 1, y, x + width, y + 18};
  if (checked) c.flags |= kFlagChecked;
  return i;
}

void setInner(Panel* panel, std::int32_t index, std::int32_t left, std::int32_t top,
              std::int32_t right, std::int32_t bottom) {
  if (Control* c = slot(panel, index)) c->inner = {left, top, right, bottom};
}

void setRange(Panel* panel, std::int32_t index, std::int32_t minValue, std::int32_t maxValue,
              std::int32_t defaultValue, std::int32_t step) {
  Control* c = slot(panel, index);
  if (!c) return;
  // The current value is kept even when it falls outside the new range; paintSlider clamps a copy
  // for drawing.
  c->minValue = minValue;
  c->maxValue = maxValue;
  c->defaultValue = defaultValue;
  c->step = step < 1 ? 1 : step;
}

}  // namespace zem::ui
