#include "platform/desktop/desktop_ui_font.h"

#include "platform/controls/ui_text.h"
#include "platform/desktop/desktop_dialogs.h"

namespace zem::platform {

bool useDesktopUiFont() {
  // Pango descriptions are a family list and a size; this is ample.
  char name[256];
  if (!desktopFontName(name, sizeof name)) {
    return false;
  }
  setUiFont(name);
  return true;
}

}  // namespace zem::platform
