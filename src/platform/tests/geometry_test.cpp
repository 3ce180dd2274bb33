// Window geometry, the window tree, classes and per-window data.

#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

using Geometry = PlatformTest;

TEST_F(Geometry, ScreenAndClientCoordinatesMapBothWaysThroughNestedChildren) {
  Spy& t = spy("t");
  Spy& a = spy("a");
  Spy& b = spy("b");
  Window w = topLevel(t, {300, 200, 500, 400});
  Window c = child(a, w, {10, 20, 110, 120});
  Window g = child(b, c, {5, 6, 25, 26});
  // The offsets add up through the nesting: 300 + 10 + 5 = 315 and 200 + 20 + 6 = 226.
  EXPECT_EQ(clientToScreen(g, {0, 0}), (Point{315, 226}));
  EXPECT_EQ(screenToClient(g, {315, 226}), (Point{0, 0}));
  // The way back subtracts, so a screen point left of or above the window gives negative
  // coordinates: 0 - 310 and 0 - 220.
  EXPECT_EQ(screenToClient(c, {0, 0}), (Point{-310, -220}));
  EXPECT_EQ(clientRect(g), (Rect{0, 0, 20, 20}));
  EXPECT_EQ(windowRect(g), (Rect{315, 226, 335, 246}));
  EXPECT_EQ(topLevelOf(g), w);
  // isChild holds for a grandchild too, while parentWindow names just the direct parent.
  EXPECT_TRUE(isChild(w, g));
  EXPECT_FALSE(isChild(g, w));
  EXPECT_EQ(parentWindow(g), c);
}

TEST_F(Geometry, WindowFromPointFindsTheDeepestVisibleWindowOnTop) {
  Spy& t = spy("t");
  Spy& a = spy("a");
  Spy& b = spy("b");
  Spy& g = spy("g");
  Spy& hidden = spy("hidden");
  Spy& off = spy("off");
  Window w = topLevel(t, {100, 100, 300, 300});
  Window ca = child(a, w, {0, 0, 100, 100});
  Window cb = child(b, w, {50, 0, 150, 100});  // later: above a
  Window cg = child(g, ca, {0, 0, 20, 20});
  Window ch = child(hidden, w, {0, 150, 50, 200});
  showWindow(ch, kShowHide);
  Window cd = child(off, w, {100, 150, 200, 200});
  enableWindow(cd, false);
  struct Case {
    Point screen;
    Window expected;
  };
  // Less 100 on each axis, (105, 105) is (5, 5), inside g, and (130, 150) is (30, 50), in a but
  // past g. (160, 150) is (60, 50), where a and b overlap and the later one wins. (120, 260) falls
  // on the hidden child and (250, 260) on the disabled one, so both go to the parent. x = 300
  // misses because the right edge is exclusive.
  for (Case c :
       {Case{{105, 105}, cg}, Case{{130, 150}, ca}, Case{{160, 150}, cb}, Case{{120, 260}, w},
        Case{{250, 260}, w}, Case{{99, 150}, nullptr}, Case{{300, 150}, nullptr}}) {
    EXPECT_EQ(windowFromPoint(c.screen), c.expected) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(Geometry, TopmostAndTooltipWindows) {
  Spy& low = spy("low");
  Spy& high = spy("high");
  Spy& later = spy("later");
  Window lw = topLevel(low, {0, 0, 100, 100});
  high.log = &log;
  Window hw = createWindow(kExStyleTopmost, "spy", "", kStylePopup | kStyleVisible, 50, 50, 100,
                           100, nullptr, 0, &high);
  Window tip = createWindow(kExStyleTransparent | kExStyleTopmost, "spy", "",
                            kStylePopup | kStyleVisible, 0, 0, 200, 200, lw, 0, nullptr);
  ASSERT_NE(tip, nullptr);
  Window later_w = topLevel(later, {60, 60, 80, 80});  // newer, but not topmost
  // All four windows cover (70, 70). The newest is not topmost, and the tooltip, although topmost
  // and newer than hw, is passed over, which leaves hw.
  EXPECT_EQ(windowFromPoint({70, 70}), hw);
  EXPECT_EQ(windowFromPoint({10, 10}), lw) << "the tooltip is not hit";
  destroyWindow(hw);
  // Among windows that are not topmost the newer one lies above, until activation changes the
  // order.
  EXPECT_EQ(windowFromPoint({70, 70}), later_w);
  setActiveWindow(lw);  // activation raises it
  EXPECT_EQ(windowFromPoint({70, 70}), lw);
}

TEST_F(Geometry, SetWindowPosMovesSizesAndReports) {
  Spy& t = spy("t");
  Spy& k = spy("k");
  Window w = topLevel(t, {0, 0, 200, 200});
  Window c = child(k, w, {10, 10, 30, 30});
  LParam moved = 0, sized = 0;
  k.answer = [&](Window, std::uint32_t m, WParam, LParam lp) -> std::optional<LResult> {
    if (m == kMsgMove) moved = lp;
    if (m == kMsgSize) sized = lp;
    return std::nullopt;
  };
  log.clear();
  // The two zeros are ignored because of kPosNoSize; the size stays 20 x 20, so only a move is
  // reported.
  setWindowPos(c, 40, 50, 0, 0, kPosNoSize | kPosNoZOrder);
  EXPECT_EQ(only({"k move", "k size"}), (Log{"k move"}));
  EXPECT_EQ(moved, packPoint(40, 50));
  log.clear();
  // The position equals the one just set, so only the new size may be reported.
  moveWindow(c, 40, 50, 64, 32, true);
  EXPECT_EQ(only({"k move", "k size"}), (Log{"k size"}));
  EXPECT_EQ(sized, packPoint(64, 32));
  EXPECT_EQ(clientRect(c), (Rect{0, 0, 64, 32}));
  // windowRect of the parent includes its frame while the child's position counts from the client
  // area, so the left inset has to be added.
  EXPECT_EQ(windowRect(c).left, windowRect(w).left + frameInsets(windowStyle(w), 0).left + 40);
}

TEST_F(Geometry, TopLevelRectanglesAddTheFrameAroundTheClientArea) {
  Spy& t = spy("t");
  const std::uint32_t style = kStyleCaption | kStyleSysMenu;
  Window w = topLevel(t, {100, 100, 282, 450}, style);
  Rect insets = frameInsets(style, 0);
  EXPECT_EQ(clientRect(w), (Rect{0, 0, 182, 350}));
  // The rectangle given to topLevel is the client area, 182 x 350 here, and the frame grows
  // outward from it on each side.
  EXPECT_EQ(windowRect(w),
            (Rect{100 - insets.left, 100 - insets.top, 282 + insets.right, 450 + insets.bottom}));
  EXPECT_EQ(clientToScreen(w, {0, 0}), (Point{100, 100}));
}

TEST_F(Geometry, ClassesAreFoundWithoutRegardToCaseAndOnlyOnce) {
  WindowClass c;
  c.name = "mqPanel";
  c.procedure = &spyProc;
  c.style = kClassDoubleClicks;
  ASSERT_TRUE(registerClass(c));
  EXPECT_FALSE(registerClass(c));
  c.name = "MQPANEL";
  // Names that differ only in case count as the same class, so this is refused as a duplicate, and
  // an empty name is refused outright.
  EXPECT_FALSE(registerClass(c));
  c.name = "";
  EXPECT_FALSE(registerClass(c));
  WindowClass info;
  ASSERT_TRUE(classInfo("mqpanel", info));
  // The lookup ignores case, but the spelling used at registration is what comes back.
  EXPECT_STREQ(info.name, "mqPanel");
  EXPECT_EQ(info.style, kClassDoubleClicks);

  Spy& t = spy("t");
  Window w = topLevel(t, {0, 0, 50, 50});
  Window p = createWindow(0, "MqPanel", "", kStyleChild, 0, 0, 5, 5, w, 7, nullptr);
  char name[16];
  // The result counts the characters copied without the terminator: all 7 fit into 16 bytes, while
  // the 4-byte buffer below takes 3 and the closing zero.
  EXPECT_EQ(windowClassName(p, name, sizeof name), 7u);
  EXPECT_STREQ(name, "mqPanel");
  char small[4];
  EXPECT_EQ(windowClassName(p, small, sizeof small), 3u);
  EXPECT_STREQ(small, "mqP");
  EXPECT_FALSE(unregisterClass("mqPanel")) << "a window of the class exists";
  // The order matters: the class can be removed only once its last window is gone.
  destroyWindow(p);
  EXPECT_TRUE(unregisterClass("mqPanel"));
}

TEST_F(Geometry, UserDataPropertiesIdsAndText) {
  WindowClass plain;
  plain.name = "plain";
  plain.procedure = &defaultWindowProc;
  ASSERT_TRUE(registerClass(plain));
  Spy& t = spy("t");
  Window w = topLevel(t, {0, 0, 50, 50});
  Window c =
      createWindow(0, "plain", "label", kStyleChild | kStyleTabStop, 0, 0, 5, 5, w, 114, nullptr);
  EXPECT_EQ(windowId(c), 114u);
  EXPECT_EQ(childWithId(w, 114), c);
  EXPECT_EQ(childWithId(w, 115), nullptr);
  EXPECT_EQ(windowStyle(c) & kStyleTabStop, kStyleTabStop);
  // A property that was never set reads as 0, so a stored 0 cannot be told from a missing one by
  // reading it.
  EXPECT_EQ(property(w, "mqClient"), 0);
  EXPECT_TRUE(setProperty(w, "mqClient", (350 << 16) | 182));
  // Setting the same name again replaces the value, which removeProperty then hands back as it
  // deletes the entry.
  EXPECT_TRUE(setProperty(w, "mqClient", (700 << 16) | 364));
  EXPECT_EQ(property(w, "mqClient"), (700 << 16) | 364);
  EXPECT_EQ(removeProperty(w, "mqClient"), (700 << 16) | 364);
  EXPECT_EQ(property(w, "mqClient"), 0);
  EXPECT_FALSE(setProperty(w, "", 1));
  setWindowUserData(c, 99);
  EXPECT_EQ(windowUserData(c), 99);
  char text[8];
  EXPECT_EQ(windowText(c, text, sizeof text), 5u);
  EXPECT_STREQ(text, "label");
  EXPECT_TRUE(setWindowText(c, "cancelling..."));
  // The new text has 13 characters; 8 bytes leave room for 7 and the terminator, so it is cut
  // rather than refused.
  EXPECT_EQ(windowText(c, text, sizeof text), 7u);
  EXPECT_STREQ(text, "cancell");
  destroyWindow(c);
  // The handle is used after its window was destroyed on purpose: such reads must give 0, not fail
  // or return the old 99.
  EXPECT_EQ(windowUserData(c), 0);
  EXPECT_EQ(property(c, "x"), 0);
}

}  // namespace
}  // namespace zem::platform::testing
