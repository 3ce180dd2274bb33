// Invalidation, paint coalescing, erasing, and how child windows' pixels
// are composited into what the desktop shows of their top-level window.

#include "platform/draw.h"
#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

// Each window in a test gets its own colour, so a shown pixel tells which window it came from.
constexpr Colour kRed = rgb(255, 0, 0);
constexpr Colour kGreen = rgb(0, 255, 0);
constexpr Colour kBlue = rgb(0, 0, 255);
constexpr Colour kGrey = rgb(128, 128, 128);

// A spy that paints its whole client area in one colour and records the
// painted rectangle.
struct Painter {
  explicit Painter(Colour c) : colour(c) {}
  Colour colour;
  // One entry is added per kMsgPaint, so the size counts paints.
  std::vector<Rect> painted;
  // Whether beginPaint reported an erase that was asked for but that nobody carried out.
  std::vector<bool> erasePending;

  // The answer keeps a pointer to this Painter, which must stay in place while its window can be
  // painted. The colour is read at each paint, so a test can change it between paints.
  Answer answer() {
    return [this](Window w, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
      if (m != kMsgPaint) return std::nullopt;
      PaintInfo info;
      Canvas canvas = beginPaint(w, info);
      painted.push_back(info.paint);
      erasePending.push_back(info.erase);
      fillRect(canvas, clientRect(w), colour);
      endPaint(w, info);
      // Returning a value keeps kMsgPaint from the default procedure; nullopt above hands other
      // messages on to it.
      return 0;
    };
  }
};

using Paint = PlatformTest;

TEST_F(Paint, ManyInvalidationsGiveOnePaintOfTheirUnion) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  Window w = topLevel(a, {100, 100, 200, 180});
  // topLevel pumps, so paints made while showing the window are dropped here.
  p.painted.clear();
  Rect first{10, 10, 20, 20};
  invalidateRect(w, &first, false);
  Rect second{50, 5, 60, 15};
  invalidateRect(w, &second, false);
  Rect outside{90, 70, 500, 500};  // clipped to the 100 x 80 client area
  invalidateRect(w, &outside, false);
  testdriver::pump();
  ASSERT_EQ(p.painted.size(), 1u);
  // The first two rectangles join to {10, 5, 60, 20}. The third is cut to {90, 70, 100, 80}, which
  // stretches the union to {10, 5, 100, 80}.
  EXPECT_EQ(p.painted[0], (Rect{10, 5, 100, 80}));
  testdriver::pump();
  EXPECT_EQ(p.painted.size(), 1u) << "a validated window is not painted again";
}

// Invalidating before each post must not slip a paint in between: both requests merge into one
// paint after the second message.
TEST_F(Paint, PaintWaitsUntilThePostedMessagesAreDone) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  Window w = topLevel(a, {0, 0, 50, 50});
  log.clear();
  invalidateRect(w, nullptr, false);
  postMessage(w, kMsgApp + 1, 0, 0);
  invalidateRect(w, nullptr, false);
  postMessage(w, kMsgApp + 2, 0, 0);
  testdriver::pump();
  EXPECT_EQ(only({"app+", "paint"}), (Log{"a app+1", "a app+2", "a paint"}));
}

TEST_F(Paint, UpdateWindowPaintsAtOnceAndValidateCancels) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  Window w = topLevel(a, {0, 0, 50, 50});
  p.painted.clear();
  invalidateRect(w, nullptr, false);
  // updateWindow paints without a pump. The second call finds nothing invalid and does nothing.
  updateWindow(w);
  EXPECT_EQ(p.painted.size(), 1u);
  updateWindow(w);
  EXPECT_EQ(p.painted.size(), 1u);
  invalidateRect(w, nullptr, false);
  // A null rectangle validates the whole client area, so the paint that was pending is dropped.
  validateRect(w, nullptr);
  testdriver::pump();
  EXPECT_EQ(p.painted.size(), 1u);
}

TEST_F(Paint, EraseUsesTheClassBackgroundBeforeThePaint) {
  WindowClass c;
  c.name = "grey";
  c.procedure = &spyProc;
  c.hasBackground = true;
  c.background = kGrey;
  ASSERT_TRUE(registerClass(c));
  Spy& a = spy("a");
  Window w = createWindow(0, "grey", "", kStyleVisible, 10, 10, 30, 20, nullptr, 0, &a);
  ASSERT_NE(w, nullptr);
  testdriver::pump();
  // spyProc logs a message on arrival, before the default procedure handles it. The erase is sent
  // during that handling, so its entry comes second.
  EXPECT_EQ(only({"erase", "paint"}), (Log{"a paint", "a erase"}));  // erase inside paint
  EXPECT_EQ(testdriver::shownPixel(w, {0, 0}), kGrey);
  // The last pixel of the 30 x 20 window, since right and bottom edges are exclusive.
  EXPECT_EQ(testdriver::shownPixel(w, {29, 19}), kGrey);
}

TEST_F(Paint, EraseFlagReportsAnUnhandledErase) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  Window w = topLevel(a, {0, 0, 20, 20});
  p.erasePending.clear();
  invalidateRect(w, nullptr, true);
  // Pumping between the two invalidations keeps them from merging, so each paint reports its own
  // erase flag.
  testdriver::pump();
  invalidateRect(w, nullptr, false);
  testdriver::pump();
  EXPECT_EQ(p.erasePending, (std::vector<bool>{true, false}));  // "spy" has no background
}

// A window created without kStyleVisible gets no paint from the pump, but the need is kept:
// showing it gives exactly one.
TEST_F(Paint, HiddenWindowsWaitUntilShown) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  a.log = &log;
  Window w = createWindow(0, "spy", "", 0, 0, 0, 20, 20, nullptr, 0, &a);
  testdriver::pump();
  EXPECT_TRUE(p.painted.empty());
  showWindow(w, kShow);
  testdriver::pump();
  EXPECT_EQ(p.painted.size(), 1u);
  EXPECT_EQ(testdriver::shownPixel(w, {5, 5}), kRed);
}

TEST_F(Paint, ChildrenAreCompositedAtTheirPlaceAndClippedToTheirParent) {
  Painter top(kGrey), mid(kGreen), deep(kBlue);
  Spy& t = spy("t", top.answer());
  Spy& m = spy("m", mid.answer());
  Spy& d = spy("d", deep.answer());
  Window w = topLevel(t, {200, 100, 260, 150});
  Window c = child(m, w, {10, 5, 40, 25});
  // Child rectangles are relative to the parent. This one starts at (10 + 20, 5 + 10) = (30, 15)
  // in the top-level window and would reach (60, 45), but its parent ends at (40, 25). The pixels
  // checked below lie on either side of these edges.
  child(d, c, {20, 10, 50, 40});  // reaches past its parent
  testdriver::pump();
  EXPECT_EQ(testdriver::shownPixel(w, {9, 5}), kGrey);
  EXPECT_EQ(testdriver::shownPixel(w, {10, 5}), kGreen);
  EXPECT_EQ(testdriver::shownPixel(w, {29, 14}), kGreen);
  EXPECT_EQ(testdriver::shownPixel(w, {30, 15}), kBlue);
  EXPECT_EQ(testdriver::shownPixel(w, {39, 24}), kBlue);
  EXPECT_EQ(testdriver::shownPixel(w, {40, 24}), kGrey) << "clipped to the parent";
  EXPECT_EQ(testdriver::shownPixel(w, {39, 25}), kGrey);
}

TEST_F(Paint, ALaterSiblingCoversAnEarlierOne) {
  Painter top(kGrey), first(kGreen), second(kBlue);
  Spy& t = spy("t", top.answer());
  Spy& a = spy("a", first.answer());
  Spy& b = spy("b", second.answer());
  Window w = topLevel(t, {0, 0, 60, 40});
  Window ca = child(a, w, {0, 0, 30, 30});
  child(b, w, {20, 0, 50, 30});
  testdriver::pump();
  // The siblings overlap from x = 20 to 29. The one created later wins there until the first is
  // brought to the top, which turns x = 25 green.
  EXPECT_EQ(testdriver::shownPixel(w, {19, 0}), kGreen);
  EXPECT_EQ(testdriver::shownPixel(w, {20, 0}), kBlue);
  bringWindowToTop(ca);
  testdriver::pump();
  EXPECT_EQ(testdriver::shownPixel(w, {25, 0}), kGreen);
}

TEST_F(Paint, HidingOrMovingAChildRepaintsWhatItUncovers) {
  Painter top(kGrey), kid(kGreen);
  Spy& t = spy("t", top.answer());
  Spy& k = spy("k", kid.answer());
  Window w = topLevel(t, {0, 0, 60, 40});
  Window c = child(k, w, {10, 10, 20, 20});
  testdriver::pump();
  top.painted.clear();
  moveWindow(c, 30, 10, 10, 10, true);
  testdriver::pump();
  ASSERT_EQ(top.painted.size(), 1u);
  // The parent repaints only the old place of the child, not its whole client area or the child's
  // new place.
  EXPECT_EQ(top.painted[0], (Rect{10, 10, 20, 20}));
  EXPECT_EQ(testdriver::shownPixel(w, {15, 15}), kGrey);
  EXPECT_EQ(testdriver::shownPixel(w, {35, 15}), kGreen);
  showWindow(c, kShowHide);
  testdriver::pump();
  EXPECT_EQ(testdriver::shownPixel(w, {35, 15}), kGrey);
  EXPECT_FALSE(isWindowVisible(c));
}

TEST_F(Paint, AChildOfAHiddenParentIsNotPainted) {
  Painter top(kGrey), kid(kGreen);
  Spy& t = spy("t", top.answer());
  Spy& k = spy("k", kid.answer());
  Window w = topLevel(t, {0, 0, 60, 40});
  Window c = child(k, w, {10, 10, 20, 20});
  testdriver::pump();
  showWindow(w, kShowHide);
  kid.painted.clear();
  invalidateRect(c, nullptr, false);
  testdriver::pump();
  EXPECT_TRUE(kid.painted.empty());
  // The child was not hidden itself; visibility also depends on its parent.
  EXPECT_FALSE(isWindowVisible(c));
}

TEST_F(Paint, ACanvasOutsidePaintReachesTheScreenOnRelease) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 20, 20});
  testdriver::pump();
  Canvas canvas = windowCanvas(w);
  // Covers x 2 to 3 and y 3 to 4, so (3, 4) is its last pixel and (4, 4) lies just outside.
  fillRect(canvas, {2, 3, 4, 5}, kBlue);
  releaseCanvas(w, canvas);
  testdriver::pump();
  EXPECT_EQ(testdriver::shownPixel(w, {3, 4}), kBlue);
  EXPECT_NE(testdriver::shownPixel(w, {4, 4}), kBlue);
}

TEST_F(Paint, ResizingKeepsPixelsAndRepaintsTheWhole) {
  Painter p(kRed);
  Spy& a = spy("a", p.answer());
  Window w = topLevel(a, {0, 0, 20, 20});
  testdriver::pump();
  p.painted.clear();
  p.colour = kBlue;
  Rect outer = windowRect(w);
  // The size given is that of the whole window, so adding 10 to the outer width widens the client
  // area from 20 to 30. kPosNoMove makes the two zeros for the position irrelevant.
  setWindowPos(w, 0, 0, rectWidth(outer) + 10, rectHeight(outer), kPosNoMove | kPosNoZOrder);
  EXPECT_EQ(clientRect(w), (Rect{0, 0, 30, 20}));
  testdriver::pump();
  ASSERT_EQ(p.painted.size(), 1u);
  // The paint covers the old area as well as the new strip from x = 20 to 30.
  EXPECT_EQ(p.painted[0], (Rect{0, 0, 30, 20}));
  EXPECT_EQ(testdriver::shownPixel(w, {29, 19}), kBlue);
}

}  // namespace
}  // namespace zem::platform::testing
