#pragma once
// The standard controls' text in the desktop's own font. Desktop backend
// only; user-interface thread.

namespace zem::platform {

// Sets the controls' font (setUiFont) to the desktop's user-interface font,
// as GTK's settings give it. False, leaving the font as it was, when GTK
// cannot open the display.
bool useDesktopUiFont();

}  // namespace zem::platform
