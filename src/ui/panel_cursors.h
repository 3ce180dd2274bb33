#pragma once
// The cursors a panel shows: the desktop's own, or, once the program asks
// for pixel cursors, two-colour copies of them without shading that match
// the interface's pixel look.

#include <cstdint>

#include "platform/cursor.h"

namespace zem::ui {

void setPixelCursors(bool on);
bool pixelCursors();
// The cursor for a system cursor id; a pixel copy is made on first use and
// kept. The system cursor itself when no copy can be made.
platform::Cursor toolkitCursor(std::uint32_t id);
// The platform frees its cursors when it shuts down: the copies go with it.
void forgetPixelCursors();

}  // namespace zem::ui
