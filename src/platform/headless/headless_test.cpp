// What only the headless backend offers: a clock that tests move, an idle
// hook, a desktop the test sets up, and the record of what it would show.

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/message_loop.h"

namespace zem::platform::headless {
namespace {

// The fixture starts a fresh platform for each test and registers a window class whose procedure
// writes messages into the test's log. Tests then inject input or move the clock, let the loop
// run, and check the log, the clock and the recorded desktop state. The three vectors grow
// together, so one index finds a message and both its parameters. File-level variables link the
// plain procedure to the running test.
struct Seen {
  std::vector<std::uint32_t> messages;
  std::vector<WParam> wParams;
  std::vector<LParam> lParams;
};
// Points at the running fixture's log and is null between tests, when the procedure records
// nothing.
Seen* seen = nullptr;
Rect lastSuggested;

LResult recordProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
  // The lParam only points at the rectangle, so it is copied while the message is being handled.
  if (m == kMsgDpiChanged) lastSuggested = *reinterpret_cast<const Rect*>(lp);
  // These three are left out of the log but still get the default handling below.
  if (seen && m != kMsgSetCursor && m != kMsgMouseActivate && m != kMsgNcCreate) {
    seen->messages.push_back(m);
    seen->wParams.push_back(wp);
    seen->lParams.push_back(lp);
  }
  return defaultWindowProc(w, m, wp, lp);
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startPlatform());
    EXPECT_STREQ(platformBackendName(), "headless");
    WindowClass c;
    c.name = "rec";
    c.procedure = &recordProc;
    ASSERT_TRUE(registerClass(c));
    // Set last, once the platform and the class are ready.
    seen = &log;
  }
  void TearDown() override {
    // Shutdown comes before the pointer is cleared, so messages sent during it still find a live
    // log; clearing it afterwards keeps it from outlasting the fixture.
    shutdownPlatform();
    seen = nullptr;
  }
  // Takes corners, while createWindow takes a size: {10, 20, 110, 70} becomes 100 by 50 at (10,
  // 20). With a parent, the position counts from the parent's client area.
  Window make(Rect client, std::uint32_t style = kStyleVisible, Window parent = nullptr) {
    return createWindow(0, "rec", "", style, client.left, client.top, rectWidth(client),
                        rectHeight(client), parent, 0, nullptr);
  }
  std::size_t count(std::uint32_t message) const {
    return static_cast<std::size_t>(std::count(log.messages.begin(), log.messages.end(), message));
  }
  Seen log;
};

TEST_F(Headless, TheClockDrivesTheTickCount) {
  EXPECT_EQ(tickCount(), 0u);
  advanceClock(1234);
  EXPECT_EQ(tickCount(), 1234u);
  EXPECT_EQ(clockNow(), 1234u);
}

TEST_F(Headless, MissedTimerPeriodsGiveOneTimerMessage) {
  Window w = make({0, 0, 10, 10});
  setTimer(w, 1, 50);
  pump();
  // Drops what creating and first painting the window logged, so that the counts start from here.
  log = {};
  advanceClock(260);  // five periods pass while the loop does not run
  pump();
  EXPECT_EQ(count(kMsgTimer), 1u);
  // The period restarts from the late dispatch: the next timer is due at 310, not at 300 as a
  // fixed grid from 0 would give.
  EXPECT_EQ(timeUntilNextTimer(), 50u);
}

TEST_F(Headless, RunForStopsAtEachTimerOnTheWay) {
  Window w = make({0, 0, 10, 10});
  setTimer(w, 1, 60);
  runFor(250);
  // Unlike one big advanceClock, each period gets its own message because the clock stops there.
  EXPECT_EQ(count(kMsgTimer), 4u);  // at 60, 120, 180, 240
  EXPECT_EQ(clockNow(), 250u);
}

TEST_F(Headless, TheIdleHookDrivesARealMessageLoop) {
  Window w = make({100, 100, 200, 200});
  struct Script {
    int step = 0;
    Window window;
  } script{0, w};
  setIdleHook(
      [](void* context) {
        auto* s = static_cast<Script*>(context);
        // One step per idle call: the click is fully handled before the clock moves, and the timer
        // message before the quit is posted.
        switch (s->step++) {
          case 0:
            click({150, 150});
            break;
          case 1:
            advanceClock(100);
            break;
          default:
            postQuitMessage(7);
            break;
        }
      },
      &script);
  // Set at time 0, so the second step's 100 ms make it due exactly once.
  setTimer(w, 9, 100);
  Message m;
  int result;
  while ((result = getMessage(m)) > 0) {
    translateMessage(m);
    dispatchMessage(m);
  }
  EXPECT_EQ(result, 0);
  // The quit message fills m even though getMessage returns 0, and its wParam holds the exit code.
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(count(kMsgLButtonDown), 1u);
  EXPECT_EQ(count(kMsgTimer), 1u);
  EXPECT_EQ(clockNow(), 100u);
}

// An application's own loop, with a step of its own before dispatching (as
// accelerators or dialog navigation are): F1 is taken by the loop and never
// reaches a window.
struct AppLoop {
  std::size_t loopKeys = 0;
  std::size_t runs = 0;
  static void run(void* context) {
    auto* app = static_cast<AppLoop*>(context);
    app->runs += 1;
    Message m;
    // Ends on the quit message (0) and also on the error result (-1) given when no platform is
    // running.
    while (getMessage(m) > 0) {
      if (m.message == kMsgKeyDown && m.wParam == kKeyF1) {
        app->loopKeys += 1;
        // Skips both translation and dispatch, so the key gives neither a character nor a window
        // message.
        continue;
      }
      translateMessage(m);
      dispatchMessage(m);
    }
  }
};

TEST_F(Headless, RunLoopForRunsTheApplicationsLoopOnTheClock) {
  Window w = make({0, 0, 10, 10});
  // Key messages go to the focused window; without this the log would not show the 'A'.
  setFocus(w);
  setTimer(w, 1, 60);
  AppLoop app;
  // Both keys are queued before the loop starts, so it handles them at time 0.
  keyDown(kKeyF1);
  keyDown('A');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(runLoopFor(250, &AppLoop::run, &app));
  // Time passed on the clock alone: no real sleep of a quarter second.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(clockNow(), 250u);
  EXPECT_EQ(count(kMsgTimer), 4u);  // at 60, 120, 180, 240
  EXPECT_EQ(app.loopKeys, 1u);
  EXPECT_EQ(count(kMsgKeyDown), 1u);  // 'A' only
  EXPECT_EQ(count(kMsgChar), 1u);     // translated by the loop

  // Again from where it stopped; the stop left no quit behind.
  keyDown(kKeyF1);
  EXPECT_TRUE(runLoopFor(100, &AppLoop::run, &app));
  EXPECT_EQ(clockNow(), 350u);
  EXPECT_EQ(app.loopKeys, 2u);
  // The timer last fired at 240, so only 300 falls within 250 to 350; the next would be 360.
  EXPECT_EQ(count(kMsgTimer), 5u);
  Message m;
  // Passing false looks without removing; an empty queue shows that the loop took the quit.
  EXPECT_FALSE(peekMessage(m, false));
}

TEST_F(Headless, RunLoopForEndsEarlyWhenTheProgramQuits) {
  WindowClass c;
  c.name = "quitter";
  c.procedure = [](Window w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    // The program's own quit at 200 ms ends the loop before the backend posts one, hence the false
    // result and a clock that stays at 200 instead of 1000.
    if (m == kMsgTimer) postQuitMessage(3);
    return defaultWindowProc(w, m, wp, lp);
  };
  ASSERT_TRUE(registerClass(c));
  Window w = createWindow(0, "quitter", "", kStyleVisible, 0, 0, 10, 10, nullptr, 0, nullptr);
  setTimer(w, 1, 200);
  AppLoop app;
  EXPECT_FALSE(runLoopFor(1000, &AppLoop::run, &app));
  EXPECT_EQ(clockNow(), 200u);
  EXPECT_EQ(app.runs, 1u);
}

TEST_F(Headless, ThePeekHookActsInTheMiddleOfWorkThatPollsTheQueue) {
  Window w = make({0, 0, 10, 10});
  setFocus(w);
  // Empties the queue before the hook is set, so that its peeks are counted from a quiet start.
  pump();
  struct Load {
    std::size_t peeks = 0;
  } load;
  setPeekHook(
      [](void* context) {
        auto* l = static_cast<Load*>(context);
        l->peeks += 1;
        // A hook that peeks itself is not called again from there.
        Message m;
        // The backend's peeking flag keeps this look from entering the hook again, so it adds
        // nothing to peeks.
        peekMessage(m, false);
        if (l->peeks == 3) keyDown(kKeyEscape);
      },
      &load);
  // A load that pumps messages between its steps until Escape cancels it.
  std::size_t steps = 0;
  bool cancelled = false;
  // The limit ends the test with a failure instead of a hang if Escape does not arrive.
  while (!cancelled && steps < 100) {
    steps += 1;
    Message m;
    // Steps 1 and 2 look once each and find nothing. At step 3 the hook queues Escape before the
    // look, which takes it; a fourth look finds the queue empty.
    while (peekMessage(m, true)) {
      if (m.message == kMsgKeyDown && m.wParam == kKeyEscape) cancelled = true;
      dispatchMessage(m);
    }
  }
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(steps, 3u);  // the hook ran before the third step's first look
  EXPECT_EQ(load.peeks, 4u);  // the Escape step looked twice
  EXPECT_EQ(count(kMsgKeyDown), 1u);

  shutdownPlatform();
  ASSERT_TRUE(startPlatform());
  Message m;
  // A look after the restart would raise peeks to 5 if the hook had survived.
  peekMessage(m, true);
  EXPECT_EQ(load.peeks, 4u) << "shutdownPlatform removes the hook";
}

TEST_F(Headless, WithoutAHookTheLoopSleepsUntilTheTimerAndTheClockFollows) {
  Window w = make({0, 0, 10, 10});
  pump();
  setTimer(w, 2, 20);
  const auto start = std::chrono::steady_clock::now();
  Message m;
  ASSERT_EQ(getMessage(m), 1);
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(m.message, kMsgTimer);
  // The real sleep is allowed to measure one millisecond short.
  EXPECT_GE(slept, std::chrono::milliseconds(19));
  // Exact despite the real sleep, because a wait that times out moves the clock by the timeout and
  // not by the measured time.
  EXPECT_EQ(clockNow(), 20u);
}

TEST_F(Headless, WaitForMessagesTimesOutWhenNothingComes) {
  make({0, 0, 10, 10});
  pump();
  EXPECT_FALSE(waitForMessages(15));
  // The same path as a timer wait: the timeout itself is added to the clock.
  EXPECT_EQ(clockNow(), 15u);
}

TEST_F(Headless, ANestedLoopKeepsReceivingPostsFromOtherThreads) {
  // As a modal dialog of the desktop would: the handler of the first message
  // waits for a worker's post without returning to the outer loop.
  static std::atomic<bool> done{false};
  done = false;
  WindowClass c;
  c.name = "modal";
  c.procedure = [](Window w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == kMsgApp + 1) {
      std::thread worker([w] { postMessage(w, kMsgApp + 2, 0, 0); });
      // The flag is checked again after each wait, since a wait may end for some other message.
      while (!done) {
        // There is no time limit, so only the worker's post can bring this loop to its end.
        waitForMessages(kWaitForever);
        dispatchPendingMessages();
      }
      // A std::thread still joinable when destroyed ends the program, so the join must come before
      // the return.
      worker.join();
      return 0;
    }
    if (m == kMsgApp + 2) done = true;
    return defaultWindowProc(w, m, wp, lp);
  };
  ASSERT_TRUE(registerClass(c));
  Window w = createWindow(0, "modal", "", kStyleVisible, 0, 0, 10, 10, nullptr, 0, nullptr);
  postMessage(w, kMsgApp + 1, 0, 0);
  pump();
  EXPECT_TRUE(done.load());
}

TEST_F(Headless, AutoRepeatsCarryThePreviousStateBit) {
  Window w = make({0, 0, 10, 10});
  setFocus(w);
  keyDown('D');
  keyDown('D', true);
  keyUp('D');
  pump();
  std::vector<LParam> flags;
  for (std::size_t i = 0; i < log.messages.size(); ++i) {
    if (log.messages[i] == kMsgKeyDown || log.messages[i] == kMsgKeyUp) {
      // The mask leaves just the two state bits, so the rest of the lParam does not matter to the
      // comparison.
      flags.push_back(log.lParams[i] & (kKeyFlagWasDown | kKeyFlagReleased));
    }
  }
  // The first press has neither bit, the repeat has the was-down bit, and the release has both.
  EXPECT_EQ(flags, (std::vector<LParam>{0, kKeyFlagWasDown, kKeyFlagWasDown | kKeyFlagReleased}));
}

TEST_F(Headless, CloseRequestsSendCloseUnlessTheWindowIsDisabled) {
  Window w = make({0, 0, 10, 10});
  enableWindow(w, false);
  requestClose(w);
  pump();
  EXPECT_TRUE(isWindow(w));
  EXPECT_EQ(count(kMsgClose), 0u);
  enableWindow(w, true);
  // A second request is needed: the one made while disabled was dropped, not kept, as the single
  // close message shows.
  requestClose(w);
  pump();
  EXPECT_EQ(count(kMsgClose), 1u);
  EXPECT_FALSE(isWindow(w)) << "the default handling destroys it";
}

TEST_F(Headless, DroppedFilesReachTheNearestAcceptingWindow) {
  Window top = make({100, 100, 300, 300});
  // The drop lands on this child, which does not accept files itself.
  Window kid = make({10, 10, 60, 60}, kStyleChild | kStyleVisible, top);
  // Only the parent accepts, so the drop has to pass from the child under it up to the parent.
  acceptDroppedFiles(top, true);
  const char* paths[] = {"/home/user/a.wav", "/home/user/Take.Five.WAV"};
  dropFiles({120, 130}, paths, 2);
  pump();
  ASSERT_EQ(count(kMsgDropFiles), 1u);
  auto it = std::find(log.messages.begin(), log.messages.end(), kMsgDropFiles);
  // The handle travels in the wParam stored at the same index as the message.
  auto drop = reinterpret_cast<DropHandle>(log.wParams[it - log.messages.begin()]);
  EXPECT_EQ(droppedFileCount(drop), 2u);
  char name[10];
  // The result is the full length of the path, 24, although the 10-byte buffer takes only 9
  // characters and the terminator.
  EXPECT_EQ(droppedFile(drop, 1, name, sizeof name), 24u);
  EXPECT_STREQ(name, "/home/use");
  // Valid indexes are 0 and 1; one past the end gives 0.
  EXPECT_EQ(droppedFile(drop, 2, name, sizeof name), 0u);
  Point at;
  EXPECT_TRUE(dropPoint(drop, at));
  // Screen (120, 130) less the top window's origin (100, 100).
  EXPECT_EQ(at, (Point{20, 30}));  // the top window's client coordinates
  EXPECT_EQ(windowFromPoint({120, 130}), kid);
  finishDrop(drop);

  acceptDroppedFiles(top, false);
  log = {};
  dropFiles({120, 130}, paths, 1);
  pump();
  // With no accepting window on the way up, no message is sent at all.
  EXPECT_EQ(count(kMsgDropFiles), 0u);
}

TEST_F(Headless, ADpiChangeIsSentWithTheSuggestedRectangle) {
  Window w = make({10, 20, 110, 70});
  log = {};
  changeDpi(w, 144);
  pump();
  auto it = std::find(log.messages.begin(), log.messages.end(), kMsgDpiChanged);
  ASSERT_NE(it, log.messages.end());
  const auto i = it - log.messages.begin();
  // Both halves of the wParam carry the new density.
  EXPECT_EQ(log.wParams[i], packWords(144, 144));
  // Compared after the pump, when recordProc has already passed the message on to the default
  // handling.
  EXPECT_EQ(lastSuggested, windowRect(w));
}

TEST_F(Headless, MovesAndMinimisingByTheUserAreFollowed) {
  Window w = make({100, 100, 200, 150});
  Window kid = make({10, 10, 20, 20}, kStyleChild | kStyleVisible, w);
  log = {};
  moveByUser(w, {300, 400});
  minimizeByUser(w, true);
  pump();
  // Still one after the minimise, which sends no move message of its own.
  EXPECT_EQ(count(kMsgMove), 1u);
  // The user's move changes the position and keeps the size of 100 by 50.
  EXPECT_EQ(windowRect(w), (Rect{300, 400, 400, 450}));
  // The child keeps its offset of (10, 10) inside the moved parent.
  EXPECT_EQ(clientToScreen(kid, {0, 0}), (Point{310, 410}));
  EXPECT_TRUE(isIconic(w));
  minimizeByUser(w, false);
  pump();
  EXPECT_FALSE(isIconic(w));
}

TEST_F(Headless, TheDesktopIsWhatTheTestSetsUp) {
  setScreen({0, 0, 800, 600}, {0, 30, 800, 570});
  setScreenDpi(120);
  EXPECT_EQ(screenRect(), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(workArea({10, 10}), (Rect{0, 30, 800, 570}));
  EXPECT_EQ(screenDpi({0, 0}), 120u);
  Window w = createWindow(0, "rec", "", kStyleVisible, kUseDefault, kUseDefault, 200, 100, nullptr,
                          0, nullptr);
  // Across: (800 - 200) / 2 = 300. Down: 30 + (540 - 100) / 2 = 250, counted from the top of the
  // work area and not of the screen.
  EXPECT_EQ(windowRect(w), (Rect{300, 250, 500, 350})) << "centred on the work area";
}

TEST_F(Headless, FrameInsetsSurroundCaptionedWindowsOnly) {
  setFrameInsets({2, 20, 3, 4});
  // The size given includes the frame: 105 - 2 - 3 and 124 - 20 - 4 leave a client area of 100 by
  // 100, starting at (100 + 2, 100 + 20).
  Window framed = createWindow(0, "rec", "", kStyleCaption | kStyleVisible, 100, 100, 105, 124,
                               nullptr, 0, nullptr);
  EXPECT_EQ(clientRect(framed), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(windowRect(framed), (Rect{100, 100, 205, 224}));
  EXPECT_EQ(clientToScreen(framed, {0, 0}), (Point{102, 120}));
  Window bare = make({0, 0, 50, 50}, kStylePopup | kStyleVisible);
  EXPECT_EQ(windowRect(bare), (Rect{0, 0, 50, 50}));
}

TEST_F(Headless, CaptureGrabsThePointerUnlessSwitchedOff) {
  Window w = make({0, 0, 10, 10});
  setCapture(w);
  EXPECT_TRUE(mouseGrabbed());
  releaseCapture();
  EXPECT_FALSE(mouseGrabbed());
  // Switches off only the desktop's grab; the capture inside the program still works, as the last
  // check shows.
  setSystemMouseCapture(false);
  setCapture(w);
  EXPECT_FALSE(mouseGrabbed());
  EXPECT_EQ(captureWindow(), w);
}

TEST_F(Headless, NativeWindowsAreShownAndPresentedWhenTheLoopIdles) {
  Window w = make({0, 0, 10, 10}, 0);
  EXPECT_FALSE(nativeWindowShown(w));
  showWindow(w, kShow);
  EXPECT_TRUE(nativeWindowShown(w));
  // Read after showing, so that only what the pump presents is counted.
  const std::size_t before = presentCount(w);
  pump();  // paints, then presents once
  EXPECT_EQ(presentCount(w), before + 1);
  pump();
  EXPECT_EQ(presentCount(w), before + 1) << "nothing changed, nothing presented";
  showWindow(w, kShowHide);
  EXPECT_FALSE(nativeWindowShown(w));
}

TEST_F(Headless, CursorsAreSharedPerIdAndMaskCursorsChecked) {
  Cursor arrow = systemCursor(kCursorArrow);
  EXPECT_EQ(systemCursor(kCursorArrow), arrow);
  setCursor(arrow);
  EXPECT_EQ(shownCursor(), arrow);
  // Nine pixels take two bytes a row here. Only the top-left pixel has its AND bit clear and its
  // XOR bit set.
  const std::uint8_t andMask[2 * 2] = {0x7F, 0xFF, 0xFF, 0xFF};
  const std::uint8_t xorMask[2 * 2] = {0x80, 0x00, 0x00, 0x00};
  Cursor dot = createMonochromeCursor(9, 2, {0, 0}, andMask, xorMask);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->xorMask[0], 0x80);
  EXPECT_EQ(dot->andMask[8], 0xFF);  // row 1 starts 8 bytes on
  // Rows of 8 bytes hold 64 pixels, so a width of 65 is refused; so is a missing mask.
  EXPECT_EQ(createMonochromeCursor(65, 2, {0, 0}, andMask, xorMask), nullptr);
  EXPECT_EQ(createMonochromeCursor(1, 1, {0, 0}, nullptr, xorMask), nullptr);
  setCursor(nullptr);
  EXPECT_EQ(shownCursor(), nullptr);
}

TEST_F(Headless, ShutdownLeavesNothingBehindAndTheClockRestarts) {
  Window w = make({0, 0, 10, 10});
  setTimer(w, 1, 10);
  postMessage(w, kMsgApp + 1, 0, 0);
  // Makes the timer due, so both it and the posted message are waiting when the platform shuts
  // down.
  advanceClock(500);
  shutdownPlatform();
  EXPECT_EQ(platformBackendName(), nullptr);
  EXPECT_FALSE(isWindow(w));
  Message m;
  EXPECT_FALSE(peekMessage(m, true));
  // Without a platform the result is -1, not the 0 of a quit, so a loop that tests for more than 0
  // still ends.
  EXPECT_EQ(getMessage(m), -1);
  ASSERT_TRUE(startPlatform());
  EXPECT_EQ(clockNow(), 0u);
  EXPECT_FALSE(peekMessage(m, true));
  WindowClass c;
  // Registered classes go with the shutdown, which is why SetUp registers its class for each test.
  EXPECT_FALSE(classInfo("rec", c));
}

}  // namespace
}  // namespace zem::platform::headless
