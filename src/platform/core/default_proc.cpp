/*
 * Delivers messages straight to the class procedure of a window and gives the default answers for
 * those a procedure passes on. sendMessage runs the procedure before it returns, so calls nest,
 * and cursor, wheel and mouse activation messages climb from child to parent this way. A procedure
 * may destroy windows, so a record must be looked up again after a send before it is used.
 */
#include "platform/core/state.h"
#include "platform/draw.h"

namespace zem::platform {

LResult sendMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  WindowRecord* r = findWindow(window);
  if (!r) return 0;
  return r->windowClass->info.procedure(window, message, wParam, lParam);
}

LResult defaultWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  WindowRecord* r = findWindow(window);
  if (!r) return 0;
  switch (message) {
    case kMsgNcCreate:
      return 1;
    case kMsgClose:
      destroyWindow(window);
      return 0;
    case kMsgEraseBackground: {
      const WindowClass& c = r->windowClass->info;
      auto* canvas = reinterpret_cast<Canvas*>(wParam);
      // The answer 0 tells the sender that nothing was erased.
      if (!c.hasBackground || !canvas) return 0;
      fillRect(*canvas, clientRect(window), c.background);
      return 1;
    }
    case kMsgPaint: {
      PaintInfo info;
      beginPaint(window, info);
      endPaint(window, info);
      return 0;
    }
    case kMsgSetText:
      return storeWindowText(window, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
    case kMsgGetText:
      return static_cast<LResult>(readWindowText(window, reinterpret_cast<char*>(lParam),
                                                 static_cast<std::size_t>(wParam)));
    case kMsgGetTextLength:
      return static_cast<LResult>(r->text.size());
    case kMsgSetCursor: {
      // The parent decides first; the class cursor is shown only by the
      // window under the pointer.
      if (r->parent) {
        if (LResult handled = sendMessage(r->parent, message, wParam, lParam)) return handled;
        // The parent's procedure may have destroyed this window, which would leave r dangling.
        r = findWindow(window);
        if (!r) return 0;
      }
      Cursor cursor = r->windowClass->info.cursor;
      // wParam keeps naming the window under the pointer as the message climbs, so a parent asked
      // by its child fails this test and does not show its own cursor.
      if (reinterpret_cast<Window>(wParam) == window &&
          signedLow(static_cast<std::uintptr_t>(lParam)) == kHitClient && cursor) {
        setCursor(cursor);
        return 1;
      }
      return 0;
    }
    case kMsgMouseActivate:
      if (r->parent) {
        // A nonzero answer from the parent wins; otherwise a child lets the click activate.
        if (LResult answer = sendMessage(r->parent, message, wParam, lParam)) return answer;
        return kMouseActivate;
      }
      return (r->exStyle & (kExStyleNoActivate | kExStyleTransparent)) ? kMouseNoActivate
                                                                       : kMouseActivate;
    case kMsgActivate:
      if (lowWord(wParam) != kActivateInactive && !r->parent && !r->iconic) {
        // The remembered focus is restored only if that window still exists and still lies inside
        // this one; otherwise the window takes the focus itself.
        Window last = r->lastFocus;
        setFocus(last && isWindow(last) && (last == window || isChild(window, last)) ? last
                                                                                     : window);
      }
      return 0;
    case kMsgMouseWheel:
      if (r->parent) return sendMessage(r->parent, message, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace zem::platform
