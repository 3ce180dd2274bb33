/*
 * Keeps the current colour table in one global array and mixes two colours channel by channel. The
 * table is filled on the first read, or by whichever setPalette call comes earlier; both ways end
 * in setPalette, which marks it ready.
 */
#include "ui/palette.h"

#include <algorithm>

namespace zem::ui {
namespace {

using platform::rgb;

constexpr Colour kDefaultPalette[kPaletteSize] = {
    rgb(112, 112, 116), rgb(145, 145, 150), rgb(214, 214, 218), rgb(180, 180, 184),
    rgb(162, 162, 167), rgb(28, 28, 42),    rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(80, 80, 86),    rgb(168, 16, 16),   rgb(200, 200, 206), rgb(200, 200, 206),
    rgb(214, 214, 220), rgb(42, 42, 48),    rgb(24, 24, 28),    rgb(40, 80, 184),
    rgb(180, 180, 184), rgb(24, 24, 28),    rgb(242, 242, 244), rgb(110, 110, 116),
    rgb(0, 0, 0),       rgb(110, 110, 116), rgb(110, 110, 116), rgb(40, 80, 184),
    rgb(149, 149, 153), rgb(180, 180, 184), rgb(200, 200, 206), rgb(248, 248, 252),
    rgb(110, 110, 116), rgb(24, 24, 28),    rgb(255, 255, 255), rgb(244, 244, 248),
    rgb(255, 255, 255),
};

// Colours need no objects of their own here, so the table is usable from the
// first call without any set-up.
Colour gPalette[kPaletteSize] = {};
bool gPaletteReady = false;

// Setting a palette before the first read also raises the flag, so the built-in table does not
// overwrite it later.
void ensurePalette() {
  if (!gPaletteReady) resetPalette();
}

// With a = 200, b = 100 and weight 128 the step is -50 and the result 150. Weights from 0 to 256
// stay between a and b; beyond that the mask wraps instead of clamping, so 200 to 255 at weight
// 512 gives 310, stored as 54.
std::int32_t blendChannel(std::int32_t a, std::int32_t b, std::int32_t weight) {
  return (a + (b - a) * weight / 256) & 0xFF;
}

}  // namespace

Colour paletteColour(std::int32_t index) {
  ensurePalette();
  if (index < 0 || index >= kPaletteSize) return 0;
  return gPalette[index];
}

void setPalette(const Colour (&table)[kPaletteSize]) {
  std::copy(std::begin(table), std::end(table), gPalette);
  gPaletteReady = true;
}

void resetPalette() { setPalette(kDefaultPalette); }

Colour blendColour(Colour a, Colour b, std::int32_t weight) {
  using platform::blueOf;
  using platform::greenOf;
  using platform::redOf;
  auto channel = [weight](std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint32_t>(
        blendChannel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), weight));
  };
  return rgb(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
             channel(blueOf(a), blueOf(b)));
}

}  // namespace zem::ui
