#include "app/window_icons.h"

namespace zem {

// The icons' pixel art and the platform's two-size icon call are not in yet:
// until they are, the window shows the desktop's default icon.
void setWindowIcons(platform::Window, std::uint32_t, std::uint32_t) {}

}  // namespace zem
