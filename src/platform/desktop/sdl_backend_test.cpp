// The desktop backend on a private Xvfb, checked by asking the X server
// itself: what kind of X window each of our top-level windows became, what
// it shows, which cursor is on the screen, and what the screens look like.

#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/x11_test_input.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/file.h"
#include "platform/message_loop.h"
#include "platform/window.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace zem::platform {
namespace {

struct Drop {
  std::vector<std::string> paths;
  Point point;
  bool inClient = false;
};
std::vector<Drop> drops;
int keyDowns = 0;
int activations = 0;  // kMsgActivate and kMsgActivateApp, either way

void takeDrop(DropHandle drop) {
  Drop taken;
  for (std::size_t i = 0; i < droppedFileCount(drop); ++i) {
    char path[kPathSize];
    droppedFile(drop, i, path, sizeof path);
    taken.paths.emplace_back(path);
  }
  taken.inClient = dropPoint(drop, taken.point);
  finishDrop(drop);
  drops.push_back(taken);
}

LResult paintBlue(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgDropFiles) {
    takeDrop(reinterpret_cast<DropHandle>(wParam));
    return 0;
  }
  if (message == kMsgKeyDown) keyDowns += 1;
  if (message == kMsgActivate || message == kMsgActivateApp) activations += 1;
  if (message != kMsgPaint) return defaultWindowProc(window, message, wParam, lParam);
  PaintInfo info;
  const Canvas canvas = beginPaint(window, info);
  fillRect(canvas, clientRect(window), rgb(0, 0, 255));
  // One red pixel at (3, 2) to find the scale by.
  setPixel(canvas, 3, 2, rgb(255, 0, 0));
  endPaint(window, info);
  return 0;
}

class DesktopBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11test::startPrivateServer()) GTEST_SKIP() << "needs Xvfb (package xvfb)";
    ASSERT_TRUE(x11test::startPlatformOnServer()) << SDL_GetError();
    WindowClass windowClass;
    windowClass.name = "blue";
    windowClass.procedure = paintBlue;
    ASSERT_TRUE(registerClass(windowClass));
    main_ = createWindow(0, "blue", "main", kStyleCaption | kStyleSysMenu | kStyleVisible, 50, 40,
                         200, 120, nullptr, 0, nullptr);
    ASSERT_NE(main_, nullptr);
    dispatchPendingMessages();
  }
  void TearDown() override { shutdownPlatform(); }

  Display* display() { return x11test::displayOf(main_); }

  std::string atomName(Atom atom) {
    char* name = XGetAtomName(display(), atom);
    std::string result = name ? name : "";
    if (name) XFree(name);
    return result;
  }

  // The atoms of a property of type ATOM, or the window of a WINDOW property.
  std::vector<unsigned long> longProperty(Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display(), x11test::x11WindowOf(window),
                           XInternAtom(display(), name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  }

  std::vector<std::string> atomProperty(Window window, const char* name) {
    std::vector<std::string> names;
    for (unsigned long atom : longProperty(window, name, XA_ATOM)) names.push_back(atomName(atom));
    return names;
  }

  bool overrideRedirect(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display(), x11test::x11WindowOf(window), &attributes);
    return attributes.override_redirect;
  }

  Window main_ = nullptr;
};

bool contains(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

TEST_F(DesktopBackend, EachKindOfTopLevelWindowIsItsOwnKindOfXWindow) {
  // The progress window, the drop-down list and the tooltip, as the program
  // makes them.
  Window progress = createWindow(kExStyleDialogModalFrame, "blue", "rendering",
                                 kStylePopupWindow | kStyleDialogFrame, 60, 60, 280, 92, main_,
                                 0, nullptr);
  Window list = createWindow(kExStyleTopmost | kExStyleToolWindow, "blue", "", kStylePopup, 70,
                             170, 100, 80, main_, 0, nullptr);
  Window tooltip = createWindow(kExStyleTopmost | kExStyleTransparent, "blue", "", kStylePopup,
                                80, 90, 60, 16, main_, 0, nullptr);
  // A tooltip made by the name of a class of tooltips, with no styles of its own.
  WindowClass tips;
  classInfo("blue", tips);
  tips.name = "blueTips";
  tips.exStyle = kExStyleTopmost | kExStyleTransparent;
  ASSERT_TRUE(registerClass(tips));
  Window classTip =
      createWindow(0, "blueTips", "", kStylePopup, 150, 90, 60, 16, main_, 0, nullptr);
  ASSERT_TRUE(progress && list && tooltip && classTip);
  showWindow(progress, kShow);
  showWindow(list, kShowNoActivate);
  showWindow(tooltip, kShowNoActivate);
  showWindow(classTip, kShowNoActivate);
  dispatchPendingMessages();

  struct Case {
    Window window;
    const char* type;
    bool overrideRedirect;
    bool skipsTaskbar;
  };
  const Case cases[] = {
      {main_, "_NET_WM_WINDOW_TYPE_NORMAL", false, false},
      {progress, "_NET_WM_WINDOW_TYPE_UTILITY", false, true},
      {list, "_NET_WM_WINDOW_TYPE_POPUP_MENU", true, true},
      {tooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP", true, true},
      {classTip, "_NET_WM_WINDOW_TYPE_TOOLTIP", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(contains(atomProperty(c.window, "_NET_WM_WINDOW_TYPE"), c.type)) << c.type;
    EXPECT_EQ(overrideRedirect(c.window), c.overrideRedirect) << c.type;
    EXPECT_EQ(contains(atomProperty(c.window, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"),
              c.skipsTaskbar)
        << c.type;
  }
  // The progress window stays with the main window; the topmost list stays
  // above everything.
  EXPECT_EQ(longProperty(progress, "WM_TRANSIENT_FOR", XA_WINDOW),
            (std::vector<unsigned long>{x11test::x11WindowOf(main_)}));
  EXPECT_TRUE(contains(atomProperty(list, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
  // Every one of them shows its own pixels.
  for (Window w : {main_, progress, list, tooltip, classTip}) {
    EXPECT_EQ(x11test::screenPixel(w, {0, 0}), rgb(0, 0, 255));
  }
}

// Without a window manager (as here) SDL gives the keyboard to each window
// it shows. A window shown without activation must leave it where it was:
// a tooltip that took it would leave nobody with the focus once hidden, and
// the program would believe it had lost the focus.
TEST_F(DesktopBackend, AWindowShownWithoutActivationLeavesTheKeyboardWhereItWas) {
  ASSERT_TRUE(registerStandardControls());
  Window tracking = createTooltip(main_);
  ToolInfo tool;
  tool.flags = kToolTrack | kToolAbsolute;
  tool.owner = main_;
  tool.id = 1;
  tool.text = "0.50";
  ASSERT_NE(tracking, nullptr);
  ASSERT_EQ(sendMessage(tracking, kTooltipAddTool, 0, reinterpret_cast<LParam>(&tool)), 1);
  Window tooltip = createWindow(kExStyleTopmost | kExStyleTransparent, "blue", "", kStylePopup,
                                80, 90, 60, 16, main_, 0, nullptr);
  Window list = createWindow(kExStyleTopmost | kExStyleToolWindow, "blue", "", kStylePopup, 70,
                             170, 100, 80, main_, 0, nullptr);
  ASSERT_TRUE(tooltip && list);
  const auto shown = [](Window window) {
    return [window](bool show) { showWindow(window, show ? kShowNoActivate : kShowHide); };
  };
  struct Case {
    const char* name;
    std::function<void(bool)> show;
  };
  const Case cases[] = {
      {"the tracking tooltip",
       [&](bool show) {
         sendMessage(tracking, kTooltipTrackPosition, 0, (120 << 16) | 100);
         sendMessage(tracking, kTooltipTrackActivate, show ? 1 : 0,
                     reinterpret_cast<LParam>(&tool));
       }},
      {"a tooltip", shown(tooltip)},
      {"a drop-down list", shown(list)},
  };
  const auto xFocus = [&]() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus;
  };
  for (const Case& c : cases) {
    for (const bool ours : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ours ? ", our window focused" : ", focus elsewhere"));
      ASSERT_TRUE(ours ? x11test::focusWindow(main_) : x11test::focusElsewhere());
      dispatchPendingMessages();
      const ::Window before = xFocus();
      ASSERT_EQ(foregroundWindow(), ours ? main_ : nullptr);
      activations = 0;
      c.show(true);
      dispatchPendingMessages();
      EXPECT_EQ(xFocus(), before) << "shown";
      c.show(false);
      dispatchPendingMessages();
      EXPECT_EQ(xFocus(), before) << "hidden";
      // Not even for a moment did the program gain or lose the focus.
      EXPECT_EQ(activations, 0);
      EXPECT_EQ(foregroundWindow(), ours ? main_ : nullptr);
      EXPECT_EQ(focusWindow(), ours ? main_ : nullptr);
      // The keyboard still reaches us, or still does not.
      keyDowns = 0;
      ASSERT_TRUE(x11test::setKey('A', true));
      ASSERT_TRUE(x11test::setKey('A', false));
      dispatchPendingMessages();
      EXPECT_EQ(keyDowns, ours ? 1 : 0);
    }
  }
}

TEST_F(DesktopBackend, AWindowKeepsItsXWindowOnceShown) {
  // Others (message boxes, the window manager) refer to it by its X id.
  Window fresh = createWindow(0, "blue", "fresh", kStyleCaption, 300, 300, 50, 50, nullptr, 0,
                              nullptr);
  ASSERT_NE(fresh, nullptr);
  const unsigned long created = x11test::x11WindowOf(fresh);
  showWindow(fresh, kShow);
  dispatchPendingMessages();  // paints and presents
  EXPECT_EQ(x11test::screenPixel(fresh, {10, 10}), rgb(0, 0, 255));
  EXPECT_EQ(x11test::x11WindowOf(fresh), created);
}

TEST_F(DesktopBackend, AWindowUncoveredShowsItsPixelsAgain) {
  // Another program's window (white) over part of ours, then gone: the X
  // server keeps no copy of what it covered, so we must present again.
  const Point at = clientToScreen(main_, {20, 20});
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display(), DefaultScreen(display()));
  ::Window cover = XCreateWindow(display(), DefaultRootWindow(display()), at.x, at.y, 60, 40, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display(), cover);
  XSync(display(), False);
  EXPECT_EQ(x11test::screenPixel(main_, {40, 30}), rgb(255, 255, 255));
  XDestroyWindow(display(), cover);
  XSync(display(), False);
  dispatchPendingMessages();
  EXPECT_EQ(x11test::screenPixel(main_, {40, 30}), rgb(0, 0, 255));
}

// Whether our program holds the pointer, asked the way another program
// would find out: by trying to grab it.
bool pointerHeldByUs() {
  Display* other = XOpenDisplay(nullptr);
  if (!other) return false;
  const int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(other, CurrentTime);
  XCloseDisplay(other);
  return result == AlreadyGrabbed;
}

TEST_F(DesktopBackend, ACaptureGrabsThePointerOnlyFromInsideAndWhenAllowed) {
  // Taken while the pointer is elsewhere, the grab waits until the pointer
  // comes in (a grab from outside would be dropped at once).
  x11test::movePointer({900, 700});
  dispatchPendingMessages();
  setCapture(main_);
  dispatchPendingMessages();
  EXPECT_FALSE(pointerHeldByUs());
  x11test::movePointer(clientToScreen(main_, {10, 10}));
  dispatchPendingMessages();
  EXPECT_TRUE(pointerHeldByUs());
  releaseCapture();
  EXPECT_FALSE(pointerHeldByUs());
  // Switched off (say, while debugging), a capture never grabs.
  setSystemMouseCapture(false);
  setCapture(main_);
  dispatchPendingMessages();
  EXPECT_FALSE(pointerHeldByUs());
  releaseCapture();
  setSystemMouseCapture(true);
}

TEST_F(DesktopBackend, ThePointerLeavingOurWindowsIsKnown) {
  x11test::movePointer(clientToScreen(main_, {20, 20}));
  dispatchPendingMessages();
  EXPECT_EQ(windowFromPoint(cursorPosition()), main_);
  x11test::movePointer({900, 700});
  dispatchPendingMessages();
  EXPECT_EQ(cursorPosition(), (Point{900, 700}));
  EXPECT_EQ(windowFromPoint(cursorPosition()), nullptr);
}

TEST_F(DesktopBackend, TitlesReachTheWindowManager) {
  // The icons' way there is a behaviour test (tests/icon_test.cpp).
  ASSERT_TRUE(setWindowText(main_, "ZEM"));
  dispatchPendingMessages();
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(display(), x11test::x11WindowOf(main_), &name));
  EXPECT_STREQ(name, "ZEM");
  XFree(name);
}

TEST_F(DesktopBackend, AScaledWindowIsLargerAndShowsEachPixelAsABlock) {
  const Rect before = windowRect(main_);
  ASSERT_TRUE(setWindowScale(main_, 2));
  invalidateRect(main_, nullptr, false);
  dispatchPendingMessages();
  XWindowAttributes attributes{};
  XSync(display(), False);
  XGetWindowAttributes(display(), x11test::x11WindowOf(main_), &attributes);
  EXPECT_EQ(attributes.width, 2 * 200);
  EXPECT_EQ(attributes.height, 2 * 120);
  // Our own geometry stays in unscaled pixels.
  EXPECT_EQ(clientRect(main_), (Rect{0, 0, 200, 120}));
  EXPECT_EQ(windowRect(main_), before);
  // The red pixel (3, 2) covers X pixels (6..7, 4..5) and nothing else.
  XImage* image = XGetImage(display(), x11test::x11WindowOf(main_), 4, 2, 6, 6, AllPlanes,
                            ZPixmap);
  ASSERT_NE(image, nullptr);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool red = (x + 4) / 2 == 3 && (y + 2) / 2 == 2;
      EXPECT_EQ(XGetPixel(image, x, y), red ? 0xFF0000ul : 0x0000FFul) << x + 4 << "," << y + 2;
    }
  }
  XDestroyImage(image);
}

TEST_F(DesktopBackend, MaskCursorsAreShownAsDrawnAndSystemCursorsByTheirShape) {
  int eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XFixesQueryExtension(display(), &eventBase, &errorBase));
  // 16 x 16: the top half black, the bottom half white, except a
  // transparent left column; hot spot (5, 9).
  std::uint8_t andMask[32] = {}, xorMask[32] = {};
  for (int y = 0; y < 16; ++y) {
    andMask[y * 2] = 0x80;
    if (y >= 8) xorMask[y * 2] = xorMask[y * 2 + 1] = 0xFF;
  }
  Cursor cursor = createMonochromeCursor(16, 16, {5, 9}, andMask, xorMask);
  ASSERT_NE(cursor, nullptr);
  x11test::movePointer({100, 80});  // over the main window
  setCursor(cursor);
  XSync(display(), False);
  XFixesCursorImage* image = XFixesGetCursorImage(display());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->xhot, 5);
  EXPECT_EQ(image->yhot, 9);
  ASSERT_GE(image->width, 16);
  ASSERT_GE(image->height, 16);
  const auto at = [&](int x, int y) {
    return static_cast<std::uint32_t>(image->pixels[y * image->width + x]);
  };
  EXPECT_EQ(at(0, 3) >> 24, 0u) << "transparent column";
  EXPECT_EQ(at(4, 3), 0xFF000000u) << "black";
  EXPECT_EQ(at(4, 12), 0xFFFFFFFFu) << "white";
  XFree(image);

  // Hidden, the pointer shows nothing; a system cursor brings it back.
  const auto visiblePixels = [&]() {
    XSync(display(), False);
    XFixesCursorImage* shown = XFixesGetCursorImage(display());
    int count = 0;
    for (int i = 0; shown && i < shown->width * shown->height; ++i) {
      if (static_cast<std::uint32_t>(shown->pixels[i]) >> 24) ++count;
    }
    if (shown) XFree(shown);
    return count;
  };
  setCursor(nullptr);
  EXPECT_EQ(visiblePixels(), 0);
  setCursor(systemCursor(kCursorHand));
  EXPECT_GT(visiblePixels(), 0);
}

// The drop is pushed into SDL's queue as its drag-and-drop handling would
// queue it, to pin down the translation alone (xdnd_drop_test makes real
// drops); the drop point is where the real pointer is.
TEST_F(DesktopBackend, ADropArrivesWhereThePointerIs) {
  acceptDroppedFiles(main_, true);
  drops.clear();
  x11test::movePointer(clientToScreen(main_, {30, 45}));
  dispatchPendingMessages();
  const Uint32 id = SDL_GetWindowID(sdlWindowOf(main_));
  for (const char* path : {"/sounds/a.wav", "/sounds/b b.wav"}) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.windowID = id;
    event.drop.file = SDL_strdup(path);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  SDL_Event complete{};
  complete.type = SDL_DROPCOMPLETE;
  complete.drop.windowID = id;
  ASSERT_EQ(SDL_PushEvent(&complete), 1);
  dispatchPendingMessages();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].paths, (std::vector<std::string>{"/sounds/a.wav", "/sounds/b b.wav"}));
  EXPECT_TRUE(drops[0].inClient);
  EXPECT_EQ(drops[0].point, (Point{30, 45}));
}

TEST_F(DesktopBackend, ScreensComeFromTheDisplay) {
  // The private server has one 1280 x 800 screen without panels, and does
  // not tell its density.
  EXPECT_EQ(screenRect(), (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(workArea({10, 10}), (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(workArea({5000, -40}), (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(screenDpi({10, 10}), 96u);
}

}  // namespace
}  // namespace zem::platform
