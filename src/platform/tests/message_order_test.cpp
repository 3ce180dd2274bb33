// Which messages windows get, and in what order: creation, destruction,
// posted messages against input, paint and timers, and posts from other
// threads.

#include <atomic>
#include <thread>

#include "platform/keys.h"
#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

using MessageOrder = PlatformTest;

// spyProc logs nothing by itself for kMsgNcCreate, which messageName does not know, so the spy's
// answer writes that entry. Returning nullopt still lets the default procedure decide whether
// creation goes on.
TEST_F(MessageOrder, CreationSendsNcCreateThenCreateThenShow) {
  Spy& a = spy("a", [&](Window, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
    if (m == kMsgNcCreate) log.push_back("a nccreate");
    return std::nullopt;
  });
  Window w = createWindow(0, "spy", "a", kStyleVisible, 10, 10, 50, 40, nullptr, 0, &a);
  ASSERT_NE(w, nullptr);
  // spyProc stores the handle in the spy while it handles kMsgNcCreate, before createWindow
  // returns.
  EXPECT_EQ(a.window, w);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "a nccreate");
  EXPECT_EQ(log[1], "a create");
  EXPECT_EQ(log[2], "a show");
  EXPECT_TRUE(isWindowVisible(w));
}

// Creation can be refused at two steps with different answers: 0 to kMsgNcCreate or -1 to
// kMsgCreate. Both must give a null handle and still send the two destruction messages.
TEST_F(MessageOrder, RefusedCreationLeavesNoWindow) {
  struct Case {
    std::uint32_t refused;
    LResult answer;
  };
  for (Case c : {Case{kMsgNcCreate, 0}, Case{kMsgCreate, -1}}) {
    // The case is captured by value because the spy, and the answer it holds, stays in the fixture
    // after this loop turn has ended.
    Spy& a = spy("a", [c](Window, std::uint32_t m, WParam, LParam) -> std::optional<LResult> {
      if (m == c.refused) return c.answer;
      return std::nullopt;
    });
    log.clear();
    EXPECT_EQ(createWindow(0, "spy", "a", 0, 0, 0, 10, 10, nullptr, 0, &a), nullptr);
    // spyProc sets a.window before it asks for the answer, so this checks the handle of the
    // refused window rather than null.
    EXPECT_FALSE(isWindow(a.window));
    // only() matches substrings, so "destroy" picks up the "ncdestroy" entries as well.
    EXPECT_EQ(only({"destroy"}), (Log{"a destroy", "a ncdestroy"}));
  }
  // An unknown class and a child style without a parent also fail, with no spy involved.
  EXPECT_EQ(createWindow(0, "nosuchclass", "", 0, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(createWindow(0, "spy", "", kStyleChild, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
}

// An owned popup goes completely before its owner hears anything. Within the tree kMsgDestroy then
// runs from parent to child, and kMsgNcDestroy from child to parent, so a parent's last message
// comes after those of its children.
TEST_F(MessageOrder, DestroyGoesDownForDestroyAndUpForNcDestroyAfterOwnedWindows) {
  Spy& top = spy("top");
  Spy& kid = spy("kid");
  Spy& grandkid = spy("grandkid");
  Spy& popup = spy("popup");
  Window t = topLevel(top, {100, 100, 300, 300});
  Window k = child(kid, t, {0, 0, 50, 50});
  child(grandkid, k, {0, 0, 10, 10});
  popup.log = &log;
  // The popup is given the child k as its parent argument, but ownership settles on k's top-level
  // window t. Destroying t therefore takes the popup along.
  Window p = createWindow(0, "spy", "popup", kStylePopup, 0, 0, 10, 10, k, 0, &popup);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ownerWindow(p), t);  // owned through the child's top-level window
  log.clear();
  ASSERT_TRUE(destroyWindow(t));
  EXPECT_EQ(only({"destroy"}),
            (Log{"popup destroy", "popup ncdestroy", "top destroy", "kid destroy",
                 "grandkid destroy", "grandkid ncdestroy", "kid ncdestroy", "top ncdestroy"}));
  EXPECT_FALSE(isWindow(t));
  EXPECT_FALSE(isWindow(k));
  EXPECT_FALSE(isWindow(p));
  EXPECT_FALSE(destroyWindow(t));
}

TEST_F(MessageOrder, HandlesOfDestroyedWindowsAreNeverReused) {
  Spy& a = spy("a");
  Window first = topLevel(a, {0, 0, 10, 10});
  destroyWindow(first);
  Spy& b = spy("b");
  Window second = topLevel(b, {0, 0, 10, 10});
  EXPECT_NE(first, second);
  EXPECT_FALSE(isWindow(first));
  // Sending to a dead handle does not reach the new window and simply gives 0.
  EXPECT_EQ(sendMessage(first, kMsgApp + 1, 0, 0), 0);
}

TEST_F(MessageOrder, PostedBeforeInputBeforePaintBeforeTimer) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 100, 100});
  setFocus(w);
  testdriver::pump();
  log.clear();
  setTimer(w, 7, 10);
  testdriver::pass(10);  // the timer is due now
  log.clear();
  // Setting id 7 again starts a new period, so the timer falls due during the second pass(10),
  // together with the other work. From here the work is set up in the reverse of the expected
  // order (timer, paint, key, posts), so the order in the log cannot come from the order of these
  // calls.
  setTimer(w, 7, 10);
  invalidateRect(w, nullptr, false);
  testdriver::pressKey(kKeyF1);
  postMessage(w, kMsgApp + 1, 0, 0);
  postMessage(w, kMsgApp + 2, 0, 0);
  testdriver::pass(10);
  EXPECT_EQ(only({"app+", "keydown", "paint", "timer"}),
            (Log{"a app+1", "a app+2", "a keydown", "a paint", "a timer"}));
}

TEST_F(MessageOrder, QuitComesAfterWhatWasPostedBeforeIt) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  testdriver::pump();
  postMessage(w, kMsgApp + 1, 0, 0);
  postQuitMessage(3);
  Message m;
  // getMessage gives 1 for an ordinary message and 0 for the quit, whose wParam carries the exit
  // code passed to postQuitMessage.
  ASSERT_EQ(getMessage(m), 1);
  EXPECT_EQ(m.message, kMsgApp + 1);
  ASSERT_EQ(getMessage(m), 0);
  EXPECT_EQ(m.message, kMsgQuit);
  EXPECT_EQ(m.wParam, 3u);
}

// A nested loop must not swallow the quit, or the outer loop would never end. The second post
// comes after the quit and is still dispatched. The false result goes with a quit that the next
// getMessage still finds, exit code 5 included.
TEST_F(MessageOrder, NestedDispatchLeavesTheQuitForTheOuterLoop) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  postMessage(w, kMsgApp + 1, 0, 0);
  postQuitMessage(5);
  postMessage(w, kMsgApp + 2, 0, 0);
  log.clear();
  EXPECT_FALSE(dispatchPendingMessages());
  EXPECT_EQ(only({"app+"}), (Log{"a app+1", "a app+2"}));
  Message m;
  ASSERT_EQ(getMessage(m), 0);
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(MessageOrder, PostsToDestroyedWindowsFailOrVanish) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  postMessage(w, kMsgApp + 1, 0, 0);
  destroyWindow(w);
  EXPECT_FALSE(postMessage(w, kMsgApp + 2, 0, 0));
  // Destroying the window logged entries of its own. After clearing them, any entry would mean
  // that the message posted before the destruction was still delivered.
  log.clear();
  testdriver::pump();
  EXPECT_TRUE(log.empty());
  Message m;
  EXPECT_FALSE(peekMessage(m, true));
}

TEST_F(MessageOrder, PostsFromOtherThreadsAllArriveInEachThreadsOrder) {
  Spy& a = spy("a");
  std::vector<std::pair<WParam, LParam>> got;
  // Only kMsgApp + 4 is recorded, as a pair of thread number and post index.
  a.answer = [&](Window, std::uint32_t m, WParam wp, LParam lp) -> std::optional<LResult> {
    if (m == kMsgApp + 4) got.emplace_back(wp, lp);
    return std::nullopt;
  };
  Window w = topLevel(a, {0, 0, 10, 10});
  constexpr int kThreads = 4;
  constexpr int kPosts = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([w, t] {
      for (int i = 0; i < kPosts; ++i) postMessage(w, kMsgApp + 4, t, i);
    });
  }
  // Joining first means that all 4 * 500 = 2000 posts have been made before the pump, so the exact
  // count can be checked.
  for (auto& t : threads) t.join();
  testdriver::pump();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kThreads * kPosts));
  // next[t] is the index expected from thread t. Threads may interleave freely: (2,0), (0,0),
  // (2,1) passes, while (2,1) ahead of (2,0) fails.
  std::vector<LParam> next(kThreads, 0);
  for (auto [thread, index] : got) EXPECT_EQ(index, next[thread]++);
}

TEST_F(MessageOrder, APostFromAnotherThreadWakesASleepingLoop) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  // The queue is emptied first, so that getMessage has nothing to return before the other thread
  // posts.
  testdriver::pump();
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    posted = true;
    postMessage(w, kMsgApp + 1, 42, 0);
  });
  Message m;
  ASSERT_EQ(getMessage(m), 1);  // sleeps until the post
  poster.join();
  EXPECT_TRUE(posted.load());
  EXPECT_EQ(m.message, kMsgApp + 1);
  EXPECT_EQ(m.wParam, 42u);
  EXPECT_EQ(m.window, w);
}

TEST_F(MessageOrder, WakeHookRunsOnEveryPost) {
  // A static counter can be used by the hook without a capture. It keeps its value if the test is
  // run again in the same process, hence the reset below.
  static std::atomic<int> wakes{0};
  wakes = 0;
  setWakeHook([] { ++wakes; });
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  std::thread([w] { postMessage(w, kMsgApp + 1, 0, 0); }).join();
  wakeMessageLoop();
  // One wake comes from the other thread's post and one from wakeMessageLoop. Creating, showing
  // and pumping the window add none, although the hook was already set.
  EXPECT_EQ(wakes.load(), 2);
  setWakeHook(nullptr);
  postMessage(w, kMsgApp + 1, 0, 0);
  EXPECT_EQ(wakes.load(), 2);
}

TEST_F(MessageOrder, SendIsSynchronousAndReturnsTheAnswer) {
  Spy& a = spy("a", [](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
    if (m == kMsgApp + 2) return static_cast<LResult>(wp * 2);
    return std::nullopt;
  });
  Window w = topLevel(a, {0, 0, 10, 10});
  // The answer is back when the call returns: 21 * 2 = 42, with no pump in between.
  EXPECT_EQ(sendMessage(w, kMsgApp + 2, 21, 0), 42);
  Message m;
  while (peekMessage(m, true)) {
    EXPECT_NE(m.message, kMsgApp + 2) << "a sent message never goes through the queue";
  }
}

TEST_F(MessageOrder, PeekWithoutRemovalLeavesTheMessage) {
  Spy& a = spy("a");
  Window w = topLevel(a, {0, 0, 10, 10});
  testdriver::pump();
  postMessage(w, kMsgApp + 3, 1, 2);
  Message m;
  ASSERT_TRUE(peekMessage(m, false));
  EXPECT_EQ(m.message, kMsgApp + 3);
  ASSERT_TRUE(peekMessage(m, true));
  EXPECT_EQ(m.message, kMsgApp + 3);
  // The third peek finds nothing, which shows that the second one removed the message and the
  // first one did not add a copy.
  EXPECT_FALSE(peekMessage(m, true));
}

}  // namespace
}  // namespace zem::platform::testing
