#pragma once
// Changing a panel's controls and its interaction state so that the screen
// keeps in step: each operation invalidates exactly the controls whose look
// it can alter (the union of rect and inner, so a slider's frame and groove
// or a check box's box and label repaint together).

#include <cstdint>

#include "platform/geometry.h"
#include "ui/panel.h"

namespace zem::ui {

// True when the text changed; keeps at most 31 characters.
bool setControlText(Panel* panel, std::int32_t index, const char* text);
// Sets (on) or clears the mask bits; true when the flags changed. A control
// that can no longer be focused loses the hover and its press.
bool setControlFlags(Panel* panel, std::int32_t index, std::uint32_t mask, bool on);
void invalidateControl(Panel* panel, std::int32_t index);
void invalidatePanel(Panel* panel);
// rect in pixels on the screen.
platform::Rect controlScreenRect(Panel* panel, std::int32_t index);

// Stores the hovered control (-1: none); on a change notifies code 7 and
// starts the hover timer.
void setHover(Panel* panel, std::int32_t index);
// Forgets the press and releases the capture the panel holds.
void cancelPress(Panel* panel);
void setFocusIndex(Panel* panel, std::int32_t index);
// The next control that can take the focus, cyclically from `from` in the
// direction (+1 or -1); -1 when there is none.
std::int32_t findFocusable(Panel* panel, std::int32_t from, std::int32_t direction);
void moveFocus(Panel* panel, std::int32_t direction);
std::int32_t notifyControl(Panel* panel, std::int32_t index, std::int32_t code);

}  // namespace zem::ui
