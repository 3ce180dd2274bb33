#pragma once
// The program's window icons, set once the main window exists.

#include <cstdint>

#include "platform/window.h"

namespace zem {

// The 32 x 32 (big) and 16 x 16 (small) icons by number; 0 for none.
void setWindowIcons(platform::Window window, std::uint32_t bigIconId, std::uint32_t smallIconId);

}  // namespace zem
