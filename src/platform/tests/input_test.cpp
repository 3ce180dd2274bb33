// Mouse, wheel and keyboard input as the windows receive it.

#include "platform/keys.h"
#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

struct Received {
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
};

class Input : public PlatformTest {
 protected:
  // Gives a spy a handler that appends mouse and key messages to out and then declines to answer
  // them. The handler holds a reference, so out must stay alive while input can reach the spy. Two
  // spies may share one vector when only the total matters.
  Answer recordInto(std::vector<Received>& out) {
    return [&out](Window, std::uint32_t m, WParam wp, LParam lp) -> std::optional<LResult> {
      // Characters lie within the key range but come from translating a key press; recording them
      // would upset the exact counts of key messages.
      const bool character = m == kMsgChar || m == kMsgSysChar;
      if ((m >= kMsgMouseFirst && m <= kMsgMouseLast) ||
          (m >= kMsgKeyFirst && m <= kMsgKeyLast && !character)) {
        out.push_back({m, wp, lp});
      }
      return std::nullopt;
    };
  }
};

TEST_F(Input, MouseMessagesCarryClientPositionAndButtons) {
  std::vector<Received> got;
  Spy& t = spy("t");
  Spy& k = spy("k", recordInto(got));
  Window w = topLevel(t, {100, 100, 300, 300});
  child(k, w, {20, 30, 120, 130});
  testdriver::moveMouse({125, 135});
  testdriver::pump();
  testdriver::pressButton(0);
  testdriver::moveMouse({126, 137});
  testdriver::pressButton(1);
  testdriver::releaseButton(0);
  testdriver::releaseButton(1);
  testdriver::pump();
  // One move from the first pump, then press, move, press, release, release. The second move
  // stands between two button events and is kept in its place.
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].message, kMsgMouseMove);
  // The child's client area begins at (120, 130) on the screen, so (125, 135) is (5, 5) and (126,
  // 137) is (6, 7).
  EXPECT_EQ(got[0].lParam, packPoint(5, 5));
  EXPECT_EQ(got[0].wParam, 0u);
  EXPECT_EQ(got[1].message, kMsgLButtonDown);
  // wParam shows the buttons as they are after the event: a press includes its own button, a
  // release no longer does.
  EXPECT_EQ(got[1].wParam, kMouseKeyLeft);
  EXPECT_EQ(got[2].message, kMsgMouseMove);
  EXPECT_EQ(got[2].lParam, packPoint(6, 7));
  EXPECT_EQ(got[2].wParam, kMouseKeyLeft);
  EXPECT_EQ(got[3].message, kMsgRButtonDown);
  EXPECT_EQ(got[3].wParam, kMouseKeyLeft | kMouseKeyRight);
  EXPECT_EQ(got[4].message, kMsgLButtonUp);
  EXPECT_EQ(got[4].wParam, kMouseKeyRight);
  EXPECT_EQ(got[5].message, kMsgRButtonUp);
  EXPECT_EQ(got[5].wParam, 0u);
}

TEST_F(Input, RunsOfMovesAreCoalescedToTheLatest) {
  std::vector<Received> got;
  Spy& t = spy("t", recordInto(got));
  topLevel(t, {0, 0, 100, 100});
  for (int i = 1; i <= 10; ++i) testdriver::moveMouse({i, i});
  testdriver::pump();
  // Ten moves were made without a pump in between, so one message arrives, carrying the last
  // position.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lParam, packPoint(10, 10));
  EXPECT_EQ(cursorPosition(), (Point{10, 10}));
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndOnlyCloseTogether) {
  std::vector<Received> plain, doubled;
  Spy& t = spy("t");
  Spy& p = spy("p", recordInto(plain));
  Spy& d = spy("d", recordInto(doubled));
  Window w = topLevel(t, {0, 0, 200, 100});
  child(p, w, {0, 0, 100, 100});
  child(d, w, {100, 0, 200, 100}, 0, "spyDouble");
  auto clickAt = [](Point at) {
    testdriver::moveMouse(at);
    testdriver::pressButton(0);
    testdriver::releaseButton(0);
    testdriver::pump();
  };
  // Reduces a record to its presses, single or double, since moves and releases arrive in between
  // and do not matter here.
  auto downs = [](const std::vector<Received>& r) {
    std::vector<std::uint32_t> out;
    for (auto& e : r) {
      if (e.message == kMsgLButtonDown || e.message == kMsgLButtonDoubleClick) {
        out.push_back(e.message);
      }
    }
    return out;
  };
  // Two quick clicks on the same spot must stay two plain presses, because this window's class did
  // not ask for double clicks.
  clickAt({10, 10});
  clickAt({10, 10});
  EXPECT_EQ(downs(plain), (std::vector<std::uint32_t>{kMsgLButtonDown, kMsgLButtonDown}));
  clickAt({150, 50});
  clickAt({152, 48});  // within 2 pixels
  // The double click used up the first two clicks, so this one counts as a new first click
  // although it is close in both time and place.
  clickAt({152, 48});  // a third click starts over
  clickAt({160, 50});  // too far from the last
  testdriver::pass(600);
  // Same spot as the click before, so only the 600 ms that passed can keep it from being a double
  // click.
  clickAt({160, 50});  // too late
  EXPECT_EQ(downs(doubled),
            (std::vector<std::uint32_t>{kMsgLButtonDown, kMsgLButtonDoubleClick, kMsgLButtonDown,
                                        kMsgLButtonDown, kMsgLButtonDown}));
}

TEST_F(Input, WheelGoesToTheFocusWithTheScreenPosition) {
  std::vector<Received> got, under;
  Spy& t = spy("t");
  Spy& f = spy("f", recordInto(got));
  Spy& u = spy("u", recordInto(under));
  Window w = topLevel(t, {100, 100, 300, 300});
  Window focus = child(f, w, {0, 0, 50, 50});
  child(u, w, {100, 100, 200, 200});
  setFocus(focus);
  // The pointer is put over u, at (150, 150) in the parent's client area and well outside f, so
  // focus and pointer name different windows.
  testdriver::moveMouse({250, 250});
  testdriver::pump();
  // Removes input recorded during the setup, as the loop below accepts nothing but wheel messages.
  got.clear();
  testdriver::turnWheel(-240);
  testdriver::pump();
  // A desktop may deliver the two notches one by one.
  ASSERT_FALSE(got.empty());
  std::int32_t total = 0;
  for (const auto& e : got) {
    EXPECT_EQ(e.message, kMsgMouseWheel);
    // The wheel carries the screen position; translated to f's client area it would be (150, 150).
    EXPECT_EQ(e.lParam, packPoint(250, 250));
    // The turn is in the signed upper half of wParam. Summing accepts one message of -240 as well
    // as two of -120.
    total += signedHigh(e.wParam);
  }
  EXPECT_EQ(total, -240);
  for (const auto& e : under) {
    EXPECT_NE(e.message, kMsgMouseWheel) << "the window under the pointer gets no wheel";
  }
}

TEST_F(Input, WithoutTheProgramFocusTheWheelGoesToTheWindowUnderThePointer) {
  std::vector<Received> got, under;
  Spy& t = spy("t");
  Spy& f = spy("f", recordInto(got));
  Spy& u = spy("u", recordInto(under));
  Window w = topLevel(t, {100, 100, 300, 300});
  Window focus = child(f, w, {0, 0, 50, 50});
  child(u, w, {100, 100, 200, 200});
  setFocus(focus);
  // Focus was set on f first, so that f is the window that would wrongly get the wheel if the lost
  // program focus were ignored.
  testdriver::loseFocus();
  testdriver::moveMouse({250, 250});
  testdriver::pump();
  under.clear();
  testdriver::turnWheel(120);
  testdriver::pump();
  std::int32_t total = 0;
  for (const auto& e : under) {
    // Other mouse messages may still reach the window under the pointer, so they are skipped
    // rather than counted as errors.
    if (e.message != kMsgMouseWheel) continue;
    EXPECT_EQ(e.lParam, packPoint(250, 250));
    total += signedHigh(e.wParam);
  }
  EXPECT_EQ(total, 120);
  for (const auto& e : got) {
    EXPECT_NE(e.message, kMsgMouseWheel) << "the window that had the focus";
  }
}

TEST_F(Input, KeysAndButtonsNoWindowTookAreUpInTheKeyState) {
  Spy& t = spy("t");
  Spy& k = spy("k");
  Window w = topLevel(t, {0, 0, 100, 100});
  Window c = child(k, w, {0, 0, 100, 100});
  struct Case {
    const char* what;
    std::uint32_t key;  // 0: the left button
    bool loseFocus;     // else the window is disabled before the release
  };
  const Case cases[] = {{"key released at a disabled window", 'A', false},
                        {"button released at a disabled window", 0, false},
                        {"key held while another program took the focus", 'B', true},
                        {"button held while another program took the focus", 0, true}};
  for (const Case& x : cases) {
    SCOPED_TRACE(x.what);
    // Each case leaves the window disabled or the program without focus, so both are restored
    // here, and only then can the child take the focus again.
    testdriver::regainFocus(w);
    enableWindow(w, true);
    setFocus(c);
    testdriver::moveMouse({50, 50});
    testdriver::pump();
    const std::uint32_t key = x.key ? x.key : kKeyLeftButton;
    if (x.key) {
      testdriver::pressKey(x.key);
    } else {
      testdriver::pressButton(0);
    }
    testdriver::pump();
    // A negative state means the key is down. This checks that the press was really taken, without
    // which the final check would pass for nothing.
    ASSERT_LT(keyState(key), 0);
    if (x.loseFocus) {
      testdriver::loseFocus();
      testdriver::pump();
    } else {
      // Disabling comes between press and release, so no window receives the release, yet the key
      // state has to follow it.
      enableWindow(w, false);
    }
    if (x.key) {
      testdriver::releaseKey(x.key);
    } else {
      testdriver::releaseButton(0);
    }
    testdriver::pump();
    // Zero or more means up; a key stuck down here would affect later input.
    EXPECT_GE(keyState(key), 0);
  }
}

TEST_F(Input, KeysGoToTheFocusWithTransitionFlags) {
  std::vector<Received> got;
  Spy& t = spy("t");
  Spy& k = spy("k", recordInto(got));
  Window w = topLevel(t, {0, 0, 100, 100});
  // The child with the focus lies at (50, 50), away from the pointer at (5, 5), so delivery there
  // can only come from the focus.
  setFocus(child(k, w, {50, 50, 60, 60}));
  testdriver::moveMouse({5, 5});  // the pointer's place does not matter
  testdriver::pressKey('D');
  testdriver::releaseKey('D');
  testdriver::pump();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, kMsgKeyDown);
  EXPECT_EQ(got[0].wParam, 'D');
  // A first press carries neither flag, while a release carries both, since the key was down just
  // before it.
  EXPECT_EQ(got[0].lParam & (kKeyFlagWasDown | kKeyFlagReleased), 0);
  EXPECT_EQ(got[1].message, kMsgKeyUp);
  EXPECT_EQ(got[1].lParam & (kKeyFlagWasDown | kKeyFlagReleased),
            static_cast<LParam>(kKeyFlagWasDown | kKeyFlagReleased));
}

TEST_F(Input, TranslationTypesCharactersOfCharacterKeysOnly) {
  std::string typed;
  Spy& t = spy("t", [&](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
    if (m == kMsgChar) typed += static_cast<char>(wp);
    return std::nullopt;
  });
  Window w = topLevel(t, {0, 0, 100, 100});
  setFocus(w);
  // The letter without Shift gives a lower-case "a", then come "1" and the space; the arrow and F1
  // are sent to show that they type nothing.
  for (std::uint32_t k : {std::uint32_t{'A'}, std::uint32_t{'1'}, kKeyLeft, kKeySpace, kKeyF1}) {
    testdriver::pressKey(k);
    testdriver::releaseKey(k);
  }
  // Shift is held over both keys, turning B into a capital and 2 into "@", the last two characters
  // expected.
  testdriver::pressKey(kKeyShift);
  testdriver::pressKey('B');
  testdriver::releaseKey('B');
  testdriver::pressKey('2');
  testdriver::releaseKey('2');
  testdriver::releaseKey(kKeyShift);
  testdriver::pump();
  EXPECT_EQ(typed, "a1 B@");
}

TEST_F(Input, AltMakesSystemKeysButCtrlAltDoesNot) {
  std::vector<Received> got;
  Spy& t = spy("t", recordInto(got));
  Window w = topLevel(t, {0, 0, 100, 100});
  setFocus(w);
  struct Case {
    std::vector<std::uint32_t> held;
    std::uint32_t expected;
  };
  for (const Case& c :
       {Case{{}, kMsgKeyDown}, Case{{kKeyAlt}, kMsgSysKeyDown},
        Case{{kKeyControl, kKeyAlt}, kMsgKeyDown}, Case{{kKeyControl}, kMsgKeyDown}}) {
    for (auto k : c.held) testdriver::pressKey(k);
    testdriver::pump();
    // The modifiers sent key messages of their own; clearing them makes got[0] the message for D.
    got.clear();
    testdriver::pressKey('D');
    testdriver::pump();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].message, c.expected);
    testdriver::releaseKey('D');
    // Releasing the modifiers lets the next case start with nothing held.
    for (auto k : c.held) testdriver::releaseKey(k);
    testdriver::pump();
  }
}

TEST_F(Input, KeyStateFollowsTheMessagesTaken) {
  Spy& t = spy("t");
  std::vector<bool> controlDuringD;
  t.answer = [&](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
    if (m == kMsgKeyDown && wp == 'D') controlDuringD.push_back(keyState(kKeyControl) < 0);
    return std::nullopt;
  };
  Window w = topLevel(t, {0, 0, 100, 100});
  setFocus(w);
  testdriver::pressKey(kKeyControl);
  testdriver::pressKey('D');
  testdriver::releaseKey('D');
  testdriver::releaseKey(kKeyControl);
  testdriver::pressKey('D');
  // All five events are waiting before the first is handled, and Control is already up by then.
  // The handler must still see it down for the first D and up for the second, so the state has to
  // advance with each message taken.
  testdriver::pump();
  EXPECT_EQ(controlDuringD, (std::vector<bool>{true, false}));
  // The second D was pressed but not yet released, so it still counts as down.
  EXPECT_LT(keyState('D'), 0);
  testdriver::releaseKey('D');
  testdriver::pump();
  EXPECT_GE(keyState('D'), 0);
}

TEST_F(Input, DisabledWindowsGetNoInput) {
  std::vector<Received> got;
  Spy& t = spy("t", recordInto(got));
  Spy& k = spy("k", recordInto(got));
  Window w = topLevel(t, {0, 0, 100, 100});
  Window c = child(k, w, {0, 0, 50, 50});
  enableWindow(c, false);
  testdriver::moveMouse({10, 10});  // over the disabled child: the parent gets it
  testdriver::pump();
  // Both spies write to the same vector, so a size of 1 also shows that the move was not delivered
  // twice.
  ASSERT_EQ(got.size(), 1u);
  enableWindow(w, false);
  got.clear();
  // This point lies outside the child, over the parent itself, which is now disabled as well, so
  // there is no enabled window left to pass the input to.
  testdriver::moveMouse({60, 60});
  testdriver::pressButton(0);
  testdriver::releaseButton(0);
  testdriver::pressKey('A');
  testdriver::pump();
  EXPECT_TRUE(got.empty());
}

TEST_F(Input, TheClassCursorIsShownOverAWindowUnlessTheParentDecides) {
  WindowClass c;
  c.name = "hand";
  c.procedure = &spyProc;
  c.cursor = systemCursor(kCursorHand);
  ASSERT_TRUE(registerClass(c));
  Spy& t = spy("t");
  Spy& k = spy("k");
  Window w = topLevel(t, {0, 0, 100, 100});
  k.log = &log;
  ASSERT_NE(createWindow(0, "hand", "", kStyleChild | kStyleVisible, 0, 0, 50, 50, w, 0, &k),
            nullptr);
  // Neither spy answers the cursor message yet, so the cursor of the class under the pointer is
  // used.
  testdriver::moveMouse({10, 10});
  testdriver::pump();
  EXPECT_EQ(currentCursor(), systemCursor(kCursorHand));
  // The parent now sets a cursor itself and returns 1, which ends the matter before the child's
  // class cursor is applied.
  t.answer = [](Window, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
    if (m == kMsgSetCursor) {
      setCursor(systemCursor(kCursorWait));
      return 1;
    }
    return std::nullopt;
  };
  // One pixel further is enough to raise the cursor question again; the pointer is still over the
  // child.
  testdriver::moveMouse({11, 10});
  testdriver::pump();
  EXPECT_EQ(currentCursor(), systemCursor(kCursorWait));
  // An unknown cursor number gives null instead of some default cursor.
  EXPECT_EQ(systemCursor(12345), nullptr);
}

}  // namespace
}  // namespace zem::platform::testing
