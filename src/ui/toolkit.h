#pragma once
// Start and end of the toolkit as a whole.

#include "ui/bitmap_font.h"

namespace zem::ui {

// Loads the font (and with it the palette); false when it cannot be used.
bool startToolkit(const BitmapFont& font);
// Closes an open drop-down list and forgets the font, the pixel cursors and
// any palette the program installed.
void finishToolkit();

}  // namespace zem::ui
