#pragma once
// Window message numbers and the encodings of their parameters. The numbers
// are the classic ones, because callers compute with them: keyboard messages
// are 256..264, mouse messages 512..522, private ones start at 32768 + 1.

#include <cstdint>

namespace zem::platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

inline constexpr std::uint32_t kMsgNull = 0x0000;
// lParam: const CreateInfo*; -1 fails the creation
inline constexpr std::uint32_t kMsgCreate = 0x0001;
inline constexpr std::uint32_t kMsgDestroy = 0x0002;
// lParam: client origin (x, y) packed
inline constexpr std::uint32_t kMsgMove = 0x0003;
// lParam: client size (width, height) packed
inline constexpr std::uint32_t kMsgSize = 0x0005;
// wParam: kActivate...; lParam: the other window
inline constexpr std::uint32_t kMsgActivate = 0x0006;
// wParam: the window that lost the focus
inline constexpr std::uint32_t kMsgSetFocus = 0x0007;
// wParam: the window that gets the focus
inline constexpr std::uint32_t kMsgKillFocus = 0x0008;
// wParam: 1 enabled, 0 disabled
inline constexpr std::uint32_t kMsgEnable = 0x000A;
// lParam: const char*
inline constexpr std::uint32_t kMsgSetText = 0x000C;
// wParam: buffer size; lParam: char*; result: length
inline constexpr std::uint32_t kMsgGetText = 0x000D;
inline constexpr std::uint32_t kMsgGetTextLength = 0x000E;
inline constexpr std::uint32_t kMsgPaint = 0x000F;
inline constexpr std::uint32_t kMsgClose = 0x0010;
// wParam: exit code
inline constexpr std::uint32_t kMsgQuit = 0x0012;
// wParam: Canvas*; result 1 when erased
inline constexpr std::uint32_t kMsgEraseBackground = 0x0014;
// wParam: 1 shown, 0 hidden
inline constexpr std::uint32_t kMsgShowWindow = 0x0018;
// wParam: 1 the program gained the focus, 0 lost it
inline constexpr std::uint32_t kMsgActivateApp = 0x001C;
inline constexpr std::uint32_t kMsgCancelMode = 0x001F;
// wParam: window under the pointer; lParam: hit code | message << 16
inline constexpr std::uint32_t kMsgSetCursor = 0x0020;
// wParam: top-level window; lParam: hit code | message << 16
inline constexpr std::uint32_t kMsgMouseActivate = 0x0021;
// wParam: font handle of the controls; lParam: redraw
inline constexpr std::uint32_t kMsgSetFont = 0x0030;
inline constexpr std::uint32_t kMsgGetFont = 0x0031;
inline constexpr std::uint32_t kMsgNotify = 0x004E;
inline constexpr std::uint32_t kMsgContextMenu = 0x007B;
inline constexpr std::uint32_t kMsgSetIcon = 0x0080;
// lParam: const CreateInfo*; 0 fails the creation
inline constexpr std::uint32_t kMsgNcCreate = 0x0081;
inline constexpr std::uint32_t kMsgNcDestroy = 0x0082;
// lParam: Message* being asked about, or 0
inline constexpr std::uint32_t kMsgGetDialogCode = 0x0087;

inline constexpr std::uint32_t kMsgKeyFirst = 0x0100;
// wParam: virtual key; lParam: key flags (below)
inline constexpr std::uint32_t kMsgKeyDown = 0x0100;
inline constexpr std::uint32_t kMsgKeyUp = 0x0101;
// wParam: character code
inline constexpr std::uint32_t kMsgChar = 0x0102;
inline constexpr std::uint32_t kMsgDeadChar = 0x0103;
// a key pressed while Alt is held (without Ctrl)
inline constexpr std::uint32_t kMsgSysKeyDown = 0x0104;
inline constexpr std::uint32_t kMsgSysKeyUp = 0x0105;
inline constexpr std::uint32_t kMsgSysChar = 0x0106;
inline constexpr std::uint32_t kMsgSysDeadChar = 0x0107;
inline constexpr std::uint32_t kMsgKeyLast = 0x0108;

// wParam: id | code << 16; lParam: control window
inline constexpr std::uint32_t kMsgCommand = 0x0111;
inline constexpr std::uint32_t kMsgSysCommand = 0x0112;
// wParam: timer id
inline constexpr std::uint32_t kMsgTimer = 0x0113;
inline constexpr std::uint32_t kMsgHScroll = 0x0114;
inline constexpr std::uint32_t kMsgVScroll = 0x0115;

inline constexpr std::uint32_t kMsgMouseFirst = 0x0200;
// wParam: kMouseKey...; lParam: client (x, y) packed
inline constexpr std::uint32_t kMsgMouseMove = 0x0200;
inline constexpr std::uint32_t kMsgLButtonDown = 0x0201;
inline constexpr std::uint32_t kMsgLButtonUp = 0x0202;
inline constexpr std::uint32_t kMsgLButtonDoubleClick = 0x0203;
inline constexpr std::uint32_t kMsgRButtonDown = 0x0204;
inline constexpr std::uint32_t kMsgRButtonUp = 0x0205;
inline constexpr std::uint32_t kMsgRButtonDoubleClick = 0x0206;
inline constexpr std::uint32_t kMsgMButtonDown = 0x0207;
inline constexpr std::uint32_t kMsgMButtonUp = 0x0208;
inline constexpr std::uint32_t kMsgMButtonDoubleClick = 0x0209;
// wParam: keys | delta << 16; lParam: SCREEN (x, y) packed
inline constexpr std::uint32_t kMsgMouseWheel = 0x020A;
inline constexpr std::uint32_t kMsgMouseLast = 0x020A;

// lParam: the window that takes the capture, or 0
inline constexpr std::uint32_t kMsgCaptureChanged = 0x0215;
// wParam: DropHandle
inline constexpr std::uint32_t kMsgDropFiles = 0x0233;
// wParam: dpi | dpi << 16; lParam: const Rect* suggested
inline constexpr std::uint32_t kMsgDpiChanged = 0x02E0;

// first number of a window class's own messages
inline constexpr std::uint32_t kMsgUser = 0x0400;
// private messages of the program: kMsgApp + 1 ...
inline constexpr std::uint32_t kMsgApp = 0x8000;

// wParam of mouse messages: buttons and modifiers held.
inline constexpr std::uint32_t kMouseKeyLeft = 0x0001;
inline constexpr std::uint32_t kMouseKeyRight = 0x0002;
inline constexpr std::uint32_t kMouseKeyShift = 0x0004;
inline constexpr std::uint32_t kMouseKeyControl = 0x0008;
inline constexpr std::uint32_t kMouseKeyMiddle = 0x0010;

// One wheel notch.
inline constexpr std::int32_t kWheelDelta = 120;

// lParam of key messages: repeat count in bits 0..15 (always 1 here),
// Alt held in bit 29, previous key state in bit 30 (set for an auto-repeat),
// transition in bit 31 (set for key up).
inline constexpr std::uint32_t kKeyFlagAltDown = 1u << 29;
inline constexpr std::uint32_t kKeyFlagWasDown = 1u << 30;
inline constexpr std::uint32_t kKeyFlagReleased = 1u << 31;

// wParam of kMsgActivate.
inline constexpr std::uint32_t kActivateInactive = 0;
inline constexpr std::uint32_t kActivateActive = 1;
inline constexpr std::uint32_t kActivateClick = 2;

// Results of kMsgMouseActivate.
inline constexpr LResult kMouseActivate = 1;
inline constexpr LResult kMouseActivateAndEat = 2;
inline constexpr LResult kMouseNoActivate = 3;
inline constexpr LResult kMouseNoActivateAndEat = 4;

// Hit codes in kMsgSetCursor and kMsgMouseActivate. Our windows have no
// non-client area of their own: every point of a window is its client area.
inline constexpr std::int32_t kHitNowhere = 0;
inline constexpr std::int32_t kHitClient = 1;

// Results of kMsgGetDialogCode.
inline constexpr LResult kDialogWantArrows = 0x0001;
inline constexpr LResult kDialogWantTab = 0x0002;
inline constexpr LResult kDialogWantAllKeys = 0x0004;
inline constexpr LResult kDialogHasSetSel = 0x0008;
inline constexpr LResult kDialogDefaultPushButton = 0x0010;
inline constexpr LResult kDialogUndefaultPushButton = 0x0020;
inline constexpr LResult kDialogRadioButton = 0x0040;
inline constexpr LResult kDialogWantChars = 0x0080;
inline constexpr LResult kDialogStatic = 0x0100;
inline constexpr LResult kDialogButton = 0x2000;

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
