#pragma once
// Windows of the program: classes registered by name with a procedure,
// top-level, child and owned popup windows, their geometry, visibility, user
// data and properties, keyboard focus, activation, mouse capture, timers,
// invalidation and painting, and dropped files.
//
// Everything here belongs to the user-interface thread (the one that called
// startPlatform). Only postMessage and wakeMessageLoop (message_loop.h) may be
// called from other threads.
//
// Coordinates: a child window's position is relative to its parent's client
// area; a top-level window's position is in screen coordinates. Our windows
// have no frame of their own (the desktop's window manager draws it), so a
// top-level window's rectangle is its client area plus the frame insets the
// backend reports (zero on the headless backend unless a test sets them).

#include <cstddef>
#include <cstdint>

#include "platform/cursor.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/surface.h"

namespace zem::platform {

struct WindowTag;
// An opaque handle; nullptr is "no window". Handles are never reused, so a
// handle of a destroyed window stays invalid (isWindow is false).
using Window = WindowTag*;

using WindowProc = LResult (*)(Window window, std::uint32_t message, WParam wParam, LParam lParam);

// Window styles (classic values).
inline constexpr std::uint32_t kStyleOverlapped = 0x00000000;
inline constexpr std::uint32_t kStylePopup = 0x80000000;
inline constexpr std::uint32_t kStyleChild = 0x40000000;
inline constexpr std::uint32_t kStyleMinimize = 0x20000000;
inline constexpr std::uint32_t kStyleVisible = 0x10000000;
inline constexpr std::uint32_t kStyleDisabled = 0x08000000;
inline constexpr std::uint32_t kStyleClipSiblings = 0x04000000;
inline constexpr std::uint32_t kStyleClipChildren = 0x02000000;
inline constexpr std::uint32_t kStyleCaption = 0x00C00000;
inline constexpr std::uint32_t kStyleBorder = 0x00800000;
inline constexpr std::uint32_t kStyleDialogFrame = 0x00400000;
inline constexpr std::uint32_t kStyleSysMenu = 0x00080000;
inline constexpr std::uint32_t kStyleThickFrame = 0x00040000;
inline constexpr std::uint32_t kStyleMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kStyleTabStop = 0x00010000;
inline constexpr std::uint32_t kStylePopupWindow = kStylePopup | kStyleBorder | kStyleSysMenu;

// Extended styles (classic values).
inline constexpr std::uint32_t kExStyleDialogModalFrame = 0x00000001;
inline constexpr std::uint32_t kExStyleTopmost = 0x00000008;
inline constexpr std::uint32_t kExStyleAcceptFiles = 0x00000010;
// a tooltip: mouse input passes through it
inline constexpr std::uint32_t kExStyleTransparent = 0x00000020;
inline constexpr std::uint32_t kExStyleToolWindow = 0x00000080;
inline constexpr std::uint32_t kExStyleNoActivate = 0x08000000;

// Class styles (classic values).
inline constexpr std::uint32_t kClassVRedraw = 0x0001;
inline constexpr std::uint32_t kClassHRedraw = 0x0002;
// the class gets the double-click messages
inline constexpr std::uint32_t kClassDoubleClicks = 0x0008;
inline constexpr std::uint32_t kClassSaveBits = 0x0800;

// x or y of createWindow: let the platform place the window.
inline constexpr std::int32_t kUseDefault = static_cast<std::int32_t>(0x80000000u);

// The kind of native window a top-level window becomes, derived from its
// styles and its class's (topLevelKind below).
enum class TopLevelKind {
  kNormal,     // kStyleCaption without kStylePopup, or no owner: the main window
  kUtility,    // an owned popup with a caption or dialog frame: the progress window
  kPopupMenu,  // an owned popup without a frame: the drop-down list
  kTooltip,    // kExStyleTransparent: the tracking tooltip
};
TopLevelKind topLevelKind(std::uint32_t style, std::uint32_t exStyle, bool owned);

// ---- Classes ----

struct WindowClass {
  const char* name = nullptr;  // copied, at most 255 characters
  WindowProc procedure = nullptr;
  std::uint32_t style = 0;
  Cursor cursor = nullptr;     // nullptr: the procedure sets the cursor itself
  bool hasBackground = false;  // defaultWindowProc's erase fills with it
  Colour background = 0;
  // Extended styles every window of the class has, whatever createWindow is
  // given: a class of tooltips is kExStyleTransparent, so that a window made
  // by its class name alone becomes a tooltip on the desktop.
  std::uint32_t exStyle = 0;
};

// False when the name is missing or taken, or there is no procedure.
bool registerClass(const WindowClass& windowClass);
// False when windows of the class still exist or there is no such class.
bool unregisterClass(const char* name);
bool classInfo(const char* name, WindowClass& out);  // out.name points into the registry

// ---- Creation and destruction ----

// What kMsgNcCreate and kMsgCreate receive in lParam.
struct CreateInfo {
  void* param = nullptr;
  Window parent = nullptr;  // the parent of a child, the owner of a popup
  std::uintptr_t id = 0;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::uint32_t style = 0, exStyle = 0;
  const char* title = nullptr;
  const char* className = nullptr;
};

// A window of the class. With kStyleChild, `parent` is the parent and `id` the
// control identifier; otherwise `parent` is the owner (or nullptr) and the
// window is top-level, placed in screen coordinates (kUseDefault centres it on
// the work area). The procedure receives kMsgNcCreate (0 fails), then
// kMsgCreate (-1 fails), then kMsgShowWindow if kStyleVisible. nullptr when
// the class is unknown, a child has no parent, or the procedure refused.
Window createWindow(std::uint32_t exStyle, const char* className, const char* title,
                    std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, Window parent, std::uintptr_t id, void* param);

// Destroys the windows it owns, then the window and its children: kMsgDestroy
// goes to the window before its children, kMsgNcDestroy to the children
// before the window. Capture, focus and timers of the destroyed windows end.
// False for an invalid handle.
bool destroyWindow(Window window);

bool isWindow(Window window);

// ---- Procedures ----

// The default handling of every message: close destroys, erase fills the
// class background, paint validates, set-cursor asks the parent first and then
// shows the class cursor, mouse-activate asks the parent, activation gives the
// focus back, the wheel goes on to the parent, text is stored.
LResult defaultWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
// Calls the window's procedure now, on this thread. 0 for an invalid handle.
LResult sendMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam);

// ---- Relations ----

Window parentWindow(Window window);            // the parent of a child, else the owner
Window ownerWindow(Window window);             // nullptr for a child
Window topLevelOf(Window window);              // the window itself for a top-level one
bool isChild(Window ancestor, Window window);  // a descendant, at any depth
// The child with that control identifier, direct children only.
Window childWithId(Window parent, std::uintptr_t id);
// Direct children, bottom of the z-order first; returns how many exist
// (writes at most `capacity`).
std::size_t childWindows(Window parent, Window* out, std::size_t capacity);
// Top-level windows, bottom of the z-order first.
std::size_t topLevelWindows(Window* out, std::size_t capacity);

// ---- Data ----

void setWindowUserData(Window window, std::intptr_t value);
std::intptr_t windowUserData(Window window);  // 0 until set
// Named properties; the name is copied. Setting replaces; false when the
// handle is invalid or the name empty.
bool setProperty(Window window, const char* name, std::intptr_t value);
std::intptr_t property(Window window, const char* name);  // 0 when missing
std::intptr_t removeProperty(Window window, const char* name);

std::uint32_t windowStyle(Window window);
std::uint32_t windowExStyle(Window window);
// Keeps kStyleVisible and kStyleDisabled as they are: use showWindow and
// enableWindow for those.
void setWindowStyle(Window window, std::uint32_t style);
void setWindowExStyle(Window window, std::uint32_t exStyle);
std::uintptr_t windowId(Window window);
// The class name, truncated to size - 1 characters; returns the length written.
std::size_t windowClassName(Window window, char* out, std::size_t size);
// Through kMsgSetText / kMsgGetText, so that a control may react.
bool setWindowText(Window window, const char* text);
std::size_t windowText(Window window, char* out, std::size_t size);

// ---- Geometry ----

Rect clientRect(Window window);  // (0, 0, width, height)
Rect windowRect(Window window);  // outer rectangle, screen coordinates
Point clientToScreen(Window window, Point point);
Point screenToClient(Window window, Point point);
// The frame around a client area of these styles: left, top, right, bottom
// thickness.
Rect frameInsets(std::uint32_t style, std::uint32_t exStyle);

// setWindowPos flags (classic values).
inline constexpr std::uint32_t kPosNoSize = 0x0001;
inline constexpr std::uint32_t kPosNoMove = 0x0002;
inline constexpr std::uint32_t kPosNoZOrder = 0x0004;
inline constexpr std::uint32_t kPosNoRedraw = 0x0008;
inline constexpr std::uint32_t kPosNoActivate = 0x0010;
inline constexpr std::uint32_t kPosFrameChanged = 0x0020;
inline constexpr std::uint32_t kPosShowWindow = 0x0040;
inline constexpr std::uint32_t kPosHideWindow = 0x0080;
// x, y, width and height are the outer rectangle (for a child its client area
// in the parent); without kPosNoZOrder the window goes to the top of its
// siblings. Sends kMsgMove / kMsgSize when they change; a size change
// invalidates the whole window unless kPosNoRedraw.
bool setWindowPos(Window window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, std::uint32_t flags);
bool moveWindow(Window window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool repaint);
bool bringWindowToTop(Window window);

// The deepest visible window of ours at the screen point; a disabled child
// counts as part of its parent, and tooltips (kExStyleTransparent) are not
// hit. nullptr when none.
Window windowFromPoint(Point screen);

// ---- Visibility and state ----

// showWindow commands (classic values).
inline constexpr std::int32_t kShowHide = 0;
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMinimized = 2;
inline constexpr std::int32_t kShowNoActivate = 4;
inline constexpr std::int32_t kShow = 5;
inline constexpr std::int32_t kShowNa = 8;
inline constexpr std::int32_t kShowDefault = 10;
// Returns whether the window was visible before. Showing a top-level window
// activates it except with kShowNoActivate, kShowNa or kExStyleNoActivate.
bool showWindow(Window window, std::int32_t command);
// The window and all its ancestors are visible.
bool isWindowVisible(Window window);
bool isIconic(Window window);
// Returns whether the window was disabled before. Disabling ends the capture
// and the keyboard focus held by the window or its descendants; enabling the
// active window again gives the focus back to where it was.
bool enableWindow(Window window, bool enable);
// The window's own state (a child of a disabled window may be enabled itself
// but gets no input).
bool isWindowEnabled(Window window);

// ---- Focus, activation, capture ----

// The window that gets key messages; nullptr while the program has not got
// the focus. Sends kMsgKillFocus to the old and kMsgSetFocus to the new one
// and activates the new one's top-level window. Returns the previous focus.
Window setFocus(Window window);
Window focusWindow();
// The active top-level window of ours, or nullptr.
Window activeWindow();
Window setActiveWindow(Window window);
// The active window while the program has the desktop's focus, else nullptr.
Window foregroundWindow();
bool setForegroundWindow(Window window);

// Routes every mouse message of the program to the window, in its client
// coordinates, until released; the window that loses it receives
// kMsgCaptureChanged with the new holder in lParam (0 on release). The
// capture also ends when the program loses the focus. Returns the previous
// holder.
Window setCapture(Window window);
bool releaseCapture();
Window captureWindow();
// Whether a capture also grabs the pointer at the desktop level, so that
// moves outside our windows arrive. On by default; switch it off while
// debugging, since a grab held by a stopped program keeps the pointer.
void setSystemMouseCapture(bool on);

// ---- Timers ----

// Every `periodMs` (at least 10), a kMsgTimer with wParam `id` is generated
// when the queue holds nothing else to do. Setting an existing id restarts it.
bool setTimer(Window window, std::uintptr_t id, std::uint32_t periodMs);
bool killTimer(Window window, std::uintptr_t id);

// ---- Painting ----

// Adds the rectangle (client coordinates; nullptr = the whole client area) to
// the window's invalid region. Once the queue is otherwise empty, one kMsgPaint
// is generated per invalid window. `erase` asks beginPaint to send
// kMsgEraseBackground first.
bool invalidateRect(Window window, const Rect* rect, bool erase);
// The same for the window and all its descendants.
bool invalidateTree(Window window, bool erase);
bool validateRect(Window window, const Rect* rect);
// Sends kMsgPaint at once if the window has an invalid region.
bool updateWindow(Window window);

struct PaintInfo {
  Rect paint;          // the invalid region's bounding box, client coordinates
  bool erase = false;  // the background was to be erased but was not
};
// Inside kMsgPaint: validates the window, erases if asked (through
// kMsgEraseBackground) and returns a canvas over the window's own pixels in
// client coordinates, clipped to the invalid region.
Canvas beginPaint(Window window, PaintInfo& info);
// Puts the painted pixels on the screen.
void endPaint(Window window, const PaintInfo& info);
// A canvas over the whole client area, outside kMsgPaint. Call releaseCanvas
// when done so the pixels reach the screen.
Canvas windowCanvas(Window window);
void releaseCanvas(Window window, const Canvas& canvas);

// The pixels of a top-level window as last presented (children composited);
// nullptr for an invalid or child window.
const Surface* windowFramebuffer(Window window);

// ---- Dropped files ----

struct DropRecord;
using DropHandle = DropRecord*;

// kExStyleAcceptFiles on or off. A drop on a window goes to the nearest
// window, starting with itself and going up, that accepts files.
void acceptDroppedFiles(Window window, bool accept);
std::size_t droppedFileCount(DropHandle drop);
// The length of path `index`; copies it truncated to size - 1 characters when
// `out` is given. 0 for an index out of range.
std::size_t droppedFile(DropHandle drop, std::size_t index, char* out, std::size_t size);
// The drop point in the client coordinates of the receiving window; false
// when it lies outside the client area.
bool dropPoint(DropHandle drop, Point& out);
void finishDrop(DropHandle drop);

// ---- Icons and scale ----

// The desktop shows `small` (16 x 16) in the title bar and `large` (32 x 32)
// in the task switcher, scaling the one nearest the size it needs. Their
// pixels carry opacity (rgba). An empty surface (0 x 0) stands for no icon of
// that size; a child window has no icons.
void setWindowIcon(Window window, const Surface& small, const Surface& large);

// Each pixel of a top-level window is shown as scale x scale pixels on the
// screen, and pointer positions are divided by it. 1 by default; the
// program's own interface scaling does not use it.
bool setWindowScale(Window window, std::int32_t scale);
std::int32_t windowScale(Window window);

}  // namespace zem::platform
