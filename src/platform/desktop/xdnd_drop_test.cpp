// Files dropped onto a window of the desktop backend the way a file manager
// drops them on X11: another client drags a text/uri-list onto our window
// through XDND, on a private Xvfb, and SDL's handling of the protocol has to
// deliver the decoded paths and the drop point to the window procedure.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/x11_test_input.h"
#include "platform/desktop/xdnd_source_test_util.h"
#include "platform/message_loop.h"
#include "platform/window.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace zem::platform {
namespace {

struct Drop {
  Window window = nullptr;
  std::vector<std::string> paths;
  Point point;
  bool inClient = false;
};
std::vector<Drop> drops;

LResult takeDrops(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message != kMsgDropFiles) return defaultWindowProc(window, message, wParam, lParam);
  const auto drop = reinterpret_cast<DropHandle>(wParam);
  Drop taken;
  taken.window = window;
  for (std::size_t i = 0; i < droppedFileCount(drop); ++i) {
    std::string path(droppedFile(drop, i, nullptr, 0), '\0');
    droppedFile(drop, i, path.data(), path.size() + 1);
    taken.paths.push_back(path);
  }
  taken.inClient = dropPoint(drop, taken.point);
  finishDrop(drop);
  drops.push_back(taken);
  return 0;
}

class XdndDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11test::startPrivateServer()) GTEST_SKIP() << "needs Xvfb (package xvfb)";
    ASSERT_TRUE(x11test::startPlatformOnServer());
    WindowClass windowClass;
    windowClass.name = "target";
    windowClass.procedure = takeDrops;
    ASSERT_TRUE(registerClass(windowClass));
    main_ = createWindow(kExStyleAcceptFiles, "target", "main",
                         kStyleCaption | kStyleSysMenu | kStyleVisible, 50, 40, 200, 120, nullptr,
                         0, nullptr);
    ASSERT_NE(main_, nullptr);
    dispatchPendingMessages();
    drops.clear();
  }
  void TearDown() override {
    shutdownPlatform();
    drops.clear();
  }

  // Drops at a client pixel of `window`. The pointer goes along, as under a
  // real drag, where the source reports the pointer's position: SDL passes
  // on no position of its own, so the drop point is read from the pointer.
  // Both are in the server's pixels, of which a scaled window shows each
  // client pixel as a block; this takes the block's last one.
  x11test::XdndDragResult dragOnto(Window window, Point client, const std::string& uriList) {
    Display* display = x11test::displayOf(window);
    const std::int32_t scale = windowScale(window);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, x11test::x11WindowOf(window), DefaultRootWindow(display),
                          client.x * scale + scale - 1, client.y * scale + scale - 1, &x, &y,
                          &child);
    const Point root{x, y};
    x11test::movePointer(root);
    dispatchPendingMessages();
    return x11test::dragUriList(x11test::x11WindowOf(window), root, uriList,
                                [] { dispatchPendingMessages(); });
  }

  Window main_ = nullptr;
};

TEST_F(XdndDrop, AFileManagersDropArrivesDecodedWhereItWasDropped) {
  // A control in the window; the drop goes to it only if it takes files.
  Window child = createWindow(0, "target", "", kStyleChild | kStyleVisible, 100, 20, 80, 60, main_,
                              1, nullptr);
  ASSERT_NE(child, nullptr);
  dispatchPendingMessages();
  struct Case {
    const char* uriList;
    std::int32_t scale;
    Point client;  // in the main window
    bool mainAccepts, childAccepts;
    Window receiver;  // nullptr: nobody takes the files
    Point point;      // in the receiver
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"file:///path/to/a%20file.wav\r\n", 1, {30, 45}, true, false, main_, {30, 45},
       {"/path/to/a file.wav"}},
      // A selection of several files is one drop; escapes of any character
      // are decoded, the percent sign's own among them.
      {"file:///sounds/one.wav\r\nfile:///sounds/100%25%20take%232.wav\r\n", 1, {199, 0},
       true, false, main_, {199, 0}, {"/sounds/one.wav", "/sounds/100% take#2.wav"}},
      {"file:///a.wav\r\n", 1, {120, 50}, true, false, main_, {120, 50}, {"/a.wav"}},
      {"file:///a.wav\r\n", 1, {120, 50}, true, true, child, {20, 30}, {"/a.wav"}},
      {"file:///a.wav\r\n", 2, {120, 50}, true, true, child, {20, 30}, {"/a.wav"}},
      {"file:///a.wav\r\n", 2, {30, 45}, true, false, main_, {30, 45}, {"/a.wav"}},
      // SDL takes every drag on the X side (it cannot know which window
      // takes files), so the protocol runs to its end and the files go
      // nowhere.
      {"file:///a.wav\r\n", 1, {30, 45}, false, false, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uriList << " at " << c.client.x << "," << c.client.y
                                    << " scale " << c.scale);
    ASSERT_TRUE(setWindowScale(main_, c.scale));
    acceptDroppedFiles(main_, c.mainAccepts);
    acceptDroppedFiles(child, c.childAccepts);
    drops.clear();
    const x11test::XdndDragResult result = dragOnto(main_, c.client, c.uriList);
    ASSERT_EQ(result.failure, "");
    EXPECT_GE(result.awareVersion, 5);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.statusAction, "XdndActionCopy");
    EXPECT_EQ(result.requestedTypes, (std::vector<std::string>{"text/uri-list"}));
    EXPECT_TRUE(result.finishedAccepted);
    EXPECT_EQ(result.finishedAction, "XdndActionCopy");
    // Whatever SDL queued while it answered the source.
    dispatchPendingMessages();
    if (!c.receiver) {
      EXPECT_TRUE(drops.empty());
      continue;
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].window, c.receiver);
    EXPECT_EQ(drops[0].paths, c.paths);
    EXPECT_TRUE(drops[0].inClient);
    EXPECT_EQ(drops[0].point, c.point);
  }
}

}  // namespace
}  // namespace zem::platform
