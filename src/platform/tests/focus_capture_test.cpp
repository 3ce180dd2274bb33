// Keyboard focus, activation, and mouse capture, including what happens
// when the program loses the desktop's focus.

#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

using FocusCapture = PlatformTest;

TEST_F(FocusCapture, FocusMovesWithKillBeforeSetAndNamesTheOtherWindow) {
  Spy& t = spy("t");
  Spy& a = spy("a");
  Spy& b = spy("b");
  Window w = topLevel(t, {0, 0, 100, 100});
  Window ca = child(a, w, {0, 0, 10, 10});
  Window cb = child(b, w, {20, 0, 30, 10});
  Window seenByKill = nullptr, seenBySet = nullptr;
  b.answer = [&](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
    if (m == kMsgSetFocus) seenBySet = reinterpret_cast<Window>(wp);
    return std::nullopt;
  };
  a.answer = [&](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
    if (m == kMsgKillFocus) seenByKill = reinterpret_cast<Window>(wp);
    return std::nullopt;
  };
  setFocus(ca);
  // Drops what creation and the first setFocus logged, so the exact comparison below sees just the
  // move from ca to cb.
  log.clear();
  EXPECT_EQ(setFocus(cb), ca);
  EXPECT_EQ(log, (Log{"a killfocus", "b setfocus"}));
  // Each side is told of the other through wParam: the loser learns who gains the focus, the
  // gainer learns who had it.
  EXPECT_EQ(seenByKill, cb);
  EXPECT_EQ(seenBySet, ca);
  EXPECT_EQ(focusWindow(), cb);
  log.clear();
  setFocus(cb);
  EXPECT_TRUE(log.empty()) << "focusing the focus again sends nothing";
}

TEST_F(FocusCapture, FocusingAWindowActivatesItsTopLevelWindow) {
  Spy& one = spy("one");
  Spy& two = spy("two");
  Spy& kid = spy("kid");
  Window w1 = topLevel(one, {0, 0, 100, 100});
  Window w2 = topLevel(two, {200, 0, 300, 100});
  Window c1 = child(kid, w1, {0, 0, 10, 10});
  // The window created last is the active one, so focusing c1 has to bring about a change of
  // activation.
  EXPECT_EQ(activeWindow(), w2);
  log.clear();
  setFocus(c1);
  EXPECT_EQ(activeWindow(), w1);
  EXPECT_EQ(focusWindow(), c1);
  // Both windows get an activate message, the loser first. Activation then focuses the top-level
  // window itself, and only after that does the focus move on to the child, which is why "one"
  // gains and loses it in between.
  EXPECT_EQ(only({"activate", "focus"}), (Log{"two activate", "one activate", "two killfocus",
                                              "one setfocus", "one killfocus", "kid setfocus"}));
}

TEST_F(FocusCapture, ActivationGivesTheFocusBackToWhereItWas) {
  Spy& one = spy("one");
  Spy& two = spy("two");
  Spy& kid = spy("kid");
  Window w1 = topLevel(one, {0, 0, 100, 100});
  Window c1 = child(kid, w1, {0, 0, 10, 10});
  setFocus(c1);
  // Creating a visible top-level window takes activation and focus from c1 without a call to
  // setFocus.
  Window w2 = topLevel(two, {200, 0, 300, 100});
  EXPECT_EQ(focusWindow(), w2);
  // Only the top-level window is named here; that the focus lands on c1 shows it was remembered
  // for w1.
  setActiveWindow(w1);
  EXPECT_EQ(focusWindow(), c1);
}

TEST_F(FocusCapture, DisablingOrHidingTakesFocusAndCaptureAway) {
  Spy& t = spy("t");
  Spy& k = spy("k");
  Window w = topLevel(t, {0, 0, 100, 100});
  Window c = child(k, w, {0, 0, 10, 10});
  setFocus(c);
  setCapture(c);
  log.clear();
  // The result tells whether the window was disabled before the call: false here, true when it is
  // enabled again below.
  EXPECT_FALSE(enableWindow(w, false));
  EXPECT_EQ(focusWindow(), nullptr);
  EXPECT_EQ(captureWindow(), nullptr);
  // The child loses capture and focus although it is the parent that is disabled. Capture goes
  // first, then the focus, and the parent hears of its new state last.
  EXPECT_EQ(only({"capture", "focus", "enable"}),
            (Log{"k capturechanged", "k killfocus", "t enable"}));
  EXPECT_FALSE(isWindowEnabled(w));
  EXPECT_TRUE(isWindowEnabled(c)) << "the child's own state is unchanged";
  EXPECT_TRUE(enableWindow(w, true));
  EXPECT_EQ(focusWindow(), c) << "as after a modal dialog";
  EXPECT_EQ(captureWindow(), nullptr);
}

TEST_F(FocusCapture, CaptureChangesAreAnnouncedToTheLoser) {
  Spy& t = spy("t");
  Spy& a = spy("a");
  Spy& b = spy("b");
  Window w = topLevel(t, {0, 0, 100, 100});
  Window ca = child(a, w, {0, 0, 10, 10});
  Window cb = child(b, w, {20, 0, 30, 10});
  // Starts at -1 so that a message that never came differs from one naming no window, which would
  // carry 0.
  LParam announced = -1;
  a.answer = [&](Window, std::uint32_t m, WParam, LParam lp) -> std::optional<LResult> {
    if (m == kMsgCaptureChanged) announced = lp;
    return std::nullopt;
  };
  EXPECT_EQ(setCapture(ca), nullptr);
  EXPECT_EQ(setCapture(cb), ca);
  // lParam names the window that takes the capture over, so the loser can tell who has it now.
  EXPECT_EQ(announced, reinterpret_cast<LParam>(cb));
  EXPECT_EQ(captureWindow(), cb);
  log.clear();
  releaseCapture();
  EXPECT_EQ(only({"capture"}), (Log{"b capturechanged"}));
  EXPECT_EQ(captureWindow(), nullptr);
  log.clear();
  // With no capture held there is no loser, so a second release must send nothing.
  releaseCapture();
  EXPECT_TRUE(log.empty());
}

TEST_F(FocusCapture, CaptureRoutesMouseInputFromEverywhereInItsCoordinates) {
  Spy& t = spy("t");
  Spy& other = spy("other");
  Spy& k = spy("k");
  std::vector<Point> points;
  k.answer = [&](Window, std::uint32_t m, WParam, LParam lp) -> std::optional<LResult> {
    // The wheel is left out because its lParam holds a screen position, while the other mouse
    // messages carry client coordinates.
    if (m >= kMsgMouseFirst && m <= kMsgMouseLast && m != kMsgMouseWheel) {
      points.push_back({signedLow(static_cast<std::uintptr_t>(lp)),
                        signedHigh(static_cast<std::uintptr_t>(lp))});
    }
    return std::nullopt;
  };
  Window w = topLevel(t, {100, 100, 200, 200});
  topLevel(other, {400, 100, 500, 200});
  Window c = child(k, w, {10, 20, 30, 40});
  setCapture(c);
  log.clear();
  testdriver::moveMouse({450, 150});  // over the other window
  // Pumping between the two moves keeps them apart; without it they would be coalesced into one
  // message and the count of four points would not hold.
  testdriver::pump();
  testdriver::moveMouse({50, 60});  // over no window of ours
  testdriver::pressButton(0);
  testdriver::releaseButton(0);
  testdriver::pump();
  EXPECT_EQ(only({"mouse", "down", "up"}), (Log{"k mousemove", "k mousemove", "k ldown", "k lup"}));
  ASSERT_EQ(points.size(), 4u);
  // The child's client area begins at 100 + 10 = 110 and 100 + 20 = 120 on the screen, so (450,
  // 150) arrives as (340, 30), far outside its 20 x 20 area. (50, 60) arrives as (-60, -60), which
  // is why the halves of lParam must be read as signed.
  EXPECT_EQ(points[0], (Point{450 - 110, 150 - 120}));
  EXPECT_EQ(points[1], (Point{50 - 110, 60 - 120}));  // negative outside
  EXPECT_EQ(points[3], (Point{-60, -60}));
}

TEST_F(FocusCapture, LosingTheProgramFocusEndsCaptureAndFocus) {
  Spy& t = spy("t");
  Spy& k = spy("k");
  Window w = topLevel(t, {0, 0, 100, 100});
  Window c = child(k, w, {0, 0, 10, 10});
  setFocus(c);
  setCapture(c);
  log.clear();
  testdriver::loseFocus();
  testdriver::pump();
  EXPECT_EQ(captureWindow(), nullptr);
  EXPECT_EQ(focusWindow(), nullptr);
  EXPECT_EQ(foregroundWindow(), nullptr);
  // Capture ends first, then the window is deactivated, then the program as a whole is told, and
  // the focus goes last. The child, not the top-level window, gets the capture and focus messages
  // because it held both.
  EXPECT_EQ(only({"capture", "activate", "focus"}),
            (Log{"k capturechanged", "t activate", "t activateapp", "k killfocus"}));

  log.clear();
  testdriver::regainFocus(w);
  testdriver::pump();
  EXPECT_EQ(foregroundWindow(), w);
  EXPECT_EQ(focusWindow(), c) << "the focus returns to where it was";
  EXPECT_EQ(captureWindow(), nullptr) << "a lost capture stays lost";
}

TEST_F(FocusCapture, AClickActivatesUnlessTheWindowSaysNo) {
  Spy& one = spy("one");
  Spy& two = spy("two");
  Window w1 = topLevel(one, {0, 0, 100, 100});
  Window w2 = topLevel(two, {200, 0, 300, 100});
  ASSERT_EQ(activeWindow(), w2);
  log.clear();
  testdriver::moveMouse({50, 50});
  testdriver::pressButton(0);
  testdriver::releaseButton(0);
  testdriver::pump();
  EXPECT_EQ(activeWindow(), w1);
  // Both activate messages come before the press, so a handler for the button already runs in the
  // active window.
  EXPECT_EQ(only({"ldown", "activate"}), (Log{"two activate", "one activate", "one ldown"}));

  // From here on the second window answers the activation question with a refusal that does not
  // swallow the click.
  two.answer = [](Window, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
    if (m == kMsgMouseActivate) return kMouseNoActivate;
    return std::nullopt;
  };
  testdriver::moveMouse({250, 50});
  testdriver::pressButton(0);
  testdriver::releaseButton(0);
  testdriver::pump();
  EXPECT_EQ(activeWindow(), w1);
  EXPECT_EQ(log.back(), "two lup") << "the click itself still arrives";
}

TEST_F(FocusCapture, DestroyingTheActiveWindowActivatesItsOwner) {
  Spy& main = spy("main");
  Spy& popup = spy("popup");
  Window w = topLevel(main, {0, 0, 100, 100});
  // This spy is handed straight to createWindow, so its log is connected by hand, and before the
  // call so that messages sent during creation are recorded too.
  popup.log = &log;
  Window p = createWindow(0, "spy", "", kStylePopup | kStyleDialogFrame | kStyleVisible, 10, 10, 50,
                          50, w, 0, &popup);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(activeWindow(), p);
  EXPECT_EQ(focusWindow(), p);
  // The popup now holds activation, focus and capture at once. Destroying it must pass the first
  // two to the owner and simply end the third.
  setCapture(p);
  destroyWindow(p);
  EXPECT_EQ(activeWindow(), w);
  EXPECT_EQ(focusWindow(), w);
  EXPECT_EQ(captureWindow(), nullptr);
}

TEST_F(FocusCapture, ShowingWithoutActivationLeavesTheActiveWindow) {
  Spy& main = spy("main");
  Spy& list = spy("list");
  Window w = topLevel(main, {0, 0, 100, 100});
  list.log = &log;
  // Created without the visible style, so that showWindow, with its no-activate command, is what
  // first brings it up.
  Window l = createWindow(kExStyleTopmost | kExStyleToolWindow, "spy", "", kStylePopup, 0, 100, 50,
                          50, w, 0, &list);
  showWindow(l, kShowNoActivate);
  EXPECT_EQ(activeWindow(), w);
  EXPECT_TRUE(isWindowVisible(l));
  Window t = createWindow(kExStyleTransparent | kExStyleTopmost, "spy", "", kStylePopup, 0, 0, 10,
                          10, w, 0, nullptr);
  // kShow does not ask to stay inactive, so here it must be the window's own styles that prevent
  // activation.
  showWindow(t, kShow);
  EXPECT_EQ(activeWindow(), w) << "a tooltip is never activated";
}

TEST_F(FocusCapture, FocusGivenToADisabledWindowGoesToItsEnabledPopup) {
  // The main window is disabled while the progress window (or a dialog) is
  // up; the desktop may still hand its focus to the main window.
  Spy& main = spy("main");
  Spy& popup = spy("popup");
  Window w = topLevel(main, {0, 0, 200, 200});
  popup.log = &log;
  Window p = createWindow(0, "spy", "", kStylePopup | kStyleDialogFrame | kStyleVisible, 20, 20,
                          100, 60, w, 0, &popup);
  ASSERT_NE(p, nullptr);
  // Only the owner is disabled; the popup stays enabled and is therefore the window that can take
  // the focus in its place.
  enableWindow(w, false);
  testdriver::pump();
  ASSERT_EQ(activeWindow(), p);

  struct Case {
    const char* what;
    bool focusedBefore;
  };
  // The second case follows on from the first: the popup already has the focus when the desktop
  // activates the disabled main window again, and the popup must keep it.
  for (const Case c : {Case{"while another program has the focus", false},
                       Case{"while ZEM has it", true}}) {
    SCOPED_TRACE(c.what);
    if (!c.focusedBefore) {
      testdriver::loseFocus();
      testdriver::pump();
      ASSERT_EQ(foregroundWindow(), nullptr);
    }
    // Names the disabled window on purpose; the checks below expect the popup to be active,
    // foreground and focused instead.
    testdriver::regainFocus(w);
    testdriver::pump();
    EXPECT_EQ(activeWindow(), p);
    EXPECT_EQ(foregroundWindow(), p);
    EXPECT_EQ(focusWindow(), p);
  }
  // Keys now reach the popup.
  std::vector<std::string> keys;
  // Checking the focus window alone would not show that input follows it, so a real key is sent as
  // well. Only the press is recorded, hence the single entry expected.
  popup.answer = [&](Window, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
    if (m == kMsgKeyDown) keys.push_back("down");
    return std::nullopt;
  };
  testdriver::pressKey('A');
  testdriver::releaseKey('A');
  testdriver::pump();
  EXPECT_EQ(keys, (std::vector<std::string>{"down"}));
}

}  // namespace
}  // namespace zem::platform::testing
