#pragma once
// Virtual-key codes with their classic values; letters and digits are their
// upper-case ASCII codes ('A' is 0x41, '0' is 0x30).

#include <cstdint>

namespace zem::platform {

enum : std::uint32_t {
  kKeyLeftButton = 0x01,
  kKeyRightButton = 0x02,
  kKeyMiddleButton = 0x04,
  kKeyBackspace = 0x08,
  kKeyTab = 0x09,
  kKeyReturn = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyAlt = 0x12,
  kKeyPause = 0x13,
  kKeyCapsLock = 0x14,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyLeftSuper = 0x5B,   // the "Windows" keys
  kKeyRightSuper = 0x5C,
  kKeyMenu = 0x5D,
  kKeyF1 = 0x70,          // F1..F12 are 0x70..0x7B
  kKeyF10 = 0x79,
  kKeyF12 = 0x7B,
};

}  // namespace zem::platform
