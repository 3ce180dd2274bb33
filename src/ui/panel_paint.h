#pragma once
// A panel paints itself whole at kMsgPaint: background, the program's layer
// under the controls, every control that touches the dirty rectangle, an
// optional frame, all at one pixel per unit into its back buffer, of which
// only the dirty part is then presented, enlarged by the UI scale.

#include <cstdint>

#include "platform/surface.h"
#include "ui/panel.h"

namespace zem::ui {

void paintPanel(Panel* panel);
// One control by its kind, in units on the back buffer's canvas; kinds
// above 5 paint nothing.
void paintControl(const platform::Canvas& canvas, const Panel* panel, std::int32_t index);

// The state tests painting uses.
bool isHot(const Panel* panel, std::int32_t index);
bool isLit(const Panel* panel, std::int32_t index);
bool isKeyboardFocused(const Panel* panel, std::int32_t index);

}  // namespace zem::ui
