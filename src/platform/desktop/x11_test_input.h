#pragma once
// Real input for tests of the desktop backend: a private Xvfb server for the
// test process, and mouse, key and focus changes injected into it with the
// XTEST extension, synchronised so that SDL has received the resulting
// events when a call returns. Never used by the program itself.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window.h"

struct _XDisplay;

namespace zem::platform::x11test {

// Starts Xvfb on a display number it picks itself and points DISPLAY at it,
// once per process; the server is stopped when the process exits. Tests
// never touch the desktop the developer is using. False (with a message on
// stderr) when Xvfb is not installed; an installed server that does not start
// ends the process with a failure.
bool startPrivateServer();

// Starts the platform on that server. The server resets when its last client
// leaves, as it does between tests that each start and stop the platform,
// and refuses connections for the moment the reset takes: the start is tried
// again for up to two seconds.
bool startPlatformOnServer();

// Each call returns once the X server has produced the events and they wait
// in SDL's connection. False before a window of ours exists.
bool movePointer(Point screen);
bool setButton(std::int32_t button, bool down);  // 0 left, 1 right, 2 middle
// Notches; positive away from the user.
bool turnWheel(std::int32_t notches);
bool setKey(std::uint32_t virtualKey, bool down);
// The desktop's keyboard focus: to the root window (another program), or to
// the top-level window of ours.
bool focusElsewhere();
bool focusWindow(Window topLevel);

// SDL's connection to the server and the X window behind a top-level window
// of ours, for tests that ask the server about our windows themselves.
// nullptr and 0 when there is none.
_XDisplay* displayOf(Window topLevel);
unsigned long x11WindowOf(Window topLevel);

// The pixel the screen shows at a client position of a top-level window
// (read from the root window, not from our framebuffer): another window
// covering ours shows instead.
Colour screenPixel(Window topLevel, Point client);

}  // namespace zem::platform::x11test
