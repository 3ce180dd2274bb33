#pragma once
// Mouse cursors: the desktop's own ones by their classic identifiers, and
// two-colour cursors made from 1-bit masks for the pixel look.

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace zem::platform {

struct CursorRecord;
using Cursor = CursorRecord*;

// Classic identifiers of the system cursors.
inline constexpr std::uint32_t kCursorArrow = 32512;
inline constexpr std::uint32_t kCursorIBeam = 32513;
inline constexpr std::uint32_t kCursorWait = 32514;
inline constexpr std::uint32_t kCursorCross = 32515;
inline constexpr std::uint32_t kCursorSizeNwse = 32642;
inline constexpr std::uint32_t kCursorSizeNesw = 32643;
inline constexpr std::uint32_t kCursorSizeWe = 32644;
inline constexpr std::uint32_t kCursorSizeNs = 32645;
inline constexpr std::uint32_t kCursorSizeAll = 32646;
inline constexpr std::uint32_t kCursorNo = 32648;
inline constexpr std::uint32_t kCursorHand = 32649;

// The same handle for every call with the same id; unknown ids give nullptr.
Cursor systemCursor(std::uint32_t id);

// The classic monochrome layout: `andMask` then `xorMask`, each `height` rows
// of width bits, most significant bit first, rows padded to 16 bits. Per
// pixel (and, xor): (0, 0) black, (0, 1) white, (1, 0) transparent,
// (1, 1) inverted (shown as black on this platform). Width and height 1..64.
// The cursor lives until the platform shuts down; nullptr on bad arguments.
Cursor createMonochromeCursor(std::int32_t width, std::int32_t height, Point hotSpot,
                              const std::uint8_t* andMask, const std::uint8_t* xorMask);

// The picture of a system cursor as a two-colour image in the layout of
// createMonochromeCursor (rows padded to 16 bits), drawn for the pixel look,
// so that a caller can make its own copy. False for ids without a picture
// (the caller then uses the system cursor itself).
struct CursorImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Point hotSpot;
  std::vector<std::uint8_t> andMask;
  std::vector<std::uint8_t> xorMask;
};
bool systemCursorImage(std::uint32_t id, CursorImage& out);

// Shows the cursor now (until the next set-cursor round); returns the previous
// one. nullptr hides the pointer.
Cursor setCursor(Cursor cursor);
Cursor currentCursor();

// The pointer's last known position in screen coordinates.
Point cursorPosition();

}  // namespace zem::platform
