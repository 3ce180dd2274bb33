#pragma once
// The pointer grab behind a mouse capture. SDL 2.26 on X11 releases every
// pointer grab of the program whenever the pointer enters one of its windows
// or a window gains the focus (it ungrabs for its own confinement feature),
// which would also end the grab the X server holds for a pressed button: a
// drag that leaves the window, comes back and leaves again would lose its
// release. So the grab is taken again after such events. Desktop backend
// internals; user-interface thread only.

namespace zem::platform {

// The capture's grab, as the common code asks for it.
void setPointerGrab(bool on);
// An event after which SDL may have dropped the grab was translated.
void notePointerGrabAtRisk();
// End of an event batch: grabs again if the grab is wanted and was at risk.
// Only while the pointer is inside the grabbing window: grabbing from
// outside makes the X server report an enter, which would make SDL release
// the grab again, and again.
void restorePointerGrab();

}  // namespace zem::platform
