/*
 * Brings the main window up in steps, calling the descriptor's hooks between them, and takes it
 * down again in finishApplication, which the normal end and the later start failures share. Two
 * file-wide variables carry state between the calls: the descriptor's window procedure, to which
 * appClassProc forwards, and whether the platform was started here. Both are single, so the code
 * serves one running application at a time.
 */
#include "app/run_application.h"

#include <cstdio>
#include <cstring>

#include "app/client_size.h"
#include "app/window_icons.h"
#include "diag/crash_directory.h"
#include "diag/crash_reporter.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "ui/panel.h"
#include "ui/toolkit.h"

namespace zem {

using platform::LParam;
using platform::LResult;
using platform::Window;
using platform::WParam;

namespace {

// One application window class per process; its procedure hands everything
// but the density change on to the descriptor's.
platform::WindowProc applicationProc = nullptr;
// Whether the platform is ours to shut down (a test may have started it).
bool startedPlatform = false;

LResult appClassProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == platform::kMsgDpiChanged) {
    // The client keeps its size in pixels: only the UI scale enlarges the
    // interface, never the desktop's density.
    const Size size = getClientSize(window);
    // Neither moves nor resizes; it only has the frame worked out anew. The client size was read
    // before this, and setClientSize then fits the window around it.
    platform::setWindowPos(window, 0, 0, 0, 0,
                           platform::kPosNoMove | platform::kPosNoSize | platform::kPosNoZOrder |
                               platform::kPosNoActivate | platform::kPosFrameChanged);
    setClientSize(window, size.width, size.height);
    return 0;
  }
  return applicationProc(window, message, wParam, lParam);
}

// The descriptor's directory wins over the default one; file name and title each fall back to
// d.name.
void installCrashHandler(const AppDescriptor& d) {
  char directory[platform::kPathSize] = "";
  if (d.crashDirectory != nullptr) {
    std::snprintf(directory, sizeof directory, "%s", d.crashDirectory);
  } else if (!crashReportDirectory(directory, sizeof directory)) {
    // Drops whatever the failed call may have left in the buffer.
    directory[0] = '\0';
  }
  installCrashReporter(directory, d.crashFileName ? d.crashFileName : d.name,
                       d.crashTitle ? d.crashTitle : d.name);
}

// Returns false so that startApplication can return it directly.
bool failStart(AppDescriptor& d, bool callShutdown, int* result) {
  *result = finishApplication(d, callShutdown, 1);
  return false;
}

}  // namespace

bool startApplication(AppDescriptor& d, std::int32_t showCommand, int* result) {
  d.mainWindow = nullptr;
  if (d.installCrashHandler) installCrashHandler(d);
  startedPlatform = false;
  // A backend name means the platform is already running; it is then left running at the end too.
  if (platform::platformBackendName() == nullptr) {
    if (!platform::startPlatform()) {
      std::fprintf(stderr, "%s: no display to open a window on\n", d.name);
      *result = 1;
      return false;
    }
    startedPlatform = true;
  }
  if (d.onStart != nullptr && !d.onStart(d)) {
    char text[96];
    std::snprintf(text, sizeof text, "not enough memory to start %s.", d.name);
    platform::showMessageBox(nullptr, d.name, text, platform::MessageIcon::kError);
    // Runs although onStart failed, so onExit has to cope with a start that was only half done.
    if (d.onExit != nullptr) d.onExit(d);
    if (startedPlatform) platform::shutdownPlatform();
    *result = 1;
    return false;
  }
  // Passes false, so onShutdown is skipped for this failure, while the later ones run it.
  if (d.onBeforeRegister != nullptr && !d.onBeforeRegister(d)) return failStart(d, false, result);

  char className[64];
  if (d.className != nullptr) {
    std::snprintf(className, sizeof className, "%s", d.className);
  } else {
    // At most 48 characters of the name plus the 6 of the suffix fit the 64, so the suffix is not
    // cut off.
    std::snprintf(className, sizeof className, "%.48sWindow", d.name);
  }
  // Must be set before createWindow, which can already send messages through appClassProc.
  applicationProc = d.windowProc;
  platform::WindowClass windowClass;
  windowClass.name = className;
  windowClass.procedure = appClassProc;
  windowClass.style = d.classStyle;
  windowClass.cursor = d.cursor ? d.cursor : platform::systemCursor(platform::kCursorArrow);

  // A bitmap font takes precedence: onFontSetup is called only without one.
  if (d.bitmapFont != nullptr) {
    if (!ui::startToolkit(*d.bitmapFont)) return failStart(d, true, result);
  } else if (d.onFontSetup != nullptr) {
    d.onFontSetup(d);
  }
  ui::setKeyboardNavigation(d.keyboardNavigation);
  ui::registerToolkitClasses();
  platform::WindowClass existing;
  // A second start in the same process finds the class already there. That is accepted only if it
  // is ours; the same name with another procedure fails the start.
  if (!platform::registerClass(windowClass) &&
      !(platform::classInfo(className, existing) && existing.procedure == appClassProc)) {
    return failStart(d, true, result);
  }

  std::int32_t width = d.clientWidth;
  std::int32_t height = d.clientHeight;
  // An exact size is used as the outer size. Otherwise the frame is added: a client 182 wide with
  // insets of 8 on each side asks for 198.
  if (!d.exactSize) {
    const platform::Rect insets = platform::frameInsets(d.style, d.exStyle);
    width += insets.left + insets.right;
    height += insets.top + insets.bottom;
  }
  const Window window =
      platform::createWindow(d.exStyle, className, d.title ? d.title : d.name, d.style, d.x, d.y,
                             width, height, nullptr, 0, nullptr);
  if (window == nullptr) return failStart(d, true, result);
  d.mainWindow = window;
  if (!d.exactSize) {
    // The window procedure may have laid itself out during creation and
    // recorded another size.
    Size size{d.clientWidth, d.clientHeight};
    if (platform::property(window, kClientSizeProperty) != 0) size = getClientSize(window);
    setClientSize(window, size.width, size.height);
  }
  setWindowIcons(window, d.bigIconId, d.smallIconId);
  if (d.onCreated != nullptr) d.onCreated(d, window);
  platform::showWindow(window, showCommand);
  platform::updateWindow(window);
  if (d.onShown != nullptr) d.onShown(d, window);
  return true;
}

// The order matters to the hooks: onShutdown still has the toolkit, onExit only the platform.
int finishApplication(AppDescriptor& d, bool callShutdown, int result) {
  if (callShutdown && d.onShutdown != nullptr) d.onShutdown(d);
  ui::finishToolkit();
  if (d.onExit != nullptr) d.onExit(d);
  if (startedPlatform) {
    platform::shutdownPlatform();
    // Keeps a second call from shutting the platform down twice.
    startedPlatform = false;
  }
  return result;
}

int runApplication(AppDescriptor& d, std::int32_t showCommand) {
  int result = 1;
  if (!startApplication(d, showCommand, &result)) return result;
  return finishApplication(d, true, runMessageLoop(d));
}

}  // namespace zem
