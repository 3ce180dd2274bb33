/*
 * Turns two pictures, stored as rows of characters, into coloured surfaces and gives them to a
 * window. Each character is a key that iconInk looks up in kInks; iconSurface does this for every
 * pixel, and setWindowIcons passes the results on.
 */
#include "app/window_icons.h"

#include <cstddef>

namespace zem {
namespace {

struct IconInk {
  char key;
  platform::Colour colour;
};

// Keys are case-sensitive: 'b' and 'B' are different blues. A new character in the art needs an
// entry here.
constexpr IconInk kInks[] = {
    {'.', platform::rgba(0, 0, 0, 0)},          // open
    {'s', platform::rgba(0, 0, 0, 80)},         // shadow
    {'K', platform::rgba(18, 22, 38, 255)},     // outline
    {'b', platform::rgba(52, 72, 128, 255)},    // tile, lit top
    {'B', platform::rgba(38, 52, 96, 255)},     // tile
    {'Y', platform::rgba(255, 214, 72, 255)},   // grain
    {'O', platform::rgba(238, 122, 36, 255)},   // grain's end
    {'L', platform::rgba(255, 244, 176, 255)},  // grain's bright middle
};

// A night-blue tile with a burst of grains across it, its corners open and
// a soft shadow below and to the right.
constexpr const char* kSmallArt[16] = {
    ".KKKKKKKKKKKKK..", "KbbbbbbbbbbbbbK.", "KbbbbbbbObbbbbKs", "KbbbbbbbYbbbbbKs",
    "KbbbObbbYbObbbKs", "KBBBYBOBYBYBBBKs", "KBOBYBYBYBYBOBKs", "KBYBLBYBLBLBYBKs",
    "KBOBYBYBYBYBOBKs", "KBBBYBOBYBYBBBKs", "KBBBOBBBYBOBBBKs", "KBBBBBBBYBBBBBKs",
    "KBBBBBBBOBBBBBKs", "KBBBBBBBBBBBBBKs", ".KKKKKKKKKKKKKss", "..sssssssssssss."};

// The compiler does not check the length of a row; iconSurface would read past the end of one
// shorter than 32.
constexpr const char* kLargeArt[32] = {
    "...KKKKKKKKKKKKKKKKKKKKKKKK.....", ".KKbbbbbbbbbbbbbbbbbbbbbbbbKK...",
    ".KbbbbbbbbbbbbbbbbbbbbbbbbbbK...", "KbbbbbbbbbbbbbbbbbbbbbbbbbbbbKs.",
    "KbbbbbbbbbbbbbbbbbbbbbbbbbbbbKs.", "KbbbbbbbbbbbbbbbbbbObbbbbbbbbKss",
    "KbbbbbbbbbbbbbbbbbbYbbbbbbbbbKss", "KbbbbbbbbbbObbbbbbbYbbbbbbbbbKss",
    "KbbbbbbbbbbYbbbbbbbYbbbbbbbbbKss", "KBBBBBBBBOBYBOBBBBBYBBBBBBBBBKss",
    "KBBBBBBBBYBYBYBBBOBYBOBBBBBBBKss", "KBBBBBBBBYBYBYBBBYBYBYBBBBBBBKss",
    "KBBBBBBOBYBYBYBOBYBYBYBBBBBBBKss", "KBBBBBBYBYBYBYBYBYBYBYBOBBBBBKss",
    "KBBBBYBLBLBLBLBLBLBLBLBYBYBBBKss", "KBBBBYBLBLBLBLBLBLBLBLBYBYBBBKss",
    "KBBBBBBYBYBYBYBYBYBYBYBOBBBBBKss", "KBBBBBBOBYBYBYBOBYBYBYBBBBBBBKss",
    "KBBBBBBBBYBYBYBBBYBYBYBBBBBBBKss", "KBBBBBBBBYBYBYBBBOBYBOBBBBBBBKss",
    "KBBBBBBBBOBYBOBBBBBYBBBBBBBBBKss", "KBBBBBBBBBBYBBBBBBBYBBBBBBBBBKss",
    "KBBBBBBBBBBOBBBBBBBYBBBBBBBBBKss", "KBBBBBBBBBBBBBBBBBBYBBBBBBBBBKss",
    "KBBBBBBBBBBBBBBBBBBOBBBBBBBBBKss", "KBBBBBBBBBBBBBBBBBBBBBBBBBBBBKss",
    "KBBBBBBBBBBBBBBBBBBBBBBBBBBBBKss", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBKsss",
    ".KKBBBBBBBBBBBBBBBBBBBBBBBBKKsss", "...KKKKKKKKKKKKKKKKKKKKKKKKssss.",
    "...ssssssssssssssssssssssssssss.", ".....ssssssssssssssssssssssss..."};

}  // namespace

std::int32_t iconArtSize(IconArt art) { return art == IconArt::kSmall ? 16 : 32; }

// The row must be from 0 to iconArtSize - 1; it is not checked.
const char* iconArtRow(IconArt art, std::int32_t row) {
  return art == IconArt::kSmall ? kSmallArt[row] : kLargeArt[row];
}

// Leaves colour untouched for an unknown key, so the caller's starting value stands.
bool iconInk(char key, platform::Colour& colour) {
  for (const IconInk& ink : kInks) {
    if (ink.key == key) {
      colour = ink.colour;
      return true;
    }
  }
  return false;
}

platform::Surface iconSurface(IconArt art, std::int32_t scale) {
  const std::int32_t size = iconArtSize(art);
  platform::Surface icon;
  // The scale is tested first, so createSurface is not asked for an empty or negative size.
  if (scale < 1 || !platform::createSurface(icon, size * scale, size * scale)) return icon;
  for (std::int32_t y = 0; y < icon.height; ++y) {
    for (std::int32_t x = 0; x < icon.width; ++x) {
      platform::Colour colour = 0;
      // Whole-number division repeats each character: at scale 3, x 0 to 2 read column 0 and x 47
      // reads column 15.
      iconInk(iconArtRow(art, y / scale)[x / scale], colour);
      icon.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
                  static_cast<std::size_t>(x)] = colour;
    }
  }
  return icon;
}

// The numbers only switch a size on or off; any value but 0 gives the same picture. The platform
// call takes the small icon first, the reverse of the parameters here.
void setWindowIcons(platform::Window window, std::uint32_t bigIconId, std::uint32_t smallIconId) {
  platform::setWindowIcon(window,
                          smallIconId != 0 ? iconSurface(IconArt::kSmall) : platform::Surface{},
                          bigIconId != 0 ? iconSurface(IconArt::kLarge) : platform::Surface{});
}

}  // namespace zem
