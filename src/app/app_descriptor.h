#pragma once
// What the program's shell needs to know about the application: names,
// window size and style, the crash report, and the hooks through which the
// application takes part in start-up, the message loop and shutdown. Filled
// with defaults by initAppDescriptor, overridden by the program, handed to
// runApplication (run_application.h). Texts are not owned; a hook may be
// absent.

#include <cstdint>

#include "platform/message_loop.h"
#include "platform/window.h"
#include "ui/bitmap_font.h"

namespace zem {

struct AppDescriptor;

using AppHook = void (*)(AppDescriptor& descriptor);
using AppCheckHook = bool (*)(AppDescriptor& descriptor);
using AppWindowHook = void (*)(AppDescriptor& descriptor, platform::Window window);
// True consumes the message.
using AppFilterHook = bool (*)(AppDescriptor& descriptor, const platform::Message& message);
using AppMessageHook = void (*)(AppDescriptor& descriptor, const platform::Message& message);
using AppGetMessage = int (*)(platform::Message& message);

struct AppDescriptor {
  const char* name = nullptr;  // default of title, class and crash names
  const char* title = nullptr;
  const char* className = nullptr;  // at most 63 characters are used
  platform::WindowProc windowProc = nullptr;
  std::int32_t clientWidth = 0;  // pixels at UI scale 1
  std::int32_t clientHeight = 0;
  bool exactSize = false;  // width and height are the outer size
  std::int32_t x = platform::kUseDefault;
  std::int32_t y = platform::kUseDefault;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t classStyle = 0;
  platform::Cursor cursor = nullptr;  // nullptr: the arrow
  // Which of the program's icons the window shows (app/window_icons.h);
  // 0 for none.
  std::uint32_t bigIconId = 0;
  std::uint32_t smallIconId = 0;
  bool installCrashHandler = true;
  const char* crashDirectory = nullptr;  // nullptr: diag/crash_directory.h's
  const char* crashFileName = nullptr;
  const char* crashTitle = nullptr;
  AppCheckHook onStart = nullptr;  // false: "not enough memory to start NAME."
  AppHook onExit = nullptr;        // the last thing runApplication does
  const ui::BitmapFont* bitmapFont = nullptr;
  AppHook onFontSetup = nullptr;  // instead of bitmapFont when that is absent
  bool keyboardNavigation = true;
  AppCheckHook onBeforeRegister = nullptr;  // false ends start-up with 1
  AppWindowHook onCreated = nullptr;        // before the window is shown
  AppWindowHook onShown = nullptr;
  AppFilterHook filterEarly = nullptr;
  AppFilterHook filterMiddle = nullptr;
  AppFilterHook filterLate = nullptr;
  AppMessageHook afterDispatch = nullptr;
  bool zoomKey = false;  // Ctrl+D toggles the UI scale
  AppWindowHook onScaleChanged = nullptr;
  AppHook onShutdown = nullptr;
  AppGetMessage getMessage = platform::getMessage;
  platform::Window mainWindow = nullptr;  // set by runApplication
};

// Every field to its default, then the four given ones.
void initAppDescriptor(AppDescriptor& descriptor, const char* name, platform::WindowProc windowProc,
                       std::int32_t clientWidth, std::int32_t clientHeight);

// The classic default style: clip children, caption, system menu, minimise
// box; no sizing border.
inline constexpr std::uint32_t kDefaultAppStyle =
    platform::kStyleClipChildren | platform::kStyleCaption | platform::kStyleSysMenu |
    platform::kStyleMinimizeBox;

}  // namespace zem
