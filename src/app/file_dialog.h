#pragma once
// The desktop's file chooser for a sound to open or the name of a render.

#include <cstddef>

namespace zem {

// Open: an existing file, starting empty. Save: starting from the default
// output name, asking before an existing file is replaced. `name` (`size`
// bytes) holds the chosen path when the user confirmed one.
bool fileDialog(char* name, std::size_t size, bool save);

}  // namespace zem
