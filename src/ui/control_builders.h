#pragma once
// Adding controls to a panel (after createPanel). Each returns the new
// control's index, or -1 when the panel already holds 128. Coordinates are
// units inside the panel.

#include <cstdint>

#include "platform/surface.h"
#include "ui/panel.h"

namespace zem::ui {

// A cleared slot with the kind, ids, both rectangles, the label (empty for
// nullptr), maximum 100 and step 1.
std::int32_t addControl(Panel* panel, std::int32_t kind, std::int32_t id, std::int32_t left,
                        std::int32_t top, std::int32_t right, std::int32_t bottom,
                        const char* label);
// 18 high; width <= 0 fits the label with 7 units on either side.
std::int32_t addButton(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                       const char* label, std::int32_t width);
// 22 x 18 with one of the glyph flags.
std::int32_t addGlyphButton(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                            std::uint32_t flags);
std::int32_t addField(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                      std::int32_t right, const char* text, bool withDropDown);
// As wide as its text; with rightAligned x is the right edge.
std::int32_t addLabel(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                      const char* text, bool rightAligned);
// The selected, underlined header across the top of a panel.
std::int32_t addPanelTab(Panel* panel, std::int32_t panelWidth, const char* label,
                         platform::Colour colour);
std::int32_t addTab(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                    std::int32_t right, const char* label, bool selected, platform::Colour colour);
// The groove runs from x to right; the outer rectangle is one unit larger.
std::int32_t addSlider(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                       std::int32_t right, const char* label, std::int32_t minValue,
                       std::int32_t maxValue, std::int32_t defaultValue, bool centred);
std::int32_t addCheckBox(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y,
                         const char* label, bool checked);

void setInner(Panel* panel, std::int32_t index, std::int32_t left, std::int32_t top,
              std::int32_t right, std::int32_t bottom);
// A step below 1 is 1.
void setRange(Panel* panel, std::int32_t index, std::int32_t minValue, std::int32_t maxValue,
              std::int32_t defaultValue, std::int32_t step);

}  // namespace zem::ui
