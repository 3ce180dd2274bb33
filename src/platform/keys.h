#pragma once
// Virtual-key codes with their classic values; letters and digits are their
// upper-case ASCII codes ('A' is 0x41, '0' is 0x30).

#include <cstdint>

namespace zem::platform {

inline constexpr std::uint32_t kKeyLeftButton = 0x01;
inline constexpr std::uint32_t kKeyRightButton = 0x02;
inline constexpr std::uint32_t kKeyMiddleButton = 0x04;
inline constexpr std::uint32_t kKeyBackspace = 0x08;
inline constexpr std::uint32_t kKeyTab = 0x09;
inline constexpr std::uint32_t kKeyReturn = 0x0D;
inline constexpr std::uint32_t kKeyShift = 0x10;
inline constexpr std::uint32_t kKeyControl = 0x11;
inline constexpr std::uint32_t kKeyAlt = 0x12;
inline constexpr std::uint32_t kKeyPause = 0x13;
inline constexpr std::uint32_t kKeyCapsLock = 0x14;
inline constexpr std::uint32_t kKeyEscape = 0x1B;
inline constexpr std::uint32_t kKeySpace = 0x20;
inline constexpr std::uint32_t kKeyPageUp = 0x21;
inline constexpr std::uint32_t kKeyPageDown = 0x22;
inline constexpr std::uint32_t kKeyEnd = 0x23;
inline constexpr std::uint32_t kKeyHome = 0x24;
inline constexpr std::uint32_t kKeyLeft = 0x25;
inline constexpr std::uint32_t kKeyUp = 0x26;
inline constexpr std::uint32_t kKeyRight = 0x27;
inline constexpr std::uint32_t kKeyDown = 0x28;
inline constexpr std::uint32_t kKeyInsert = 0x2D;
inline constexpr std::uint32_t kKeyDelete = 0x2E;
// the "Windows" keys
inline constexpr std::uint32_t kKeyLeftSuper = 0x5B;
inline constexpr std::uint32_t kKeyRightSuper = 0x5C;
inline constexpr std::uint32_t kKeyMenu = 0x5D;
// F1..F12 are 0x70..0x7B
inline constexpr std::uint32_t kKeyF1 = 0x70;
inline constexpr std::uint32_t kKeyF10 = 0x79;
inline constexpr std::uint32_t kKeyF12 = 0x7B;

}  // namespace zem::platform
