#pragma once
// Window message numbers and the encodings of their parameters. The numbers
// are the classic ones, because callers compute with them: keyboard messages
// are 256..264, mouse messages 512..522, private ones start at 32768 + 1.

#include <cstdint>

namespace zem::platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

enum : std::uint32_t {
  kMsgNull = 0x0000,
  kMsgCreate = 0x0001,          // lParam: const CreateInfo*; -1 fails the creation
  kMsgDestroy = 0x0002,
  kMsgMove = 0x0003,            // lParam: client origin (x, y) packed
  kMsgSize = 0x0005,            // lParam: client size (width, height) packed
  kMsgActivate = 0x0006,        // wParam: kActivate...; lParam: the other window
  kMsgSetFocus = 0x0007,        // wParam: the window that lost the focus
  kMsgKillFocus = 0x0008,       // wParam: the window that gets the focus
  kMsgEnable = 0x000A,          // wParam: 1 enabled, 0 disabled
  kMsgSetText = 0x000C,         // lParam: const char*
  kMsgGetText = 0x000D,         // wParam: buffer size; lParam: char*; result: length
  kMsgGetTextLength = 0x000E,
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,            // wParam: exit code
  kMsgEraseBackground = 0x0014, // wParam: Canvas*; result 1 when erased
  kMsgShowWindow = 0x0018,      // wParam: 1 shown, 0 hidden
  kMsgActivateApp = 0x001C,     // wParam: 1 the program gained the focus, 0 lost it
  kMsgCancelMode = 0x001F,
  kMsgSetCursor = 0x0020,       // wParam: window under the pointer; lParam: hit code | message << 16
  kMsgMouseActivate = 0x0021,   // wParam: top-level window; lParam: hit code | message << 16
  kMsgSetFont = 0x0030,         // wParam: font handle of the controls; lParam: redraw
  kMsgGetFont = 0x0031,
  kMsgNotify = 0x004E,
  kMsgContextMenu = 0x007B,
  kMsgSetIcon = 0x0080,
  kMsgNcCreate = 0x0081,        // lParam: const CreateInfo*; 0 fails the creation
  kMsgNcDestroy = 0x0082,
  kMsgGetDialogCode = 0x0087,   // lParam: Message* being asked about, or 0

  kMsgKeyFirst = 0x0100,
  kMsgKeyDown = 0x0100,         // wParam: virtual key; lParam: key flags (below)
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,            // wParam: character code
  kMsgDeadChar = 0x0103,
  kMsgSysKeyDown = 0x0104,      // a key pressed while Alt is held (without Ctrl)
  kMsgSysKeyUp = 0x0105,
  kMsgSysChar = 0x0106,
  kMsgSysDeadChar = 0x0107,
  kMsgKeyLast = 0x0108,

  kMsgCommand = 0x0111,         // wParam: id | code << 16; lParam: control window
  kMsgSysCommand = 0x0112,
  kMsgTimer = 0x0113,           // wParam: timer id
  kMsgHScroll = 0x0114,
  kMsgVScroll = 0x0115,

  kMsgMouseFirst = 0x0200,
  kMsgMouseMove = 0x0200,       // wParam: kMouseKey...; lParam: client (x, y) packed
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDoubleClick = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgRButtonDoubleClick = 0x0206,
  kMsgMButtonDown = 0x0207,
  kMsgMButtonUp = 0x0208,
  kMsgMButtonDoubleClick = 0x0209,
  kMsgMouseWheel = 0x020A,      // wParam: keys | delta << 16; lParam: SCREEN (x, y) packed
  kMsgMouseLast = 0x020A,

  kMsgCaptureChanged = 0x0215,  // lParam: the window that takes the capture, or 0
  kMsgDropFiles = 0x0233,       // wParam: DropHandle
  kMsgDpiChanged = 0x02E0,      // wParam: dpi | dpi << 16; lParam: const Rect* suggested

  kMsgUser = 0x0400,            // first number of a window class's own messages
  kMsgApp = 0x8000,             // private messages of the program: kMsgApp + 1 ...
};

// wParam of mouse messages: buttons and modifiers held.
enum : std::uint32_t {
  kMouseKeyLeft = 0x0001,
  kMouseKeyRight = 0x0002,
  kMouseKeyShift = 0x0004,
  kMouseKeyControl = 0x0008,
  kMouseKeyMiddle = 0x0010,
};

// One wheel notch.
inline constexpr std::int32_t kWheelDelta = 120;

// lParam of key messages: repeat count in bits 0..15 (always 1 here),
// Alt held in bit 29, previous key state in bit 30 (set for an auto-repeat),
// transition in bit 31 (set for key up).
enum : std::uint32_t {
  kKeyFlagAltDown = 1u << 29,
  kKeyFlagWasDown = 1u << 30,
  kKeyFlagReleased = 1u << 31,
};

// wParam of kMsgActivate.
enum : std::uint32_t {
  kActivateInactive = 0,
  kActivateActive = 1,
  kActivateClick = 2,
};

// Results of kMsgMouseActivate.
enum : LResult {
  kMouseActivate = 1,
  kMouseActivateAndEat = 2,
  kMouseNoActivate = 3,
  kMouseNoActivateAndEat = 4,
};

// Hit codes in kMsgSetCursor and kMsgMouseActivate. Our windows have no
// non-client area of their own: every point of a window is its client area.
enum : std::int32_t {
  kHitNowhere = 0,
  kHitClient = 1,
};

// Results of kMsgGetDialogCode.
enum : LResult {
  kDialogWantArrows = 0x0001,
  kDialogWantTab = 0x0002,
  kDialogWantAllKeys = 0x0004,
  kDialogHasSetSel = 0x0008,
  kDialogDefaultPushButton = 0x0010,
  kDialogUndefaultPushButton = 0x0020,
  kDialogRadioButton = 0x0040,
  kDialogWantChars = 0x0080,
  kDialogStatic = 0x0100,
  kDialogButton = 0x2000,
};

// Parameter packing: two signed 16-bit halves, x (or width) low.
inline LParam packPoint(std::int32_t x, std::int32_t y) {
  return static_cast<LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}
inline WParam packWords(std::uint32_t low, std::uint32_t high) {
  return static_cast<WParam>(((high & 0xFFFFu) << 16) | (low & 0xFFFFu));
}
inline std::uint32_t lowWord(std::uintptr_t v) { return static_cast<std::uint32_t>(v & 0xFFFFu); }
inline std::uint32_t highWord(std::uintptr_t v) {
  return static_cast<std::uint32_t>((v >> 16) & 0xFFFFu);
}
inline std::int32_t signedLow(std::uintptr_t v) { return static_cast<std::int16_t>(v & 0xFFFFu); }
inline std::int32_t signedHigh(std::uintptr_t v) {
  return static_cast<std::int16_t>((v >> 16) & 0xFFFFu);
}

}  // namespace zem::platform
