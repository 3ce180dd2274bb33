#pragma once
// The standard controls the progress window and the graph use: a static
// text, a progress bar, a push button and a tracking tooltip, with the
// classic class names, styles, messages and notifications, and the dialog
// manager that gives a window of controls its keys. They draw themselves in
// the desktop's user-interface font (ui_text.h). User-interface thread only.

#include <cstdint>

#include "platform/message_loop.h"
#include "platform/window.h"

namespace zem::platform {

inline constexpr const char* kStaticClass = "static";
inline constexpr const char* kProgressClass = "msctls_progress32";
inline constexpr const char* kButtonClass = "button";
inline constexpr const char* kTooltipClass = "tooltips_class32";

// Registers the four classes once the platform has started; true when they
// are (or already were) registered.
bool registerStandardControls();

// Command identifiers that the dialog keys send (classic values).
enum : std::uintptr_t {
  kIdOk = 1,      // Enter, when there is no default push button
  kIdCancel = 2,  // Escape
};

// ---- Push button ----

enum : std::uint32_t {
  kButtonPush = 0x0,
  kButtonDefault = 0x1,  // the default push button: Enter presses it
  kButtonTypeMask = 0xF,
  kButtonClickedCode = 0,  // high word of the kMsgCommand a click sends the parent
  kButtonClick = 0x00F5,   // message: clicks the button as the user would
};

// ---- Progress bar ----

enum : std::uint32_t {
  // lParam: minimum | maximum << 16; returns the former range packed alike.
  kProgressSetRange = kMsgUser + 1,
  // wParam: the position, clamped to the range; returns the former one.
  kProgressSetPos = kMsgUser + 2,
  kProgressGetPos = kMsgUser + 8,
};

// ---- Tracking tooltip ----

enum : std::uint32_t {
  kTooltipAlwaysTip = 0x01,  // styles: show even when the owner is inactive
  kTooltipNoPrefix = 0x02,   // "&" is shown as it is (the only way here)
};

enum : std::uint32_t {
  kToolTrack = 0x0020,     // the tool is shown where the owner puts it
  kToolAbsolute = 0x0080,  // at exactly that point; the only placement here
};

// The tooltip window for `owner`'s tools: a topmost popup that never takes
// the focus or the mouse, hidden until a tool is activated. nullptr when the
// classes are not registered.
Window createTooltip(Window owner);

// A tool: one text the tooltip shows for an owner window.
struct ToolInfo {
  std::uint32_t flags = 0;
  Window owner = nullptr;
  std::uintptr_t id = 0;
  const char* text = nullptr;  // copied, at most kToolTextSize - 1 characters
};
inline constexpr std::size_t kToolTextSize = 80;

enum : std::uint32_t {
  kTooltipAddTool = kMsgUser + 4,         // lParam: const ToolInfo*; returns 1 when added
  kTooltipUpdateText = kMsgUser + 12,     // lParam: const ToolInfo* (owner, id, text)
  kTooltipTrackActivate = kMsgUser + 17,  // wParam: 1 show, 0 hide; lParam: const ToolInfo*
  kTooltipTrackPosition = kMsgUser + 18,  // lParam: screen (x, y) packed
};
// A shown tooltip's top-left corner is the tracked position, moved back
// inside the work area where the tip would stick out of it.

// ---- Dialog keys ----

// Handles a message for `dialog` or one of its descendants as the dialog
// manager does, and returns true; false (nothing done) for other windows.
// Tab and Shift+Tab move the focus between enabled, visible tab-stop
// children; Enter presses the focused push button, else the default one, else
// sends kIdOk; Escape sends kIdCancel (lParam the child with that id, if
// any); everything else is translated and dispatched.
bool isDialogMessage(Window dialog, const Message& message);

}  // namespace zem::platform
