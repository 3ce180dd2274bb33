#pragma once
// Facts about the desktop that only its toolkit knows. Desktop backend only;
// user-interface thread.

#include <cstddef>

namespace zem::platform {

// Whether GTK could open the display, so that file dialogs and GTK message
// boxes can be shown. Without it message boxes fall back to SDL's and file
// dialogs report kError.
bool nativeDialogsAvailable();

// The desktop's user-interface font as a Pango description ("Cantarell 11");
// false without GTK or when it needs `size` characters or more.
bool desktopFontName(char* out, std::size_t size);

}  // namespace zem::platform
