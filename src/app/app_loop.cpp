// The message loop: each message passes a chain of hooks, and the first one
// that consumes it ends its way.
#include <cstring>

#include "app/run_application.h"
#include "platform/keys.h"
#include "ui/drop_down.h"
#include "ui/panel.h"
#include "ui/units.h"

namespace zem {

using platform::Message;
using platform::Window;

namespace {

bool isForMainWindow(const AppDescriptor& d, const Message& m) {
  return m.window != nullptr &&
         (m.window == d.mainWindow || platform::isChild(d.mainWindow, m.window));
}

bool keyHeld(std::uint32_t key) { return (platform::keyState(key) & 0x8000) != 0; }

bool zoomKey(AppDescriptor& d, const Message& m) {
  if (!d.zoomKey || m.message != platform::kMsgKeyDown || m.wParam != 'D') return false;
  if (!keyHeld(platform::kKeyControl) || keyHeld(platform::kKeyAlt)) return false;
  if (d.mainWindow == nullptr || !platform::isWindowEnabled(d.mainWindow)) return false;
  if (!isForMainWindow(d, m)) return false;
  // Holding the keys toggles once: auto-repeats are swallowed.
  if ((static_cast<std::uint32_t>(m.lParam) & platform::kKeyFlagWasDown) == 0) {
    changeUiScale(d, ui::uiScale() == 1 ? 2 : 1);
  }
  return true;
}

// The open list takes its keys whichever window has the focus.
bool listKey(const Message& m) {
  if (m.message != platform::kMsgKeyDown || !ui::dropDownOpen()) return false;
  const auto key = static_cast<std::uint32_t>(m.wParam);
  if (key != platform::kKeyReturn && key != platform::kKeyEscape &&
      (key < platform::kKeyPageUp || key > platform::kKeyDown)) {
    return false;
  }
  platform::sendMessage(ui::dropDown().listWindow, platform::kMsgKeyDown, m.wParam, m.lParam);
  return true;
}

// The wheel goes to the open list, or else to the panel under the pointer,
// not to the window with the focus.
bool routeWheel(const Message& m, bool listOpen) {
  if (m.message != platform::kMsgMouseWheel) return false;
  if (listOpen) {
    const Window list = ui::dropDown().listWindow;
    if (m.window == list) return false;
    platform::sendMessage(list, m.message, m.wParam, m.lParam);
    return true;
  }
  const platform::Point at{platform::signedLow(static_cast<std::uintptr_t>(m.lParam)),
                           platform::signedHigh(static_cast<std::uintptr_t>(m.lParam))};
  const Window under = platform::windowFromPoint(at);
  char name[17] = "";
  if (under == nullptr || platform::windowClassName(under, name, sizeof name) == 0 ||
      std::strcmp(name, ui::kPanelClassName) != 0) {
    return false;
  }
  platform::sendMessage(under, m.message, m.wParam, m.lParam);
  return true;
}

bool consumed(AppDescriptor& d, const Message& m) {
  if (d.filterEarly != nullptr && d.filterEarly(d, m)) return true;
  if (zoomKey(d, m)) return true;
  if (listKey(m)) return true;
  if (ui::dropDownOpen() && routeWheel(m, true)) return true;
  if (d.filterMiddle != nullptr && d.filterMiddle(d, m)) return true;
  if (routeWheel(m, false)) return true;
  return d.filterLate != nullptr && d.filterLate(d, m);
}

}  // namespace

int runMessageLoop(AppDescriptor& d) {
  Message m;
  while (d.getMessage(m) > 0) {
    if (consumed(d, m)) continue;
    platform::translateMessage(m);
    platform::dispatchMessage(m);
    if (d.afterDispatch != nullptr) d.afterDispatch(d, m);
  }
  return static_cast<int>(m.wParam);
}

}  // namespace zem
