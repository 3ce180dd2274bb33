#pragma once
// A drag source for tests of the desktop backend: a client of its own on the
// X server, as a file manager is, that drags a text/uri-list onto an X window
// through the XDND protocol (version 5) and answers the target's request for
// the data. Never used by the program itself.

#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace zem::platform::x11test {

// What the target said along the way; `failure` is empty when every step the
// protocol asks for took place.
struct XdndDragResult {
  long awareVersion = -1;  // XdndAware on the target; -1 when it is missing
  bool statusReceived = false;
  bool accepted = false;  // XdndStatus, bit 0 of data.l[1]
  std::string statusAction;
  std::vector<std::string> requestedTypes;  // the targets of its SelectionRequests
  bool finishedReceived = false;
  bool finishedAccepted = false;  // XdndFinished, bit 0 of data.l[1]
  std::string finishedAction;
  std::string failure;
};

// Drags `uriList` onto the X window `target` and drops it at `root` (root
// window coordinates): XdndEnter, XdndPosition, XdndStatus awaited, XdndDrop,
// the selection delivered, XdndFinished awaited. `pump` runs the target's
// event handling between steps (the target is usually in this process); each
// wait gives up after a few seconds so a silent target fails instead of
// hanging.
XdndDragResult dragUriList(unsigned long target, Point root, const std::string& uriList,
                           const std::function<void()>& pump);

}  // namespace zem::platform::x11test
