/*
 * Sets the palette before loading the font, and at the end closes the list while both are still in
 * place.
 */
#include "ui/toolkit.h"

#include "ui/drop_down.h"
#include "ui/palette.h"
#include "ui/panel_cursors.h"

namespace zem::ui {

bool startToolkit(const BitmapFont& font) {
  resetPalette();
  return loadBitmapFont(font);
}

void finishToolkit() {
  closeDropDown();
  forgetPixelCursors();
  unloadBitmapFont();
  resetPalette();
}

}  // namespace zem::ui
