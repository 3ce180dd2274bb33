/*
 * Implements a text label that keeps no state of its own: it fetches the window text at each paint
 * and reports itself as static to dialogs, so that Enter passes over it to the default button.
 */
#include "platform/controls/control_procs.h"

#include "platform/controls/control_look.h"
#include "platform/controls/control_window.h"

namespace zem::platform {

LResult staticTextProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  LResult result = 0;
  if (commonControlMessage(window, message, wParam, lParam, result)) {
    return result;
  }
  switch (message) {
    case kMsgPaint:
      paintControl(window, [window](const Canvas& canvas, const Rect& client) {
        char text[kControlTextSize];
        windowText(window, text, sizeof text);
        paintStaticText(canvas, client, text, isWindowEnabled(window));
      });
      return 0;
    case kMsgGetDialogCode:
      return kDialogStatic;
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace zem::platform
