#pragma once
// ZEM's window icons, drawn as pixel art in the source: the small one for
// title bars (16 x 16) and the large one for task switchers (32 x 32). The
// icons installed for the desktop's menus are these, enlarged.

#include <cstdint>

#include "platform/surface.h"
#include "platform/window.h"

namespace zem {

enum class IconArt { kSmall, kLarge };

// 16 or 32.
std::int32_t iconArtSize(IconArt art);
// One row of the picture, iconArtSize characters, each the key of an ink.
const char* iconArtRow(IconArt art, std::int32_t row);
// The colour, with its opacity, that a key of the picture stands for; false
// for a key that is no ink.
bool iconInk(char key, platform::Colour& colour);

// The picture with each pixel as scale x scale pixels; empty for a scale
// below 1.
platform::Surface iconSurface(IconArt art, std::int32_t scale = 1);

// Gives a top-level window ZEM's icons by number, large (32 x 32) and small
// (16 x 16); 0 leaves out that size.
void setWindowIcons(platform::Window window, std::uint32_t bigIconId, std::uint32_t smallIconId);

}  // namespace zem
