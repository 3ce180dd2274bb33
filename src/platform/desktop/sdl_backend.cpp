// The desktop backend: every top-level window is an SDL window of its kind,
// presented from the framebuffer the common code composites, and SDL's
// events become the platform's input events.

#include "platform/desktop/sdl_backend.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/desktop/sdl_cursor.h"
#include "platform/desktop/sdl_display.h"
#include "platform/desktop/sdl_events.h"
#include "platform/desktop/sdl_grab.h"
#include "platform/desktop/sdl_present.h"
#include "platform/desktop/sdl_show_without_focus.h"
#include "platform/desktop/sdl_window_icon.h"
#include "platform/desktop/sdl_windows.h"
#include "platform/message_loop.h"

namespace zem::platform {
namespace {

constexpr Uint32 kStagingFormat = SDL_PIXELFORMAT_XRGB8888;

Cursor shownCursor = nullptr;
bool cursorHidden = false;

Uint32 windowFlags(const NativeWindowInfo& info) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  switch (info.kind) {
    case TopLevelKind::kNormal:
      break;
    case TopLevelKind::kUtility:
      flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
      break;
    case TopLevelKind::kPopupMenu:
      flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
      break;
    case TopLevelKind::kTooltip:
      flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
      break;
  }
  if (info.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  return flags;
}

void resizeNative(const NativeWindow& native) {
  SDL_SetWindowSize(native.sdl, std::max(native.client.width * native.scale, 1),
                    std::max(native.client.height * native.scale, 1));
}

bool createNativeWindow(Window window, const NativeWindowInfo& info) {
  NativeWindow native;
  native.window = window;
  native.kind = info.kind;
  native.client = {rectWidth(info.client), rectHeight(info.client)};
  native.scale = std::max(info.scale, 1);
  native.sdl = SDL_CreateWindow(info.title ? info.title : "", info.client.left, info.client.top,
                                std::max(native.client.width * native.scale, 1),
                                std::max(native.client.height * native.scale, 1),
                                windowFlags(info));
  if (!native.sdl) return false;
  native.dpi = sdlDisplayDpi(SDL_GetWindowDisplayIndex(native.sdl));
  // An owned window stays above its owner and goes where it goes.
  if (info.owner) {
    if (SDL_Window* owner = sdlWindowOf(info.owner)) SDL_SetWindowModalFor(native.sdl, owner);
  }
  if (!addNativeWindow(native)) {
    SDL_DestroyWindow(native.sdl);
    return false;
  }
  return true;
}

void destroyNativeWindow(Window window) {
  NativeWindow* native = nativeWindowOf(window);
  if (!native) return;
  if (native->staging) SDL_FreeSurface(native->staging);
  SDL_DestroyWindow(native->sdl);
  removeNativeWindow(window);
}

void showNativeWindow(Window window, bool visible, bool activate) {
  NativeWindow* native = nativeWindowOf(window);
  if (!native) return;
  if (!visible) {
    SDL_HideWindow(native->sdl);
    return;
  }
  if (!activate) {
    showWithoutFocus(native->sdl);
    return;
  }
  SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
  SDL_ShowWindow(native->sdl);
  SDL_RaiseWindow(native->sdl);
}

void placeNativeWindow(Window window, const Rect& client) {
  NativeWindow* native = nativeWindowOf(window);
  if (!native) return;
  const Size size{rectWidth(client), rectHeight(client)};
  SDL_SetWindowPosition(native->sdl, client.left, client.top);
  if (size != native->client) {
    native->client = size;
    resizeNative(*native);
  }
}

void setNativeTitle(Window window, const char* title) {
  if (SDL_Window* sdl = sdlWindowOf(window)) SDL_SetWindowTitle(sdl, title ? title : "");
}

void setNativeScale(Window window, std::int32_t scale) {
  NativeWindow* native = nativeWindowOf(window);
  if (!native || scale < 1 || scale == native->scale) return;
  native->scale = scale;
  resizeNative(*native);
}

void setNativeIcon(Window window, const Surface& small, const Surface& large) {
  setSdlWindowIcon(sdlWindowOf(window), small, large);
}

void raiseNativeWindow(Window window) {
  SDL_Window* sdl = sdlWindowOf(window);
  if (!sdl) return;
  // A window manager activates the window when asked to raise it; without
  // one (a bare X server, as in tests) nobody would give it the keyboard,
  // and a mouse capture needs the keyboard focus to grab the pointer.
  SDL_RaiseWindow(sdl);
  if (SDL_GetKeyboardFocus() != sdl) SDL_SetWindowInputFocus(sdl);
}

// A display of another depth (16 bits, say) gets the pixels through a
// 32-bit surface of the window's size that SDL converts from.
SDL_Surface* stagingFor(NativeWindow& native, int width, int height) {
  if (native.staging && (native.staging->w != width || native.staging->h != height)) {
    SDL_FreeSurface(native.staging);
    native.staging = nullptr;
  }
  if (!native.staging) {
    native.staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kStagingFormat);
  }
  return native.staging;
}

void presentNative(Window window, const Surface& framebuffer, const Rect& dirty) {
  NativeWindow* native = nativeWindowOf(window);
  if (!native) return;
  SDL_Surface* target = SDL_GetWindowSurface(native->sdl);
  if (!target) return;
  PixelLayout layout{};
  const bool direct = pixelLayoutOf(target->format->format, layout);
  SDL_Surface* pixels = direct ? target : stagingFor(*native, target->w, target->h);
  if (!pixels || (!direct && !pixelLayoutOf(kStagingFormat, layout))) return;
  if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return;
  const Rect written = presentScaled(framebuffer, dirty, pixels->pixels, pixels->pitch,
                                     {pixels->w, pixels->h}, layout, native->scale);
  if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
  if (rectIsEmpty(written)) return;
  SDL_Rect rect{written.left, written.top, rectWidth(written), rectHeight(written)};
  if (!direct) {
    SDL_Rect to = rect;
    SDL_BlitSurface(pixels, &rect, target, &to);
  }
  SDL_UpdateWindowSurfaceRects(native->sdl, &rect, 1);
}

void pollNative() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) translateSdlEvent(event);
  finishSdlEventBatch();
}

void waitNative(std::uint32_t timeoutMs) {
  const int timeout = timeoutMs == kWaitForever
                          ? -1
                          : static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout)) translateSdlEvent(event);
  pollNative();
}

std::uint32_t screenDpiNative(Point screen) { return sdlDisplayDpi(sdlDisplayAt(screen)); }

// The window manager draws the frames; it tells their size only for a window
// it has framed, so one of ours with a frame is asked.
Rect frameInsetsNative(std::uint32_t style, std::uint32_t) {
  const bool framed = (style & kStyleCaption) == kStyleCaption || (style & kStyleDialogFrame);
  if (!framed) return {};
  Window windows[64];
  const std::size_t count = std::min<std::size_t>(topLevelWindows(windows, 64), 64);
  for (std::size_t i = 0; i < count; ++i) {
    const NativeWindow* native = nativeWindowOf(windows[i]);
    if (!native || native->kind == TopLevelKind::kPopupMenu ||
        native->kind == TopLevelKind::kTooltip) {
      continue;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(native->sdl, &top, &left, &bottom, &right) == 0) {
      return {left, top, right, bottom};
    }
  }
  return {};
}

SDL_Cursor* nativeCursorOf(Cursor cursor) {
  if (!cursor->native) {
    if (cursor->systemId != 0) {
      cursor->native = SDL_CreateSystemCursor(
          static_cast<SDL_SystemCursor>(sdlSystemCursorFor(cursor->systemId)));
    } else {
      const SdlCursorBits bits = sdlCursorBitsFromMasks(
          cursor->andMask, cursor->xorMask, 8, cursor->width, cursor->height);
      if (bits.width > 0) {
        cursor->native = SDL_CreateCursor(bits.data.data(), bits.mask.data(), bits.width,
                                          bits.height, cursor->hotSpot.x, cursor->hotSpot.y);
      }
    }
  }
  return static_cast<SDL_Cursor*>(cursor->native);
}

void setNativeCursor(Cursor cursor) {
  if (!cursor) {
    if (!cursorHidden) SDL_ShowCursor(SDL_DISABLE);
    cursorHidden = true;
    return;
  }
  // The set-cursor round runs on every pointer move; SDL would talk to the
  // display each time.
  if (cursor != shownCursor) {
    SDL_Cursor* native = nativeCursorOf(cursor);
    if (!native) return;
    SDL_SetCursor(native);
    shownCursor = cursor;
  }
  if (cursorHidden) SDL_ShowCursor(SDL_ENABLE);
  cursorHidden = false;
}

void releaseNativeCursor(Cursor cursor) {
  if (cursor == shownCursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    shownCursor = nullptr;
  }
  if (cursor->native) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor->native));
  cursor->native = nullptr;
}

void shutdownNative() {
  stopSdlEvents();
  shownCursor = nullptr;
  cursorHidden = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

SDL_Window* sdlWindowOf(Window window) {
  NativeWindow* native = nativeWindowOf(topLevelOf(window));
  return native ? native->sdl : nullptr;
}

bool startPlatform() {
  // Fatal signals belong to the crash reporter and SIGINT/SIGTERM keep their
  // usual meaning.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The common code decides when the pointer is grabbed (only while a
  // capture exists, and never when switched off); SDL would grab on its own
  // whenever a button is held.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // The click that activates a window is a click like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Closing the last window is the program's business (kMsgClose).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Window surfaces go straight to the display (shared-memory images on
  // X11); SDL would otherwise start an OpenGL renderer just to copy pixels.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to its offscreen driver, where the
  // program would run unseen for ever; only a caller that asks for it by
  // name (SDL_VIDEODRIVER, as the tests do) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (!startSdlEvents()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Key messages carry virtual keys; characters come from translateMessage.
  SDL_StopTextInput();

  Backend backend;
  backend.name = "desktop";
  backend.now = tickCount;
  backend.poll = pollNative;
  backend.wait = waitNative;
  backend.wake = wakeSdlEvents;
  backend.shutdown = shutdownNative;
  backend.createWindow = createNativeWindow;
  backend.destroyWindow = destroyNativeWindow;
  backend.showWindow = showNativeWindow;
  backend.placeWindow = placeNativeWindow;
  backend.setTitle = setNativeTitle;
  backend.setScale = setNativeScale;
  backend.setIcon = setNativeIcon;
  backend.raiseWindow = raiseNativeWindow;
  backend.present = presentNative;
  backend.screenRect = sdlScreenBounds;
  backend.workArea = sdlWorkAreaAt;
  backend.screenDpi = screenDpiNative;
  backend.frameInsets = frameInsetsNative;
  backend.setCursor = setNativeCursor;
  backend.releaseCursor = releaseNativeCursor;
  backend.grabMouse = setPointerGrab;
  installBackend(backend);
  return true;
}

}  // namespace zem::platform
