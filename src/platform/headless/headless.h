#pragma once
// The headless backend: windows live in memory, time moves only when a test
// (or a sleeping loop) moves it, and input is what a test injects. Link
// zem_platform_headless instead of the desktop backend and call
// startPlatform as usual; these calls then drive it. User-interface thread
// only, unless stated.

#include <cstddef>
#include <cstdint>

#include "platform/cursor.h"
#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::platform::headless {

// ---- Clock (drives timers and tickCount) ----

std::uint32_t clockNow();
// Moves the clock forward; processes nothing.
void advanceClock(std::uint32_t ms);
// Called after every move of the clock (by advanceClock, runFor, runLoopFor
// or a sleeping loop), on the thread that moved it, with the new time; the
// fake audio device plays in time through it. One listener; nullptr removes
// it. It outlives shutdownPlatform.
void setClockListener(void (*listener)(std::uint32_t now, void* context), void* context);

// ---- The loop ----

// Dispatches every message that is ready now (no time passes). Returns how
// many were dispatched; stops at a kMsgQuit, which stays queued.
std::size_t pump();
// Lets `ms` pass: the clock moves to each timer as it falls due and pump runs
// there, then once more at the end.
void runFor(std::uint32_t ms);
// Called whenever getMessage (or waitForMessages) finds nothing to do, in
// place of sleeping: a whole-program test uses it to inject its next step,
// move the clock or post the quit message. Without a hook the loop sleeps
// for real until woken, and the clock then moves by the time slept (at most
// to the next timer).
void setIdleHook(void (*hook)(void* context), void* context);
// Runs `loop`, the application's own message loop (which returns when it
// takes kMsgQuit), for `ms` on the clock: whenever the loop finds nothing to
// do, the clock moves at once to the next timer, never past the end; at the
// end, with nothing left to do, a kMsgQuit (code 0) makes the loop return.
// The idle hook is not called meanwhile. True when the time ran out; false
// when the program quit by itself first. Not nested.
bool runLoopFor(std::uint32_t ms, void (*loop)(void* context), void* context);
// Called each time peekMessage looks at the queue, before it looks, so that
// a test can act in the middle of work that polls the queue (a load that
// pumps messages while it runs). Not called again from inside itself.
// nullptr removes it; shutdownPlatform removes it too.
void setPeekHook(void (*hook)(void* context), void* context);

// ---- Input, at screen positions ----

void mouseMove(Point screen);
// button: 0 left, 1 right, 2 middle; at the pointer's position.
void mouseDown(std::int32_t button);
void mouseUp(std::int32_t button);
// Move, press and release.
void click(Point screen, std::int32_t button = 0);
void wheel(std::int32_t delta);
void keyDown(std::uint32_t virtualKey, bool repeat = false);
void keyUp(std::uint32_t virtualKey);
// Down and up.
void pressKey(std::uint32_t virtualKey);
// The program gains (window: the one the desktop activates) or loses the
// desktop's focus.
void setProgramFocus(bool focused, Window window = nullptr);
// The desktop asks to close a top-level window (its close box).
void requestClose(Window window);
// Files dropped at a screen position, as one drop.
void dropFiles(Point screen, const char* const* paths, std::size_t count);
// The window now lies on a screen of that density.
void changeDpi(Window window, std::uint32_t dpi);
// The user moved a top-level window (its client area now starts at
// `clientOrigin`), or minimised or restored it.
void moveByUser(Window window, Point clientOrigin);
void minimizeByUser(Window window, bool minimized);

// ---- The desktop ----

// Defaults: screen (0, 0, 1920, 1080), work area (0, 0, 1920, 1040), 96 dpi,
// no frame.
void setScreen(const Rect& screen, const Rect& workArea);
void setScreenDpi(std::uint32_t dpi);
// The frame the desktop would draw around a client area of a top-level
// window with a caption (kStyleCaption or kStyleDialogFrame).
void setFrameInsets(const Rect& insets);

// ---- What the desktop would show ----

// The cursor last set (nullptr: hidden), whether the pointer is grabbed,
// whether a top-level window is shown, and how often it was presented.
Cursor shownCursor();
bool mouseGrabbed();
bool nativeWindowShown(Window window);
// The kind the desktop was asked to make the top-level window.
TopLevelKind nativeWindowKind(Window window);
std::size_t presentCount(Window window);
// The small or large icon last given to a top-level window; empty when none.
Surface shownIcon(Window window, bool large);

// Writes the surface as a 24-bit PNG file. False when the file cannot be
// written.
bool savePng(const Surface& surface, const char* path);
// The same with each pixel's opacity (rgba) as a fourth channel: 32 bits.
bool savePngWithAlpha(const Surface& surface, const char* path);

}  // namespace zem::platform::headless
