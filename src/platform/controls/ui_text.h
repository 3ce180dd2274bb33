#pragma once
// Text of the standard controls in the desktop's user-interface font, laid
// out by Pango and rasterised by cairo with grey-scale anti-aliasing, then
// blended into our 0x00BBGGRR surfaces. User-interface thread only.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::platform {

// A Pango font description ("Cantarell 11", "Sans 9"). zem keeps
// kDefaultUiFont: asking GTK for the desktop's own font loads GTK at
// start-up, some 60 MiB, long before a dialog needs it.
// desktop/desktop_ui_font.h: useDesktopUiFont sets the desktop's font for a
// program that has GTK loaded anyway. nullptr or an empty text restores
// kDefaultUiFont.
void setUiFont(const char* description);
inline constexpr const char* kDefaultUiFont = "Sans 9";

enum class TextAlign { kLeft, kCenter };

// The size of the text's ink-and-spacing box in pixels, on one line.
Size measureUiText(const char* text);

// Draws the text inside `box` (canvas coordinates): left-aligned texts wrap
// at word boundaries, centred ones stay on one line centred in both
// directions. Bytes that are not UTF-8 are shown as replacement marks.
void drawUiText(const Canvas& canvas, const Rect& box, const char* text, Colour colour,
                TextAlign align);

}  // namespace zem::platform
