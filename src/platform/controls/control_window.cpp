/*
 * Answers the messages that controls treat alike. Text and enabled changes go through the default
 * procedure before the window is invalidated, and false leaves a message to the control's own
 * procedure.
 */
#include "platform/controls/control_window.h"

namespace zem::platform {

bool commonControlMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam,
                          LResult& result) {
  switch (message) {
    case kMsgSetText:
    case kMsgEnable:
      result = defaultWindowProc(window, message, wParam, lParam);
      invalidateRect(window, nullptr, false);
      return true;
    case kMsgEraseBackground:
      result = 1;
      return true;
    case kMsgSetFont:
      // Every control uses the desktop's font.
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace zem::platform
