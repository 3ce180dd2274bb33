#pragma once
// The pointer grab behind a mouse capture. SDL 2.26 on X11 grabs for the
// window with the keyboard focus, and loses a grab taken while the pointer is
// outside that window: the grab makes the X server report the pointer
// entering the window, and SDL's handling of that releases every grab. Such a
// grab therefore waits until the pointer is inside (and until one of our
// windows has the keyboard focus, without which SDL cannot grab). Desktop
// backend internals; user-interface thread only.

namespace zem::platform {

// The capture's grab on or off, as the common code asks for it.
void setPointerGrab(bool on);
// After a batch of events: takes a waiting grab once the pointer is inside.
void takeWaitingPointerGrab();

}  // namespace zem::platform
